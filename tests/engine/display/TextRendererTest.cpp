// The text store: reading text.json, choosing fonts, measuring and drawing
// glyphs and strings (composed Spanish letters included), static texts, and
// the UTF-8 and colour helpers. Drawing is checked on both renderers with
// fonts whose glyphs are blocks of a plain page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include <SDL3/SDL.h>

#include "Fixtures.h"
#include "LogCapture.h"
#include "MemoryBudget.h"
#include "MinimalGame.h"
#include "Offscreen.h"
#include "TestFonts.h"
#include "TextRenderer.h"

using namespace testsupport;
using engine::Affine;
using engine::ColorTransform;
using engine::Rgba;
using engine::TextRenderer;

namespace {

using Pixel = std::array<uint8_t, 4>;

// Reads the red channel alone, so red counts as ink just as white does; half brightness decides
// for edge pixels.
bool ink(const RgbaImage& image, int x, int y) { return image.at(x, y)[0] > 128; }

TEST(TextStore, ReadsTheTablesWithTheirDefaults) {
    GameFolder game;
    // Sound and malformed entries stand side by side: the load succeeds as a whole, and a
    // malformed part is skipped or falls back to its default without harming its neighbours.
    game.textJson(R"({"em": 32, "scale": 3,
      "fonts": {
        "4": {"name": "Arial Black", "bold": true, "ascent": 50, "descent": 10, "leading": 2,
              "glyphs": [[65, 40, 1, 2, 3, 4, 5, 6], [66, 40, 1, 2, 3, 4, 5], [65, 20, 9, 9, 9, 9, 9, 9],
                         [67, 1, 2, 3, 4, 5, 6, 7, 8]]},
        "x7": {"name": "skipped"},
        "5": {"name": 12, "ascent": "high"}
      },
      "texts": {
        "9": {"matrix": [2, 0, 0, 2, 10, 20],
              "records": [{"font": 4, "height": 24, "color": [1, 0, 0], "x": 3, "y": 4,
                           "glyphs": [[0, 12], [1, 2, 3], [2, 14]]}]},
        "10": {"matrix": [1, 0, 0, 1, 5], "records": [{}]}
      },
      "edits": {
        "11": {"bounds": [1, 2, 3, 4], "font": 4, "height": 20, "color": [0, 1, 0, 0.5], "align": 2,
               "left": 1, "right": 2, "indent": 3, "leading": 4, "wordWrap": true, "multiline": true,
               "html": true, "text": "Hi"},
        "12": {"bounds": [1, 2, 3]}
      }})");
    TextRenderer text;
    ASSERT_TRUE(text.load(nullptr, game.path()));
    EXPECT_EQ(text.em, 32);
    EXPECT_EQ(text.scale, 3);

    ASSERT_EQ(text.fonts.size(), 2u) << "a key that is not a decimal id is skipped";
    const engine::Font& font = text.fonts.at(4);
    EXPECT_EQ(font.name, "Arial Black");
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.ascent, 50);
    EXPECT_EQ(font.descent, 10);
    EXPECT_EQ(font.leading, 2);
    ASSERT_EQ(font.glyphs.size(), 3u) << "the 7-number entry is skipped, the 9-number one taken";
    // Skipped entries take no index. The glyphs kept are 65, 65 and 67 at 0, 1 and 2, so code 65
    // maps to 1, and the ninth number of the last is dropped: its originY is the eighth, 7.
    EXPECT_EQ(font.codeMap.at(65), 1u) << "the later glyph of a code is mapped";
    EXPECT_EQ(font.glyphs[2].code, 67);
    EXPECT_EQ(font.glyphs[2].originY, 7);
    // Pages wait for the first use of a font, which is why a load without a renderer succeeds: no
    // page and no attempt yet.
    EXPECT_EQ(font.page, nullptr);
    EXPECT_FALSE(font.pageTried);
    EXPECT_EQ(text.fonts.at(5).name, "") << "members of another type read as empty";
    EXPECT_EQ(text.fonts.at(5).ascent, 0);

    const engine::StaticText& placed = text.texts.at(9);
    EXPECT_EQ(placed.matrix.a, 2);
    EXPECT_EQ(placed.matrix.ty, 20);
    ASSERT_EQ(placed.records.size(), 1u);
    const engine::TextRecord& record = placed.records[0];
    EXPECT_EQ(record.font, 4);
    EXPECT_EQ(record.height, 24);
    // The three numbers ask for red, so a red of 0 shows that the default opaque black was used.
    EXPECT_EQ(record.color.red, 0) << "a colour of three numbers is not taken";
    EXPECT_EQ(record.color.alpha, 1);
    EXPECT_EQ(record.x, 3);
    EXPECT_EQ(record.y, 4);
    ASSERT_EQ(record.glyphs.size(), 2u) << "a glyph entry of three numbers is skipped";
    EXPECT_EQ(record.glyphs[1], (std::pair<int32_t, float>(2, 14)));
    EXPECT_EQ(text.texts.at(10).matrix.tx, 0) << "a matrix of five numbers is the identity";
    EXPECT_EQ(text.texts.at(10).matrix.a, 1);
    EXPECT_EQ(text.texts.at(10).records[0].height, 0);

    const engine::TextField& field = text.edits.at(11);
    EXPECT_EQ(field.xMin, 1);
    EXPECT_EQ(field.yMax, 4);
    EXPECT_EQ(field.font, 4);
    EXPECT_EQ(field.height, 20);
    EXPECT_EQ(field.color.green, 1);
    EXPECT_EQ(field.color.alpha, 0.5f);
    EXPECT_EQ(field.align, 2);
    EXPECT_EQ(field.left, 1);
    EXPECT_EQ(field.right, 2);
    EXPECT_EQ(field.indent, 3);
    EXPECT_EQ(field.leading, 4);
    EXPECT_TRUE(field.wordWrap);
    EXPECT_TRUE(field.multiline);
    EXPECT_TRUE(field.html);
    EXPECT_EQ(field.text, "Hi");
    const engine::TextField& bare = text.edits.at(12);
    EXPECT_EQ(bare.height, 12) << "a field without a height";
    EXPECT_EQ(bare.xMin, 0) << "bounds of three numbers are not taken";
    EXPECT_EQ(bare.xMax, 0);
    EXPECT_EQ(bare.color.alpha, 1);
    EXPECT_FALSE(bare.html);
}

