// Glyph pages and text.json.
#include "Fonts.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Json.h"
#include "LogCapture.h"
#include "RgbaImage.h"
#include "RasterMovie.h"
#include "SwfTags.h"
#include "TextBuilder.h"
#include "TextJson.h"

using namespace swfimport;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// The four corners in order round the box, with y growing downwards. The polygon made of them
// closes itself, so a box gives four edges.
Points box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The advance and the outline are both in the font's own units, 1024 to the em in DefineFont2 and
// 20480 in DefineFont3.
GlyphFields glyph(uint16_t code, int16_t advance, const Points& outline) {
    GlyphFields g;
    g.code = code;
    g.advance = advance;
    g.outline = glyphPolygon(outline);
    return g;
}

// The font, static text and fields of the whole-file test.
FontFields sansFont() {
    // The numbers are chosen to come out round in text.json, where the em is 64: the ascent is
    // 18432 / 20480 * 64 = 57.6, and the leading of -1024 gives -3.2.
    FontFields f;
    f.tagCode = tagcode::DefineFont3;
    f.id = 3;
    // Two zero bytes end the stored name, and the entry must show neither of them.
    f.name = std::string("Sans\0\0", 6);
    f.bold = true;
    f.ascent = 18432;
    f.descent = 4096;
    f.leading = -1024;
    // The letter is half an em wide and a whole em tall: 32 x 64 at the em of 64, so 64 x 128
    // pixels on a page of scale 2.
    f.glyphs = {glyph('A', 10240, box(0, -20480, 10240, 0)), GlyphFields{' ', 5120, {}}};
    // An outline holding just its end record: the space keeps its advance but has no edges, and so
    // gets no cell.
    f.glyphs[1].outline = ShapeRecords(1, 0).end().take();
    return f;
}

// The second record names no font, height, colour or x, so that its entry shows what is carried
// over from the first.
StaticTextFields twoRecords() {
    StaticTextFields t;
    t.id = 4;
    // The order is xMin, xMax, yMin, yMax in twips, while the entry lists the corners in pixels:
    // [0,-5,100,15].
    t.bounds = Rect{0, 2000, -100, 300};
    t.matrix = Matrix{1, 0, 0, 1, 10, 20};
    TextRecordFields first;
    first.font = 3;
    first.heightTwips = 400;
    first.rgba = 0xFF000080;
    first.x = 100;
    first.y = 200;
    first.glyphs = {{0, 300}, {1, 150}};
    TextRecordFields second;
    // With no x stored, the record starts where the first one's advances end: 100 + 300 + 150 =
    // 550 twips, or 27.5 pixels.
    second.y = -40;
    second.glyphs = {{0, -20}};
    t.records = {first, second};
    return t;
}

// A field with its optional parts present. maxLength and readOnly are stored in the tag but have
// no place in the expected entry; they must be read past without shifting the fields after them.
EditTextFields scoreField() {
    EditTextFields f;
    f.id = 5;
    f.bounds = Rect{200, 2200, 400, 800};
    f.font = 3;
    f.heightTwips = 360;
    f.rgba = 0x336699FF;
    f.maxLength = 40;
    // Alignment, left margin, right margin, indent and leading, the last four in twips: 40, 60, 20
    // and -10 become 2, 3, 1 and -0.5.
    f.layout = EditTextFields::Layout{2, 40, 60, 20, -10};
    f.variable = "score";
    f.text = "Line1\nSay \"hi\" \\o/";
    f.wordWrap = f.multiline = f.html = f.readOnly = f.border = true;
    return f;
}

// A field without font, colour, layout or text, whose entry therefore shows the defaults: font 0,
// height 12 and opaque black.
EditTextFields bareField() {
    EditTextFields f;
    f.id = 6;
    f.bounds = Rect{0, 20, 0, 20};
    f.autoSize = true;
    return f;
}

