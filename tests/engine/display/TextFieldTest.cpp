// Text fields: the HTML subset, the layout of lines (word wrap, line ends,
// alignment, margins, leading), and fields drawn by clips with the texts that
// game code sets for them. A centred red "Hi" is captured as a PNG.
#include <gtest/gtest.h>

#include "BuiltLibrary.h"
#include "HtmlText.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "Offscreen.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "SymbolLibrary.h"
#include "SwfTags.h"
#include "TestFonts.h"
#include "TextBuilder.h"
#include "TextRenderer.h"

using namespace testsupport;
using engine::Affine;
using engine::ColorTransform;
using engine::HtmlStyle;
using engine::TextRenderer;

namespace {

using Pixel = std::array<uint8_t, 4>;
const Pixel kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};

// The style holds one value of each kind for the whole text, so a bold word makes all of it bold,
// and the first size or alignment met is the one kept: in the nested font tags 9 wins over 30,
// while the inner tag still supplies the colour.
TEST(HtmlText, ReadsTheSubsetIntoPlainTextAndOneStyle) {
    struct Case {
        const char* input;
        const char* text;
        int32_t align = -1;
        float size = -1;
        bool bold = false;
        int color = -1;  // 0xRRGGBB, -1 not set
        const char* face = "";
    };
    // A number is read as far as it goes: "big" is a size of 0, not an unset one, and #12GG00
    // stops at the G and leaves 0x000012. Five colour digits set no colour, and an unquoted
    // alignment counts as 0, not as unset.
    const Case cases[] = {
        {R"(<p align="center"><font size="20" color="#FF0000">Hi</font></p>)", "Hi", 2, 20, false, 0xFF0000},
        {"A&amp;B &copy;", "A&B &copy;"},
        {"&lt;&gt;&quot;&apos;&nbsp;&", "<>\"' &"},
        {R"(<FONT FACE="Arial" SIZE="12">x)", "x", -1, 12},
        {R"(<font face="Arial Black">x)", "x", -1, -1, false, -1, "Arial Black"},
        {"<b>bold</b> and not", "bold and not", -1, -1, true},
        {"<B>x", "x", -1, -1, true},
        {"a<br>b", "a\nb"},
        {"<br>a", "a"},
        {"ab<font size", "ab"},
        {R"(<p align="right">a</p><p align="center">b</p>)", "a\nb", 1},
        {R"(<p align="left">a)", "a", 0},
        {R"(<p align="justify">a)", "a", 3},
        {R"(<p align=right>a)", "a", 0},
        {"<p>x</p></p>", "x"},
        {R"(<font size="12.5px">x)", "x", -1, 12.5f},
        {R"(<font size="big">x)", "x", -1, 0},
        {R"(<font size="9"><font size="30" color='#0000ff'>x)", "x", -1, 9, false, 0x0000FF},
        {R"(<font color="#00ff8">x)", "x"},
        {R"(<font color="#12GG00">x)", "x", -1, -1, false, 0x12},
        {"<i>x</i><u>y</u>", "xy"},
        {"caf\xC3\xA9\n\n", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        HtmlStyle style;
        EXPECT_EQ(engine::parseHtmlText(c.input, style), c.text);
        EXPECT_EQ(style.align, c.align);
        EXPECT_EQ(style.size, c.size);
        EXPECT_EQ(style.bold, c.bold);
        // Color 0 would be black and count as set; a negative value means that none is expected.
        // 0xFF0000 splits into 255, 0, 0 and is compared as 1, 0, 0.
        EXPECT_EQ(style.hasColor, c.color >= 0);
        if (c.color >= 0) {
            EXPECT_FLOAT_EQ(style.color.red, float((c.color >> 16) & 0xFF) / 255);
            EXPECT_FLOAT_EQ(style.color.green, float((c.color >> 8) & 0xFF) / 255);
            EXPECT_FLOAT_EQ(style.color.blue, float(c.color & 0xFF) / 255);
            EXPECT_EQ(style.color.alpha, 1);
        }
        EXPECT_EQ(style.face, c.face);
    }
}

// The tag's inside comes without its angle brackets. The name is compared by case and found inside
// longer names too, so fontsize answers for size with 9; a value needs quotes of either kind, and
// one left open runs to the tag's end.
TEST(HtmlText, ReadsQuotedAttributes) {
    struct Case {
        const char* tag;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {R"(font size="20")", "size", "20"},
        {"font size='20' color=\"#FF0000\"", "color", "#FF0000"},
        {"font size=20", "size", ""},
        {R"(font fontsize="9" size="20")", "size", "9"},
        {R"(font size="20)", "size", "20"},
        {"font size=", "size", ""},
        {"font", "size", ""},
        {R"(font SIZE="20")", "size", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(engine::htmlAttribute(c.tag, c.name), c.value);
    }
}

// Font 1 "Block" and its bold twin 2: letters a to z and the space, 10 units
// each at size 64. Ascent 50, descent 10, leading 4: lines 64 apart.
std::vector<FontEntry> blockFonts() {
    FontEntry plain = blockFont(1, "Block", "abcdefghijklmnopqrstuvwxyz ", 10, 20, 20);
    plain.ascent = 50;
    plain.descent = 10;
    plain.leading = 4;
    // Copied once the metrics are set, so both fonts lay text out alike and just the font chosen
    // tells them apart. The shared name is what lets bold text in one find the other.
    FontEntry bold = plain;
    bold.id = 2;
    bold.bold = true;
    return {plain, bold};
}

std::string lineText(const engine::FieldLine& line) {
    std::string text;
    for (const auto& [code, advance] : line.chars) text += char(code);
    return text;
}

TEST(TextFieldLayout, BreaksAlignsAndPlacesLines) {
    struct Case {
        const char* what;
        FieldEntry field;
        std::vector<std::string> lines;
        std::vector<float> xs;
        float firstBaseline = 52;
        float lineStep = 64;
        uint16_t font = 1;
        float size = 64;
    };
    // A box 104 wide leaves 100 units for the text.
    const auto box = [](const std::string& text, auto&&... settings) {
        FieldEntry f;
        f.id = 9;
        f.xMax = 104;
        f.yMax = 100;
        f.text = text;
        (settings(f), ...);
        return f;
    };
    const auto wrap = [](FieldEntry& f) { f.wordWrap = true; };
    const auto align = [](int a) { return [a](FieldEntry& f) { f.align = a; }; };
    // A line as wide as the room still fits: "ij klmnopq" is ten characters, 100 of 100. With
    // margins 5 and 7 the room is 88, so "cd" starts at 2 + 5 + 68; the indent of 3 is added to
    // the first line afterwards and not taken from its room.
    const Case cases[] = {
        {"the third word breaks", box("abcd efgh ijkl", wrap), {"abcd efgh", "ijkl"}, {2, 2}},
        {"a word wider than the box stays whole", box("abcdefghijklm no", wrap), {"abcdefghijklm", "no"}, {2, 2}},
        {"the rest is measured again after a break", box("abcdefgh ij klmnopq rs", wrap),
         {"abcdefgh", "ij klmnopq", "rs"}, {2, 2, 2}},
        {"without word wrap", box("abcd efgh ijkl"), {"abcd efgh ijkl"}, {2}},
        {"CR LF leaves an empty line", box("ab\r\ncd"), {"ab", "", "cd"}, {2, 2, 2}},
        {"right", box("ab", align(1)), {"ab"}, {82}},
        {"centre", box("ab\nabcd", align(2)), {"ab", "abcd"}, {42, 32}},
        {"justify is drawn as left", box("ab", align(3)), {"ab"}, {2}},
        {"margins and the first line's indent",
         box("ab\ncd", [](FieldEntry& f) { f.left = 5, f.right = 7, f.indent = 3, f.align = 1; }),
         {"ab", "cd"},
         {2 + 5 + 3 + 68, 2 + 5 + 68}},
        {"the field's box and leading", box("a\nb", [](FieldEntry& f) { f.yMin = 10, f.leading = 3; }), {"a", "b"},
         {2, 2}, 62, 67},
        {"the HTML alignment wins", box(R"(<p align="right">ab</p>)", align(2)), {"ab"}, {82}},
        {"a plain field's text that opens a tag", box("<br>ab<br>cd"), {"ab", "cd"}, {2, 2}},
        {"an HTML size", box(R"(<font size="32">abcd efgh ijkl mnop qrst uvwx</font>)", wrap),
         {"abcd efgh ijkl mnop", "qrst uvwx"}, {2, 2}, 27, 32, 1, 32},
        {"bold for the whole field", box("<b>ab</b> cd"), {"ab cd"}, {2}, 52, 64, 2},
        {"a bold field's font", box("ab", [](FieldEntry& f) { f.font = 2; }), {"ab"}, {2}, 52, 64, 2},
    };
    GameFolder game;
    std::vector<FieldEntry> fields;
    for (size_t i = 0; i < std::size(cases); ++i) {
        fields.push_back(cases[i].field);
        // Ids from 10 up tie a case to its field by index and replace the 9 that the box set,
        // under which the fields would share one key.
        fields.back().id = uint16_t(10 + i);
    }
    game.textJson(textJson(blockFonts(), fields));
    TextRenderer text;
    const LogCapture quiet;  // no glyph pages
    ASSERT_TRUE(text.load(nullptr, game.path()));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const engine::FieldLayout layout = text.layoutField(uint16_t(10 + i), nullptr, {});
        // Compared by address: the layout must point at the store's own font. The checks on font
        // and line count stop the test, since the loop below indexes both lists.
        ASSERT_EQ(layout.font, &text.fonts.at(c.font));
        EXPECT_EQ(layout.size, c.size);
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        for (size_t n = 0; n < c.lines.size(); ++n) {
            SCOPED_TRACE("line " + std::to_string(n));
            EXPECT_EQ(lineText(layout.lines[n]), c.lines[n]);
            EXPECT_FLOAT_EQ(layout.lines[n].x, c.xs[n]);
            EXPECT_FLOAT_EQ(layout.lines[n].baseline, c.firstBaseline + float(n) * c.lineStep);
        }
    }

    EXPECT_EQ(lineText(text.layoutField(10, nullptr, {}).lines[0]), "abcd efgh");
    EXPECT_FLOAT_EQ(text.layoutField(10, nullptr, {}).lines[0].width, 90) << "two words and the space between";
    // Null keeps the field's own text, while a pointer to an empty string replaces it and leaves
    // nothing to draw.
    const std::string shown = "xyz";
    EXPECT_EQ(lineText(text.layoutField(10, &shown, {}).lines[0]), "xyz") << "a given text replaces the field's";
    const std::string nothing;
    EXPECT_EQ(text.layoutField(10, &nothing, {}).font, nullptr) << "an empty text draws nothing";
    EXPECT_EQ(text.layoutField(99, nullptr, {}).font, nullptr) << "an unknown field";
}

TEST(TextFieldLayout, ColoursTheFieldThroughTheColourTransform) {
    GameFolder game;
    FieldEntry plain;
    plain.id = 1;
    plain.color = {0, 0.5f, 0, 1};
    plain.text = "a";
    // A copy, so the two differ in id and text alone. Its html flag stays false; opening with a
    // tag is enough for the markup to be read.
    FieldEntry styled = plain;
    styled.id = 2;
    styled.text = R"(<font color="#0000FF">a</font>)";
    game.textJson(textJson(blockFonts(), {plain, styled}));
    TextRenderer text;
    const LogCapture quiet;
    ASSERT_TRUE(text.load(nullptr, game.path()));
    ColorTransform half;
    // The transform multiplies before it adds. The field's (0, 0.5, 0, 1) becomes red 0 + 0.25 and
    // alpha 1 x 0.5. In the styled field the blue of the markup takes the field colour's place
    // first, so green falls to 0 while the added red still lands.
    half.aMul = 0.5f;
    half.rAdd = 0.25f;
    const engine::Rgba own = text.layoutField(1, nullptr, half).color;
    EXPECT_FLOAT_EQ(own.red, 0.25f);
    EXPECT_FLOAT_EQ(own.green, 0.5f);
    EXPECT_FLOAT_EQ(own.alpha, 0.5f);
    const engine::Rgba html = text.layoutField(2, nullptr, half).color;
    EXPECT_FLOAT_EQ(html.red, 0.25f);
    EXPECT_FLOAT_EQ(html.green, 0);
    EXPECT_FLOAT_EQ(html.blue, 1);
}

// "H" and "i" drawn into a 256 x 128 page, standing on the baseline: at size
// 64 "H" is 48 units wide and advances 56, "i" is 16 wide and advances 24.
RgbaImage letterPage(std::vector<GlyphEntry>& glyphs) {
    // The clear pixels are white too, so filtering at a letter's edge changes its alpha and not
    // its tint.
    RgbaImage page(256, 128, {255, 255, 255, 0});
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) page.set(x, y, {255, 255, 255, 255});
    };
    fill(0, 0, 24, 128);  // H
    fill(72, 0, 96, 128);
    fill(24, 52, 72, 76);
    fill(112, 0, 144, 24);  // i
    fill(112, 40, 144, 128);
    // The i's cell starts 16 pixels past the end of the H's, which keeps filtering at one cell's
    // edge out of the other letter. With originY 128 both stand on the page's bottom edge.
    glyphs = {{'H', 56, 0, 0, 96, 128, 0, 128}, {'i', 24, 112, 0, 32, 128, 0, 128}};
    return page;
}

class TextFieldDrawing : public testing::TestWithParam<const char*> {
protected:
    // Declared first and so destroyed last: the text store goes before the renderer it was given.
    // 816 x 160 is the 204 x 40 stage at four pixels a unit.
    OffscreenRenderer screen{GetParam(), 816, 160};
    GameFolder game;
    TextRenderer text;
};

TEST_P(TextFieldDrawing, CentresRedHtmlText) {
    ASSERT_TRUE(screen);
    FontEntry font;
    font.id = 1;
    font.name = "Letters";
    font.ascent = 64;
    // letterPage also fills font.glyphs, so it must run before the font is written into text.json.
    game.fontPage(1, letterPage(font.glyphs));
    FieldEntry field;
    field.id = 3;
    field.xMax = 204;
    field.yMax = 40;
    // Overruled by the markup's size of 20; at 12 the letters would be smaller and the probes
    // below would miss them.
    field.height = 12;
    field.html = true;
    field.text = R"(<p align="center"><font size="20" color="#FF0000">Hi</font></p>)";
    game.textJson(textJson({font}, {field}));
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));

    // A stage of 204 x 40 units, four pixels a unit.
    SDL_Renderer* renderer = screen.renderer();
    // Set before any drawing, so that field units scale to pixels: 816 / 204 and 160 / 40 are both
    // 4, which leaves no bars at the sides.
    SDL_SetRenderLogicalPresentation(renderer, 204, 40, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    text.renderField(3, nullptr, {}, {});
    const RgbaImage image = screen.read();
    EXPECT_TRUE(savePng(image, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("field-hi-") + GetParam() + ".png")));

    // At size 20 "Hi" advances 25 units: it starts at 2 + (200 - 25) / 2 =
    // 89.5, with the baseline at 2 + 20 = 22 and the letters 20 tall.
    const auto stage = [&](float x, float y) { return image.at(int(x * 4), int(y * 4)); };
    // H's 96 page pixels shrink to 15 units here: its bars cover 89.5 to 93.25 and 100.75 to
    // 104.5, and the bar across lies between y 10.1 and 13.9, which makes (97, 5) a gap.
    EXPECT_TRUE(near(stage(90.5f, 12), kRed)) << "H's left bar " << describe(stage(90.5f, 12));
    EXPECT_TRUE(near(stage(97, 12), kRed)) << "H's bar across";
    EXPECT_EQ(stage(97, 5), kBlack) << "between H's bars";
    EXPECT_TRUE(near(stage(103.5f, 12), kRed)) << "H's right bar";
    // The i starts one H advance on, at 89.5 + 56 x 20 / 64 = 107, and is 5 wide. Its dot ends at
    // y 5.75 and its stem begins at 8.25, so y 7 falls between.
    EXPECT_TRUE(near(stage(109.5f, 15), kRed)) << "i's stem";
    EXPECT_TRUE(near(stage(109.5f, 3), kRed)) << "i's dot";
    EXPECT_EQ(stage(109.5f, 7), kBlack) << "between the dot and the stem";
    EXPECT_EQ(stage(88.5f, 12), kBlack) << "left of the text";
    EXPECT_EQ(stage(113, 12), kBlack) << "right of the text";
    EXPECT_EQ(stage(97, 23), kBlack) << "below the baseline";
}