TEST(TextStore, AFailedLoadLeavesTheStoreEmpty) {
    GameFolder game;
    game.textJson(textJson({blockFont(1, "Block", "a", 10, 20, 20)}));
    TextRenderer text;
    // Filled first, so that the empty tables after the next load show that a failure clears what
    // was there.
    ASSERT_TRUE(text.load(nullptr, game.path()));
    ASSERT_EQ(text.fonts.size(), 1u);

    game.textJson("{\"fonts\": {\"1\": ");
    {
        const LogCapture log;
        EXPECT_FALSE(text.load(nullptr, game.path())) << "not JSON";
        EXPECT_TRUE(log.contains("Cannot read " + game.path() + "/text.json: not valid JSON (import the game again)"));
    }
    EXPECT_TRUE(text.fonts.empty());

    // More than white space after the document, for the whole store and for
    // its fonts alone.
    for (const char* after : {" xyz", "}}]]", " {}"}) {
        // The tails are stray text, closing brackets and a second JSON value; a reader that stops
        // where the first value ends would accept all three.
        SCOPED_TRACE(after);
        game.textJson(textJson({blockFont(1, "Block", "a", 10, 20, 20)}) + after);
        const LogCapture log;
        EXPECT_FALSE(text.load(nullptr, game.path()));
        EXPECT_FALSE(text.loadFonts(nullptr, game.path()));
        // One line from each of the two readers. The capture is made anew in the loop, so the
        // count starts from zero for each tail.
        EXPECT_EQ(log.count("Cannot read " + game.path() +
                            "/text.json: more than white space after its JSON value (import the game again)"),
                  2u);
        EXPECT_TRUE(text.fonts.empty());
    }

    const TempDir empty;
    const LogCapture log;
    EXPECT_FALSE(text.load(nullptr, empty.str()));
    EXPECT_TRUE(log.contains(empty.str() + "/text.json missing (import the game again)"));
    EXPECT_TRUE(text.fonts.empty());
    EXPECT_TRUE(text.edits.empty());
}

// text.json as a text editor saves it: a byte order mark before it is
// passed over by both readers; saved as UTF-16 it is refused, saying so.
TEST(TextStore, ReadsTextJsonWithAByteOrderMarkAndRefusesUtf16) {
    GameFolder game;
    const std::string json = textJson({blockFont(1, "Block", "a", 10, 20, 20)});
    game.textJson("\xEF\xBB\xBF" + json);
    TextRenderer text;
    {
        const LogCapture log;
        ASSERT_TRUE(text.load(nullptr, game.path()));
        EXPECT_EQ(text.fonts.size(), 1u);
        ASSERT_TRUE(text.loadFonts(nullptr, game.path()));
        EXPECT_EQ(text.fonts.size(), 1u);
        EXPECT_FALSE(log.contains("Cannot read")) << testing::PrintToString(log.lines());
    }
    // Little-endian UTF-16: the mark FF FE, then a zero byte after each ASCII character. The
    // braces build a string of two chars, zero included, where a C string would end at the zero.
    std::string unicode = "\xFF\xFE";
    for (const char c : json) unicode += std::string{c, '\0'};
    game.textJson(unicode);
    const LogCapture log;
    EXPECT_FALSE(text.load(nullptr, game.path()));
    EXPECT_FALSE(text.loadFonts(nullptr, game.path()));
    EXPECT_EQ(log.count("Cannot read " + game.path() + "/text.json: UTF-16 text, not UTF-8 (import the game again)"),
              2u);
    EXPECT_TRUE(text.fonts.empty());
}

