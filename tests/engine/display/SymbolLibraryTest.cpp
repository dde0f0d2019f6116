// Loading symbols.bin and framescripts.txt: the round trip from the
// importer's writer, the format's corner cases, truncated and corrupted files,
// and the frame bounds that buttons are hit-tested with.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "BuiltLibrary.h"
#include "Fixtures.h"
#include "IndexedSwf.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "SwfTags.h"
#include "SymbolLibrary.h"
#include "TextRenderer.h"
#include "Timeline.h"

using namespace testsupport;
using engine::SymbolLibrary;
namespace fs = std::filesystem;

namespace {

// The importer's own timelines of a movie, keyed as symbols.bin keys them.
std::map<uint16_t, swfimport::TimelineData> importerTimelines(const IndexedSwf& movie) {
    std::map<uint16_t, swfimport::TimelineData> timelines;
    for (const auto& [id, tag] : movie.index.tags) {
        const auto kind = swfimport::CharacterKind(movie.index.kinds.at(id));
        // A sprite tag opens with a two-byte id and a two-byte frame count, so its own tags start
        // at offset 4. A tag of three bytes or less cannot hold that head and gets no timeline
        // here, which makes the count comparison fail if the library has one.
        if (kind == swfimport::CharacterKind::Sprite && tag.length > 3)
            timelines[id] = swfimport::parseTimeline(tag.data, 4, tag.length, swfimport::readU16(tag.data + 2));
        else if (kind == swfimport::CharacterKind::Button)
            timelines[id] = swfimport::parseButton(tag);
    }
    const swfimport::Swf& swf = movie.swf;
    // The main timeline goes under id 0. It is parsed from the first tag of the whole file, with
    // the frame count of the movie's header.
    timelines[0] = swfimport::parseTimeline(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), swf.frameCount);
    return timelines;
}

// The comparison is exact on purpose: the floats should pass through the file unchanged, so a
// tolerance would only hide a field written or read in the wrong place.
void expectSameMatrix(const engine::Affine& m, const swfimport::Matrix& e) {
    EXPECT_EQ(m.a, e.a);
    EXPECT_EQ(m.b, e.b);
    EXPECT_EQ(m.c, e.c);
    EXPECT_EQ(m.d, e.d);
    EXPECT_EQ(m.tx, e.tx);
    EXPECT_EQ(m.ty, e.ty);
}