TEST_P(TextFieldDrawing, ABorderStandsOnWholePixelsAroundAWhiteBackground) {
    ASSERT_TRUE(screen);
    std::vector<FontEntry> fonts = blockFonts();
    FieldEntry boxed;
    boxed.id = 4;
    boxed.xMax = 10;
    boxed.yMax = 6;
    boxed.border = true;
    FieldEntry plain = boxed;
    plain.id = 5;
    plain.border = false;
    game.textJson(textJson(fonts, {boxed, plain}));
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    const std::array<uint8_t, 4> gray{90, 90, 90, 255}, white{255, 255, 255, 255};

    // The corners land on the nearest pixels, halves up and to the left:
    // (2.25, 3.5) on (2, 3) and (12.25, 9.5) on (12, 9). The top and left
    // sides reach the far corners; the right and bottom ones stop a pixel
    // short. Inside, the background.
    const struct {
        const char* name;
        Affine at;
        ColorTransform color;
        std::array<uint8_t, 4> border;
    } cases[] = {
        {"at its place", {1, 0, 0, 1, 2.25f, 3.5f}, {}, kBlack},
        {"through a colour transform", {1, 0, 0, 1, 2.25f, 3.5f}, {1, 1, 1, 1, 1, 0, 0, 0}, kRed},
    };
    // The second transform adds 1 to red: the black border turns red, while the background,
    // already at full red, stays white.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.target(20, 14, gray);
        text.renderField(4, nullptr, c.at, c.color);
        // Drawn unmoved, its box would reach into columns 0 and 1, which must stay gray: a field
        // without a border may not paint a background.
        text.renderField(5, nullptr, Affine{1, 0, 0, 1, 0, 0}, {});
        const RgbaImage image = screen.read();
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const bool inBox = x >= 2 && x <= 12 && y >= 3 && y <= 9;
                // The corner (12, 9) belongs to neither the right side nor the bottom one, so
                // background is expected there. The box is 11 x 7 pixels, as both end pixels
                // count.
                const bool onBorder = inBox && (y == 3 || x == 2 || (x == 12 && y < 9) || (y == 9 && x < 12));
                const std::array<uint8_t, 4> expected =
                    onBorder ? c.border : inBox ? white : gray;
                // ASSERT ends the test at the first wrong pixel, where EXPECT could report up to
                // 280.
                ASSERT_TRUE(near(image.at(x, y), expected, 1)) << x << ", " << y << ": " << describe(image.at(x, y));
            }
    }
}

