// Truncated and corrupted movies must index, convert to timelines, frame
// scripts, sounds, levels and game tables, and write symbols.bin without
// reading outside their data; the sanitizers watch every run.
#include <random>

#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "Fixtures.h"
#include "IndexedSwf.h"
#include "FrameScripts.h"
#include "GameTables.h"
#include "LevelData.h"
#include "Levels.h"
#include "LogCapture.h"
#include "Sounds.h"
#include "Swf.h"
#include "SwfBuilder.h"
#include "SwfIndex.h"
#include "SwfTags.h"
#include "SymbolsWriter.h"
#include "Timeline.h"

using namespace swfimport;
using namespace testsupport;

namespace {

// Everything that reads the tags, on one uncompressed movie.
void readAll(std::vector<uint8_t> file, const std::string& gameFolder) {
    // A load that fails is an accepted outcome, since a damaged header may leave nothing to read.
    // The checks below apply only to movies that load.
    Swf swf;
    std::string error;
    if (!swf.load(std::move(file), error)) return;
    const SwfIndex index = indexSwf(swf);
    const std::vector<uint8_t> symbols = writeSymbols(swf, index);
    // Holds for damaged movies too, because a movie with no usable symbols still writes its
    // sections.
    EXPECT_GE(symbols.size(), 34u);  // empty sections and the movie's timeline
    // The skip counts are collected but not checked, as damage may change how much is skipped.
    size_t skipped = 0;
    frameScriptsText(index.abcTags, skipped);
    const std::atomic<bool> noCancel{false};
    convertSounds(index, gameFolder, skipped, noCancel);
    decodeLevels(index, error);
    // The statics of every class that a block defines, in JSON.
    for (const Tag& tag : index.abcTags) {
        const std::span<const uint8_t> block = abcBlock(tag);
        Abc abc;
        // A block that doesn't parse is passed over alone, so the remaining blocks still have
        // their statics read.
        if (!abc.parse(block.data(), block.size())) continue;
        for (const Abc::Instance& instance : abc.instances) {
            std::string json;
            for (const auto& [name, value] : abc.classStatics(std::string(abc.multinameNamespace(instance.name)),
                                                              std::string(abc.multinameName(instance.name))))
                writeJsonValue(json, value);
        }
    }
    // The object must open this way even when the damage has removed the class or its block, so
    // this expectation holds for every movie that loads.
    EXPECT_EQ(classStaticsJson(index, "dumoGame.data", "Tuning").substr(0, 2), "{\n");
}

// A 3 x 2 level bitmap of colours 0 and 1 in either format, and its text.
SwfTag levelBitmap(bool alpha, uint8_t format) {
    // Row by row, so the rows are 0 1 0 and 1 1 0. With the strings <a> for 0 and </a> for 1 they
    // spell levelText.
    const std::vector<uint8_t> indices = {0, 1, 0, 1, 1, 0};
    Bytes data;
    if (format == 3) {
        // Only the last channel tells the two colours apart. The alpha variant adds a fourth byte
        // to each table entry.
        for (uint8_t colour : {0, 1}) {
            data.u8(0).u8(0).u8(colour);
            if (alpha) data.u8(0x80);
        }
        // Rows of palette indices are padded to four bytes, so three pixels need one filler byte.
        // The 9 lies outside the two-colour table, so a reader that took padding for a pixel would
        // give a wrong result.
        for (int row = 0; row < 2; ++row) data.raw({indices[row * 3], indices[row * 3 + 1], indices[row * 3 + 2], 9});
    } else {
        // Four bytes per pixel and no padding, with the colour number in the last byte.
        for (uint8_t i : indices) data.u8(0xFF).u8(0).u8(0).u8(i);
    }
    return defineBitsLossless(7, alpha, format, 3, 2, data.data, 2);
}
const std::string levelText = "<a></a><a></a></a><a>";

// Bytecode of a class whose statics hold every kind of value.
std::vector<uint8_t> staticsClass() {
    AbcBuilder abc;
    abc.addClass("Limits").staticConst("TOP", abc.doubleValue(9.5));
    // SPOT needs both a lookup in another class and a branch: 7 is pushed, then TOP of Limits,
    // 9.5, and the 1 makes iftrue jump over pushnull, so newarray(2) yields [7,9.5]. Falling
    // through would yield [9.5,null] instead. LIST mixes a number, a fraction, a string and a
    // boolean, and the constructor passes its object through local 1 before storing it in cycles.
    abc.addClass("Tuning", "dumoGame.data")
        .staticConst("LIVES", abc.intValue(3))
        .staticSlot("LIST")
        .staticSlot("BOX")
        .staticSlot("SPOT")
        .slot("cycles")
        .staticInit(abc.code()
                        .findproperty("LIST").pushbyte(1).pushdouble(2.5).pushstring("a").pushtrue().newarray(4)
                        .initproperty("LIST")
                        .findproperty("BOX").findpropstrict("Rectangle").pushbyte(0).pushbyte(0).pushshort(700)
                        .pushshort(416).constructprop("Rectangle", 4).initproperty("BOX")
                        .findproperty("SPOT").pushbyte(7).getlex("Limits").getproperty("TOP").pushbyte(1).iftrue("over")
                        .pushnull().label("over").newarray(2).setproperty("SPOT"))
        .constructor(abc.code().getlocal0().pushstring("walk").pushbyte(0).newobject(1).setlocal(1).getlocal(1)
                         .initproperty("cycles"));
    return abc.build();
}

// Bytecode of a class with two frame scripts.
std::vector<uint8_t> timelineClass() {
    AbcBuilder abc;
    // The first script is a plain stop(). The second is mc.getChildAt(0).gotoAndStop(2), a call on
    // the result of another call.
    abc.addClass("Intro").timeline(
        {{0, abc.code().findpropstrict("stop").callpropvoid("stop", 0)},
         {3, abc.code().getlocal0().getproperty("mc").pushbyte(0).callproperty("getChildAt", 1).pushbyte(2)
                 .callpropvoid("gotoAndStop", 1)}});
    return abc.build();
}

// A movie with a tag of every kind that the timelines, frame scripts and sounds read.
std::vector<SwfTag> everyKindOfTag() {
    // The sprite places character 1 at depth 1, shows a frame, removes it from the same depth and
    // shows a second frame.
    SwfBuilder inner;
    Place p;
    p.depth = 1;
    p.character = 1;
    p.matrix = Matrix{2, 0.5f, -0.5f, 2, 3, 4};
    p.cxform = Cxform{0.5f, 1, 1, 1, 0.1f, 0, 0, 0};
    p.ratio = 3;
    p.name = "inner";
    p.clipDepth = 4;
    inner.tag(frameLabel("in")).tag(placeObject(p)).showFrame().tag(removeObject2(1)).showFrame();
    // Starts from the same placement and adds the class name, filters and blend mode, which only
    // the third version of the tag can carry.
    Place p3 = p;
    p3.v3 = true;
    p3.className = "Cls";
    p3.filterList = std::vector<uint8_t>{3, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 2, 2};
    p3.blendMode = 3;
    ButtonRecord r;
    r.states = 0x0B;
    r.character = 1;
    r.filterList = std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.blendMode = 2;
    // A 16-bit value comes before the four-byte frame header, so cuts of this tag can land in the
    // value, in the header or in the zero bytes after it.
    Bytes mp3;
    mp3.u16(10).raw({0xFF, 0xFB, 0x10, 0xC0}).raw(std::vector<uint8_t>(100, 0));
    // The ids tie the tags together: the symbol tags name characters 2, 5, 6 and 7 defined here,
    // and 0 stands for the main timeline. Bytecode is split over several tags, so cutting one
    // leaves the others whole.
    return {
        defineShape(1, swfimport::Rect{-20, 400, 0, 300}),
        defineSprite(2, 2, inner),
        defineButton2(3, {r, r}),
        defineButton(4, {r}),
        defineSound(5, soundFormat(3, 1, true, true), 4, {1, 2, 3, 4, 5, 6, 7}),
        defineSound(6, soundFormat(2, 3, true, false), 100, mp3.data),
        symbolClass({{2, "Sprite"}, {5, "Raw"}, {6, "Mp3"}, {0, "Main"}}),
        doAbc2(),
        doAbc(timelineClass()),
        levelBitmap(false, 3),
        symbolClass({{7, "LevelBitmap"}}),
        doAbc2(levelDataBlock(numberArray({0, 1}), stringArray({"<a>", "</a>"}))),
        doAbc2(staticsClass()),
        frameLabel("top"),
        placeObject(p),
        placeObject(p3),
        removeObject(1, 1),
        SwfTag{tagcode::ShowFrame, {}},
    };
}

std::vector<uint8_t> movieOfTags(const std::vector<SwfTag>& tags) {
    SwfBuilder b;
    for (const SwfTag& t : tags) b.tag(t);
    return b.build();
}

}  // namespace

