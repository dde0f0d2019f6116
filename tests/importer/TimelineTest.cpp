/*
 * Checks how a stream of SWF display-list tags, or the records of a button, becomes depth tracks
 * with frame ranges, keyframes and labels. Input is described with small structs, serialised to
 * bytes and parsed, and the result is compared as one compact string or field by field. Frames
 * count from zero and advance with ShowFrame, so the place of a tag in its list decides its frame.
 * Filter lists are also tested directly, because a wrong size there would shift whatever follows
 * them in the tag. The last test runs the same parsers over real files.
 */
#include "Timeline.h"

#include <sstream>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "IndexedSwf.h"
#include "SwfBuilder.h"
#include "SwfIndex.h"
#include "SwfTags.h"

using namespace swfimport;
using testsupport::Bytes;
using testsupport::ButtonRecord;
using testsupport::Place;
using testsupport::SwfBuilder;
using testsupport::SwfTag;

namespace {

// Parses from offset 0 to the end of the built bytes. The frame count is given separately from the
// ShowFrame tags, so a case can declare more or fewer frames than it shows.
TimelineData timelineOf(const std::vector<SwfTag>& tags, uint16_t frameCount) {
    SwfBuilder b;
    for (const SwfTag& t : tags) b.tag(t);
    const std::vector<uint8_t>& bytes = b.tagBytes();
    return parseTimeline(bytes.data(), 0, bytes.size(), frameCount);
}

// "depth:character first-last name [keyframe frames]" per track, then the labels.
std::string describe(const TimelineData& t) {
    std::ostringstream s;
    for (const auto& track : t.tracks) {
        s << track->depth << ":" << track->characterId << " " << track->firstFrame << "-" << track->lastFrame;
        if (!track->name.empty()) s << " " << track->name;
        s << " [";
        for (size_t i = 0; i < track->keyframes.size(); ++i) s << (i ? "," : "") << track->keyframes[i].frame;
        s << "]; ";
    }
    // A label with an empty name is still printed, as a bare "@0".
    for (const auto& label : t.labels) s << label.name << "@" << label.frame << "; ";
    return s.str();
}

// Sets no character, so the tag can modify what already stands at the depth but cannot start a
// track there.
Place moveTo(uint16_t depth, float tx) {
    Place p;
    p.depth = depth;
    p.move = true;
    p.matrix = Matrix{1, 0, 0, 1, tx, 0};
    return p;
}

const SwfTag kShow{testsupport::tagcode::ShowFrame, {}};

// Putting frames(n) ahead of a tag moves that tag to zero-based frame n.
std::vector<SwfTag> frames(int n) { return std::vector<SwfTag>(size_t(n), kShow); }

std::vector<SwfTag> concat(std::initializer_list<std::vector<SwfTag>> parts) {
    std::vector<SwfTag> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

// Removal or replacement in frame f ends a track at f - 1, and a track still open at the end runs
// to frameCount - 1. Neither may fall before the track's first frame: placed at 3 of 10 gives 3-9,
// while placed at 12 of 10 gives 12-12, and removal in the placing frame gives 0-0.
TEST(ParseTimeline, TrackRangesKeyframesAndLabels) {
    using namespace testsupport;
    Place named = placeAt(1, 5);
    named.name = "hero";
    Place renamed = placeAt(1, 6);
    renamed.move = true;
    renamed.name = "villain";
    // A move that carries a character replaces the track if the character differs, as 5 to 6 here,
    // and adds a keyframe if it is the same, as with sameCharacter below.
    Place swapped = placeAt(1, 6);
    swapped.move = true;
    Place sameCharacter = placeAt(1, 5);
    sameCharacter.move = true;
    // In the repeated label case, "a" is seen at frames 1 and 4 and "b" at 2. The later frame
    // overwrites the first entry in place, so the list reads a@4, b@2 and keeps the order of first
    // appearance.
    struct Case {
        const char* what;
        std::vector<SwfTag> tags;
        uint16_t frameCount;
        std::string expected;
    } cases[] = {
        {"removed in frame 2", concat({{placeObject(placeAt(1, 5))}, frames(2), {removeObject2(1)}}), 5,
         "1:5 0-1 [0]; "},
        {"removed by the old tag", concat({{placeObject(placeAt(3, 5))}, frames(1), {removeObject(5, 3)}}), 5,
         "3:5 0-0 [0]; "},
        {"placed at 3 of 10, kept", concat({frames(3), {placeObject(placeAt(1, 5))}}), 10, "1:5 3-9 [3]; "},
        {"placed at 12 of 10", concat({frames(12), {placeObject(placeAt(1, 5))}}), 10, "1:5 12-12 [12]; "},
        {"no frames declared", {placeObject(placeAt(1, 5))}, 0, "1:5 0-0 [0]; "},
        {"removed where it was placed", {placeObject(placeAt(1, 5)), removeObject2(1)}, 9, "1:5 0-0 [0]; "},
        {"moves add keyframes, the last of a frame wins",
         concat({{placeObject(placeAt(1, 5))}, frames(5), {placeObject(moveTo(1, 3)), placeObject(moveTo(1, 4))}}),
         8, "1:5 0-7 [0,5]; "},
        {"a move on an empty depth is ignored", {placeObject(moveTo(2, 3))}, 1, ""},
        {"removing an empty depth does nothing", {removeObject2(4), placeObject(placeAt(1, 5))}, 1, "1:5 0-0 [0]; "},
        {"move with another character replaces, keeping the name",
         concat({{placeObject(named)}, frames(2), {placeObject(swapped)}}), 4, "1:5 0-1 hero [0]; 1:6 2-3 hero [2]; "},
        {"a name of its own wins", concat({{placeObject(named)}, frames(2), {placeObject(renamed)}}), 4,
         "1:5 0-1 hero [0]; 1:6 2-3 villain [2]; "},
        {"move with the same character keeps the track",
         concat({{placeObject(placeAt(1, 5))}, frames(2), {placeObject(sameCharacter)}}), 4, "1:5 0-3 [0,2]; "},
        {"a placement without move replaces the track",
         concat({{placeObject(named)}, frames(1), {placeObject(placeAt(1, 5))}}), 3, "1:5 0-0 hero [0]; 1:5 1-2 [1]; "},
        {"depths are independent",
         concat({{placeObject(placeAt(1, 5)), placeObject(placeAt(2, 6))}, frames(1), {removeObject2(2)}}), 3,
         "1:5 0-2 [0]; 2:6 0-0 [0]; "},
        {"a label named twice keeps its later frame",
         concat({frames(1), {frameLabel("a")}, frames(1), {frameLabel("b")}, frames(2), {frameLabel("a")}}), 6,
         "a@4; b@2; "},
        {"labels in their order of appearance",
         {frameLabel("z"), frameLabel(""), frameLabel("y")}, 1, "z@0; @0; y@0; "},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(timelineOf(c.tags, c.frameCount)), c.expected) << c.what;
}

TEST(ParseTimeline, KeyframesHoldTheWholePlacement) {
    using namespace testsupport;
    // The four multipliers come first, then the four added terms, both in the order red, green,
    // blue, alpha.
    const Cxform red{1, 0.5f, 0.5f, 1, 0.2f, 0, 0, 0};
    Place first = placeAt(1, 5);
    first.matrix = Matrix{2, 0, 0, 2, 10, 20};
    first.cxform = red;
    first.name = "a";
    // Neither a matrix, a colour transform nor a character is set here, so these must come from
    // the keyframe before it.
    Place ratio;
    ratio.depth = 1;
    ratio.move = true;
    ratio.ratio = 300;
    // Has a new character but no matrix of its own, which makes the inherited state visible in the
    // second track.
    Place replace = placeAt(1, 6);
    replace.move = true;
    replace.clipDepth = 9;
    // The tags fall in frames 0, 1 and 2: the first track gets keyframes 0 and 1, and the
    // replacement opens the second track at 2.
    const TimelineData t =
        timelineOf(concat({{placeObject(first)}, frames(1), {placeObject(ratio)}, frames(1), {placeObject(replace)}}),
                   3);
    // A fatal check, since the lines below index the tracks and would read past the end if one
    // were missing.
    ASSERT_EQ(t.tracks.size(), 2u);
    const TimelineTrack& a = *t.tracks[0];
    ASSERT_EQ(a.keyframes.size(), 2u);
    // hasRatio tells a tag that gave no ratio apart from one that gave a value.
    EXPECT_FALSE(a.keyframes[0].hasRatio);
    EXPECT_TRUE(a.keyframes[0].hasCxform);
    // The second keyframe changes only the ratio and still carries the rest.
    const TimelineKeyframe& k = a.keyframes[1];
    EXPECT_EQ(k.frame, 1);
    EXPECT_TRUE(k.hasRatio);
    EXPECT_EQ(k.ratio, 300);
    EXPECT_FLOAT_EQ(k.matrix.a, 2);
    EXPECT_FLOAT_EQ(k.matrix.ty, 20);
    EXPECT_TRUE(k.hasCxform);
    EXPECT_FLOAT_EQ(k.cxform.gMul, 0.5f);
    // Added terms are stored in steps of 1/255, so the comparison allows one step.
    EXPECT_NEAR(k.cxform.rAdd, 0.2f, 1.0f / 255);
    // The replacement takes over the whole state; clip depth only comes from its own tag.
    const TimelineTrack& b = *t.tracks[1];
    EXPECT_EQ(b.clipDepth, 9);
    EXPECT_EQ(a.clipDepth, 0);
    EXPECT_EQ(b.name, "a");
    ASSERT_EQ(b.keyframes.size(), 1u);
    // The 10 was set by the first tag, passed through the ratio keyframe, and was taken over by
    // the replacement.
    EXPECT_FLOAT_EQ(b.keyframes[0].matrix.tx, 10);
    EXPECT_TRUE(b.keyframes[0].hasRatio);
    EXPECT_TRUE(b.keyframes[0].hasCxform);

    // Without Move the replacement starts from the identity.
    Place fresh = placeAt(1, 6);
    // Same depth and new character as before, but without move neither the matrix, the colour
    // transform nor the name "a" may carry over.
    const TimelineData u = timelineOf(concat({{placeObject(first)}, frames(1), {placeObject(fresh)}}), 2);
    ASSERT_EQ(u.tracks.size(), 2u);
    const TimelineKeyframe& id = u.tracks[1]->keyframes.at(0);
    EXPECT_FLOAT_EQ(id.matrix.a, 1);
    EXPECT_FLOAT_EQ(id.matrix.tx, 0);
    EXPECT_FALSE(id.hasCxform);
    EXPECT_TRUE(u.tracks[1]->name.empty());
}

TEST(ParseTimeline, PlaceObject3ExtrasAndFilters) {
    using namespace testsupport;
    // A count of 2, then a blur of 1 + 9 bytes and a glow of 1 + 15, 27 bytes in all. The blend
    // mode is written after the list, so it reads back correctly only if both sizes are right.
    const std::vector<uint8_t> blurAndGlow = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0};
    // An unknown filter has no known size, so nothing after it can be located: the blend mode 5
    // that was written reads back as 0, while the filter count keeps the declared 2.
    struct Case {
        const char* what;
        std::optional<std::string> className;
        std::optional<std::vector<uint8_t>> filters;
        std::optional<uint8_t> blend;
        uint8_t filterCount;
        uint8_t blendMode;
    } cases[] = {
        {"blend mode only", {}, {}, 12, 0, 12},
        {"class name passed over", "pkg.Thing", {}, 3, 0, 3},
        {"two filters then a blend mode", {}, blurAndGlow, 5, 2, 5},
        {"an unknown filter ends the tag", {}, std::vector<uint8_t>{2, 9, 0, 0, 0}, 5, 2, 0},
        {"no filters and no blend", {}, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        Place p = placeAt(3, 7);
        p.v3 = true;
        p.name = "inst";
        // The class name is stored ahead of the character id in the tag, so failing to step over
        // it would spoil the id and the instance name checked below.
        p.className = c.className;
        p.filterList = c.filters;
        p.blendMode = c.blend;
        const TimelineData t = timelineOf({placeObject(p)}, 1);
        ASSERT_EQ(t.tracks.size(), 1u) << c.what;
        EXPECT_EQ(t.tracks[0]->characterId, 7) << c.what;
        EXPECT_EQ(t.tracks[0]->name, "inst") << c.what;
        EXPECT_EQ(t.tracks[0]->filterCount, c.filterCount) << c.what;
        EXPECT_EQ(t.tracks[0]->blendMode, c.blendMode) << c.what;
    }
}

// Both tags address one track. The blend mode belongs to the whole track and follows the later
// tag, whereas the filter count stays as the placing tag set it.
TEST(ParseTimeline, LaterBlendModesApplyButFilterCountsDoNot) {
    using namespace testsupport;
    Place first = placeAt(1, 5);
    first.v3 = true;
    first.filterList = std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Place later;
    later.depth = 1;
    later.move = true;
    later.v3 = true;
    later.blendMode = 8;
    // A list that declares zero filters. It still takes one byte, which must be skipped to reach
    // the blend mode.
    later.filterList = std::vector<uint8_t>{0};
    const TimelineData t = timelineOf({placeObject(first), kShow, placeObject(later)}, 2);
    ASSERT_EQ(t.tracks.size(), 1u);
    EXPECT_EQ(t.tracks[0]->blendMode, 8);
    EXPECT_EQ(t.tracks[0]->filterCount, 1);
}

// The expected position is the count byte plus, for each filter, its kind byte and its body.
// Bodies can depend on their own fields: a gradient glow takes 21 bytes plus 5 per colour, so 3
// colours end at 1 + 21 + 15 = 37, and a 3x2 convolution takes 16 bytes plus 4 per cell, ending at
// 1 + 16 + 24 = 41.
TEST(SkipFilterList, SizesEachFilterByItsKind) {
    // Cases with complete filters use buffers longer than the list, so that a correct end cannot
    // be confused with clamping to the end of the data. Cut or unknown filters do end at the data
    // size, and the count remains the declared one: 4 declared with one present gives position 11
    // and count 4.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint64_t position;  // expected end position
        uint8_t count;
    } cases[] = {
        {"empty input", {}, 0, 0},
        {"zero filters", {0, 0xEE}, 1, 0},
        {"drop shadow", [] { std::vector<uint8_t> v(30, 0); v[0] = 1; v[1] = 0; return v; }(), 25, 1},
        {"bevel then colour matrix",
         [] { std::vector<uint8_t> v(120, 0); v[0] = 2; v[1] = 3; v[29] = 6; return v; }(), 1 + 28 + 81, 2},
        {"gradient glow with 3 colours", [] { std::vector<uint8_t> v(60, 0); v[0] = 1; v[1] = 4; v[2] = 3; return v; }(),
         1 + 21 + 15, 1},
        {"gradient bevel without its colour byte", {1, 7}, 2, 1},
        {"convolution 3x2", [] { std::vector<uint8_t> v(60, 0); v[0] = 1; v[1] = 5; v[2] = 3; v[3] = 2; return v; }(),
         1 + 16 + 24, 1},
        {"convolution cut before its size", {1, 5, 3}, 3, 1},
        {"unknown filter jumps to the end", {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 1, 2, 3}, 15, 3},
        {"more filters declared than present", {4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 11, 4},
        {"a filter longer than the tag", {1, 6, 0, 0}, 4, 1},
    };
    for (const Case& c : cases) {
        // Starts from a value no case expects, so that a count left unwritten fails, even for
        // empty input.
        uint8_t count = 99;
        EXPECT_EQ(skipFilterList(c.bytes.data(), c.bytes.size(), 0, count), c.position) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}

// The state bits 0x01, 0x02, 0x04 and 0x08 stand for frames 0 to 3: up, over, down and hit.
// Neighbouring states share a track and a gap splits it, so up, over and hit give 0-1 and 3-3.
// Tracks follow the order of the records, not their depths.
TEST(ParseButton, RunsOfStatesBecomeTracks) {
    using namespace testsupport;
    ButtonRecord upOverHit;
    upOverHit.states = 0x01 | 0x02 | 0x08;
    upOverHit.character = 4;
    upOverHit.depth = 2;
    upOverHit.matrix = Matrix{1, 0, 0, 1, 5, 6};
    upOverHit.cxform = Cxform{0.5f, 1, 1, 1, 0, 0, 0, 0};
    ButtonRecord down;
    down.states = 0x04;
    down.character = 8;
    down.depth = 3;
    down.filterList = std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    down.blendMode = 4;
    ButtonRecord all;
    all.states = 0x0F;
    all.character = 9;

    Tag tag;
    const SwfTag v2 = defineButton2(20, {upOverHit, down, all});
    // The tag points into the body of v2, which must therefore outlive the parse.
    tag = Tag{v2.code, v2.body.data(), uint32_t(v2.body.size())};
    TimelineData t = parseButton(tag);
    EXPECT_EQ(t.frameCount, 4);
    EXPECT_TRUE(t.labels.empty());
    EXPECT_EQ(describe(t), "2:4 0-1 [0]; 2:4 3-3 [3]; 3:8 2-2 [2]; 1:9 0-3 [0]; ");
    // Track 1 is the hit half of the split record and must repeat its matrix and colour transform.
    EXPECT_FLOAT_EQ(t.tracks[1]->keyframes[0].matrix.tx, 5);
    EXPECT_TRUE(t.tracks[1]->keyframes[0].hasCxform);
    EXPECT_FLOAT_EQ(t.tracks[1]->keyframes[0].cxform.rMul, 0.5f);
    EXPECT_EQ(t.tracks[2]->filterCount, 1);
    EXPECT_EQ(t.tracks[2]->blendMode, 4);
    // The blend mode of the down record must not reach tracks made from its neighbours.
    EXPECT_EQ(t.tracks[0]->blendMode, 0);

    // DefineButton records hold no colour transform, so the one set in upOverHit is gone after
    // parsing while the matrix remains.
    const SwfTag v1 = defineButton(21, {upOverHit, all});
    tag = Tag{v1.code, v1.body.data(), uint32_t(v1.body.size())};
    t = parseButton(tag);
    EXPECT_EQ(describe(t), "2:4 0-1 [0]; 2:4 3-3 [3]; 1:9 0-3 [0]; ");
    EXPECT_FALSE(t.tracks[0]->keyframes[0].hasCxform);
    EXPECT_FLOAT_EQ(t.tracks[0]->keyframes[0].matrix.ty, 6);
}

TEST(ParseButton, StopsAtTheEndRecordOrARecordThatDoesNotFit) {
    using namespace testsupport;
    // A record needs its flags, character and depth; what follows them may be cut off.
    Bytes body;
    // Button id, flags, and an action offset of zero, followed by one complete record for the up
    // state.
    body.u16(1).u8(0).u16(0);
    body.u8(0x01).u16(4).u16(1).matrix().cxform(Cxform{});
    std::vector<uint8_t> headOnly = body.data, tooShort = body.data;
    // Character 5 and depth 2 as little-endian 16-bit values. These five bytes are enough for a
    // track; the list below lacks the high byte of the depth, so its record is dropped.
    for (uint8_t b : {0x02, 5, 0, 2, 0}) headOnly.push_back(b);
    for (uint8_t b : {0x02, 5, 0, 2}) tooShort.push_back(b);
    Tag tag{34, headOnly.data(), uint32_t(headOnly.size())};
    EXPECT_EQ(describe(parseButton(tag)), "1:4 0-0 [0]; 2:5 1-1 [1]; ");
    tag = Tag{34, tooShort.data(), uint32_t(tooShort.size())};
    EXPECT_EQ(describe(parseButton(tag)), "1:4 0-0 [0]; ");

    // Records after the end flag are not read.
    Bytes ended;
    // DefineButton has no flags or offset between its id and its records. The zero byte ends the
    // list, so the well-formed record for character 5 behind it must not appear.
    ended.u16(1).u8(0x01).u16(4).u16(1).matrix().u8(0).u8(0x01).u16(5).u16(2).matrix();
    tag = Tag{7, ended.data.data(), uint32_t(ended.data.size())};
    EXPECT_EQ(describe(parseButton(tag)), "1:4 0-0 [0]; ");
}

// Rows with a button id go through parseButton, the others through parseTimeline. In both button
// files up and over share one character, and down and hit another.
TEST(Timelines, RealFiles) {
    const std::string dir = "ruffle/swf/tests/swfs/";
    struct Case {
        const char* file;
        uint16_t id;  // 0: the movie
        std::string expected;
    } cases[] = {
        {"DefineButton2-CS6.swf", 4, "1:2 0-1 [0]; 1:3 2-3 [2]; "},
        {"DefineButton-MX.swf", 3, "1:1 0-1 [0]; 1:2 2-3 [2]; "},
        {"FrameLabel-CS6.swf", 0, "test@0; anchor_tag@1; "},
        {"PlaceObject3-theworks.swf", 0, "1:2 0-0 test [0]; "},
    };
    for (const Case& c : cases) {
        // A missing fixture skips its row and lets the others run.
        if (testsupport::fixtureMissing(testsupport::fixture(dir + c.file))) continue;
        const auto [swf, index] = testsupport::indexedSwf(testsupport::readFile(testsupport::fixture(dir + c.file)));
        // Movie tags begin after the file header, hence the start offset instead of 0.
        const TimelineData t = c.id == 0 ? parseTimeline(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(),
                                                          swf.frameCount)
                                         : parseButton(index.tags.at(c.id));
        EXPECT_EQ(describe(t), c.expected) << c.file;
        if (std::string(c.file) == "PlaceObject3-theworks.swf") {
            // Scaled, tinted, blended and filtered in one tag.
            const TimelineTrack& track = *t.tracks.at(0);
            EXPECT_EQ(track.blendMode, 7);
            EXPECT_EQ(track.filterCount, 3);
            const TimelineKeyframe& k = track.keyframes.at(0);
            EXPECT_FLOAT_EQ(k.matrix.a, 2);
            EXPECT_FLOAT_EQ(k.matrix.tx, 10);
            EXPECT_FLOAT_EQ(k.cxform.gMul, 0.25f);
            EXPECT_FLOAT_EQ(k.cxform.aAdd, float(80 / 255.0));
        }
    }
}