// A sprite "Board" holding the text field 5 named "score" and the static
// text 6, drawn by the engine from text.json.
SwfBuilder boardMovie() {
    // The movie supplies ids, names and places; what the text looks like comes from the text.json
    // entries with the same ids 5 and 6. Both are defined before the sprite that places them.
    SwfBuilder movie;
    EditTextFields field;
    field.id = 5;
    field.bounds = swfimport::Rect{0, 2000, 0, 400};
    field.font = 1;
    movie.tag(tagcode::DefineEditText, editTextBody(field));
    StaticTextFields label;
    label.id = 6;
    label.bounds = swfimport::Rect{0, 2000, 0, 400};
    movie.tag(tagcode::DefineText2, staticTextBody(label));
    SwfBuilder board;
    Place score = placeAt(1, 5);
    score.name = "score";
    Place title = placeAt(2, 6);
    // Moves the static text down 60, so its baseline of 40 in text.json lands at 100, well below
    // the field.
    title.matrix = swfimport::Matrix{1, 0, 0, 1, 0, 60};
    board.tag(placeObject(score)).tag(placeObject(title)).showFrame();
    movie.tag(defineSprite(20, 1, board)).tag(symbolClass({{20, "Board"}}));
    return movie;
}

TEST_P(TextFieldDrawing, ClipsDrawTheirFieldsWithTheTextsSetForThem) {
    ASSERT_TRUE(screen);
    std::vector<FontEntry> fonts = blockFonts();
    for (const FontEntry& font : fonts) game.fontPage(font.id, whitePage());
    FieldEntry field;
    field.id = 5;
    field.xMax = 200;
    field.yMax = 50;
    field.color = {1, 1, 1, 1};
    field.text = "a";
    game.textJson(textJson(fonts, {field},
                           {R"("6": {"records": [{"font": 1, "height": 64, "color": [0, 1, 0, 1], "x": 0,
                                                  "y": 40, "glyphs": [[1, 10]]}]})"}));
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    const auto library = libraryOf(boardMovie());
    engine::ShapeTextures shapes;
    shapes.init(screen.renderer(), game.path(), 2);
    const auto board = engine::MovieClip::create(library.get(), "Board");
    ASSERT_NE(board, nullptr);

    const auto draw = [&](engine::TextRenderer* store) {
        screen.target(200, 120, {0, 0, 0, 255});
        const engine::RenderContext context{screen.renderer(), library.get(), &shapes, store, false, 1, nullptr, false};
        board->render(context, Affine{}, ColorTransform{});
        return screen.read();
    };
    // The field's blocks stand on the baseline 2 + 50 = 52, from x 2, ten units a letter.
    const RgbaImage initial = draw(&text);
    // The a covers 2 to 12 by 42 to 52. x 17 is the middle of where a second letter would stand,
    // and the static b covers 0 to 10 by 90 to 100.
    EXPECT_TRUE(near(initial.at(7, 47), {255, 255, 255, 255})) << "the field's own text";
    EXPECT_EQ(initial.at(17, 47), kBlack);
    EXPECT_TRUE(near(initial.at(5, 95), {0, 255, 0, 255})) << "the static text below it " << describe(initial.at(5, 95));

    board->setText("score", "aaa");
    // No field here has this name. Were its five letters drawn, they would reach x 52 and fill the
    // pixel checked at 37.
    board->setText("other", "aaaaa");
    const RgbaImage overridden = draw(&text);
    EXPECT_TRUE(near(overridden.at(27, 47), {255, 255, 255, 255})) << "the text set for the name";
    EXPECT_EQ(overridden.at(37, 47), kBlack);

    const RgbaImage withoutStore = draw(nullptr);
    EXPECT_EQ(withoutStore.at(7, 47), kBlack) << "no text store, no text";
    EXPECT_EQ(withoutStore.at(5, 95), kBlack);
    engine::MovieClip::flushDeferredDeletes();
}