// Everything the library read back equals what the importer put in.
void expectSameAsImporter(const IndexedSwf& movie, const SymbolLibrary& library) {
    // Copying into an ordered map makes the check independent of the order in which the library
    // holds its characters.
    const std::map<uint16_t, uint8_t> kinds(library.kinds.begin(), library.kinds.end());
    EXPECT_EQ(kinds, movie.index.kinds);
    // The loop below indexes exports without a bounds check, so a wrong size has to stop here. An
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(library.exports.size(), movie.index.classes.size());
    size_t i = 0;
    for (const auto& [name, id] : movie.index.classes) {
        EXPECT_EQ(library.exports[i].name, name);
        // The index moves on in this last use of it, so the exports must come in the same order as
        // the importer's classes.
        EXPECT_EQ(library.exports[i++].id, id);
        EXPECT_EQ(library.findClassId(name), id);
    }
    const auto expected = importerTimelines(movie);
    ASSERT_EQ(library.timelines.size(), expected.size());
    for (const auto& [id, e] : expected) {
        SCOPED_TRACE("timeline " + std::to_string(id));
        const engine::Timeline* t = library.findTimeline(id);
        ASSERT_NE(t, nullptr);
        // A frame count of 0 is read back as 1, so a timeline has at least one frame to stand on.
        EXPECT_EQ(t->frameCount, std::max<uint16_t>(e.frameCount, 1));
        std::vector<swfimport::TimelineLabel> labels = e.labels;
        // The loader keeps labels in file order, as the corner-case test shows with a frame 1
        // label ahead of a frame 0 one. The sorting is thus expected of the writer, and it is
        // stable: labels on the same frame keep their order.
        std::stable_sort(labels.begin(), labels.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        ASSERT_EQ(t->labels.size(), labels.size());
        for (size_t l = 0; l < labels.size(); ++l) {
            EXPECT_EQ(t->labels[l].name, labels[l].name);
            EXPECT_EQ(t->labels[l].frame, labels[l].frame);
        }
        ASSERT_EQ(t->tracks.size(), e.tracks.size());
        for (size_t k = 0; k < e.tracks.size(); ++k) {
            const engine::Track& track = t->tracks[k];
            const swfimport::TimelineTrack& et = *e.tracks[k];
            EXPECT_EQ(track.depth, et.depth);
            EXPECT_EQ(track.characterId, et.characterId);
            const std::string* name = library.instanceName(track);
            // A track without a name yields a null pointer, where the importer has an empty
            // string.
            EXPECT_EQ(name ? *name : "", et.name);
            EXPECT_EQ(track.clipDepth, et.clipDepth);
            EXPECT_EQ(track.blendMode, et.blendMode);
            EXPECT_EQ(track.filterCount, et.filterCount);
            // The importer's frame numbers can go beyond the 16 bits that the file gives them, so
            // they are expected clamped: -1 becomes 0 and 70000 becomes 65535.
            EXPECT_EQ(track.firstFrame, std::clamp(et.firstFrame, 0, 0xFFFF));
            EXPECT_EQ(track.lastFrame, std::clamp(et.lastFrame, 0, 0xFFFF));
            // A track without keyframes is given one when loaded, so that there is a keyframe for
            // any frame asked for. The loop below runs over the importer's keyframes and does not
            // look at the added one.
            ASSERT_EQ(track.keyframes.size(), std::max<size_t>(et.keyframes.size(), 1));
            for (size_t f = 0; f < et.keyframes.size(); ++f) {
                const engine::Keyframe& kf = track.keyframes[f];
                const swfimport::TimelineKeyframe& ek = et.keyframes[f];
                EXPECT_EQ(kf.frame, ek.frame);
                expectSameMatrix(kf.matrix, ek.matrix);
                EXPECT_EQ(kf.hasColorTransform, ek.hasCxform);
                // Two of the eight values stand for the rest. They are the fourth and fifth in the
                // file, the last multiplier and the first addition, so a shift by one float shows
                // up in either.
                if (ek.hasCxform) {
                    EXPECT_EQ(kf.colorTransform.aMul, ek.cxform.aMul);
                    EXPECT_EQ(kf.colorTransform.rAdd, ek.cxform.rAdd);
                }
            }
        }
    }
}

// The path is kept beside the bytes to name the movie in failure messages and to read it again for
// the importer's side of the comparison.
struct FixtureSymbols {
    std::filesystem::path swf;
    std::vector<uint8_t> symbols;
};

// symbols.bin of every fixture movie that loads.
std::vector<FixtureSymbols> fixtureSymbols() {
    std::vector<FixtureSymbols> all;
    for (const auto& path : allFixtureSwfs()) {
        swfimport::Swf swf;
        std::string error;
        // Fixtures that the importer cannot load are left out, so the list may be empty; the tests
        // that use it then return at once and pass.
        if (swf.load(readFile(path), error)) all.push_back({path, symbolsOf(readFile(path))});
    }
    return all;
}

// Bit n of the states shows the record on frame n of the button's timeline: 0x07 means frames 0 to
// 2, and 0x08 means frame 3, the hit area.
ButtonRecord buttonRecord(uint8_t states, uint16_t character, uint16_t depth = 1, swfimport::Matrix matrix = {}) {
    ButtonRecord r;
    r.states = states;
    r.character = character;
    r.depth = depth;
    r.matrix = matrix;
    return r;
}

// A movie with a labelled sprite, a button, a mask, shapes, a sound and
// classes in and outside packages.
SwfBuilder sampleMovie() {
    SwfBuilder walk;
    Place body = placeAt(1, 1);
    body.name = "body";
    body.matrix = swfimport::Matrix{2, 0, 0.5f, 1, 5, -3};
    Place step;
    // A move without a character changes what already stands at depth 1. The body keeps its track
    // and gains a second keyframe that carries the colour transform.
    step.depth = 1;
    step.move = true;
    step.cxform = swfimport::Cxform{1, 1, 1, 0.5f, 0.2f, 0, 0, 0};
    Place mask = placeAt(2, 1);
    mask.clipDepth = 5;
    walk.tag(frameLabel("idle")).tag(placeObject(body)).tag(placeObject(mask)).showFrame();
    // The mask is removed before the third showFrame, so it is last seen on frame 1, while the
    // body stays to the end.
    walk.tag(frameLabel("run")).tag(placeObject(step)).showFrame().tag(removeObject2(2)).showFrame();

    const ButtonRecord up = buttonRecord(0x07, 1);
    const ButtonRecord hit = buttonRecord(0x08, 1, 2, {3, 0, 0, 3, 0, 0});

    SwfBuilder movie;
    movie.frameCount(2)
        .tag(shapeBox(1, -1, 2, 11, 20))
        .tag(defineSprite(3, 3, walk))
        .tag(defineButton2(4, {up, hit}))
        .tag(defineSound(5, soundFormat(3, 0, true, false), 1, {0, 0}))
        .tag(symbolClass({{3, "game.Walker"}, {4, "PlayButton"}, {0, "Main"}}))
        .tag(frameLabel("start"))
        .tag(placeObject(placeAt(1, 3)))
        .showFrame()
        .showFrame();
    return movie;
}

// A little symbols.bin written by hand, for what the importer never writes.
struct SymbolsBytes {
    Bytes b;

    // The header takes eight bytes: four letters, then the version as a little-endian 32-bit
    // number.
    SymbolsBytes() { b.u8('D').u8('K').u8('S').u8('Y').u32(1); }
    // The string table is a 32-bit count, then for each string a 16-bit length and its bytes with
    // no terminator. The length is cut to 16 bits, so strings must stay below 65536 bytes.
    SymbolsBytes& strings(const std::vector<std::string>& list) {
        b.u32(uint32_t(list.size()));
        for (const std::string& s : list) {
            b.u16(uint16_t(s.size()));
            for (char c : s) b.u8(uint8_t(c));
        }
        return *this;
    }
    // Writes the six floats of a matrix in the order a, b, c, d, tx, ty, 24 bytes in all.
    SymbolsBytes& identity() {
        b.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0);
        return *this;
    }
};

}  // namespace

