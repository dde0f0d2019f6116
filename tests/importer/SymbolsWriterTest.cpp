#include "SymbolsWriter.h"

#include <gtest/gtest.h>

#include "IndexedSwf.h"
#include "Swf.h"
#include "SwfBuilder.h"
#include "SwfIndex.h"
#include "SwfTags.h"

using namespace swfimport;
using namespace testsupport;

namespace {

// Offset of the first byte where the two differ, for a readable failure.
size_t firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

Bytes& string(Bytes& b, const std::string& s) {
    b.u16(uint16_t(s.size()));
    for (char c : s) b.u8(uint8_t(c));
    return b;
}

Bytes& matrix(Bytes& b, float a, float bb, float c, float d, float tx, float ty) {
    return b.f32(a).f32(bb).f32(c).f32(d).f32(tx).f32(ty);
}

Bytes& identityCxform(Bytes& b) { return b.f32(1).f32(1).f32(1).f32(1).f32(0).f32(0).f32(0).f32(0); }

}  // namespace

TEST(WriteSymbols, GoldenBytesOfASmallMovie) {
    SwfBuilder walker;  // sprite 3: a labelled two-frame walk
    Place body = placeAt(1, 1);
    body.matrix = Matrix{1, 0, 0, 1, 5, 0};
    body.name = "body";
    Place step;
    step.depth = 1;
    step.move = true;
    step.ratio = 7;
    walker.tag(frameLabel("idle")).tag(placeObject(body)).showFrame().tag(placeObject(step)).showFrame();

    SwfBuilder hud;  // sprite 4: a faded mask layer with a filter and a blend mode
    Place layer = placeAt(2, 3);
    layer.v3 = true;
    layer.cxform = Cxform{1, 1, 1, 0.5f, 0, 0, 0, 0};
    layer.clipDepth = 3;
    layer.filterList = std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    layer.blendMode = 2;
    hud.tag(placeObject(layer)).showFrame();

    ButtonRecord idle;
    idle.states = 0x03;
    idle.character = 1;
    idle.depth = 1;
    ButtonRecord hit;
    hit.states = 0x08;
    hit.character = 4;
    hit.depth = 2;
    hit.matrix = Matrix{2, 0, 0, 2, 0, 0};

    Place button = placeAt(1, 5);
    button.name = "btn";
    SwfBuilder movie;
    movie.frameCount(2)
        .tag(defineShape(1, Rect{-20, 200, 40, 440}))
        .tag(defineSprite(3, 2, walker))
        .tag(defineSprite(4, 1, hud))
        .tag(defineButton2(5, {idle, hit}))
        .tag(defineSound(6, soundFormat(3, 0, true, false), 1, {0, 0}))
        .tag(symbolClass({{4, "Hud"}, {3, "Walker"}, {0, "Main"}}))
        .tag(doAbc2())
        .tag(frameLabel("loop"))
        .tag(frameLabel("start"))
        .tag(placeObject(button))
        .showFrame()
        .tag(frameLabel("loop"))
        .showFrame();

    Bytes e;
    e.u8('D').u8('K').u8('S').u8('Y').u32(1);
    e.u32(8);
    for (const char* s : {"Hud", "Main", "Walker", "start", "loop", "btn", "idle", "body"}) string(e, s);
    // Characters: the shape with its bounds in pixels, then the others by kind.
    e.u32(5);
    e.u16(1).u8(1).f32(-1).f32(2).f32(11).f32(20);
    e.u16(3).u8(2);
    e.u16(4).u8(2);
    e.u16(5).u8(6);
    e.u16(6).u8(8);
    // Classes in byte order of their names.
    e.u32(3);
    e.u32(0).u16(4);
    e.u32(1).u16(0);
    e.u32(2).u16(3);
    e.u32(4);
    // The movie: labels by frame, one open track to the last frame.
    e.u16(0).u16(2).u16(2);
    e.u32(3).u16(0);
    e.u32(4).u16(1);
    e.u32(1);
    e.u16(1).u16(5).u32(5).u16(0).u8(0).u8(0).u16(0).u16(1).u32(1);
    matrix(e.u16(0).u8(0), 1, 0, 0, 1, 0, 0);
    // Sprite 3: a keyframe per change, the second with its ratio.
    e.u16(3).u16(2).u16(1);
    e.u32(6).u16(0);
    e.u32(1);
    e.u16(1).u16(1).u32(7).u16(0).u8(0).u8(0).u16(0).u16(1).u32(2);
    matrix(e.u16(0).u8(0), 1, 0, 0, 1, 5, 0);
    matrix(e.u16(1).u8(2), 1, 0, 0, 1, 5, 0).u16(7);
    // Sprite 4: an unnamed mask with a colour transform.
    e.u16(4).u16(1).u16(0);
    e.u32(1);
    e.u16(2).u16(3).u32(0xFFFFFFFF).u16(3).u8(2).u8(1).u16(0).u16(0).u32(1);
    matrix(e.u16(0).u8(1), 1, 0, 0, 1, 0, 0).f32(1).f32(1).f32(1).f32(0.5f).f32(0).f32(0).f32(0).f32(0);
    // Button 5: up and over in one track, hit in another; each with its colour transform.
    e.u16(5).u16(4).u16(0);
    e.u32(2);
    e.u16(1).u16(1).u32(0xFFFFFFFF).u16(0).u8(0).u8(0).u16(0).u16(1).u32(1);
    identityCxform(matrix(e.u16(0).u8(1), 1, 0, 0, 1, 0, 0));
    e.u16(2).u16(4).u32(0xFFFFFFFF).u16(0).u8(0).u8(0).u16(3).u16(3).u32(1);
    identityCxform(matrix(e.u16(3).u8(1), 2, 0, 0, 2, 0, 0));

    const std::vector<uint8_t> actual = symbolsOf(movie.build(true));
    EXPECT_EQ(actual.size(), e.data.size());
    EXPECT_EQ(firstDifference(actual, e.data), e.data.size()) << "first difference at this offset";
}