TEST(TextStore, ReadingTheFontsAlonePassesOverTheTextsAndFields) {
    // loadFonts steps over texts and edits wherever they stand among the keys. The second case
    // holds [1,, "]"], which is no JSON, yet is passed over; the quoted bracket must not be taken
    // for the list's end. A skipped part left open still fails, as in the third case.
    const std::string font = R"("fonts": {"4": {"name": "Arial Black", "glyphs": [[65, 40, 1, 2, 3, 4, 5, 6]]}})";
    const struct {
        std::string json;
        bool read;
    } cases[] = {
        {R"({"em": 32, "texts": {"9": {"records": [{}]}}, "scale": 3, )" + font +
             R"(, "edits": {"11": {"text": "Hi"}}})",
         true},
        {R"({"edits": {"11": {"text": [1,, "]"]}}, "em": 32, "scale": 3, )" + font + "}", true},
        {R"({"em": 32, "scale": 3, )" + font + R"(, "edits": {"11": {"text": "Hi"})", false},
        {"{\"em\": 32, \"fonts\": {\"4\": ", false},
    };
    // Loaded first, so texts and fields from before are there to be cleared; font 7 must be gone
    // too once font 4 is read.
    GameFolder whole;
    whole.textJson(R"({"fonts": {"7": {"name": "Other"}}, "texts": {"9": {}}, "edits": {"11": {}}})");
    for (const auto& c : cases) {
        GameFolder game;
        game.textJson(c.json);
        TextRenderer text;
        ASSERT_TRUE(text.load(nullptr, whole.path()));
        ASSERT_EQ(text.edits.size(), 1u);
        EXPECT_EQ(text.loadFonts(nullptr, game.path()), c.read) << c.json;
        EXPECT_TRUE(text.texts.empty()) << c.json;
        EXPECT_TRUE(text.edits.empty()) << c.json;
        if (!c.read) {
            EXPECT_TRUE(text.fonts.empty()) << c.json;
            continue;
        }
        EXPECT_EQ(text.em, 32) << c.json;
        EXPECT_EQ(text.scale, 3) << c.json;
        ASSERT_EQ(text.fonts.size(), 1u) << c.json;
        EXPECT_EQ(text.fonts.at(4).name, "Arial Black") << c.json;
        ASSERT_NE(text.fonts.at(4).find(65), nullptr) << c.json;
        EXPECT_EQ(text.fonts.at(4).find(65)->advance, 40) << c.json;
    }
}

// Loads `json` and uses everything it holds: every field laid out, strings
// measured in every font, every static text and field drawn without pages.
void loadAndUse(const std::string& json) {
    // The point is to get through without a crash: results are thrown away, and the one thing
    // checked is that a refused file leaves no fonts.
    GameFolder game;
    game.textJson(json);
    TextRenderer text;
    if (!text.load(nullptr, game.path())) {
        EXPECT_TRUE(text.fonts.empty());
        return;
    }
    // Ids are copied out first, and names below, so the loops do not walk the store's maps while
    // calling into the store.
    std::vector<uint16_t> fields, statics;
    for (const auto& [id, field] : text.edits) fields.push_back(id);
    for (const auto& [id, placed] : text.texts) statics.push_back(id);
    for (uint16_t id : fields) {
        text.layoutField(id, nullptr, {});
        text.renderField(id, nullptr, {}, {});
    }
    for (uint16_t id : statics) text.renderStatic(id, {}, {});
    std::vector<std::string> names;
    for (const auto& [id, font] : text.fonts) names.push_back(font.name);
    // C3 A9 is é and C2 BF is ¿, which are composed from e and ?, both in the sample font. With
    // drawing off no colour is needed, so null will do.
    for (const std::string& name : names) text.drawString(name, 24, "ab\xC3\xA9\xC2\xBF?", 0, 0, nullptr, 2, {}, false);
}

TEST(TextStore, SurvivesTruncatedCorruptedAndHostileFiles) {
    // Holds one of each kind of entry, with a glyph for each part that the composed letters need:
    // e, ' and ?.
    const std::string sample = textJson(
        {blockFont(1, "Block", "ab?'e", 10, 20, 20)},
        {FieldEntry{2, 0, 0, 50, 20, 1, 12, {0, 0, 0, 1}, 2, 1, 1, 1, 1, true, true,
                    "<p align=\"right\"><font size=\"20\">ab ab ab</font></p>", true}},
        {R"("3": {"matrix": [1, 0, 0, 1, 0, 0], "records": [{"font": 1, "height": 20, "glyphs": [[0, 5], [4, 5]]}]})"});
    const LogCapture quiet;
    // From no bytes at all up to the full length, so the last round is the undamaged file.
    for (size_t length = 0; length <= sample.size(); ++length) loadAndUse(sample.substr(0, length));
    // A fixed seed gives the same 300 damaged files on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string corrupted = sample;
        for (int n = 0; n < 3; ++n) corrupted[random() % corrupted.size()] = char(random() % 256);
        loadAndUse(corrupted);
    }
    // The values aim at conversions and divisions: an em of 0, a height of 1e39 past the largest
    // float of about 3.4e38, font id 70000 past 16 bits, glyph index 2147483648 one past a 32-bit
    // int. The last two put the wrong type where a table or the document itself is due.
    const char* const hostile[] = {
        R"({"em": 0, "scale": -1, "fonts": {"1": {"name": "A", "glyphs": [[97, 1e308, 0, 0, 1e300, -5, 0, 0]]}},
            "edits": {"2": {"font": 1, "height": 1e39, "bounds": [0, 0, -1e30, 0], "wordWrap": true, "text": "a a a"}}})",
        R"({"fonts": {"70000": {"name": "A"}, "-1": {}, "1": {"glyphs": [[-1, 0, 0, 0, 0, 0, 0, 0], [4294967296, 0, 0, 0, 0, 0, 0, 0]]}},
            "texts": {"5": {"records": [{"font": -7, "glyphs": [[-3, 1]]}, {"font": 1, "glyphs": [[2147483648, 1], [-1, 1]]}]}}})",
        R"({"fonts": [], "texts": "none", "edits": {"1": {"font": -1, "text": "<font size=\"99999999999999999999999999999999999999999\">a"}}})",
        R"([1, 2, 3])",
    };
    for (const char* json : hostile) {
        SCOPED_TRACE(json);
        loadAndUse(json);
    }
}

