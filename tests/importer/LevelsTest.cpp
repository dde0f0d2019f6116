/*
 * Checks how decodeLevels turns the pixels of a lossless bitmap into text through a table of
 * colours and a table of strings. The tests build a SWF movie in memory from tags, index it and
 * decode it, so no sample files are needed. A pixel's colour is looked up in the number table, and
 * the string at the same position is appended, going along the rows from the top. The decode
 * helpers fill the error with a marker beforehand, which lets a test tell an empty but valid
 * result from a failure.
 */
#include "Levels.h"

#include <cmath>

#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "IndexedSwf.h"
#include "LevelData.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using testsupport::AbcBuilder;
using testsupport::AbcCode;
using testsupport::levelDataBlock;
using testsupport::numberArray;
using testsupport::stringArray;
using testsupport::SwfBuilder;
using testsupport::SwfTag;

namespace {

// Being constexpr, the 16-bit id can stand in the braced byte lists of the hand-made tag bodies
// below, where a variable would be a narrowing error. It is followed there by a 0 as the high
// byte, since SWF stores numbers low byte first.
constexpr uint16_t kBitmapId = 5;

// Keeps the tags in the given order, which matters to the test with several bytecode blocks.
std::vector<uint8_t> movie(const std::vector<SwfTag>& tags) {
    SwfBuilder b;
    for (const SwfTag& t : tags) b.tag(t);
    return b.showFrame().build();
}

struct Decoded {
    std::string text;
    std::string error;
};

// The result holds its own strings, so it stays valid after the loaded movie is destroyed on
// return.
Decoded decode(const std::vector<SwfTag>& tags) {
    testsupport::IndexedSwf loaded = testsupport::indexedSwf(movie(tags));
    Decoded d;
    // Success must leave the caller's error as it was, so this marker has to survive every
    // decoding that works.
    d.error = "untouched";
    d.text = decodeLevels(loaded.index, d.error);
    return d;
}

// A movie of the level tables and a bitmap exported as "LevelBitmap".
Decoded decode(const std::vector<uint8_t>& block, const SwfTag& bitmap) {
    return decode({bitmap, testsupport::symbolClass({{kBitmapId, "LevelBitmap"}}), testsupport::doAbc2(block)});
}

// Format 5 pixels from colours 0xRRGGBB, with a first byte that must not count.
std::vector<uint8_t> directPixels(const std::vector<uint32_t>& colours) {
    testsupport::Bytes data;
    // Colour 0x112233 becomes the bytes EE 11 22 33.
    for (uint32_t c : colours) data.u8(0xEE).u8(uint8_t(c >> 16)).u8(uint8_t(c >> 8)).u8(uint8_t(c));
    return data.data;
}

// The pixel bytes are the same for both values of alpha, so a test that runs both expects the same
// text from both.
SwfTag directBitmap(uint16_t width, uint16_t height, const std::vector<uint32_t>& colours, bool alpha = false) {
    return testsupport::defineBitsLossless(kBitmapId, alpha, 5, width, height, directPixels(colours));
}

}  // namespace