TEST(WriteSymbols, TimelinesOfOddSprites) {
    SwfBuilder inner;
    inner.tag(placeObject(placeAt(1, 9))).showFrame();
    SwfBuilder movie;
    movie.frameCount(1)
        .tag(SwfTag{tagcode::DefineSprite, {7, 0, 1}})  // too short for a frame count: no timeline
        .tag(SwfTag{tagcode::DefineSprite, {8, 0, 0, 0}})  // no tags, no frames: an empty timeline
        .tag(defineSprite(0, 3, inner))                  // id 0 gives way to the movie
        .tag(placeObject(placeAt(2, 8)))
        .showFrame();
    Bytes e;
    e.u8('D').u8('K').u8('S').u8('Y').u32(1).u32(0);
    e.u32(3).u16(0).u8(2).u16(7).u8(2).u16(8).u8(2);
    e.u32(0);
    e.u32(2);
    e.u16(0).u16(1).u16(0).u32(1);
    e.u16(2).u16(8).u32(0xFFFFFFFF).u16(0).u8(0).u8(0).u16(0).u16(0).u32(1);
    matrix(e.u16(0).u8(0), 1, 0, 0, 1, 0, 0);
    e.u16(8).u16(0).u16(0).u32(0);
    EXPECT_EQ(symbolsOf(movie.build()), e.data);
}

TEST(WriteSymbols, StringsAreKeptWithinTheFormatsLimit) {
    const std::string longName(70000, 'x');
    Place a = placeAt(1, 1);
    a.name = longName;
    Place b = placeAt(2, 1);
    b.name = longName.substr(0, 65535);
    SwfBuilder movie;
    movie.tag(placeObject(a)).tag(placeObject(b)).showFrame();
    const std::vector<uint8_t> bytes = symbolsOf(movie.build());
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(readU32(&bytes[8]), 1u) << "the cut name and its equal share one string";
    EXPECT_EQ(readU16(&bytes[12]), 65535);
}