TEST(TextStore, ChoosesFontsByNameAndBoldness) {
    GameFolder game;
    // Font 2 has 26 glyphs to font 1's 12, which makes it the pick by name; font 3 shares the name
    // but has none. Fonts 4 and 5 differ just in id and boldness.
    FontEntry small = blockFont(1, "Arial Black", "abcdefghijkl", 10, 20, 20);
    FontEntry large = blockFont(2, "Arial Black", "abcdefghijklmnopqrstuvwxyz", 10, 20, 20);
    FontEntry empty = blockFont(3, "Arial Black", "", 10, 20, 20);
    FontEntry bold = blockFont(4, "Verdana", "ab", 10, 20, 20);
    bold.bold = true;
    FontEntry plain = blockFont(5, "Verdana", "ab", 10, 20, 20);
    FontEntry lone = blockFont(6, "Lone", "", 10, 20, 20);
    game.textJson(textJson({small, large, empty, bold, plain, lone}));
    TextRenderer text;
    const LogCapture quiet;  // the pages are missing
    ASSERT_TRUE(text.load(nullptr, game.path()));

    EXPECT_EQ(text.fontByName("Arial Black"), &text.fonts.at(2)) << "the one with the most glyphs";
    EXPECT_TRUE(text.fonts.at(2).pageTried) << "its page is loaded";
    EXPECT_EQ(text.fontByName("arial black"), nullptr) << "names match exactly";
    EXPECT_EQ(text.fontByName("Lone"), nullptr) << "a font without glyphs never counts";

    struct Case {
        const char* what;
        uint16_t id;
        const char* name;
        bool bold;
        uint16_t expected;  // 0: none
    };
    // findFont differs from fontByName: for the face Arial Black it gives font 1, not the fuller
    // 2. Boldness is a wish, so asking for a bold Arial Black still gives 1. An empty face means
    // the name of the font with the given id, and a font reached by its id counts even without
    // glyphs.
    const Case cases[] = {
        {"its own font, name and boldness", 5, "", false, 5},
        {"its own name, bold asked", 5, "", true, 4},
        {"a face of another name", 5, "Arial Black", false, 1},
        {"a face only in the other boldness", 1, "Verdana", false, 5},
        {"a bold face of a name without one", 4, "Arial Black", true, 1},
        {"an unknown face falls back to the field's font", 4, "Courier", false, 4},
        {"an unknown id and face", 9, "Courier", false, 0},
        {"its own font without glyphs", 6, "", false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Font* found = text.findFont(c.id, c.name, c.bold);
        EXPECT_EQ(found, c.expected ? &text.fonts.at(c.expected) : nullptr);
    }
}

TEST(TextStore, DecodesUtf8Leniently) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> codes;
    };
    // In the last case 0xC3 and A are separate literals, as the escape would otherwise swallow the
    // A, a hex digit. Decoded without checks they give (3 << 6) | (0x41 & 0x3F) = 0xC1. A sequence
    // cut short yields its bytes one by one as codes.
    const Case cases[] = {
        {"ASCII", "Ab", {65, 98}},
        {"two bytes", "\xC3\xA9", {233}},
        {"three bytes", "\xE2\x82\xAC!", {0x20AC, 33}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"a lone lead byte at the end", "a\xC3", {97, 195}},
        {"a sequence cut by the end", "\xE2\x82", {0xE2, 0x82}},
        {"a stray continuation byte", "\x80z", {0x80, 122}},
        {"continuation bytes are not checked", "\xC3" "A", {0xC1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::utf8Decode(c.bytes), c.codes);
    }
}