// A palette of four colours and rows of five indices padded to eight bytes.
// Colour 0x112233 is in the colour table twice, 0xAABBCC not at all, and
// index 9 lies past the palette.
TEST(Levels, ColourMappedBitmaps) {
    // The repeated colour shows that the first match wins: 0x112233 must give "x" from position 1,
    // not "second" from position 3.
    const std::vector<uint8_t> block = levelDataBlock(numberArray({0x445566, 0x112233, 0x778899, 0x112233}),
                                                      stringArray({"<level>", "x", "</level>", "second"}));
    for (const bool alpha : {false, true}) {
        std::vector<uint8_t> data;
        for (uint32_t colour : {0x112233u, 0x445566u, 0x778899u, 0xAABBCCu}) {
            data.insert(data.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
            if (alpha) data.push_back(uint8_t(colour));  // any alpha: it has no influence
        }
        // Indices 1, 0 and 0 give "<level>", "x" and "x", while 3 (a colour without text) and 9
        // add nothing. The padding is 1 so that reading it as pixels would show up as extra
        // "<level>" pieces.
        data.insert(data.end(), {1, 0, 3, 9, 0, /* padding */ 1, 1, 1});
        // Only 2 and 0 add text here, "</level>" and "x". Index 4 is the first one past the
        // palette, which catches a limit that is off by one.
        data.insert(data.end(), {2, 0, 4, 3, 3, /* padding */ 1, 1, 1});
        const Decoded d = decode(block, testsupport::defineBitsLossless(kBitmapId, alpha, 3, 5, 2, data, 4));
        EXPECT_EQ(d.text, "<level>xx</level>x") << alpha;
        EXPECT_EQ(d.error, "untouched") << alpha;
    }
}

TEST(Levels, DirectColourBitmaps) {
    const std::vector<uint8_t> block =
        levelDataBlock(numberArray({0x000000, 0xFF0000, 0x00FF00}), stringArray({"a", "b", "c"}));
    for (const bool alpha : {false, true}) {
        // Two rows of three pixels: b, a, nothing for the unlisted 0x0000FF, then c, c, b. Black
        // is listed as a colour like the others, so it must not be taken for an empty pixel.
        const std::vector<uint32_t> pixels = {0xFF0000, 0x000000, 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000};
        const Decoded d = decode(block, directBitmap(3, 2, pixels, alpha));
        EXPECT_EQ(d.text, "baccb") << alpha;
        EXPECT_EQ(d.error, "untouched") << alpha;
    }
}

// Only numbers that truncate to a 64-bit integer are colours; a text index
// past the table and a piece that is no string add nothing.
TEST(Levels, TablesWithOddEntries) {
    const std::vector<uint8_t> block = levelDataBlock(
        [](AbcCode& c) {
            c.pushdouble(NAN).pushdouble(INFINITY).pushdouble(-INFINITY).pushdouble(1e30).pushstring("0")
                .pushdouble(2.7).pushdouble(0).pushdouble(7).pushdouble(8).newarray(9);
        },
        [](AbcCode& c) {
            c.pushstring("nan").pushstring("inf").pushstring("-inf").pushstring("big").pushstring("string")
                .pushstring("two").pushstring("zero").pushbyte(7).newarray(8);
        });
    // Pixel 0 must skip the unusable numbers and the string "0" and reach "zero" at position 6.
    // Pixel 2 matches 2.7 cut to 2, at position 5. Pixel 7 finds the number 7 instead of a string,
    // and pixel 8 matches position 8 of a text table that ends at 7.
    const Decoded d = decode(block, directBitmap(4, 1, {0, 2, 7, 8}));
    EXPECT_EQ(d.text, "zerotwo");
}

TEST(Levels, AnEmptyBitmapGivesAnEmptyText) {
    const std::vector<uint8_t> block = levelDataBlock(numberArray({0}), stringArray({"a"}));
    // Zero width and zero height are both covered, and the colour-mapped case still carries its
    // one palette colour. None of them counts as a failure.
    for (const SwfTag& bitmap : {directBitmap(0, 4, {}), directBitmap(4, 0, {}),
                                 testsupport::defineBitsLossless(kBitmapId, false, 3, 0, 3, {1, 2, 3}, 1)}) {
        const Decoded d = decode(block, bitmap);
        EXPECT_EQ(d.text, "");
        EXPECT_EQ(d.error, "untouched");
    }
}

// Each reason the text cannot be made.
TEST(Levels, Failures) {
    const std::vector<uint8_t> tables = levelDataBlock(numberArray({0}), stringArray({"a"}));
    const SwfTag good = directBitmap(2, 2, {0, 0, 0, 0});
    const auto header = [](uint16_t code, std::vector<uint8_t> body) { return SwfTag{code, std::move(body)}; };
    AbcBuilder partial;
    // This class has the right name and package but only the bitmap name, so the tables themselves
    // are what is absent.
    partial.addClass("LevelData", "dumoGame.data").staticConst("encodedBitmapName", partial.stringValue("LevelBitmap"));
    AbcBuilder elsewhere;
    elsewhere.addClass("LevelData", "dumoGame").staticConst("encodedBitmapName", elsewhere.stringValue("LevelBitmap"));
    // Four pixels of four bytes make 16 bytes. The case with too few pixels drops the last one, so
    // 15 bytes must already be refused.
    const std::vector<uint8_t> fullPixels = directPixels({0, 0, 0, 0});

    const SwfTag exported = testsupport::symbolClass({{kBitmapId, "LevelBitmap"}});
    // The name is printed when an expectation fails, to tell which row of the table it was.
    struct Case {
        const char* name;
        std::vector<SwfTag> tags;
        const char* error;
    } cases[] = {
        {"no bytecode", {good, exported}, "LevelData tables not found"},
        {"a class in another package", {good, exported, testsupport::doAbc2(elsewhere.build())},
         "LevelData tables not found"},
        {"tables missing", {good, exported, testsupport::doAbc2(partial.build())}, "LevelData tables not found"},
        {"tables of the wrong kind",
         {good, exported, testsupport::doAbc2(levelDataBlock([](AbcCode& c) { c.pushbyte(0); }, stringArray({"a"})))},
         "LevelData tables not found"},
        {"no such class",
         {good, exported, testsupport::doAbc2(levelDataBlock(numberArray({0}), stringArray({"a"}), "Other"))},
         "level bitmap not found"},
        {"no defining tag", {exported, testsupport::doAbc2(tables)}, "level bitmap is not lossless"},
        {"a shape", {testsupport::defineShape(kBitmapId, swfimport::Rect{0, 20, 0, 20}), exported,
                     testsupport::doAbc2(tables)},
         "level bitmap is not lossless"},
        {"a JPEG", {header(21, {kBitmapId, 0, 1, 2}), exported, testsupport::doAbc2(tables)},
         "level bitmap is not lossless"},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.tags);
        EXPECT_EQ(d.text, "") << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
    }

    // These cases share valid tables and a valid export, so the bitmap alone decides the error.
    // With five indices padded to eight, two rows need 16 bytes, more than the ten given in the
    // case with too few rows. The damaged data has a valid zlib header, but its first block has
    // the reserved type 3. The huge size would need 65535 * 65535 * 4 = 17,179,344,900 bytes,
    // beyond 32 bits, against eight supplied.
    struct BitmapCase {
        const char* name;
        SwfTag bitmap;
        const char* error;
    } bitmaps[] = {
        {"a header cut short", header(20, {kBitmapId, 0, 5, 2, 0, 2}), "level bitmap truncated"},
        {"no palette size", header(20, {kBitmapId, 0, 3, 2, 0, 2, 0}), "level bitmap truncated"},
        {"no image data", header(36, {kBitmapId, 0, 5, 2, 0, 2, 0}), "level bitmap truncated"},
        {"too few pixels",
         testsupport::defineBitsLossless(kBitmapId, false, 5, 2, 2, {fullPixels.begin(), fullPixels.end() - 1}),
         "level bitmap truncated"},
        {"too few rows", testsupport::defineBitsLossless(kBitmapId, false, 3, 5, 2, {0, 0, 0, 1, 1, 1, 1, 1, 1, 1}),
         "level bitmap truncated"},
        {"huge and tiny", directBitmap(65535, 65535, {0, 0}), "level bitmap truncated"},
        {"damaged data", header(20, {kBitmapId, 0, 5, 1, 0, 1, 0, 0x78, 0x9C, 0xFF, 0xFF, 0xFF}),
         "level bitmap truncated"},
        {"format 4", testsupport::defineBitsLossless(kBitmapId, false, 4, 2, 2, fullPixels),
         "unsupported level bitmap format"},
    };
    for (const BitmapCase& c : bitmaps) {
        const Decoded d = decode(tables, c.bitmap);
        // A failure must not hand back the part of the text decoded before it.
        EXPECT_EQ(d.text, "") << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
    }
}