TEST_P(TextFieldDrawing, ClipsDrawTheirTextItemsInTheirOwnColours) {
    ASSERT_TRUE(screen);
    std::vector<FontEntry> fonts = blockFonts();
    game.fontPage(1, whitePage());
    game.textJson(textJson({fonts[0]}));
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    engine::SymbolLibrary library;
    const auto clip = engine::MovieClip::createEmpty(&library);
    engine::TextItem item;
    item.font = "Block";
    item.size = 64;
    item.red = 1;
    item.x = 10;
    item.y = 20;
    item.text = "aa";
    item.align = 2;
    clip->addTextItem("centred", item);
    // One item is changed and added again; the checks below rely on those already added keeping
    // the values they had.
    item.align = 1;
    item.y = 40;
    clip->addTextItem("right", item);
    item.visible = false;
    item.y = 0;
    clip->addTextItem("hidden", item);

    screen.target(200, 120, {0, 0, 0, 255});
    const engine::RenderContext context{screen.renderer(), &library, nullptr, &text, false, 1, nullptr, false};
    ColorTransform noRed;
    // Taking the red out would turn the items black if the clip's colour transform reached them;
    // they must stay red, while the matrix's shift of 5 does apply.
    noRed.rMul = 0;
    clip->render(context, Affine{1, 0, 0, 1, 5, 0}, noRed);
    const RgbaImage image = screen.read();
    // "aa" is 20 wide: centred on 10 + 100 / 2, ending at 10 + 100, both
    // shifted by 5, standing on y + size.
    EXPECT_TRUE(near(image.at(56, 80), kRed)) << "centred, its own colour " << describe(image.at(56, 80));
    // The centred text spans 55 to 75 on the baseline 20 + 64 = 84, so it fills rows 74 to 83. The
    // right-aligned one spans 95 to 115 on the baseline 104.
    EXPECT_TRUE(near(image.at(74, 80), kRed));
    EXPECT_EQ(image.at(53, 80), kBlack);
    EXPECT_EQ(image.at(77, 80), kBlack);
    EXPECT_EQ(image.at(56, 86), kBlack) << "nothing below its anchor y";
    EXPECT_TRUE(near(image.at(96, 100), kRed)) << "right-aligned";
    EXPECT_EQ(image.at(116, 100), kBlack);
    // The hidden item, if drawn, would cover 95 to 115 by 54 to 64, this pixel included.
    EXPECT_EQ(image.at(100, 60), kBlack) << "an invisible item";
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextFieldDrawing, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