TEST(TextStore, AppliesAColourTransformClamped) {
    ColorTransform transform;
    transform.rMul = 2;
    transform.gAdd = -0.5f;
    transform.bMul = 0.5f;
    transform.bAdd = 0.1f;
    transform.aAdd = 1;
    // Multiplied, then added, then held to 0 ... 1: red 0.75 x 2 = 1.5 ends at 1, green 0.25 - 0.5
    // at 0, blue is 0.5 x 0.5 + 0.1 = 0.35, and alpha 0.5 + 1 ends at 1.
    const Rgba out = engine::applyColorTransform({0.75f, 0.25f, 0.5f, 0.5f}, transform);
    EXPECT_FLOAT_EQ(out.red, 1);
    EXPECT_FLOAT_EQ(out.green, 0);
    EXPECT_FLOAT_EQ(out.blue, 0.35f);
    EXPECT_FLOAT_EQ(out.alpha, 1);
}

// Drawing into a 200 x 120 target, one pixel a unit. Fonts are drawn at size
// 64 with em 64 and pages at scale 2: a glyph advances its em-64 advance in
// units, and a cell of w page pixels covers w / 2 units.
class TextDrawing : public testing::TestWithParam<const char*> {
protected:
    OffscreenRenderer screen{GetParam(), 200, 120};
    GameFolder game;
    TextRenderer text;

    // An ASSERT returns from this helper alone, so the test that called it runs on. Pages and
    // text.json are written before the load reads them; all fonts share the one page.
    void load(const std::vector<FontEntry>& fonts, const RgbaImage& page) {
        ASSERT_TRUE(screen);
        for (const FontEntry& font : fonts) game.fontPage(font.id, page);
        game.textJson(textJson(fonts));
        ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    }

    // Cleared before and read after each drawing, so pictures do not build on one another.
    RgbaImage drawn(const std::function<void()>& draw) {
        screen.target(200, 120, kBlack);
        draw();
        return screen.read();
    }
};

TEST_P(TextDrawing, AlignsAndMeasuresAString) {
    // "a" is a 10 x 10 block advancing 10.
    load({blockFont(1, "Block", "a", 10, 20, 20)}, whitePage());
    const Rgba red{1, 0, 0, 1};
    float measured = -1;
    const RgbaImage nothing = drawn([&] { measured = text.drawString("Block", 64, "aaaa", 100, 60, &red, 2, {}, false); });
    EXPECT_EQ(measured, 40);
    EXPECT_EQ(nothing.at(100, 55), kBlack) << "measuring draws nothing";

    struct Case {
        int32_t align;
        int left;  // where the text starts
    };
    // Four letters of 10 make 40: align 1 ends at the anchor, from 100 - 40 = 60, and align 2 is
    // centred on it, from 100 - 40 / 2 = 80. Align 3 starts at the anchor as 0 does.
    for (const Case c : {Case{0, 100}, Case{1, 60}, Case{2, 80}, Case{3, 100}}) {
        SCOPED_TRACE("align " + std::to_string(c.align));
        float width = 0;
        const RgbaImage image = drawn([&] { width = text.drawString("Block", 64, "aaaa", 100, 60, &red, c.align, {}, true); });
        EXPECT_EQ(width, 40);
        // The blocks fill rows 50 to 59 above the baseline 60. Probes keep a pixel or two away
        // from the left and right edges, where renderers may round apart.
        EXPECT_TRUE(near(image.at(c.left + 1, 55), kRed)) << describe(image.at(c.left + 1, 55));
        EXPECT_TRUE(near(image.at(c.left + 38, 51), kRed));
        EXPECT_EQ(image.at(c.left - 2, 55), kBlack);
        EXPECT_EQ(image.at(c.left + 42, 55), kBlack);
        EXPECT_EQ(image.at(c.left + 20, 62), kBlack) << "the baseline is the blocks' bottom";
    }
    EXPECT_EQ(text.drawString("Missing", 64, "aaaa", 0, 0, &red, 0, {}, true), 0) << "an unknown font";
}

TEST_P(TextDrawing, TakesMissingCharactersFromTheLargestFontOfItsName) {
    FontEntry small = blockFont(1, "Block", "a", 10, 20, 20);
    FontEntry large = blockFont(2, "Block", "abcdefghij", 30, 20, 20);
    load({small, large}, whitePage());
    const engine::Font& first = text.fonts.at(1);
    const Rgba white{1, 1, 1, 1};
    EXPECT_EQ(text.drawGlyph(first, 'a', 0, 0, 64, {}, white, false), 10) << "its own glyph";
    // b is missing from font 1, so the advance is that of font 2, 30; at size 32 it scales to 30 x
    // 32 / 64 = 15.
    EXPECT_EQ(text.drawGlyph(first, 'b', 0, 0, 64, {}, white, false), 30) << "the larger font's";
    EXPECT_EQ(text.drawGlyph(first, 'z', 0, 0, 64, {}, white, false), 0) << "in no font";
    EXPECT_EQ(text.drawGlyph(first, 'b', 0, 0, 32, {}, white, false), 15) << "at half the size";
}