// The first block with statics of LevelData gives the tables.
TEST(Levels, TheFirstBlockWithTheTables) {
    AbcBuilder empty;
    empty.addClass("LevelData", "dumoGame.data");
    // The class without statics must be passed over and the search go on to the next block. Both
    // later blocks map 255, the pixel's 0x0000FF, so the text shows which one was used.
    const Decoded d = decode({directBitmap(1, 1, {0x0000FF}), testsupport::symbolClass({{kBitmapId, "LevelBitmap"}}),
                              testsupport::doAbc2(), testsupport::doAbc2(empty.build()),
                              testsupport::doAbc(levelDataBlock(numberArray({255}), stringArray({"first"}))),
                              testsupport::doAbc2(levelDataBlock(numberArray({255}), stringArray({"second"})))});
    EXPECT_EQ(d.text, "first");
}

// Long pieces on many pixels stop at what a reader of levels.xml takes.
TEST(Levels, TheTextIsBounded) {
    // One piece of 1,048,576 characters on 10,000 pixels would make about 10.5 billion characters.
    // The limit therefore has to act while the text grows, and the result is an error with no text
    // instead of a shortened one.
    const std::vector<uint8_t> block = levelDataBlock(numberArray({0}), stringArray({std::string(1 << 20, 'x')}));
    const Decoded d = decode(block, directBitmap(100, 100, std::vector<uint32_t>(100 * 100, 0)));
    EXPECT_EQ(d.text, "");
    EXPECT_EQ(d.error, "level text too large");
}