TEST(SymbolLibrary, RoundTripOfABuiltMovie) {
    const std::vector<uint8_t> file = sampleMovie().build();
    const IndexedSwf movie = indexedSwf(file);
    const TempDir dir;
    writeFile(dir.path() / "symbols.bin", symbolsOf(file));
    SymbolLibrary library;
    const LogCapture log;
    ASSERT_TRUE(library.loadSymbols((dir.path() / "symbols.bin").string()));
    // The characters are the shape, the sprite, the button and the sound. The timelines are those
    // of the sprite and the button plus the main one, which is not a character.
    EXPECT_TRUE(log.contains("Symbols: 4 characters, 1 shapes, 3 timelines, 3 classes"));
    expectSameAsImporter(movie, library);

    // A few values spelled out, so that the check does not rest on the importer alone.
    EXPECT_EQ(library.findClassId("game.Walker"), 3);
    // The lookup wants the full name with its package. Frame scripts are more lenient and also
    // accept the short name.
    EXPECT_EQ(library.findClassId("Walker"), -1);
    EXPECT_EQ(library.kindOf(4), 6);
    // An id that the file does not hold has kind 0.
    EXPECT_EQ(library.kindOf(99), 0);
    const engine::ShapeBounds* box = library.findShape(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, -1);
    EXPECT_EQ(box->height, 20);
    const engine::Timeline* walker = library.findTimeline(3);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->frameForLabel("run"), 1);
    // Labels are matched with their case, and -1 means there is no such label.
    EXPECT_EQ(walker->frameForLabel("Run"), -1);
    ASSERT_EQ(walker->tracks.size(), 2u);
    EXPECT_EQ(walker->tracks[1].clipDepth, 5);
    EXPECT_EQ(walker->tracks[1].lastFrame, 1);
    // Nothing touches depth 1 on frame 2, so the keyframe set on frame 1 is still in force there.
    EXPECT_EQ(walker->tracks[0].keyframeAt(2).colorTransform.aMul, 0.5f);
    // A button's timeline has four frames, one for each state bit.
    EXPECT_EQ(library.findTimeline(4)->frameCount, 4);
}