// A glyph is its code, its advance, then the cell's x, y, width and height, then the origin within
// the cell. The letter's 64 x 128 pixels with a margin of one on each side make 66 x 130, and its
// baseline lies 1 + 128 = 129 below the cell's top. The space has zeros for its cell.
const char kSansEntry[] =
    R"("3": {"name": "Sans", "bold": true, "italic": false, "ascent": 57.6, "descent": 12.8, "leading": -3.2, )"
    R"("glyphs": [[65,32,1,1,66,130,1,129],[32,16,0,0,0,0,0,0]]})";
// Lengths are twips divided by 20 and colour channels are divided by 255, so the alpha 0x80
// becomes 0.501961.
const char kTwoRecordsEntry[] =
    R"("4": {"bounds": [0,-5,100,15], "matrix": [1,0,0,1,10,20], "records": [)"
    R"({"font": 3, "height": 20, "color": [1,0,0,0.501961], "x": 5, "y": 10, "glyphs": [[0,15],[1,7.5]]},)"
    R"({"font": 3, "height": 20, "color": [1,0,0,0.501961], "x": 27.5, "y": -2, "glyphs": [[0,-1]]}]})";
const char kScoreEntry[] =
    R"("5": {"bounds": [10,20,110,40], "font": 3, "height": 18, "color": [0.2,0.4,0.6,1], "align": 2, "left": 2, )"
    R"("right": 3, "indent": 1, "leading": -0.5, "wordWrap": true, "multiline": true, "html": true, )"
    R"("autoSize": false, "border": true, "variable": "score", "text": "Line1\u000aSay \"hi\" \\o/"})";
const char kBareEntry[] =
    R"("6": {"bounds": [0,0,1,1], "font": 0, "height": 12, "color": [0,0,0,1], "align": 0, "left": 0, "right": 0, )"
    R"("indent": 0, "leading": 0, "wordWrap": false, "multiline": false, "html": false, "autoSize": true, )"
    R"("border": false, "variable": "", "text": ""})";

}  // namespace