// A page whose top-left 32 x 32 pixels are white over red: the white half shows
// which way up a glyph of that cell is drawn.
RgbaImage twoTonePage() {
    RgbaImage page = whitePage(128, 128);
    // Red starts at row 16, below the cells that the e and the accent use, so those two stay white
    // all over.
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 32; ++x) page.set(x, y, kRed);
    return page;
}

TEST_P(TextDrawing, ComposesAccentedLettersFromABaseAndAMark) {
    FontEntry font = blockFont(1, "Block", "", 0, 0, 0);
    font.ascent = 50;
    // "e": 40 x 4 on the baseline; "'": 8 x 8, standing 28 above its baseline,
    // about the height that the slant keeps in place; "?": 16 x 16 of the two-tone cell.
    font.glyphs = {{'e', 40, 0, 0, 80, 8, 0, 8}, {'\'', 8, 0, 0, 16, 16, 0, 72}, {'?', 20, 0, 0, 32, 32, 0, 32}};
    load({font}, twoTonePage());
    const engine::Font& block = text.fonts.at(1);
    const Rgba white{1, 1, 1, 1};

    float advance = 0;
    const RgbaImage acute = drawn([&] { advance = text.drawGlyph(block, 233, 20, 100, 64, {}, white, true); });
    savePng(acute, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("acute-") + GetParam() + ".png"));
    EXPECT_EQ(advance, 40) << "é advances like e";
    EXPECT_TRUE(ink(acute, 30, 98)) << "the e";
    // The mark is centred over the e (36 ... 44), raised by 0.1 x 64 (57.6 ...
    // 65.6) and slanted about 61.6: its top leans right, its bottom left.
    EXPECT_TRUE(ink(acute, 40, 61));
    // The rows lie above and below the mark's centre. Above it ink is at 44 and not at 36, below
    // it at 35 and not at 43; an upright mark would ink 36 in the upper row and miss 44.
    EXPECT_TRUE(ink(acute, 44, 59)) << "the top leans right";
    EXPECT_FALSE(ink(acute, 36, 59));
    EXPECT_TRUE(ink(acute, 35, 63)) << "the bottom leans left";
    EXPECT_FALSE(ink(acute, 43, 63));
    EXPECT_FALSE(ink(acute, 40, 68)) << "not at the height of an unraised mark";
    EXPECT_FALSE(ink(acute, 40, 80)) << "nothing between the mark and the e";

    // The base letter must be in a font for a composed one to be drawn: e is here, but u and
    // capital E are not, and the advance is 0.
    EXPECT_EQ(text.drawGlyph(block, 252, 0, 0, 64, {}, white, false), 0) << "ü without u";
    EXPECT_EQ(text.drawGlyph(block, 201, 0, 0, 64, {}, white, false), 0) << "É without E";

    // q = 50 x 0.52 = 26: the ? drawn at baseline 113 and turned about (30, 80.5).
    const RgbaImage turned = drawn([&] { advance = text.drawGlyph(block, 191, 20, 100, 64, {}, white, true); });
    savePng(turned, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("inverted-") + GetParam() + ".png"));
    EXPECT_EQ(advance, 20) << "¿ advances like ?";
    // Upright at baseline 113 the cell would span 20 ... 36 by 97 ... 113,
    // white above red; turned, it spans 24 ... 40 by 48 ... 64, red above white.
    EXPECT_TRUE(near(turned.at(32, 51), kRed)) << describe(turned.at(32, 51));
    // The half turn takes x to 60 - x and y to 161 - y, so the cell's 20 ... 36 becomes 24 ... 40
    // and 97 ... 113 becomes 48 ... 64, with its lower, red half on top.
    EXPECT_TRUE(near(turned.at(32, 61), kWhite)) << describe(turned.at(32, 61));
    // Left of 24 and so empty, though a turn about the cell's own middle, x 28, would fill it.
    EXPECT_FALSE(ink(turned, 22, 56)) << "mirrored left to right about the middle of the advance";
    EXPECT_FALSE(ink(turned, 30, 105)) << "nothing where it stands upright";
}

TEST_P(TextDrawing, DrawsAStaticTextByItsGlyphIndexes) {
    // Static texts name glyphs by index, not by code: a is 0 and b is 1, in the order given here.
    FontEntry font = blockFont(3, "Block", "ab", 10, 20, 20);
    game.fontPage(3, whitePage());
    game.textJson(textJson({font}, {},
                           {R"("7": {"matrix": [1, 0, 0, 1, 20, 30], "records": [
                                 {"font": 3, "height": 64, "color": [0, 0, 1, 1], "x": 5, "y": 40,
                                  "glyphs": [[1, 30], [9, 30], [0, 30]]},
                                 {"font": 8, "height": 64, "x": 0, "y": 0, "glyphs": [[0, 10]]}]})"}));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    // Adding 1 to red turns the record's blue into magenta, which shows that the transform reaches
    // static texts.
    ColorTransform tint;
    tint.rAdd = 1;
    const RgbaImage image = drawn([&] { text.renderStatic(7, {}, tint); });
    // Pens at 25, 55 (index 9 is skipped but advances) and 85, baseline 70.
    const Pixel magenta{255, 0, 255, 255};
    // The first pen is the matrix's 20 plus the record's 5, on the baseline 30 + 40 = 70. The
    // block covers 25 to 35 by 60 to 70, so (30, 65) is its middle; the skipped index still moves
    // the pen by 30, which puts the last block at 85.
    EXPECT_TRUE(near(image.at(30, 65), magenta)) << describe(image.at(30, 65));
    EXPECT_EQ(image.at(60, 65), kBlack) << "an index past the font's glyphs";
    EXPECT_TRUE(near(image.at(90, 65), magenta));
    EXPECT_EQ(image.at(90, 72), kBlack);
    EXPECT_EQ(image.at(2, 2), kBlack) << "a record of an unknown font";
}