TEST(SymbolLibrary, RoundTripOfEveryFixture) {
    const auto fixtures = fixtureSymbols();
    if (fixtures.empty()) return;
    const LogCapture quiet;
    for (const auto& [path, symbols] : fixtures) {
        SCOPED_TRACE(path.string());
        SymbolLibrary library;
        ASSERT_TRUE(library.loadSymbolsFrom(symbols.data(), symbols.size(), path.string()));
        expectSameAsImporter(indexedSwf(readFile(path)), library);
    }
}

TEST(SymbolLibrary, CornerCasesOfTheFormat) {
    SymbolsBytes f;
    f.strings({"Hero", "walk"});
    // Two characters, each an id and a kind. Only the shape, of kind 1, is followed by the four
    // floats of its box.
    f.b.u32(2).u16(1).u8(1).f32(1).f32(2).f32(3).f32(4).u16(2).u8(2);
    // A class is a 32-bit string index and a 16-bit character id. Dropping the bad entry must
    // still consume its six bytes, or the timelines after it would be misread.
    f.b.u32(2).u32(0).u16(2).u32(2).u16(1);  // the second class names string 2 of 2: skipped
    f.b.u32(1).u16(2).u16(0);                // timeline 2 with frame count 0
    f.b.u16(2).u32(7).u16(1).u32(1).u16(0);  // a label outside the string table, then "walk"
    f.b.u32(2);
    // The name index lies far outside the table of two strings, and the last field, the keyframe
    // count, is 0.
    f.b.u16(1).u16(1).u32(0xFFFFFFFF).u16(0).u8(0).u8(0).u16(0).u16(0).u32(0);  // no keyframes
    f.b.u16(2).u16(1).u32(1).u16(0).u8(0).u8(0).u16(0).u16(9).u32(2);
    // Bit 2 of the flags announces a two-byte ratio after the matrix: 2 + 1 + 24 + 2 bytes. A
    // loader that missed the ratio would start the next keyframe two bytes early.
    f.b.u16(5).u8(2);  // a ratio only: 29 bytes
    f.identity().b.u16(40);
    // Bit 1 adds eight floats between the matrix and the ratio, so this keyframe takes 2 + 1 + 24
    // + 32 + 2 = 61 bytes.
    f.b.u16(9).u8(3);  // a colour transform and a ratio
    f.identity().b.f32(0.5f).f32(1).f32(1).f32(1).f32(0.25f).f32(0).f32(0).f32(0).u16(12);

    SymbolLibrary library;
    const LogCapture log;
    ASSERT_TRUE(library.loadSymbolsFrom(f.b.data.data(), f.b.data.size(), "hand-made"));
    EXPECT_TRUE(log.contains("Symbols: 2 characters, 1 shapes, 1 timelines, 1 classes"));
    EXPECT_EQ(library.exports.size(), 1u);
    EXPECT_EQ(library.findClassId("Hero"), 2);
    const engine::Timeline* t = library.findTimeline(2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->frameCount, 1);
    ASSERT_EQ(t->labels.size(), 2u);
    // A label with a bad string index stays in the list with an empty name, unlike a class, which
    // is dropped.
    EXPECT_EQ(t->labels[0].name, "");
    EXPECT_EQ(t->frameForLabel("walk"), 0);
    ASSERT_EQ(t->tracks.size(), 2u);
    ASSERT_EQ(t->tracks[0].keyframes.size(), 1u);
    // The keyframe supplied for the empty track stands at frame 0 with an identity matrix and no
    // colour transform.
    EXPECT_EQ(t->tracks[0].keyframes[0].frame, 0);
    EXPECT_FALSE(t->tracks[0].keyframes[0].hasColorTransform);
    EXPECT_EQ(t->tracks[0].keyframes[0].matrix.a, 1);
    const engine::Track& two = t->tracks[1];
    // The pointers are compared, not the text: the name is handed out from the library's own
    // string table, so it lives no longer than that table.
    EXPECT_EQ(library.instanceName(two), &library.strings[1]);
    ASSERT_EQ(two.keyframes.size(), 2u);
    EXPECT_FALSE(two.keyframes[0].hasColorTransform);
    // Without a colour transform in the file the multiplier stays at 1, which leaves the colours
    // as they are.
    EXPECT_EQ(two.keyframes[0].colorTransform.aMul, 1);
    EXPECT_EQ(two.keyframes[1].frame, 9);
    EXPECT_TRUE(two.keyframes[1].hasColorTransform);
    EXPECT_EQ(two.keyframes[1].colorTransform.rMul, 0.5f);
    EXPECT_EQ(two.keyframes[1].colorTransform.rAdd, 0.25f);
}

