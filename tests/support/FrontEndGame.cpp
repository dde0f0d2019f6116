/*
 * Builds the symbols, pictures, text data and frame scripts of a synthetic front end from plain
 * coloured boxes and block letters. The first call of frontEnd() runs the add functions on a
 * single Builder, which hands out character ids, appends a definition tag for each of them and
 * gathers files, export names and stop scripts. Parts are defined before the sprites that place
 * them, and the shared iris before the screens that carry it. finish() comes last because it turns
 * the gathered text fields and scripts into files. addFrontEndSymbols() then copies the tags into
 * a movie and returns the export names, while frontEndFiles() gives the files that belong to the
 * same ids.
 */
#include "FrontEndGame.h"

#include <algorithm>

#include "BlockLetters.h"
#include "Fonts.h"
#include "MinimalGame.h"
#include "SpriteParts.h"
#include "SwfTags.h"
#include "TextBuilder.h"
#include "TextJson.h"

namespace testsupport {

namespace {

// Colours of the boxes that are neither backgrounds nor the slot buttons.
constexpr uint32_t kRowColour = 0x3c6890;
constexpr uint32_t kDeleteColour = 0xd04040;
constexpr uint32_t kGreyColour = 0xa0a0a0;
constexpr uint32_t kStarColour = 0xf0d020;
constexpr uint32_t kCardColour = 0xc8b070;
constexpr uint32_t kChooseColour = 0xf08030;
constexpr uint32_t kWhite = 0xffffff;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kPanelColour = 0x505860;
constexpr uint32_t kNewCustomerColour = 0x6a5020;
constexpr uint32_t kAreaColour = 0xf0a020;
constexpr uint32_t kRibbonColour = 0xd02060;
constexpr uint32_t kBubbleColour = 0xfff0c0;
constexpr uint32_t kThumbColour = 0xd0c0a0;
constexpr uint32_t kHiliteColour = 0xffff80;
constexpr uint32_t kNewBannerColour = 0xe03030;
constexpr uint32_t kLargePieceColour = 0xf0a030;
constexpr uint32_t kSmallPieceColour = 0xe0c080;
constexpr uint32_t kRedPieceColour = 0xc03030;
constexpr uint32_t kWarpCoinColour = 0x40e0f0;
// Frames of a style button: chosen, owned, for sale, too dear.
constexpr std::array<uint32_t, 4> kStyleColours{0x40c040, 0x4080c0, 0xe0c040, 0x804040};

// The stage in units, of which shape() makes 20 twips each. With kSquare at 20, a backdrop is
// scaled by 700 / 20 = 35 across and 416 / 20 = 20.8 down.
constexpr float kStageWidth = 700;
constexpr float kStageHeight = 416;
// A background is this square, stretched over the stage.
constexpr float kSquare = 20;

// The block font: dots of this many page pixels, cells one pixel apart, 16 a row.
constexpr int kDot = 13;
// Ink only, without the gap: 65 by 91 page pixels. finish() adds the one pixel between cells, so
// neighbouring cells start 66 pixels apart across and 92 down.
constexpr int kCellWidth = 5 * kDot, kCellHeight = 7 * kDot;
constexpr int kPageColumns = 16;
// At the page's scale of 2 a dot of 13 pixels is 6.5 units, and six dots make 39. A change of kDot
// or of the scale has to be followed here, or the letters drift off the six-dot cells.
constexpr int16_t kAdvance = 39;  // em-64 units: five dots and a gap
// No font tag is added for these ids; they tie the text fields to the font entries of text.json.
// Builder counts up from 300, so it would have to hand out 600 ids before it met the first of
// them.
constexpr uint16_t kFontIds[] = {900, 901, 902};
constexpr const char* kFontNames[] = {"Arial", "Arial Bold", "Arial Black"};

// The position in this list is the frame number in clips labelled with it: "none" is frame 0 and
// "crawl" frame 6. addNewCustomer() leaves out the first entry, which moves the others down by
// one.
const std::vector<std::string> kSkills{"none", "pound", "glide", "push", "doublejump", "walljump", "crawl"};

// Builds the characters with ids from 300 on, and the files they need.
class Builder {
public:
    // In order of definition. A part's id is needed to place it, so its tag is already here when
    // the tag of the sprite that holds it is appended; keep that order when the tags are copied.
    std::vector<SwfTag> tags;
    // Character id and the name it is exported under; the pairs are only collected here and
    // returned by addFrontEndSymbols().
    std::vector<std::pair<uint16_t, std::string>> exports;
    // Contents by relative path. The picture paths carry character or font ids, so these files fit
    // only the tags of the same build.
    std::map<std::string, std::string> files;

    // A shape of one colour, w x h units from its top left.
    uint16_t shape(float w, float h, uint32_t rgb) {
        const uint16_t id = next_++;
        // Bounds are in twips, 20 to the unit: a width of 40 becomes 800. The colour comes as
        // 0xRRGGBB and is moved up to make room for an opaque alpha, so 0x3c6890 becomes
        // 0x3c6890ff.
        tags.push_back(defineShape(id, swfimport::Rect{0, int32_t(w * 20), 0, int32_t(h * 20)}, rgb << 8 | 0xff));
        // The picture has two pixels to the unit, as its folder says, and is named by the shape's
        // id. A shape of 24 by 24 units gets a picture of 48 by 48 pixels.
        files["shapes/2x/" + std::to_string(id) + ".png"] = plainPng(int(2 * w), int(2 * h), rgb);
        return id;
    }

    // A clip showing a box of one colour with its top left at (x, y).
    uint16_t box(float w, float h, uint32_t rgb, float x = 0, float y = 0) {
        // The offset is applied to the shape inside the clip, so the clip's own origin stays free
        // for whoever places it. box(30, 30, c, 5, 5) shows ink from 5 to 35 on both axes.
        return sprite({{"", shape(w, h, rgb), x, y}});
    }

    // The whole stage in one colour, from (x, y).
    Part backdrop(uint32_t rgb, float x = 0, float y = 0) {
        // Gives a placement and not an id, ready to stand in a parts list. The scale sits in the
        // placement, so the picture file stays at 40 by 40 pixels; each call defines a new shape.
        return {"", shape(kSquare, kSquare, rgb), x, y, kStageWidth / kSquare, kStageHeight / kSquare};
    }