TEST(CorruptInput, EveryTagCutAtEveryLength) {
    const LogCapture quiet;
    TempDir dir;
    const std::vector<SwfTag> tags = everyKindOfTag();
    for (size_t i = 0; i < tags.size(); ++i) {
        // Stops one short of the full body, so a 3-byte body is tried at 0, 1 and 2 bytes. A tag
        // with an empty body gives no variant. The tags around the cut one stay intact.
        for (size_t cut = 0; cut < tags[i].body.size(); ++cut) {
            std::vector<SwfTag> variant = tags;
            variant[i].body.resize(cut);
            readAll(movieOfTags(variant), dir.str());
        }
    }
    const std::vector<uint8_t> whole = movieOfTags(tags);
    // The whole movie reaches every reader.
    const IndexedSwf movie = indexedSwf(whole);
    std::string error;
    EXPECT_EQ(decodeLevels(movie.index, error), levelText);
    EXPECT_NE(classStaticsJson(movie.index, "dumoGame.data", "Tuning").find("\"SPOT\": [7,9.5]"), std::string::npos);
    // Unlike the loop above, this cuts the file itself, from zero bytes upwards, so the end can
    // fall in the file header, in a tag header or in a body.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        readAll(std::vector<uint8_t>(whole.begin(), whole.begin() + ptrdiff_t(cut)), dir.str());
}