TEST(SymbolLibrary, RefusedFiles) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The first four cases fail on the header, which needs all eight bytes, the right letters and
    // version 1. The last two pass it and run out of data: one has no string count, the other
    // promises five characters and holds one.
    const std::vector<Case> cases = {
        {"empty", {}, "x: not a v1 symbols file"},
        {"seven bytes", {'D', 'K', 'S', 'Y', 1, 0, 0}, "x: not a v1 symbols file"},
        {"wrong magic", {'D', 'K', 'S', 'X', 1, 0, 0, 0, 0, 0, 0, 0}, "x: not a v1 symbols file"},
        {"version 2", {'D', 'K', 'S', 'Y', 2, 0, 0, 0, 0, 0, 0, 0}, "x: not a v1 symbols file"},
        {"no sections", {'D', 'K', 'S', 'Y', 1, 0, 0, 0}, "x: truncated file"},
        {"a string cut short", {'D', 'K', 'S', 'Y', 1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 'a'}, "x: truncated file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolLibrary library;
        const LogCapture log;
        // For the empty case the data pointer may be null, so the loader has to look at the size
        // before it reads.
        EXPECT_FALSE(library.loadSymbolsFrom(c.bytes.data(), c.bytes.size(), "x"));
        EXPECT_TRUE(log.contains(c.message));
        // The string cut short must not stay behind as a partial entry.
        EXPECT_TRUE(library.strings.empty() && library.timelines.empty());
    }
    SymbolLibrary library;
    const LogCapture log;
    EXPECT_FALSE(library.loadSymbols("/nonexistent/symbols.bin"));
    EXPECT_TRUE(log.contains("Cannot read /nonexistent/symbols.bin: "));
}

// Every cut of a real file loads softly and keeps only whole entries.
TEST(SymbolLibrary, EveryTruncationOfRealFiles) {
    const auto fixtures = fixtureSymbols();
    if (fixtures.empty()) return;
    const LogCapture quiet;
    for (const auto& [path, full] : fixtures) {
        SCOPED_TRACE(path.string());
        SymbolLibrary whole;
        ASSERT_TRUE(whole.loadSymbolsFrom(full.data(), full.size(), "whole"));
        // The full size is left out, since that one loads. Each cut is a load of its own, so the
        // time grows with the square of the file size.
        for (size_t size = 0; size < full.size(); ++size) {
            // A copy of exactly `size` bytes, so that the sanitizer sees any read past it.
            const std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(size));
            SymbolLibrary library;
            // Every proper prefix must report failure, even when it keeps entries, so a false
            // result does not mean that the library is empty.
            ASSERT_FALSE(library.loadSymbolsFrom(cut.data(), cut.size(), "cut")) << size;
            ASSERT_LE(library.kinds.size(), whole.kinds.size());
            for (const auto& [id, timeline] : library.timelines) {
                // A timeline is kept only once it is complete. The lookup in the whole file is not
                // checked for null, because a prefix can hold only ids that the whole file has
                // too.
                ASSERT_EQ(timeline.tracks.size(), whole.findTimeline(id)->tracks.size()) << size;
                ASSERT_EQ(timeline.labels.size(), whole.findTimeline(id)->labels.size()) << size;
            }
        }
    }
}