    // A text field `w` wide showing its text (or what the game sets) in the block font.
    uint16_t field(float w, float size, uint32_t rgb, int align = 0, const std::string& text = {}) {
        const uint16_t id = next_++;
        EditTextFields f;
        f.id = id;
        // The box is six units taller than the letters: size 12 gives 18 units, or 360 twips.
        // button() and the challenge icons centre their words by that 18.
        f.bounds = swfimport::Rect{0, int32_t(w * 20), 0, int32_t((size + 6) * 20)};
        f.font = kFontIds[0];
        f.heightTwips = uint16_t(size * 20);
        f.rgba = rgb << 8 | 0xff;
        // The alignment code of the SWF format: 0 is left, 1 right and 2 centre.
        f.layout = EditTextFields::Layout{uint8_t(align)};
        // An empty string leaves the initial text unset, so the field is defined without one and
        // shows nothing until it is given a text.
        if (!text.empty()) f.text = text;
        f.readOnly = true;
        f.noSelect = true;
        // One encoded body serves both the movie's tag and the text.json entry, so the two agree.
        // The Tag made below only points into it, so it has to live until editTextEntry() has
        // returned; what is kept is the string.
        const ByteList body = editTextBody(f);
        tags.push_back({tagcode::DefineEditText, body});
        edits_.push_back(swfimport::editTextEntry(id, swfimport::Tag{tagcode::DefineEditText, body.data(),
                                                                     uint32_t(body.size())}));
        return id;
    }

    // The parts are evaluated before the body runs, so their ids are lower than the sprite's own.
    // An empty list is allowed and gives a clip that shows nothing, which serves as a holder for
    // content attached later.
    uint16_t sprite(const std::vector<Part>& parts, uint16_t frames = 1, const std::vector<std::string>& labels = {}) {
        const uint16_t id = next_++;
        tags.push_back(holderSprite(id, parts, frames, labels));
        return id;
    }

    // A sprite of `frames` frames whose timeline is `contents`.
    uint16_t define(uint16_t frames, const SwfBuilder& contents) {
        // `frames` has to equal the number of showFrame() calls in `contents`; nothing here
        // compares them. sliding() and coverSprite() get both from the length of the same list.
        const uint16_t id = next_++;
        tags.push_back(defineSprite(id, frames, contents));
        return id;
    }

    // A sprite of one frame per label, every frame showing the same parts.
    uint16_t labelled(const std::vector<Part>& parts, const std::vector<std::string>& labels) {
        // The frame count is the label count, so kSkills gives seven frames. An empty string still
        // takes up a frame and leaves it without a label.
        return sprite(parts, uint16_t(labels.size()), labels);
    }

    // A sprite whose parts keep their places but lie `offsets[f]` lower on frame f.
    uint16_t sliding(const std::vector<Part>& parts, const std::vector<float>& offsets,
                     const std::vector<std::string>& labels) {
        SwfBuilder contents;
        for (size_t frame = 0; frame < offsets.size(); ++frame) {
            // The depth starts again at 1 on every frame, so the nth part meets the depth it was
            // placed at on frame 0 and the moves below reach the right instance.
            uint16_t depth = 1;
            for (Part part : parts) {
                // Works on a copy, so the offset is taken from the part's resting place and does
                // not add up over frames. A part at y 60 with offsets 416 and 200 lies at 476 and
                // then at 260.
                part.y += offsets[frame];
                if (frame == 0) {
                    contents.tag(placeObject(named(depth++, part)));
                    continue;
                }
                // A move names no character, so the instance from frame 0 stays alive with its
                // name and whatever was set on it. Placing it anew would replace it.
                Place moved;
                moved.depth = depth++;
                moved.move = true;
                // The new matrix replaces the old one whole, so the scale and x are given again
                // although only y changes.
                moved.matrix = swfimport::Matrix{part.scaleX, 0, 0, part.scaleY, part.x, part.y};
                contents.tag(placeObject(moved));
            }
            // `labels` may be shorter than `offsets`; frames beyond its end go unlabelled.
            if (frame < labels.size() && !labels[frame].empty()) contents.tag(frameLabel(labels[frame]));
            contents.showFrame();
        }
        return define(uint16_t(offsets.size()), contents);
    }

    void exportAs(uint16_t id, const std::string& name) { exports.emplace_back(id, name); }

    // Frames count from 0. stopOn("SlotTrayMC", {4, 7}) adds the lines "SlotTrayMC 4 stop - 0" and
    // "SlotTrayMC 7 stop - 0". The class name has to be the one the clip is exported under.
    void stopOn(const std::string& className, std::initializer_list<int> frames) {
        for (const int frame : frames) scripts_ += className + " " + std::to_string(frame) + " stop - 0\n";
    }