// Builds fonts with different flags and reads them back. The flags change the width of the offsets
// and codes and whether a layout follows, so a wrong width would misplace what is read after it.
TEST(FontRecords, ReadTheHeaderCodesAndLayout) {
    struct Case {
        const char* name;
        FontFields fields;
        int em;
        std::vector<int16_t> advances;  // as read
    };
    FontFields narrow;
    narrow.wideCodes = false;
    narrow.italic = true;
    narrow.glyphs = {glyph('x', 512, box(0, -100, 50, 0)), glyph('y', -20, box(0, 0, 10, 10))};
    FontFields wide = narrow;
    // Offsets of four bytes and codes of two; the code 0x263A would not fit into the single byte
    // of a narrow one.
    wide.wideOffsets = true;
    wide.wideCodes = true;
    wide.glyphs[1].code = 0x263A;
    FontFields noLayout = narrow;
    noLayout.layout = false;
    // Differs from the 800 that the loop fills in. Without a layout block neither value is stored,
    // and the font must read back an ascent of 0 and advances of 0.
    noLayout.ascent = 900;
    // The same narrow fields under the other tag: the numbers are read unchanged and the em alone
    // grows, to 1024 * 20.
    FontFields three = narrow;
    three.tagCode = tagcode::DefineFont3;
    const Case cases[] = {
        {"narrow offsets and codes", narrow, 1024, {512, -20}},
        {"wide offsets and codes", wide, 1024, {512, -20}},
        {"no layout", noLayout, 1024, {0, 0}},
        {"DefineFont3", three, 20480, {512, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontFields fields = c.fields;
        fields.name = std::string("Gill\0", 5);
        // An ascent set by the case is kept; zero stands for none set.
        fields.ascent = c.fields.ascent ? c.fields.ascent : 800;
        fields.descent = 200;
        fields.leading = -30;
        const auto body = fontBody(fields);
        const FontRecord font = readFont(1, tagOf(fields.tagCode, body));
        EXPECT_EQ(font.name, "Gill");
        EXPECT_FALSE(font.bold);
        EXPECT_TRUE(font.italic);
        EXPECT_EQ(font.em, c.em);
        ASSERT_EQ(font.codes.size(), 2u);
        EXPECT_EQ(font.codes[0], 'x');
        EXPECT_EQ(font.codes[1], fields.glyphs[1].code);
        EXPECT_EQ(font.advances, c.advances);
        EXPECT_EQ(font.ascent, fields.layout ? fields.ascent : 0);
        EXPECT_EQ(font.leading, fields.layout ? -30 : 0);
        ASSERT_EQ(font.glyphs.size(), 2u);
        EXPECT_EQ(font.glyphs[0].size(), 4u);
        // The box's second edge runs down its right side, at x 50: outlines stay in font units
        // here, and scaling is left to the page layout.
        EXPECT_EQ(font.glyphs[0][1].x1, 50);
    }
}

// A small file could otherwise ask for 2000 * 400 edges. The first glyphs must come out whole, the
// later ones empty, and the glyph count must stay as stored.
TEST(FontRecords, OverlappingGlyphRecordsAreReadWithinABudget) {
    // Every glyph record of a corrupt font points at one long outline.
    Points star;
    // Since 37 and 500 share no factor, no x repeats within the 400 points. No edge is then of
    // zero length, and the outline has exactly 400 edges.
    for (int i = 0; i < 400; ++i) star.push_back({(i * 37) % 500, (i * 91) % 700});
    FontFields fields;
    fields.glyphs = {glyph('a', 0, star)};
    std::vector<uint8_t> body = fontBody(fields);
    // Rebuild the count and offset table by hand: 2000 glyphs, all at offset 4002.
    const size_t table = 7 + fields.name.size();
    const size_t outlineSize = fields.glyphs[0].outline.size();
    std::vector<uint8_t> patched(body.begin(), body.begin() + ptrdiff_t(table) - 2);
    Bytes b;
    b.u16(2000);
    // Offsets count from the start of the table: 2000 of them and the code table's offset, two
    // bytes each, take 4002 bytes, which puts the shared outline right behind them.
    for (int i = 0; i < 2000; ++i) b.u16(4002);
    // The code table's offset marks the end of the last outline. No codes are appended there, so
    // the reader also has to cope with a table that is absent.
    b.u16(uint16_t(4002 + outlineSize));
    patched.insert(patched.end(), b.data.begin(), b.data.end());
    // In the unpatched body one glyph offset and the code table's offset, 4 bytes together, stand
    // before the outline.
    const auto outline = body.begin() + ptrdiff_t(table) + 4;
    patched.insert(patched.end(), outline, outline + ptrdiff_t(outlineSize));
    LogCapture log;
    const FontRecord font = readFont(9, tagOf(48, patched));
    ASSERT_EQ(font.glyphs.size(), 2000u);
    EXPECT_EQ(font.glyphs[0].size(), 400u);
    EXPECT_EQ(font.glyphs[1].size(), 400u);
    EXPECT_TRUE(font.glyphs.back().empty());
    // The text stops before the glyph's number, so the test does not depend on where exactly the
    // budget runs out.
    EXPECT_TRUE(log.contains("Import: font 9 glyph records overlap, glyphs from "));
}

// Cells are placed from left to right with a gap of one pixel around them, and a new row starts
// when the next cell does not fit. A cell's size includes a margin of one pixel on each side of
// the glyph.
TEST(GlyphPages, LayCellsOutRowByRow) {
    // At scale 2 a DefineFont2 glyph unit is 0.125 page pixels.
    const float unit = 64.0f * 2 * 20 / 1024 / 20;
    std::vector<EdgeList> glyphs;
    for (const Points& p : {box(-10, -700, 500, 0), Points{}, box(0, -100, 8000, 0), box(0, -100, 16000, 0),
                            box(0, 0, 80, 80)}) {
        const auto outline = glyphPolygon(p);
        glyphs.push_back(readGlyphEdges(outline.data(), outline.size(), 0));
    }
    const GlyphPage page = layoutGlyphs(1, glyphs, unit, 2048);
    ASSERT_EQ(page.cells.size(), 5u);
    const auto& first = page.cells[0];
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(first.y, 1);
    EXPECT_EQ(first.width, 67);  // x from floor(-1.25) = -2 to ceil(62.5) = 63
    EXPECT_EQ(first.height, 90);  // y from floor(-87.5) = -88 to 0
    // The origin counts from the cell's corner: the margin of 1 plus the 2 pixels that the glyph
    // reaches left of it. In the same way originY is 1 + 88.
    EXPECT_EQ(first.originX, 3);
    EXPECT_EQ(first.originY, 89);
    EXPECT_EQ(first.edges.size(), 4u);
    EXPECT_EQ(page.cells[1].width, 0) << "no edges, no room";
    // The empty glyph between them takes no space: the first cell ends at 1 + 67 and the next one
    // starts a pixel later.
    EXPECT_EQ(page.cells[2].x, 1 + 65 + 3);
    EXPECT_EQ(page.cells[2].y, 1);
    // 8000 units * 0.125 = 1000 pixels, and two of margin.
    EXPECT_EQ(page.cells[2].width, 1002);
    // 2002 pixels do not fit after x 1073: a new row, one pixel below the tallest cell.
    EXPECT_EQ(page.cells[3].x, 1);
    EXPECT_EQ(page.cells[3].y, 1 + 90 + 1);
    // The cell before is 2002 wide with its margins, so this one starts at 1 + 2002 + 1 = 2004.
    // Its 12 pixels end at 2016, still within the row.
    EXPECT_EQ(page.cells[4].x, 1 + 2000 + 3);
    EXPECT_EQ(page.cells[4].y, 92);
    // The second row is as tall as its tallest cell: 100 * 0.125 = 12.5 rounds up to 13, plus 2 of
    // margin. One more pixel closes the page.
    EXPECT_EQ(page.height, 92 + 15 + 1);
    EXPECT_EQ(page.width, 2048);
}

// The height is the pixel above the first row and the pixel below the last, with nothing between
// them, so the page still has a size that an image can have.
TEST(GlyphPages, OnlyEmptyGlyphsMakeATwoPixelPage) {
    const GlyphPage page = layoutGlyphs(1, std::vector<EdgeList>(3), 0.125f, 2048);
    EXPECT_EQ(page.height, 2);
    for (const GlyphCell& c : page.cells) EXPECT_EQ(c.x + c.y + c.width + c.height + c.originX + c.originY, 0);
}

// A glyph that is left out keeps its index with an empty cell, is named in the log, and must not
// take room from those after it.
TEST(GlyphPages, GlyphsTooLargeForThePageAreLeftEmpty) {
    // The box from -huge to huge spans 2147483646 units, just within 32 bits, so the size must be
    // worked out and refused without overflowing.
    const int32_t huge = (1 << 30) - 1;
    struct Case {
        const char* name;
        std::vector<Points> glyphs;
        std::vector<bool> placed;
        int height;
    } cases[] = {
        {"wider than a row", {box(0, 0, 16352, 8), box(0, 0, 16360, 8), box(0, 0, 8, 8)}, {true, false, true}, 9},
        {"a page past the largest image side", {box(0, 0, 12000, 96000), box(0, 0, 12000, 96000), box(0, 0, 8, 8)},
         {true, false, true}, 12004},
        {"taller than any page", {box(0, 0, 8, 262128), box(0, 0, 8, 8)}, {false, true}, 5},
        {"coordinates at the limits", {box(-huge, -huge, huge, huge), box(0, 0, 8, 8)}, {false, true}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EdgeList> glyphs;
        for (const Points& p : c.glyphs) {
            const auto outline = glyphPolygon(p);
            glyphs.push_back(readGlyphEdges(outline.data(), outline.size(), 0));
        }
        LogCapture log;
        const GlyphPage page = layoutGlyphs(7, glyphs, 0.125f, 2048);
        for (size_t i = 0; i < c.placed.size(); ++i) {
            EXPECT_EQ(page.cells[i].width > 0, c.placed[i]) << i;
            // Checked for the placed glyphs too, which must not be reported.
            EXPECT_EQ(log.contains("Import: font 7 glyph " + std::to_string(i) + " too large for its page"),
                      !c.placed[i]);
        }
        EXPECT_EQ(page.height, c.height);
    }
}

TEST(TextJson, QuotesBytesAndPrintsNumbers) {
    const std::pair<std::string, std::string> quotes[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a \"b\" \\c", R"("a \"b\" \\c")"},
        {std::string("\n\t\x01\x1f\x7f", 5), "\"\\u000a\\u0009\\u0001\\u001f\x7f\""},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"caf\xc3\xa9 \xff", "\"caf\xc3\xa9 \xff\""},
    };
    for (const auto& [in, out] : quotes) EXPECT_EQ(jsonQuote(in), out);
    const std::pair<double, std::string> numbers[] = {
        {0.5, "0.5"}, {12, "12"}, {1234567, "1.23457e+06"}, {-3.2, "-3.2"}, {128.0 / 255, "0.501961"}, {1e-7, "1e-07"},
    };
    for (const auto& [in, out] : numbers) EXPECT_EQ(formatNumber(in), out);
}

// A record stores just what changes, but its entry spells out the font, height, colour and
// position in full, so that each entry can be drawn by itself.
TEST(TextJson, StaticTextRecordsCarryTheirState) {
    const auto body = staticTextBody(twoRecords());
    EXPECT_EQ(staticTextEntry(4, tagOf(33, body)), kTwoRecordsEntry);

    // DefineText stores no alpha: a colour keeps the one before it.
    StaticTextFields plain;
    plain.tagCode = tagcode::DefineText;
    plain.id = 8;
    TextRecordFields first, second;
    first.glyphs = {{2, 40}};
    // The alpha of 0 given here must not show up in the entry, whose colour is an opaque green.
    second.rgba = 0x00FF0000;
    // A stored x replaces the position reached by the advances: the second record starts at -1,
    // not at the 2 pixels where the first one ended. Having no glyphs does not drop it.
    second.x = -20;
    plain.records = {first, second};
    const auto plainBody = staticTextBody(plain);
    EXPECT_EQ(staticTextEntry(8, tagOf(11, plainBody)),
              R"("8": {"bounds": [0,0,0,0], "matrix": [1,0,0,1,0,0], "records": [)"
              R"({"font": 0, "height": 0, "color": [0,0,0,1], "x": 0, "y": 0, "glyphs": [[2,2]]},)"
              R"({"font": 0, "height": 0, "color": [0,1,0,1], "x": -1, "y": 0, "glyphs": []}]})");
}

TEST(TextJson, TextFieldsWithAndWithoutTheirOptionalParts) {
    const auto score = editTextBody(scoreField());
    EXPECT_EQ(editTextEntry(5, tagOf(37, score)), kScoreEntry);
    const auto bare = editTextBody(bareField());
    EXPECT_EQ(editTextEntry(6, tagOf(37, bare)), kBareEntry);

    // A font named by class carries a height; what follows it still lines up.
    EditTextFields byClass = bareField();
    // A class name stands where the font's id would, so the entry keeps font 0. The height follows
    // the name, and 480 twips make 24.
    byClass.fontClass = "HeadlineFont";
    byClass.heightTwips = 480;
    byClass.rgba = 0xFF0000FF;
    byClass.variable = "title";
    const auto classBody = editTextBody(byClass);
    const std::string entry = editTextEntry(6, tagOf(37, classBody));
    EXPECT_NE(entry.find(R"("font": 0, "height": 24, "color": [1,0,0,1])"), std::string::npos) << entry;
    // The variable's name comes after the colour in the tag, so finding it whole shows that no
    // field before it was misread.
    EXPECT_NE(entry.find(R"("variable": "title")"), std::string::npos) << entry;
}

// Whatever the cut, down to an empty body, each reader must return an entry with its usual
// beginning instead of failing or reading on.
TEST(TextJson, BodiesCutAnywhereStayWithinThemselves) {
    FontFields wide = sansFont();
    // The same font with four-byte offsets, passed off as a DefineFont2 below so that both tags
    // and both offset widths are cut.
    wide.wideOffsets = true;
    const std::pair<uint16_t, std::vector<uint8_t>> bodies[] = {
        {tagcode::DefineFont3, fontBody(sansFont())},
        {tagcode::DefineFont2, fontBody(wide)},
        {tagcode::DefineText2, staticTextBody(twoRecords())},
        {tagcode::DefineEditText, editTextBody(scoreField())},
    };
    LogCapture quiet;
    for (const auto& [code, body] : bodies) {
        for (size_t cut = 0; cut <= body.size(); ++cut) {
            // A copy of exactly `cut` bytes, so that the sanitizers see any read past it.
            const std::vector<uint8_t> part(body.begin(), body.begin() + ptrdiff_t(cut));
            const Tag tag = tagOf(code, part);
            if (code == tagcode::DefineEditText) {
                // rfind from position 0 can match at the start alone, so this asks whether the
                // entry begins with the text.
                EXPECT_EQ(editTextEntry(1, tag).rfind("\"1\": {\"bounds\": [", 0), 0u);
            } else if (code == tagcode::DefineText2) {
                EXPECT_EQ(staticTextEntry(1, tag).rfind("\"1\": {\"bounds\": [", 0), 0u);
            } else {
                const FontRecord font = readFont(1, tag);
                // The layout runs on the damaged outlines as well. The unit is that of a
                // DefineFont3 at scale 2: 64 * 2 / 20480 = 0.00625.
                const GlyphPage page = layoutGlyphs(1, font.glyphs, 0.00625f, 2048);
                EXPECT_EQ(fontEntry(1, font, page).rfind("\"1\": {\"name\": ", 0), 0u);
            }
        }
    }
}

// Glyph entries take at least one bit each: a record keeps no more glyphs
// than the rest of its tag can carry, whatever count it claims.
TEST(TextJson, ARecordHoldsNoMoreGlyphsThanItsBytesCarry) {
    struct Case {
        int glyphBits, advanceBits;
        size_t claimed;
        size_t cutTo;  // bytes kept after the glyph count; all when SIZE_MAX
        size_t kept;
    } cases[] = {
        {0, 0, 255, SIZE_MAX, 8},  // only the end byte follows: eight one-bit glyphs at most
        {1, 0, 255, SIZE_MAX, 255},
        {8, 8, 255, 100, 50},
        {32, 32, 3, SIZE_MAX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.glyphBits) + "/" + std::to_string(c.advanceBits));
        StaticTextFields text;
        text.glyphBits = c.glyphBits;
        text.advanceBits = c.advanceBits;
        TextRecordFields record;
        record.font = 1;
        record.glyphs.assign(c.claimed, {0, 0});
        text.records = {record};
        std::vector<uint8_t> body = staticTextBody(text);
        // The glyph bits are padded to a whole byte: 255 one-bit entries take 32 bytes.
        const size_t glyphBytes = (c.claimed * size_t(c.glyphBits + c.advanceBits) + 7) / 8;
        // Counted from the back, where the glyphs and the one end byte stand, so the offset does
        // not depend on the length of the header.
        const size_t afterCount = body.size() - glyphBytes - 1;
        if (c.cutTo != SIZE_MAX) body.resize(afterCount + c.cutTo);
        engine::JsonValue entry;
        // An entry is a member without its object; the braces make it a document that the game's
        // own parser can read.
        ASSERT_TRUE(engine::parseJson("{" + staticTextEntry(1, tagOf(33, body)) + "}", entry));
        const engine::JsonValue* records = entry.find("1")->find("records");
        // Further records may be read from what is left of the body; the limit is checked on the
        // first.
        ASSERT_GE(records->items.size(), 1u);
        EXPECT_EQ(records->items[0].find("glyphs")->items.size(), c.kept);
    }
}