// Random damage to real files: whatever loads must also play, be hit-tested
// and measured without a fault.
TEST(SymbolLibrary, CorruptedFilesLoadAndPlay) {
    const auto fixtures = fixtureSymbols();
    if (fixtures.empty()) return;
    // The fixed seed gives the same damage on every run over the same fixtures, so a failure can
    // be repeated.
    std::mt19937 random(1234);
    const LogCapture quiet;
    for (const auto& [path, full] : fixtures) {
        SCOPED_TRACE(path.string());
        for (int round = 0; round < 40; ++round) {
            std::vector<uint8_t> bytes = full;
            const int damage = 1 + int(random() % 8);
            // The first eight bytes are spared, because a damaged header would be refused at once
            // and nothing behind it would be tested. The file must be longer than eight bytes, or
            // the remainder would divide by zero.
            for (int i = 0; i < damage; ++i) bytes[8 + random() % (bytes.size() - 8)] = uint8_t(random());
            SymbolLibrary library;
            // The result is ignored: whatever the loader kept, after success or failure, is played
            // below.
            library.loadSymbolsFrom(bytes.data(), bytes.size(), "damaged");
            // These jumps may point past the end of a short timeline, and the checks on
            // currentFrame below demand that the clip stays in range even so. Where no class
            // called Main is exported the lines are skipped.
            library.loadFrameScriptsText("Main 0 gotoAndPlay - 3\nMain 2 gotoAndStop - 0\n");
            for (const auto& [id, timeline] : library.timelines) {
                engine::MovieClip clip(&library, &timeline);
                for (int step = 0; step < 3; ++step) {
                    clip.advanceFrame();
                    ASSERT_GE(clip.currentFrame, 0);
                    ASSERT_LT(clip.currentFrame, timeline.frameCount);
                }
                // Empty bounds start with the minimum above the maximum, so that the first box met
                // replaces both.
                float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
                float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
                clip.accumulateBounds({}, minX, minY, maxX, maxY);
                clip.onClick = [] {};
                clip.hitTest({}, 1, 1);
            }
        }
    }
}

TEST(SymbolLibrary, KeyframeInForce) {
    engine::Track track;
    track.keyframes.resize(2);
    track.keyframes[0].frame = 5;
    track.keyframes[1].frame = 9;
    // The keyframe in force is the last one at or before the frame: frame 8 still uses the one at
    // 5. Before the first keyframe the first is used, so frame 0 gets 5 too, and after the last
    // the last one holds.
    const std::vector<std::pair<int, int>> cases = {{0, 5}, {5, 5}, {8, 5}, {9, 9}, {400, 9}};
    for (const auto& [frame, keyframe] : cases) EXPECT_EQ(track.keyframeAt(frame).frame, keyframe) << frame;
}