    // text.json with the block font under every name, its glyph pages, and the frame scripts.
    void finish() {
        // Fields and stops added after this point would be missing from the files, as both lists
        // are written out here once.
        files["framescripts.txt"] = scripts_;
        const std::vector<BlockLetter>& letters = blockLetters();
        // Rounds up, so a last row that is only partly filled still gets its space: 40 letters
        // would need (40 + 15) / 16 = 3 rows.
        const int rows = int(letters.size() + kPageColumns - 1) / kPageColumns;
        // The extra pixel is the margin before the first cell. The width is 16 * 66 + 1 = 1057,
        // and three rows would give a height of 3 * 92 + 1 = 277.
        const int pageWidth = kPageColumns * (kCellWidth + 1) + 1, pageHeight = rows * (kCellHeight + 1) + 1;
        // Four bytes to the pixel, all zero at first, so whatever no dot covers stays transparent,
        // the gaps between cells included.
        std::vector<uint8_t> page(size_t(pageWidth) * size_t(pageHeight) * 4, 0);
        swfimport::FontRecord font;
        font.em = 64;
        font.ascent = 7 * kDot / 2;
        font.descent = 14;
        font.leading = 4;
        swfimport::GlyphPage cells;
        cells.width = pageWidth;
        cells.height = pageHeight;
        // Codes, advances and cells are parallel lists matched by index, so a glyph has to go into
        // all three at once.
        const auto addGlyph = [&](uint32_t code, const swfimport::GlyphCell& cell) {
            font.codes.push_back(uint16_t(code));
            font.advances.push_back(kAdvance);
            cells.cells.push_back(cell);
        };
        for (size_t i = 0; i < letters.size(); ++i) {
            swfimport::GlyphCell cell;
            // Cells fill the page row by row. Letter 17 is in column 1 of row 1 and starts at x =
            // 66 + 1 = 67 and y = 92 + 1 = 93.
            cell.x = int(i % kPageColumns) * (kCellWidth + 1) + 1;
            cell.y = int(i / kPageColumns) * (kCellHeight + 1) + 1;
            cell.width = kCellWidth;
            cell.height = kCellHeight;
            // The origin lies at the cell's lower edge, 91 pixels down, so the letters stand on
            // the baseline with nothing below it.
            cell.originY = float(kCellHeight);
            for (int row = 0; row < 7; ++row)
                for (int dot = 0; dot < 5; ++dot) {
                    if (letters[i].rows[size_t(row)][dot] != '#') continue;
                    for (int py = 0; py < kDot; ++py)
                        for (int px = 0; px < kDot; ++px) {
                            // Offset of the pixel's first byte, rows first. For the top left pixel
                            // of the first cell, at (1, 1), it is (1 * 1057 + 1) * 4 = 4232.
                            const size_t at = (size_t(cell.y + row * kDot + py) * size_t(pageWidth) +
                                               size_t(cell.x + dot * kDot + px)) * 4;
                            page[at] = page[at + 1] = page[at + 2] = page[at + 3] = 255;
                        }
                }
            addGlyph(letters[i].code, cell);
            // Small letters reuse the cell of their capital, so "Yes" and "YES" look the same on
            // screen and a text read back from a frame comes out in capitals.
            if (letters[i].code >= 'A' && letters[i].code <= 'Z') addGlyph(letters[i].code - 'A' + 'a', cell);
        }
        const std::string pagePng = rgbaPng(pageWidth, pageHeight, page);
        std::string fonts;
        // The three fonts differ in id, name and weight only; they share the glyph cells, and the
        // same page picture is stored once under each id.
        for (size_t i = 0; i < std::size(kFontIds); ++i) {
            font.name = kFontNames[i];
            font.bold = i > 0;
            fonts += (i ? ",\n" : "") + swfimport::fontEntry(kFontIds[i], font, cells);
            files["fonts/2x/" + std::to_string(kFontIds[i]) + ".png"] = pagePng;
        }
        std::string edits;
        for (const std::string& entry : edits_) edits += (edits.empty() ? "" : ",\n") + entry;
        // "texts" stays empty because Builder defines no static text, only edit fields. The
        // entries were joined with commas between them and none at the end, as JSON requires.
        files["text.json"] =
            "{\n\"em\": 64, \"scale\": 2,\n\"fonts\": {\n" + fonts + "\n},\n\"texts\": {\n},\n\"edits\": {\n" + edits + "\n}\n}\n";
    }

private:
    // The single source of ids: shape(), field(), sprite() and define() each take one from it, so
    // no two characters of a build share an id. Inserting a definition shifts the ids, and the
    // picture names, of those after it.
    uint16_t next_ = 300;
    // Finished text.json entries, one for each field, in order of definition.
    std::vector<std::string> edits_;
    // The text of framescripts.txt, one line for each stop.
    std::string scripts_;
};

// The offsets of a panel that rests below the stage, rises on "show" and sinks on "hide".
const std::vector<float> kSlideOffsets{kStageHeight, 200, 80, 20, 0, 80, 200, kStageHeight};
// "show" is frame 1 and "hide" frame 5. Clips with this pair of lists stop on frame 4, where the
// offset is 0, and on frame 7, where they are back at 416 below their place. Changing either list
// means changing those stops too.
const std::vector<std::string> kSlideLabels{"", "show", "", "", "", "hide"};

// A button: a box with its word on it.
uint16_t button(Builder& b, float w, float h, uint32_t rgb, const std::string& word) {
    // A field of size 12 is 18 units high, so the word is centred: a button 22 high has it at 2,
    // one 50 high at 16. The word itself is centred by the field's alignment.
    return b.sprite({{"", b.shape(w, h, rgb)}, {"", b.field(w, 12, kBlack, 2, word), 0, (h - 18) / 2}});
}

// The three panels of this screen slide in from below, each as a clip of its own, so one can be
// shown while the others stay off the stage.
void addSlotSelect(Builder& b) {
    const uint16_t confirm = b.sprite({{"", b.shape(110, 40, kGreyColour)},
                                       {"yes_btn", button(b, 45, 22, kNewButtonColour, "YES"), 5, 9},
                                       {"no_btn", button(b, 45, 22, kDeleteColour, "NO"), 60, 9}});
    const uint16_t nameField = b.field(200, 16, kWhite);
    const uint16_t smallField = b.field(100, 12, kWhite);
    // Placed at (230, 130) in the row, which brings the negative offsets back inside it:
    // points_txt lands at (250, 5) and time_txt at (250, 41). The same field character is placed
    // six times under different names.
    const uint16_t totals = b.sprite({{"points_txt", smallField, 20, -125},
                                      {"coins_txt", smallField, 20, -107},
                                      {"time_txt", smallField, 20, -89},
                                      {"warpcoins_txt", smallField, 120, -125},
                                      {"customers_txt", smallField, 120, -107},
                                      {"percent_txt", smallField, 120, -89},
                                      {"star", b.box(16, 16, kStarColour), 160, -85}});
    // All buttons and the confirm box are placed at once, with new_btn over the spots of
    // select_btn and delete_btn. The row has a single frame, so which of them shows has to be
    // decided by setting their visibility.
    const uint16_t row = b.sprite({{"", b.shape(500, 70, kRowColour)},
                                   {"name_txt", nameField, 10, 8},
                                   {"textclip", totals, 230, 130},
                                   {"select_btn", button(b, 70, 22, kSelectButtonColour, "LOAD"), 420, 10},
                                   {"new_btn", button(b, 70, 50, kNewButtonColour, "NEW"), 420, 10},
                                   {"delete_btn", button(b, 70, 22, kDeleteColour, "DELETE"), 420, 40},
                                   {"confirmMC", confirm, 300, 15},
                                   {"savebackup_btn", b.box(20, 12, kGreyColour), 10, 50},
                                   {"loadbackup_btn", b.box(20, 12, kGreyColour), 40, 50}});
    // One row character placed three times, 80 units apart; with 70 units of height that leaves a
    // gap of 10.
    const uint16_t tray = b.sliding({{"slot1MC", row, 100, 60}, {"slot2MC", row, 100, 140}, {"slot3MC", row, 100, 220}},
                                    kSlideOffsets, kSlideLabels);
    b.exportAs(tray, "SlotTrayMC");
    b.stopOn("SlotTrayMC", {4, 7});

    // Drawn around its origin, so the places given below are card centres: at (220, 180) the card
    // covers 120 to 320 across and 120 to 240 down, with its button just under it.
    const uint16_t card = b.sprite({{"", b.shape(200, 120, kCardColour), -100, -60},
                                    {"name_txt", b.field(180, 16, kBlack, 2), -90, -55},
                                    {"select_btn", button(b, 120, 30, kChooseColour, "CHOOSE"), -60, 65},
                                    {"holder", b.sprite({}), 0, 130}});
    const uint16_t choice =
        b.sliding({{"marty", card, 220, 180}, {"rita", card, 480, 180}}, kSlideOffsets, kSlideLabels);
    b.exportAs(choice, "CharacterChoiceMC");
    b.stopOn("CharacterChoiceMC", {4, 7});

    const uint16_t input = b.sprite({{"input_txt", b.field(294, 24, kBlack, 2, "YOUR NAME")}});
    // The box behind the input is a part of its own, so it slides along with the field. The field
    // is reached through input_holder, as input_txt.
    const uint16_t entry = b.sliding({{"", b.shape(330, 130, kCardColour), 185, 125}, {"input_holder", input, 203, 140}},
                                     kSlideOffsets, kSlideLabels);
    b.exportAs(entry, "NameEntryMC");
    b.stopOn("NameEntryMC", {4, 7});

    // On their first frame the three panels lie 416 units lower than at rest, below the stage, so
    // at first only the background and the small box can be seen.
    b.exportAs(b.sprite({b.backdrop(kSlotBackground),
                         {"slots", tray},
                         {"character", choice},
                         {"entername", entry},
                         {"missing", b.box(40, 20, kGreyColour), 10, 380}}),
               "slotSelectMC");
    b.exportAs(b.box(100, 20, kWhite), "TextInput_upSkin");
}

// Six rows of an area's challenges: the numbered icons and the rows with their pictures.
std::vector<Part> challengeRows(Builder& b, float x, float y) {
    // Two frames that look alike; only the current frame number tells them apart.
    const uint16_t icon = b.sprite({{"", b.shape(24, 24, kGreyColour)}, {"num_txt", b.field(24, 12, kBlack, 2), 0, 3}},
                                   2);
    const uint16_t picture = b.sprite({{"", b.shape(24, 24, kBubbleColour)},
                                       {"holder", b.sprite({}), 12, 12},
                                       {"masker", b.box(24, 24, kWhite)}},
                                      13);
    const uint16_t row = b.sprite({{"description_txt", b.field(150, 12, kWhite), 0, 2},
                                   {"icon", picture, 152, 0},
                                   {"skill", b.labelled({{"", b.shape(20, 20, kHiliteColour)}}, kSkills), 180, 2},
                                   {"needs", b.box(10, 20, kRibbonColour), 202, 2}});
    std::vector<Part> parts;
    // Names count from 1 while places count from 0: with y at 100, icon1 and panel1 lie at 100,
    // icon6 and panel6 at 250. The caller puts the parts in its own list, so they become direct
    // children of its panel.
    for (int n = 1; n <= 6; ++n) {
        parts.push_back({"icon" + std::to_string(n), icon, x, y + float(n - 1) * 30});
        parts.push_back({"panel" + std::to_string(n), row, x + 30, y + float(n - 1) * 30});
    }
    return parts;
}

uint16_t mapPanel(Builder& b) {
    // Centred on its origin, so the table of places below holds the centres of the areas.
    const uint16_t area = b.sprite({{"newring", b.box(56, 56, kWhite), -28, -28},
                                    {"btn", b.box(44, 44, kAreaColour), -22, -22},
                                    {"num_txt", b.field(44, 16, kBlack, 2), -22, -10},
                                    {"ribbon", b.box(12, 30, kRibbonColour), 14, -30}});
    const uint16_t dot = b.sprite({{"", b.shape(8, 8, kGreyColour)}, {"num_txt", b.field(8, 6, kBlack, 2)}}, 2);
    std::vector<Part> challenges;
    for (int n = 1; n <= 6; ++n) challenges.push_back({"chal" + std::to_string(n), dot, -22.75f + float(n - 1) * 9, -60});
    // The bubble ends 40 units above its origin. Put at an area's centre it therefore clears that
    // area's ring, which reaches 28 units up, and its ribbon, which reaches 30.
    const uint16_t bubble = b.sprite({{"", b.shape(80, 40, kBubbleColour), -40, -80}, {"inside", b.sprite(challenges)}});
    const float places[10][2] = {{120, 200}, {200, 160}, {280, 220}, {360, 170}, {440, 230},
                                 {520, 180}, {600, 240}, {150, 280}, {300, 280}, {450, 280}};
    const uint16_t totalField = b.field(200, 16, kWhite);
    std::vector<Part> parts{b.backdrop(kMapBackground),
                            {"upsellMC", b.box(60, 20, kGreyColour), 620, 60},
                            {"score_txt", totalField, 20, 50},
                            {"coins_txt", totalField, 250, 50},
                            {"warpcoins_txt", totalField, 480, 50}};
    for (int i = 0; i < 10; ++i) parts.push_back({"world" + std::to_string(i + 1), area, places[i][0], places[i][1]});
    parts.push_back({"rollover_bubble", bubble});
    // A frame per "ready" label, then two per "unlock" label, which stops on its second.
    std::vector<std::string> suffixes;
    // Eleven numbers and "beat" make twelve suffixes. They give 12 "ready" frames, 0 to 11, and 24
    // "unlock" frames, 12 to 35.
    for (int n = 0; n <= 10; ++n) suffixes.push_back(std::to_string(n));
    suffixes.push_back("beat");
    std::vector<std::string> labels;
    for (const std::string& suffix : suffixes) labels.push_back("ready" + suffix);
    for (const std::string& suffix : suffixes) labels.insert(labels.end(), {"unlock" + suffix, ""});
    const uint16_t map = b.sprite(parts, uint16_t(labels.size()), labels);
    b.exportAs(map, "MapPanelMC");
    // Second frame of each unlock pair: "unlock0" starts on frame 12 and stops on 12 + 0 + 1 = 13,
    // "unlockbeat" starts on 34 and stops on 35, the last.
    for (size_t k = 0; k < suffixes.size(); ++k) b.stopOn("MapPanelMC", {int(suffixes.size() + 2 * k + 1)});
    return map;
}

// Black from the top down over the stage: nothing on frame 0, all of it on frame 7.
uint16_t menuIris(Builder& b) {
    const uint16_t cover = b.shape(kSquare, kSquare, kBlack);
    SwfBuilder contents;
    // Frame 0 leaves the depth empty, frame 1 places the square, and the later frames only stretch
    // it.
    for (int frame = 0; frame < 8; ++frame) {
        if (frame == 1) contents.tag(frameLabel("irisout"));
        if (frame == 7) contents.tag(frameLabel("stopirisout"));
        if (frame >= 1) {
            Place p = placeAt(1, cover);
            if (frame > 1) {
                p.character.reset();
                p.move = true;
            }
            // The height grows by a seventh of the stage for each frame: about 59 units on frame 1
            // and the full 416 on frame 7.
            p.matrix = swfimport::Matrix{kStageWidth / kSquare, 0, 0, kStageHeight / kSquare * float(frame) / 7, 0, 0};
            contents.tag(placeObject(p));
        }
        contents.showFrame();
    }
    const uint16_t iris = b.define(8, contents);
    b.exportAs(iris, "MenuIrisMC");
    b.stopOn("MenuIrisMC", {0, 7});
    return iris;
}

// The burst over a bought style: nothing on frame 0, a star on frames 1 to 3.
uint16_t starburst(Builder& b) {
    SwfBuilder contents;
    // Closing the first frame before anything is placed keeps it empty. The star then stays on the
    // display list, so the remaining frames need no tags of their own.
    contents.showFrame();
    contents.tag(placeObject(named(1, {"", b.shape(30, 30, kStarColour)})));
    for (int frame = 1; frame < 4; ++frame) contents.showFrame();
    const uint16_t burst = b.define(4, contents);
    b.exportAs(burst, "StarburstMC");
    b.stopOn("StarburstMC", {0, 3});
    return burst;
}

uint16_t characterPanel(Builder& b) {
    // Seven frames, labelled by skill, all with the same parts. The highlight is 48 units wide and
    // starts 4 units outside the picture, so with thumbs 48 apart neighbouring highlights meet
    // without overlapping.
    const uint16_t thumb = b.labelled({{"hilite", b.box(48, 48, kHiliteColour), -4, -4},
                                       {"", b.shape(40, 40, kThumbColour)},
                                       {"holder", b.sprite({}), -2, -2},
                                       {"roll", b.box(40, 6, kWhite), 0, 34},
                                       {"newbanner", b.box(40, 10, kNewBannerColour), 0, -8}},
                                      kSkills);
    SwfBuilder styleFrames;
    styleFrames.tag(placeObject(named(1, {"", b.shape(60, 40, kStyleColours[0])})));
    for (size_t frame = 0; frame < kStyleColours.size(); ++frame) {
        if (frame > 0) {
            // The old box has to leave depth 1 before one of another colour takes its place.
            // Depths 2 and 3 are not touched, so the price field stays the same instance, and
            // keeps its text, through all four frames.
            styleFrames.tag(removeObject2(1));
            styleFrames.tag(placeObject(named(1, {"", b.shape(60, 40, kStyleColours[frame])})));
        }
        if (frame == 0) {
            styleFrames.tag(placeObject(named(2, {"rolloverclip", b.box(60, 4, kWhite), 0, 40})));
            styleFrames.tag(placeObject(named(3, {"price_txt", b.field(60, 12, kBlack, 2), 0, 12})));
        }
        styleFrames.showFrame();
    }
    const uint16_t style = b.define(uint16_t(kStyleColours.size()), styleFrames);
    const uint16_t levelPicture = b.sprite({{"", b.shape(120, 80, kBubbleColour)}}, 10);
    const uint16_t skillIcon = b.labelled({{"", b.shape(20, 20, kHiliteColour)}}, kSkills);
    std::vector<Part> parts{b.backdrop(kCharacterBackground),
                            {"levelnum_txt", b.field(60, 24, kWhite, 2), 20, 48},
                            {"title_txt", b.field(400, 20, kWhite, 2), 150, 48},
                            {"score_txt", b.field(120, 14, kWhite, 1), 560, 50},
                            {"totalmoney_txt", b.field(120, 14, kStarColour, 1), 560, 70},
                            {"levelinside", b.sprite({{"inside", levelPicture}}), 30, 90},
                            {"levelmask", b.box(120, 80, kWhite), 30, 90},
                            {"link_btn", b.box(40, 12, kGreyColour), 30, 175},
                            {"underline", b.box(40, 2, kGreyColour), 30, 188},
                            {"bonus_facebook_btn", b.box(20, 20, kGreyColour), 620, 290},
                            {"bonus_twitter_btn", b.box(20, 20, kGreyColour), 650, 290}};
    for (int i = 0; i < 6; ++i) parts.push_back({"thumb" + std::to_string(i), thumb, 170 + float(i) * 48, 90});
    for (const Part& row : challengeRows(b, 440, 100)) parts.push_back(row);
    const char* styles[] = {"styleA", "styleB", "styleC"};
    for (int k = 0; k < 3; ++k) parts.push_back({styles[k], style, 180 + float(k) * 70, 150});
    const uint16_t customerField = b.field(130, 12, kWhite);
    // starburst() and menuIris() export a name as well as returning an id, so they may be called
    // only once in a build; a second call would export the same name twice.
    parts.insert(parts.end(), {{"charholder", b.sprite({}), 150, 200},
                               {"name_txt", b.field(130, 16, kWhite), 20, 200},
                               {"firstgame_txt", customerField, 20, 222},
                               {"weaponname_txt", customerField, 20, 240},
                               {"skillicon", skillIcon, 20, 260},
                               {"skillname_txt", customerField, 45, 262},
                               {"starburst", starburst(b), 250, 190},
                               {"iris", menuIris(b)}});
    return b.sprite(parts);
}

uint16_t infoPanel(Builder& b) {
    const uint16_t text = b.field(160, 12, kWhite);
    std::vector<Part> parts{b.backdrop(kInfoBackground),
                            {"levelnum_txt", b.field(60, 24, kWhite, 2), 20, 48},
                            {"title_txt", b.field(400, 20, kWhite, 2), 150, 48},
                            {"score_txt", b.field(120, 14, kWhite, 1), 560, 50},
                            {"currentstyle", b.sprite({{"", b.shape(20, 20, kStyleColours[1])}}, 3), 20, 90},
                            {"name_txt", b.field(130, 16, kWhite), 50, 90},
                            {"weaponname_txt", text, 50, 110},
                            {"skillicon", b.labelled({{"", b.shape(20, 20, kHiliteColour)}}, kSkills), 20, 130},
                            {"skillname_txt", text, 50, 132}};
    const char* totals[] = {"points_txt",     "time_txt",           "coins_txt",         "totalpoints_txt",
                            "totaltime_txt", "totalcoins_txt", "totalwarpcoins_txt", "totalcustomers_txt"};
    // Fills two columns of four, top to bottom: the sixth name, i = 5, goes to column 1 and row 1,
    // at (220, 190).
    for (int i = 0; i < 8; ++i) parts.push_back({totals[i], text, 20 + float(i / 4) * 200, 170 + float(i % 4) * 20});
    for (const Part& row : challengeRows(b, 440, 100)) parts.push_back(row);
    return b.sprite(parts);
}

// The baddies panel: three thumbnails (6 frames) at (40 + 60 i, 80), the
// tally, and the detail's texts; the onion has its thumbnail and detail art.
uint16_t baddiesPanel(Builder& b) {
    const uint16_t thumb = b.sprite({{"hilite", b.box(48, 48, kHiliteColour), -4, -4},
                                     {"", b.shape(40, 40, kThumbColour)},
                                     {"holder", b.sprite({})},
                                     {"roll", b.box(40, 6, kWhite), 0, 34},
                                     {"newbanner", b.box(40, 10, kNewBannerColour), 0, -8}},
                                    6);
    // The offset of 5 centres this box of 30 in the 40-unit thumbnail, whose holder sits at the
    // thumbnail's own origin.
    b.exportAs(b.box(30, 30, kRibbonColour, 5, 5), "enemythumb_onion");
    b.exportAs(b.box(100, 100, kRibbonColour), "enemydetail_onion");
    std::vector<Part> parts{b.backdrop(kPanelColour),
                            {"tally_txt", b.field(100, 16, kWhite), 40, 300},
                            {"name_txt", b.field(200, 16, kWhite), 300, 60},
                            {"defeated_txt", b.field(200, 12, kWhite), 300, 84}};
    for (int i = 0; i < 3; ++i) parts.push_back({"thumb" + std::to_string(i), thumb, 40 + float(i) * 60, 80});
    return b.sprite(parts);
}

// The badges panel: the page clip "panel" (a frame per label of the page
// turn, stopping on "innextframe" and "inprevframe") with eight slots, the
// page buttons and the counts.
uint16_t medalsPanel(Builder& b) {
    const uint16_t text = b.field(200, 12, kWhite);
    // The picture and the earned mark lie left of the origin, at -30 and -40, so the texts start
    // at the slot's own x.
    const uint16_t slot = b.sprite({{"title_txt", text},
                                    {"description_txt", text, 0, 16},
                                    {"reward_txt", b.field(100, 12, kStarColour), 210, 0},
                                    {"points_txt", b.field(100, 12, kStarColour), 210, 16},
                                    {"thumb", b.sprite({{"", b.shape(24, 24, kThumbColour)}}, 49), -30, 0},
                                    {"earned", b.box(10, 10, kNewButtonColour), -40, 0}});
    std::vector<Part> slots;
    // panel1 lies at 70 and panel8 at 280, which leaves the page buttons at 300 free.
    for (int s = 1; s <= 8; ++s) slots.push_back({"panel" + std::to_string(s), slot, 80, 40 + float(s) * 30});
    const uint16_t page = b.labelled(slots, {"outnext", "outnextframe", "innext", "innextframe", "outprev",
                                             "outprevframe", "inprev", "inprevframe"});
    b.exportAs(page, "BadgePageMC");
    // Indices of "innextframe" and "inprevframe" in the list above; they have to follow if a label
    // is added or moved.
    b.stopOn("BadgePageMC", {3, 7});
    return b.sprite({b.backdrop(kPanelColour),
                     {"panel", page},
                     {"next_btn", button(b, 60, 20, kSelectButtonColour, "NEXT"), 600, 300},
                     {"prev_btn", button(b, 60, 20, kSelectButtonColour, "PREV"), 40, 300},
                     {"page_txt", b.field(100, 12, kWhite, 2), 300, 300},
                     {"total_txt", b.field(100, 12, kWhite, 1), 560, 50}});
}

// The help panel: eighteen tabs of 30 units in a column masked to 200, and a
// page masked to 200 whose first topic is 400 tall with key badges and whose
// second is 80 tall; each area with its scroll bar (arrows and a button).
uint16_t helpPanel(Builder& b) {
    const uint16_t tab = b.sprite({{"", b.shape(120, 26, kThumbColour)},
                                   {"hilite", b.box(120, 26, kHiliteColour)},
                                   {"arrow", b.box(8, 26, kRibbonColour), 122, 0},
                                   {"name_txt", b.field(120, 12, kBlack), 4, 4}});
    std::vector<Part> tabs;
    // The last tab starts at 17 * 30 = 510, far below the 200 units of the mask, so it can be
    // reached only by scrolling.
    for (int n = 1; n <= 18; ++n) tabs.push_back({"tab" + std::to_string(n), tab, 0, float(n - 1) * 30});
    const uint16_t scrollBar = b.sprite({{"up_btn", b.box(12, 12, kGreyColour)},
                                         {"scroll_btn", b.box(12, 20, kWhite), 0, 30},
                                         {"down_btn", b.box(12, 12, kGreyColour), 0, 200}});
    const uint16_t badge = b.labelled({{"", b.shape(40, 20, kGreyColour)},
                                       {"letter_txt", b.field(40, 12, kBlack, 2)},
                                       {"word_txt", b.field(40, 12, kBlack, 2)}},
                                      {"left", "right", "up", "down", "other", "wide"});
    SwfBuilder pages;
    pages.tag(placeObject(named(1, {"", b.shape(300, 400, kBubbleColour)})));
    uint16_t depth = 2;
    for (const char* key : {"key_left", "key_jump", "key_attack"})
        pages.tag(placeObject(named(depth, {key, badge, 20 + float(depth - 2) * 50, 40})));
    pages.showFrame();
    // The topics are frames of a single clip, and only the background at depth 1 is exchanged. The
    // page thus goes from 400 units, twice the mask's height, to 80, which fits without scrolling.
    pages.tag(removeObject2(1));
    pages.tag(placeObject(named(1, {"", b.shape(300, 80, kBubbleColour)})));
    pages.showFrame();
    // The maskers are ordinary boxes lying on the origin of what they are to cover; nothing in
    // these tags makes them clip anything. Both scroll bars are instances of one character.
    return b.sprite({b.backdrop(kPanelColour),
                     {"tabholder", b.sprite(tabs), 20, 60},
                     {"tabmasker", b.box(140, 200, kWhite), 20, 60},
                     {"side_scrollpanel", scrollBar, 170, 60},
                     {"mainpanel", b.define(2, pages), 220, 60},
                     {"mainmasker", b.box(300, 200, kWhite), 220, 60},
                     {"main_scrollpanel", scrollBar, 530, 60}});
}

// The pause menu's question, over the stage: the game puts its yes and no
// buttons at (234, 220) and (385, 220), 80 wide, inside the box.
uint16_t confirmQuit(Builder& b) {
    // The box spans 200 to 500 across and 140 to 270 down, so the two buttons have 34 units to its
    // left edge and 35 to its right.
    return b.sprite({{"", b.shape(300, 130, kPanelColour), 200, 140},
                     {"", b.field(300, 16, kWhite, 2, "QUIT THIS LEVEL?"), 200, 160}});
}

void addMainMenu(Builder& b) {
    const uint16_t control = b.labelled({{"", b.shape(40, 20, kGreyColour)}}, {"click", "rollover", "presskey", "alreadyused"});
    std::vector<Part> controls{b.backdrop(kPanelColour)};
    const char* actions[] = {"attack", "jump", "down", "up", "left", "right"};
    // Each action gets a button and a text whose names start with the action's word, with rows 30
    // units apart from 60 to 210.
    for (int i = 0; i < 6; ++i) {
        controls.push_back({std::string(actions[i]) + "_btn", control, 100, 60 + float(i) * 30});
        controls.push_back({std::string(actions[i]) + "_txt", b.field(100, 12, kWhite), 150, 62 + float(i) * 30});
    }
    const uint16_t credits = b.sprite({b.backdrop(kPanelColour),
                                       {"corvane1_btn", b.box(40, 20, kGreyColour), 100, 100},
                                       {"links", b.box(40, 20, kGreyColour), 150, 100},
                                       {"twitter_btn", b.box(40, 20, kGreyColour), 200, 100}});
    // The panels all lie on the menu's origin, one over the other, and the menu has a single
    // frame. The list is evaluated from left to right, so the ids come out the same on every run.
    b.exportAs(b.sprite({{"blackbg", b.sprite({b.backdrop(kMenuBackdrop)})},
                         {"map", mapPanel(b)},
                         {"info", infoPanel(b)},
                         {"character", characterPanel(b)},
                         {"baddies", baddiesPanel(b)},
                         {"controls", b.sprite(controls)},
                         {"medals", medalsPanel(b)},
                         {"credits", credits},
                         {"help", helpPanel(b)},
                         {"confirmquit", confirmQuit(b)}}),
               "mainMenuMC");
}

void addStageIntro(Builder& b) {
    // The backdrop starts at (-350, -208), so the clip covers the stage when its origin is put at
    // the stage's centre.
    b.exportAs(b.sprite({b.backdrop(kStageIntroBackground, -kStageWidth / 2, -kStageHeight / 2),
                         {"", b.field(300, 32, kWhite, 2, "GET READY!"), -150, -160},
                         {"inside", b.sprite({}), 50, 100}},
                        30),
               "stageIntroMC");
    b.stopOn("stageIntroMC", {29});
}

void addNewCustomer(Builder& b) {
    // Without "none" the box has six frames, and frame 0 is "pound" where the other skill clips
    // have it on frame 1. Select its frames by label.
    std::vector<std::string> skills(kSkills.begin() + 1, kSkills.end());
    b.exportAs(b.sprite({b.backdrop(kNewCustomerColour),
                         {"", b.field(400, 24, kWhite, 2, "NEW CUSTOMER!"), 150, 60},
                         {"charholder", b.sprite({})},
                         {"skillbox", b.labelled({{"", b.shape(40, 40, kHiliteColour)}}, skills), 300, 300},
                         {"name_txt", b.field(300, 24, kWhite, 2), 200, 250}},
                        kNewCustomerFrames),
               "newCustomerScreenMC");
}

void addMenuBarPieces(Builder& b) {
    // Three exports for each position, nine in all. Left, middle and right pieces of a kind have
    // the same size and colour.
    for (const char* piece : {"left", "middle", "right"}) {
        b.exportAs(b.box(23, 46, kLargePieceColour), std::string("api_largebutton_") + piece);
        b.exportAs(b.box(16, 27, kSmallPieceColour), std::string("api_smallbutton_") + piece);
        b.exportAs(b.box(16, 27, kRedPieceColour), std::string("api_redbutton_") + piece);
    }
}

// A sprite of a frame for each entry of `covered`, black from the top of the
// stage down over that share of it, from (x, y) of its own units; labelled as
// `labels` says, frame by frame.
uint16_t coverSprite(Builder& b, const std::vector<float>& covered, const std::vector<std::string>& labels, float x,
                     float y) {
    const uint16_t cover = b.shape(kSquare, kSquare, kBlack);
    SwfBuilder contents;
    // Whether depth 1 holds the square. It decides between a first placement, a move and a
    // removal; moving or removing at an empty depth would have nothing to act on.
    bool placed = false;
    for (size_t frame = 0; frame < covered.size(); ++frame) {
        if (frame < labels.size() && !labels[frame].empty()) contents.tag(frameLabel(labels[frame]));
        if (covered[frame] > 0) {
            Place p = placeAt(1, cover);
            if (placed) {
                p.character.reset();
                p.move = true;
            }
            placed = true;
            // The share scales the height only, so the upper edge stays at y: a share of 0.25
            // gives 20.8 * 0.25 = 5.2, which is 104 of the 416 units.
            p.matrix = swfimport::Matrix{kStageWidth / kSquare, 0, 0, kStageHeight / kSquare * covered[frame], x, y};
            contents.tag(placeObject(p));
        } else if (placed) {
            // A share of zero takes the square off altogether. The next frame with a share then
            // has to name the character again, which clearing `placed` brings about.
            contents.tag(removeObject2(1));
            placed = false;
        }
        contents.showFrame();
    }
    return b.define(uint16_t(covered.size()), contents);
}

// An iris over the whole stage: open from "irisin" until it stops on frame 11;
// "irisout" (frame 12) closes it from the top down, covered on frames 19 to
// 23, where it stops on "stopirisout".
uint16_t endIris(Builder& b) {
    std::vector<float> covered(24, 0);
    // Frame 12 covers 1/8 and frame 19 all of it; the cap at 8 keeps frames 20 to 23 fully
    // covered. Frames 0 to 11 keep the zero they were filled with.
    for (size_t frame = 12; frame < covered.size(); ++frame)
        covered[frame] = float(std::min<size_t>(frame - 11, 8)) / 8;
    std::vector<std::string> labels(24);
    labels[0] = "irisin";
    labels[12] = "irisout";
    labels[23] = "stopirisout";
    const uint16_t iris = coverSprite(b, covered, labels, 0, 0);
    b.exportAs(iris, "EndIrisMC");
    b.stopOn("EndIrisMC", {11, 23});
    return iris;
}

// The tally's iris, which the tally places at (30, -30): from "irisin" it opens
// from black over four frames and stops open on frame 4; "irisout" (frame 5)
// closes it from the top down, covered on "stopirisout" (frame 9), where it
// stops.
void addTallyIris(Builder& b) {
    // The position in the list is the frame number. The zero on frame 4 is the open stop, and
    // frame 5 starts to close at a fifth.
    const std::vector<float> covered{1, 0.75f, 0.5f, 0.25f, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
    std::vector<std::string> labels(covered.size());
    labels[0] = "irisin";
    labels[5] = "irisout";
    labels[9] = "stopirisout";
    // The offset (-30, 30) cancels the place the tally gives the clip, so the black still starts
    // at the stage's top left corner.
    b.exportAs(coverSprite(b, covered, labels, -30, 30), "irisTransitionMC");
    b.stopOn("irisTransitionMC", {4, 9});
}

// Placed at the stage's centre, 20 frames, stopping on the last; "inside"
// holds eight coins and three warp coins in a row.
void addStageOutro(Builder& b) {
    std::vector<Part> coins;
    // Counting from 1, coin1 lies at -126 and coin8 at 42, 24 units apart with 8 units between
    // them.
    for (int n = 1; n <= 8; ++n) coins.push_back({"coin" + std::to_string(n), b.box(16, 16, kStarColour), -150 + float(n) * 24, 90});
    for (int i = 1; i <= 3; ++i)
        coins.push_back({"warpcoin" + std::to_string(i), b.box(20, 20, kWarpCoinColour), 270 + float(i) * 26, 88});
    b.exportAs(b.sprite({b.backdrop(kStageOutroBackground, -kStageWidth / 2, -kStageHeight / 2),
                         {"", b.field(300, 32, kWhite, 2, "LEVEL CLEAR!"), -150, -160},
                         {"inside", b.sprite(coins), 0, 20}},
                        20),
               "stageOutroMC");
    b.stopOn("stageOutroMC", {19});
}

// The tally: the level's title, its picture, the challenge rows on the left,
// each counted field right of its name, and the lobby's "charholder".
void addScoreTally(Builder& b) {
    // Right-aligned and without a text of its own, so one character can serve all ten values; the
    // instances are told apart by name.
    const uint16_t value = b.field(150, 12, kWhite, 1);
    std::vector<Part> parts{b.backdrop(kTallyBackground),
                            {"levelnum_txt", b.field(60, 24, kWhite, 2), 20, 48},
                            {"title_txt", b.field(400, 20, kWhite, 2), 150, 48},
                            {"levelinside", b.sprite({{"inside", b.sprite({{"", b.shape(40, 24, kBubbleColour)}}, 10)}}),
                             280, 282},
                            {"levelmask", b.box(40, 24, kWhite), 280, 282},
                            {"leaderboard_cover", b.box(100, 30, kGreyColour), 580, 280},
                            {"charholder", b.sprite({})},
                            {"highscore_flasher", b.sprite({{"", b.field(160, 12, kStarColour, 0, "NEW HIGH SCORE!")}}, 2),
                             360, 292}};
    // The word shown, and the name of the field that holds its value.
    const std::pair<const char*, const char*> rows[] = {
        {"TIME", "time_txt"},         {"POINTS", "points_txt"},         {"TIME BONUS", "timepoints_txt"},
        {"CHALLENGES", "challenge_txt"}, {"LEVEL POINTS", "levelpoints_txt"}, {"HIGH SCORE", "high_txt"},
        {"TOTAL POINTS", "totalpoints_txt"}, {"COINS", "money_txt"},   {"TOTAL COINS", "totalmoney_txt"},
        {"WARP COINS", "totalwarpcoins_txt"}};
    float y = 82;
    for (const auto& [label, field] : rows) {
        // A caption's text is part of its definition, so unlike the values each caption needs a
        // field of its own. The rows run from 82 to 262, and the last ends at 280, above the
        // picture and the high score line.
        parts.push_back({"", b.field(160, 12, kWhite, 0, label), 330, y});
        parts.push_back({field, value, 480, y});
        y += 20;
    }
    for (const Part& row : challengeRows(b, 20, 100)) parts.push_back(row);
    b.exportAs(b.sprite(parts), "scoreTallyMC");
}

// The parade's field with its runners' "holder", and the ending's picture
// with its three rows of holders, each under an iris.
void addParadeAndEnding(Builder& b, uint16_t iris) {
    // The iris comes in as an id because endIris() also exports it; the screens place the one
    // character and do not build it again.
    b.exportAs(b.sprite({b.backdrop(kParadeBackground),
                         {"", b.field(300, 32, kWhite, 2, "PARADE!"), 200, 60},
                         {"holder", b.sprite({})},
                         {"iris", iris}}),
               "paradeScreenMC");
    b.exportAs(b.sprite({b.backdrop(kEndingBackground),
                         {"", b.field(300, 32, kWhite, 2, "THE END"), 200, 260},
                         {"back_holder", b.sprite({})},
                         {"middle_holder", b.sprite({})},
                         {"front_holder", b.sprite({})},
                         {"iris", iris}}),
               "gameEndingMC");
}

// The clip itself holds no background: the tile-art layers the screen puts
// below it fill the stage.
void addBossIntro(Builder& b, uint16_t iris) {
    b.exportAs(b.sprite({{"", b.field(300, 32, kWhite, 2, "BOSS!"), 200, 40},
                         {"holder", b.sprite({})},
                         {"iris", iris}}),
               "bossIntroMC");
    b.exportAs(b.sprite({b.backdrop(kBossIntroBack)}), "tilesheet4_bg");
    // The screen lifts the middle layer by 150 units onto the stage's lower half.
    b.exportAs(b.sprite({{"", b.shape(kSquare, kSquare, kBossIntroMiddle), 0, kStageHeight / 2 + 150,
                          kStageWidth / kSquare, kStageHeight / 2 / kSquare}}),
               "tilesheet4_mg");
    // The origin is at the middle of the lower edge, so the place it is given is where it stands.
    b.exportAs(b.box(60, 80, kBossIntroBoss, -30, -80), "boss_intro_radish");
}

const Builder& frontEnd() {
    // Built on the first call and kept until the program ends, so later calls return the same
    // tags, ids and files, and references into it stay valid.
    static const Builder built = [] {
        Builder b;
        addSlotSelect(b);
        addMainMenu(b);
        addStageIntro(b);
        addNewCustomer(b);
        addStageOutro(b);
        addScoreTally(b);
        addTallyIris(b);
        // Has to come before the two calls that place it, so that its definition precedes theirs
        // in the tag list.
        const uint16_t iris = endIris(b);
        addParadeAndEnding(b, iris);
        addBossIntro(b, iris);
        addMenuBarPieces(b);
        b.finish();
        return b;
    }();
    return built;
}

}  // namespace

// To be called once for a movie, since a second call would define the same ids again. The ids from
// 300 up have to be free in it, and the returned names still have to be written as exports by the
// caller.
std::vector<std::pair<uint16_t, std::string>> addFrontEndSymbols(SwfBuilder& movie) {
    for (const SwfTag& tag : frontEnd().tags) movie.tag(tag);
    return frontEnd().exports;
}

// A reference into the one shared build, so the paths match the ids that addFrontEndSymbols() puts
// into a movie, whichever of the two is called first.
const std::map<std::string, std::string>& frontEndFiles() { return frontEnd().files; }

}  // namespace testsupport