// Texts whose entries would take text.json past what the game program reads
// are left out, with a log line; the rest is written whole.
TEST(WriteFonts, TextJsonStaysWithinItsBound) {
    // Checks the default first, since the test then lowers the bound to keep its movie small.
    EXPECT_EQ(RasterMovie(SwfBuilder().showFrame().build()).raster->maxTextJsonSize, kMaxTextJsonSize);
    StaticTextFields text;
    text.glyphBits = 1;
    text.advanceBits = 0;
    TextRecordFields record;
    record.font = 1;
    // Each glyph is written as [1,0] with a comma, 6 bytes, so four records of 255 come to 6120
    // bytes a text and the sixteen texts to about 98 kB.
    record.glyphs.assign(255, {1, 0});
    text.records.assign(4, record);
    SwfBuilder b;
    for (uint16_t id = 1; id <= 16; ++id) {
        text.id = id;
        b.tag(tagcode::DefineText2, staticTextBody(text));
    }
    RasterMovie movie(b.showFrame().build());
    movie.raster->maxTextJsonSize = 50000;  // room for some eight texts of 6 kB
    TempDir dir;
    LogCapture log;
    ASSERT_TRUE(movie.raster->writeFonts(dir.str(), 2));
    EXPECT_LE(fs::file_size(dir.path() / "text.json"), 50000u);
    engine::JsonValue json;
    ASSERT_TRUE(engine::parseJson(readText(dir.path() / "text.json"), json));
    const size_t kept = json.find("texts")->members.size();
    // The range is wide, so that small changes to the entry's form do not break the test. The
    // exact number is tied to the log line below, which has to account for each text missing from
    // the file.
    EXPECT_GT(kept, 4u);
    EXPECT_LT(kept, 16u);
    EXPECT_TRUE(log.contains("Import: " + std::to_string(16 - kept) +
                             " fonts and texts left out of text.json, which would pass 50000 bytes"));
}