// Every cut of the level bitmap's tag, and every byte of it damaged, in both formats and both tags.
TEST(CorruptInput, LevelBitmapsCutAndDamaged) {
    const SwfTag tables = doAbc2(levelDataBlock(numberArray({0, 1}), stringArray({"<a>", "</a>"})));
    const SwfTag exported = symbolClass({{7, "LevelBitmap"}});
    // A fixed seed makes the same damage come back on every run, so a failure can be repeated.
    std::mt19937 random(77);
    for (const bool alpha : {false, true}) {
        for (const uint8_t format : {3, 5}) {
            const SwfTag bitmap = levelBitmap(alpha, format);
            std::string error;
            // The undamaged bitmap must decode first, otherwise the variants could all stop early
            // without reaching the pixel reader.
            EXPECT_EQ(decodeLevels(indexedSwf(movieOfTags({bitmap, exported, tables})).index, error), levelText);
            for (size_t at = 0; at < bitmap.body.size(); ++at) {
                SwfTag cut = bitmap;
                cut.body.resize(at);
                SwfTag damaged = bitmap;
                // The mask is 1 to 255, never 0, so the byte always changes.
                damaged.body[at] ^= uint8_t(1 + random() % 255);
                // The text is ignored, since damage to a colour or index may still decode to
                // something.
                for (const SwfTag& variant : {cut, damaged})
                    decodeLevels(indexedSwf(movieOfTags({variant, exported, tables})).index, error);
            }
        }
    }
}

TEST(CorruptInput, EveryPlacementFlagCombination) {
    for (int flags = 0; flags < 256; ++flags) {
        for (int flags2 = 0; flags2 < 256; ++flags2) {
            // Three bytes leave one after the flags, too few for the 16-bit depth. Twelve leave
            // ten, so some fields fit and others run out.
            for (size_t length : {3u, 12u}) {
                Bytes b;
                b.u8(uint8_t(flags)).u8(uint8_t(flags2));
                while (b.data.size() < length) b.u8(0xFF);
                const std::vector<uint8_t> tag = tagRecord(tagcode::PlaceObject3, b.data);
                const TimelineData t = parseTimeline(tag.data(), 0, tag.size(), 1);
                // One placement tag names one depth, so it can start one track at most, whatever
                // its flags say.
                ASSERT_LE(t.tracks.size(), 1u);
            }
        }
    }
}

TEST(CorruptInput, RealFilesWholeTruncatedAndDamaged) {
    const auto files = allFixtureSwfs();
    // Without fixture files the test passes with nothing read.
    if (files.empty()) return;
    const LogCapture quiet;
    TempDir dir;
    std::mt19937 random(1234);
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        Swf swf;
        std::string error;
        if (!swf.load(readFile(path), error)) continue;
        std::vector<uint8_t> plain = swf.bytes;
        // The loaded bytes are already unpacked, so the signature must say uncompressed, or the
        // next load would try to unpack them again.
        plain[0] = 'F';
        readAll(plain, dir.str());
        const size_t body = size_t(swf.firstTagOffset);
        for (int i = 1; i <= 16; ++i) {
            // Sixteen evenly spaced cuts inside the tag data, never the whole file. With body 20
            // and size 190 they fall at 30, 40 and so on up to 180.
            const size_t cut = body + (plain.size() - body) * size_t(i) / 17;
            readAll(std::vector<uint8_t>(plain.begin(), plain.begin() + ptrdiff_t(cut)), dir.str());
        }
        // The distribution below needs its lower bound no greater than its upper one, which fails
        // when no bytes follow the header.
        if (plain.size() <= body) continue;
        std::uniform_int_distribution<size_t> where(body, plain.size() - 1);
        for (int i = 0; i < 16; ++i) {
            std::vector<uint8_t> damaged = plain;
            // Damage starts at the first tag, so the header stays readable. Each round works on a
            // fresh copy, and two of the eight hits may land on the same byte.
            for (int k = 0; k < 8; ++k) damaged[where(random)] ^= uint8_t(1 + random() % 255);
            readAll(damaged, dir.str());
        }
    }
}