TEST_P(TextDrawing, AMissingPageDrawsNothingButStillMeasures) {
    ASSERT_TRUE(screen);
    game.textJson(textJson({blockFont(1, "Block", "a", 10, 20, 20)}));
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    const LogCapture log;
    float width = 0;
    const Rgba white{1, 1, 1, 1};
    const RgbaImage image = drawn([&] { width = text.drawString("Block", 64, "aa", 10, 60, &white, 0, {}, true); });
    EXPECT_EQ(width, 20);
    EXPECT_EQ(image.at(15, 55), kBlack);
    // Two glyphs were drawn but one line logged: the failed attempt is remembered, not repeated.
    EXPECT_EQ(log.count("Text: cannot load"), 1u) << "tried once per font";
}

// A page that is missing, is no picture, or is a picture cut short: the
// line that says it is not loaded says why.
TEST_P(TextDrawing, APageThatCannotBeLoadedSaysWhy) {
    ASSERT_TRUE(screen);
    game.textJson(textJson({blockFont(1, "Block", "a", 10, 20, 20)}));
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    const std::string path = text.pagePath(1);
    const std::string png = plainPng(16, 16, 0xffffff);
    for (const char* content : {"", "not a picture", "cut"}) {
        SCOPED_TRACE(content);
        // Clears away the file of the round before; empty content then stands for no file at all.
        std::filesystem::remove(path);
        // Compared as strings, since comparing the literals' addresses proves nothing. Dropping 20
        // bytes takes the 12-byte end chunk of the PNG and part of the chunk before it, while the
        // header stays whole.
        if (*content) writeText(path, content == std::string("cut") ? png.substr(0, png.size() - 20) : content);
        // Loaded again to forget the failed attempt; without this, later rounds would not try the
        // page and would log nothing.
        ASSERT_TRUE(text.load(screen.renderer(), game.path()));
        const LogCapture log;
        const Rgba white{1, 1, 1, 1};
        text.drawString("Block", 64, "a", 10, 60, &white, 0, {}, true);
        const std::string start = "Text: cannot load " + path + ": ";
        const std::vector<std::string> lines = log.lines();
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.find(start) != std::string::npos; });
        ASSERT_NE(line, lines.end());
        const std::string why = line->substr(line->find(start) + start.size());
        EXPECT_FALSE(why.empty());
        // A wording is expected for the missing file alone; for the other two a reason must be
        // there, whatever it says.
        if (!*content) {
            EXPECT_NE(why.find("No such file"), std::string::npos) << why;
        }
    }
}

// Fonts read by a store with no renderer (another thread's) and a page's
// file read apart draw as a store that read both itself: the page given is
// decoded in place of its file, and charged to the budget as a page read is,
// for what its decoding holds at once (on the software renderer, decoded
// into its texture, the texture alone).
TEST_P(TextDrawing, TakesFontsAndAPageReadElsewhere) {
    ASSERT_TRUE(screen);
    game.fontPage(1, whitePage());
    game.textJson(textJson({blockFont(1, "Block", "a", 10, 20, 20)}));
    const Pixel green{0, 255, 0, 255};
    struct Case {
        size_t budget;
        Pixel drawn;
        bool refused;
    };
    // The page of 128 x 128 takes 64 KiB, and with its texture 128 KiB.
    const bool software = std::string(GetParam()) == "software";
    // 128 x 128 x 4 bytes are 64 KiB. A budget of 1 MiB fits both page and texture; 100 KiB fits
    // one copy but not two, so it is enough on the software renderer alone; 50 KiB fits neither,
    // and the letter stays black.
    for (const Case c : {Case{size_t(1) << 20, green, false},
                         Case{size_t(100) << 10, software ? green : kBlack, !software},
                         Case{size_t(50) << 10, kBlack, true}}) {
        SCOPED_TRACE(c.budget);
        TextRenderer elsewhere;
        ASSERT_TRUE(elsewhere.loadFonts(nullptr, game.path()));
        ASSERT_EQ(elsewhere.fontIdByName("Block"), std::optional<uint16_t>(1));
        EXPECT_EQ(elsewhere.fontIdByName("Missing"), std::nullopt);
        EXPECT_EQ(elsewhere.pagePath(1), game.path() + "/fonts/2x/1.png");

        engine::MemoryBudget budget{c.budget};
        TextRenderer here{&budget};
        here.takeFonts(screen.renderer(), elsewhere);
        // The fonts are handed over and not shared: the store they came from ends up empty.
        EXPECT_TRUE(elsewhere.fonts.empty());
        EXPECT_EQ(here.directory, game.path());
        EXPECT_EQ(here.scale, 2);
        // A page unlike the file's, read apart.
        const TempDir elsewhereDir;
        // Green where the file's page is white, so the colour drawn tells which of the two was
        // decoded.
        ASSERT_TRUE(savePng(RgbaImage(128, 128, {0, 255, 0, 255}), elsewhereDir.path() / "page.png"));
        engine::EncodedImage page;
        ASSERT_TRUE(engine::readImageFile((elsewhereDir.path() / "page.png").string(), page));
        here.givePage(1, std::move(page));

        const Rgba white{1, 1, 1, 1};
        float width = 0;
        const RgbaImage image =
            drawn([&] { width = here.drawString("Block", 64, "a", 10, 60, &white, 0, {}, true); });
        EXPECT_EQ(width, 10);
        EXPECT_TRUE(near(image.at(15, 55), c.drawn)) << describe(image.at(15, 55));
        EXPECT_EQ(budget.refused() > 0, c.refused);
    }
}