TEST(SymbolLibrary, FrameScriptLines) {
    SymbolLibrary library;
    library.exports = {{"Intro", 1}, {"menu.Intro2", 2}, {"a.Twin", 3}, {"b.Twin", 4}, {"Plain", 5}};
    // No symbols.bin is loaded here, so the export list and the lookup by name are filled by hand
    // and must agree.
    library.classIds = {{"Intro", 1}, {"menu.Intro2", 2}, {"a.Twin", 3}, {"b.Twin", 4}, {"Plain", 5}};
    struct Case {
        const char* line;
        int id, frame;  // -1: skipped
        uint8_t op;
        const char* target;
        int32_t number;
    };
    // A line is class, frame, operation, target and number, with "-" for no target. Numbers lose
    // their fraction towards zero, and those that do not fit, or nan, become 0. The frame is cut
    // to 16 bits: 65539 - 65536 = 3. A short class name works if only one package has it, so
    // Intro2 is found and Twin is skipped.
    const std::vector<Case> cases = {
        {"Intro 3 gotoAndStop loop 0", 1, 3, 3, "loop", 0},
        {"Intro 0 child flag 2", 1, 0, 4, "flag", 2},
        {"Intro 5 stop - 0", 1, 5, 0, "", 0},
        {"Intro 6 play - 0", 1, 6, 1, "", 0},
        {"Intro 7 gotoAndPlay - 2.9", 1, 7, 2, "", 2},
        {"Intro 8 gotoAndPlay - -2.9", 1, 8, 2, "", -2},
        {"Intro 65539 stop - 0", 1, 3, 0, "", 0},
        {"Intro 9 gotoAndStop - 1e300", 1, 9, 3, "", 0},
        {"Intro 10 gotoAndStop - nan", 1, 10, 3, "", 0},
        {"Intro2 4 stop - 0", 2, 4, 0, "", 0},
        {"menu.Intro2 11 play - 0", 2, 11, 1, "", 0},
        {"Twin 0 stop - 0", -1, 0, 0, "", 0},
        {"Plain2 0 stop - 0", -1, 0, 0, "", 0},
        {"Intro 1 jump - 0", -1, 0, 0, "", 0},
        {"Intro 1 stop -", -1, 0, 0, "", 0},
        {"Intro x stop - 0", -1, 0, 0, "", 0},
        {"", -1, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each load replaces the scripts of the one before. The cases share one library and rely
        // on this, since a skipped line must leave it empty.
        library.loadFrameScriptsText(c.line);
        if (c.id < 0) {
            EXPECT_TRUE(library.frameScripts.empty());
            continue;
        }
        const auto* actions = library.findFrameScript(c.id, c.frame);
        ASSERT_NE(actions, nullptr);
        ASSERT_EQ(actions->size(), 1u);
        EXPECT_EQ((*actions)[0].op, c.op);
        EXPECT_EQ((*actions)[0].target, c.target);
        EXPECT_EQ((*actions)[0].number, c.number);
    }
}

TEST(SymbolLibrary, FrameScriptFile) {
    SymbolLibrary library;
    library.exports = {{"Intro", 1}};
    library.classIds = {{"Intro", 1}};
    const TempDir dir;
    writeFile(dir.path() / "framescripts.txt",
              [] {
                  // The first line ends in a carriage return and a line feed, the others in a line
                  // feed alone, and both forms must parse. Two statements share frame 0 and must
                  // keep the order of the file.
                  const std::string text = "Intro 0 stop - 0\r\nIntro 0 play - 0\nIntro 2 child mc 3\n";
                  return std::vector<uint8_t>(text.begin(), text.end());
              }());
    const LogCapture log;
    library.loadFrameScripts((dir.path() / "framescripts.txt").string());
    EXPECT_TRUE(log.contains("Frame scripts: 3 statements"));
    const auto* first = library.findFrameScript(1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0].op, engine::FrameAction::Stop);
    EXPECT_EQ((*first)[1].op, engine::FrameAction::Play);
    // A frame without statements gives null, not an empty list.
    EXPECT_EQ(library.findFrameScript(1, 1), nullptr);

    library.loadFrameScripts((dir.path() / "missing.txt").string());
    EXPECT_TRUE(library.frameScripts.empty()) << "a missing file leaves no scripts";
}

// Nine levels of sprites, each placing the next twelve times: 12^8 boxes
// that no walk could visit. The walk ends at its bound with the boxes it saw:
// the first is there, the last is not.
// An imported game's files are read with a bound on their size: a larger
// file is refused, with a log line, before it is read.
TEST(ImportedFiles, LargerThanTheirBoundAreRefused) {
    const TempDir dir;
    const auto sized = [&](const std::string& name, size_t size) {
        const fs::path path = dir.path() / name;
        writeFile(path, {'{'});
        fs::resize_file(path, size);  // sparse: nothing is written
        return path.string();
    };
    {
        SymbolLibrary library;
        const LogCapture log;
        // One byte over the bound is the smallest size that must be refused.
        EXPECT_FALSE(library.loadSymbols(sized("symbols.bin", engine::kMaxSymbolsFileSize + 1)));
        EXPECT_TRUE(log.contains("Cannot read " + (dir.path() / "symbols.bin").string() + ": the file is larger"));
    }
    {
        SymbolLibrary library;
        library.exports = {{"Intro", 1}};
        library.classIds = {{"Intro", 1}};
        std::string text = "Intro 0 stop - 0\n";
        // The file begins with a valid statement and is padded with spaces. Had it been read, that
        // statement would be there, so the empty scripts below show that the file was refused for
        // its size.
        text.resize(engine::kMaxFrameScriptsFileSize + 1, ' ');
        writeFile(dir.path() / "framescripts.txt", std::vector<uint8_t>(text.begin(), text.end()));
        const LogCapture log;
        library.loadFrameScripts((dir.path() / "framescripts.txt").string());
        EXPECT_TRUE(library.frameScripts.empty());
        EXPECT_TRUE(log.contains("Cannot read " + (dir.path() / "framescripts.txt").string()));
    }
    {
        engine::TextRenderer text;
        // The returned path is not needed, as the renderer is given the directory and looks for
        // text.json in it.
        sized("text.json", engine::kMaxTextFileSize + 1);
        const LogCapture log;
        EXPECT_FALSE(text.load(nullptr, dir.str()));
        EXPECT_TRUE(log.contains("Cannot read " + dir.str() + "/text.json: the file is larger"));
    }
}