// The tags come in mixed order, field 6 first, while the file groups entries by kind and puts
// field 5 before field 6.
TEST(WriteFonts, TheWholeFileAndTheGlyphPage) {
    SwfBuilder b;
    b.tag(tagcode::DefineEditText, editTextBody(bareField()));
    b.tag(sansFont().tagCode, fontBody(sansFont()));
    b.tag(tagcode::DefineText2, staticTextBody(twoRecords()));
    b.tag(tagcode::DefineEditText, editTextBody(scoreField()));
    FontFields plain = sansFont();
    plain.tagCode = tagcode::DefineFont;
    plain.id = 7;
    b.tag(tagcode::DefineFont, std::vector<uint8_t>{7, 0, 0, 0});  // DefineFont: neither page nor entry
    b.tag(tagcode::DefineFont2, std::vector<uint8_t>{8, 0, 0, 0, 0, 0});  // too short
    RasterMovie movie(b.showFrame().build());
    TempDir dir;
    ASSERT_TRUE(movie.raster->writeFonts(dir.str(), 2));
    EXPECT_EQ(readText(dir.path() / "text.json"), std::string("{\n\"em\": 64, \"scale\": 2,\n\"fonts\": {\n") +
                                                      kSansEntry + "\n},\n\"texts\": {\n" + kTwoRecordsEntry +
                                                      "\n},\n\"edits\": {\n" + kScoreEntry + ",\n" + kBareEntry +
                                                      "\n}\n}\n");
    const fs::path pages = dir.path() / "fonts" / "2x";
    // One page for font 3; the two short font tags must not leave a picture behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(pages), fs::directory_iterator()), 1);
    const RgbaImage page = loadPng(pages / "3.png");
    ASSERT_EQ(page.width, 2048);
    // The cell's 130 pixels and one above and below it.
    ASSERT_EQ(page.height, 132);
    // The glyph fills its cell inside a margin of one pixel, in white.
    EXPECT_EQ(page.at(30, 60), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    // The glyph covers x 2 to 65 and y 2 to 129: one pixel of page border and one of cell margin
    // come first. These two are its opposite corners, and the next two lie just outside it.
    EXPECT_EQ(page.alpha(2, 2), 255);
    EXPECT_EQ(page.alpha(65, 129), 255);
    EXPECT_EQ(page.alpha(1, 1), 0);
    EXPECT_EQ(page.alpha(66, 60), 0);
    // The outline falls on whole pixels at this scale, so antialiasing adds no faint pixels round
    // the 64 x 128.
    EXPECT_EQ(page.visiblePixels(), size_t(64 * 128));
}

// The three groups are written even when empty, so a reader can look them up without asking first,
// and the folder for the pages is made as well.
TEST(WriteFonts, AMovieWithoutTextsWritesTheSkeleton) {
    RasterMovie movie(SwfBuilder().showFrame().build());
    TempDir dir;
    ASSERT_TRUE(movie.raster->writeFonts(dir.str(), 2));
    EXPECT_EQ(readText(dir.path() / "text.json"),
              "{\n\"em\": 64, \"scale\": 2,\n\"fonts\": {\n\n},\n\"texts\": {\n\n},\n\"edits\": {\n\n}\n}\n");
    EXPECT_TRUE(fs::is_directory(dir.path() / "fonts" / "2x"));

    fs::remove(dir.path() / "text.json");
    // A folder with something in it stands where the file should go, so the file cannot be written
    // and the failure has to reach the caller.
    fs::create_directories(dir.path() / "text.json" / "in-the-way");
    EXPECT_FALSE(movie.raster->writeFonts(dir.str(), 2));
}

// Fonts from real movies, checked loosely by their counts and by the pages having something drawn
// on them. A movie that is not there is passed over, and the others still run.
TEST(WriteFonts, RealFontsMakeGlyphPagesAndReadableJson) {
    struct Case {
        const char* file;
        std::vector<std::pair<const char*, size_t>> fonts;  // font id, glyph count
        size_t edits;
    } cases[] = {
        {"ruffle/swf/tests/swfs/DefineFont2-CS6.swf", {{"1", 1}}, 1},
        {"ruffle/swf/tests/swfs/DefineFont3-CS6.swf", {{"1", 2}}, 1},
        {"ruffle/tests/tests/swfs/visual/fonts/leading_embedded_font/test.swf", {{"1", 4}, {"2", 4}}, 0},
        {"gnash/testsuite/samples/sound1.swf", {{"1", 224}}, 3},
        {"ruffle/swf/tests/swfs/zlib.swf", {{"1", 24}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (fixtureMissing(fixture(c.file))) continue;
        RasterMovie movie(readFile(fixture(c.file)));
        TempDir dir;
        LogCapture quiet;
        ASSERT_TRUE(movie.raster->writeFonts(dir.str(), 2));
        engine::JsonValue json;
        ASSERT_TRUE(engine::parseJson(readText(dir.path() / "text.json"), json));
        const engine::JsonValue* fonts = json.find("fonts");
        ASSERT_TRUE(fonts);
        // Gathered for the failure messages, which then show what ids were found.
        std::string ids;
        for (const auto& [id, font] : fonts->members) ids += id + " ";
        EXPECT_EQ(fonts->members.size(), c.fonts.size()) << ids;
        for (const auto& [id, glyphs] : c.fonts) {
            const engine::JsonValue* font = fonts->find(id);
            ASSERT_TRUE(font) << id << " of " << ids;
            EXPECT_EQ(font->find("glyphs")->items.size(), glyphs) << id;
            const RgbaImage page = loadPng(dir.path() / "fonts" / "2x" / (std::string(id) + ".png"));
            EXPECT_EQ(page.width, 2048);
            EXPECT_GT(page.visiblePixels(), 0u) << id;
            // Setting the variable keeps the pages to look at. The name includes the movie's
            // folder, since a file called test.swf says little by itself:
            // leading_embedded_font-test-font1.png.
            if (std::getenv("OMBRIN_KEEP_RENDERS"))
                fs::copy_file(dir.path() / "fonts" / "2x" / (std::string(id) + ".png"),
                              fs::path(OMBRIN_RENDER_OUTPUT_DIR) /
                                  (fs::path(c.file).parent_path().filename().string() + "-" +
                                   fs::path(c.file).stem().string() + "-font" + id + ".png"),
                              fs::copy_options::overwrite_existing);
        }
        EXPECT_EQ(json.find("edits")->members.size(), c.edits);
    }
}