// Where a string, a static text and a field land, as a digest pass tells
// it, holds every pixel they draw, turned and scaled too, and lies within an
// em of them.
TEST_P(TextDrawing, TheirBoundsHoldWhatTheyDraw) {
    FontEntry font = blockFont(1, "Block", "ab", 10, 20, 20);
    FieldEntry field;
    field.xMin = 10;
    field.yMin = 70;
    field.xMax = 60;
    field.yMax = 100;
    field.height = 32;
    field.wordWrap = true;
    field.text = "ab ab ab ab ab ab ab";
    // The default colour is black, which would vanish against the cleared target and leave no ink
    // to compare.
    field.color = {1, 1, 1, 1};
    game.fontPage(1, whitePage());
    game.textJson(textJson({font}, {field},
                           {R"("7": {"matrix": [1, 0, 0, 1, 20, 30], "records": [
                                 {"font": 1, "height": 32, "color": [1, 1, 1, 1], "x": 5, "y": 10,
                                  "glyphs": [[0, 5], [1, 5], [0, 5]]}]})"}));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    const Rgba white{1, 1, 1, 1};
    // Scales by about 0.85, turns by about 21 degrees and moves, so a box must be taken round all
    // its turned corners to hold the text.
    const engine::Affine turned{0.8f, 0.3f, -0.3f, 0.8f, 20, -10};
    const struct {
        const char* what;
        std::function<void(const engine::Affine&)> draw;
        std::function<engine::DigestBounds(const engine::Affine&)> bounds;
    } cases[] = {
        {"a string",
         [&](const engine::Affine& at) { text.drawString("Block", 48, "abab", 150, 40, &white, 2, at, true); },
         [&](const engine::Affine& at) { return text.stringBounds("Block", 48, "abab", 150, 40, 2, at); }},
        {"a static text", [&](const engine::Affine& at) { text.renderStatic(7, at, {}); },
         [&](const engine::Affine& at) { return text.staticBounds(7, at); }},
        {"a field running past its box", [&](const engine::Affine& at) { text.renderField(1, nullptr, at, {}); },
         [&](const engine::Affine& at) { return text.fieldBounds(1, nullptr, at); }},
    };
    for (const auto& c : cases)
        for (const engine::Affine& at : {engine::Affine{}, turned}) {
            SCOPED_TRACE(c.what);
            const RgbaImage image = drawn([&] { c.draw(at); });
            const engine::DigestBounds bounds = c.bounds(at);
            // An empty box here, or an empty inked one below, would leave nothing to compare.
            ASSERT_FALSE(bounds.empty());
            // Pixels count as whole squares, x to x + 1, so the bounds must reach the far edge of
            // the last one inked and not just its near corner.
            engine::DigestBounds inked;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (image.at(x, y) != kBlack) inked.cover({float(x), float(y), float(x + 1), float(y + 1)});
            ASSERT_FALSE(inked.empty());
            EXPECT_TRUE(bounds.minX <= inked.minX && bounds.minY <= inked.minY && bounds.maxX >= inked.maxX &&
                        bounds.maxY >= inked.maxY)
                << inked.minX << "," << inked.minY << " " << inked.maxX << "," << inked.maxY << " outside "
                << bounds.minX << "," << bounds.minY << " " << bounds.maxX << "," << bounds.maxY;
            // Bounds that simply covered everything would pass the check above; the spare width is
            // kept under 3 x 48 = 144, 48 being the largest size drawn.
            EXPECT_LT(bounds.maxX - bounds.minX, inked.maxX - inked.minX + 3 * 48);
        }
}

// Runs each of the fixture's tests once for each renderer name, which GetParam returns.
INSTANTIATE_TEST_SUITE_P(Renderers, TextDrawing, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