TEST(SymbolLibrary, FrameBoundsOfAFanOutEndAtTheirBound) {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10));
    // Ids run downwards so that each sprite is defined before the one that places it. Sprite 18
    // holds the boxes themselves, the others twelve copies of the sprite one id higher.
    for (uint16_t id = 18; id >= 10; --id) {
        SwfBuilder level;
        for (uint16_t depth = 1; depth <= 12; ++depth) {
            Place place = placeAt(depth, id == 18 ? 1 : uint16_t(id + 1));
            // Copies are shifted by 0 to 11 pixels, so how far maxX gets tells how much of the
            // tree was visited.
            place.matrix = swfimport::Matrix{1, 0, 0, 1, float(depth - 1), 0};
            level.tag(placeObject(place));
        }
        movie.tag(defineSprite(id, 1, level.showFrame()));
    }
    const auto library = libraryOf(movie);
    float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
    float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
    library->frameBounds(*library->findTimeline(10), 0, {}, minX, minY, maxX, maxY, 0);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxY, 10);
    EXPECT_GE(maxX, 10 + 11);     // the deepest sprite's twelve boxes
    // A box at the last offset on all nine levels would end at 10 + 99 = 109. The walk must stop
    // before it gets there.
    EXPECT_LT(maxX, 10 + 9 * 11);  // not every level's last box
}

// Nine levels of nesting count (0 to 8); masks do not.
TEST(SymbolLibrary, FrameBoundsOfAButtonsHitFrame) {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10)).tag(shapeBox(2, -50, -50, 500, 500));
    // Sprites 11 to 20: each shows the box and, 10 pixels further right, the next one.
    for (uint16_t id = 20; id >= 11; --id) {
        SwfBuilder level;
        level.tag(placeObject(placeAt(1, 1)));
        Place next = placeAt(2, uint16_t(id + 1));
        next.matrix = swfimport::Matrix{1, 0, 0, 1, 10, 0};
        if (id < 20) level.tag(placeObject(next));
        // The mask's shape is far larger than the boxes, so counting it even once would push the
        // bounds well outside the expected values.
        Place mask = placeAt(3, 2);
        mask.clipDepth = 4;
        level.tag(placeObject(mask)).showFrame();
        movie.tag(defineSprite(id, 1, level));
    }
    // The box and sprite 11 belong to the hit frame only. The large shape shows on frame 0 alone
    // and must not affect the others.
    movie.tag(defineButton2(
        30, {buttonRecord(0x08, 1), buttonRecord(0x08, 11, 2, {1, 0, 0, 1, 10, 0}), buttonRecord(0x01, 2, 3)}));
    const auto library = libraryOf(movie);

    float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
    float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
    // The starting matrix doubles x and adds 100, and moves y down by 7.
    library->frameBounds(*library->findTimeline(30), 3, engine::Affine{2, 0, 0, 1, 100, 7}, minX, minY, maxX,
                         maxY, 0);
    EXPECT_EQ(minX, 100);
    // The button is level 0 and sprite 18 is level 8. That sprite's box starts at 10 + 7 * 10 = 80
    // and ends at 90, which gives 280. Sprite 19 would be a level too deep and would raise it to
    // 300.
    EXPECT_EQ(maxX, 100 + 2 * 90);  // the button's box and the boxes of sprites 11 to 18
    EXPECT_EQ(minY, 7);
    EXPECT_EQ(maxY, 17);

    // frameBounds only widens the bounds it is given, so they have to be emptied before the next
    // call.
    minX = minY = engine::kEmptyBoundsMin;
    maxX = maxY = engine::kEmptyBoundsMax;
    library->frameBounds(*library->findTimeline(30), 1, {}, minX, minY, maxX, maxY, 0);
    // With nothing to add, the bounds stay as they were set, and a minimum above the maximum is
    // how a caller recognises an empty frame.
    EXPECT_GT(minX, maxX) << "no shape on the over frame";
}
