/*
 * Builds small morph shape tags in memory and checks what readMorphShape makes of them at a
 * position t between the start shape (0) and the end shape (1). A test writes start and end
 * records with ShapeRecords, joins them to bounds and styles through morphShapeBody, wraps the
 * bytes with tagOf and reads them into a fresh ParsedShape. squareMorph supplies the square that
 * several tests share, under tag code 46 or 84, which lay out line styles differently. The other
 * bodies pair unequal edge counts or hold data that must be refused, and the last test feeds in
 * cut and bit-flipped copies.
 */
#include "MorphShape.h"

#include <gtest/gtest.h>

#include "ShapeBuilder.h"

using namespace swfimport;
using namespace testsupport;

namespace {

// The tag is given the list's own bytes, so keep the list in a named variable that outlives the
// tag.
Tag tagOf(uint16_t code, const ByteList& body) { return Tag{code, body.data(), uint32_t(body.size())}; }

// A square from (0,0) to (200,200) that morphs into one from (100,100) to
// (503,503) whose first edge bends; a red fill turns blue, a 1-pixel line 3
// pixels wide.
ByteList squareMorph(uint16_t code = 46, const ByteList& fill = morphSolidFill(0xFF0000FF, 0x0000FF80)) {
    ShapeRecords from;
    from.change({std::pair{0, 0}, {}, uint32_t(1), uint32_t(1)}).line(200, 0).line(0, 200).line(-200, 0).line(0, -200).end();
    ShapeRecords to;
    // Steps are relative: from (100,100) the control point is (301,0) and the anchor (503,100),
    // then the lines pass (503,503) and (100,503) back to the start. No styles are picked here;
    // the start records' choice holds for both halves.
    to.moveTo(100, 100).curve(201, -100, 202, 100).line(0, 403).line(-403, 0).line(0, -403).end();
    ByteList styles;
    if (code == 84) {
        // LINESTYLE2 layout for morphs: two widths, flags, then two colours.
        Bytes l;
        // With both flag bytes zero no miter limit or fill style follows, so the colours come
        // straight after them.
        l.u16(20).u16(60).u8(0).u8(0).u32(0xFFFFFFFF).u32(0x000000FF);
        styles = styleArrays({fill}, {l.data});
    } else {
        styles = styleArrays({fill}, {morphLineStyle(20, 60, 0xFFFFFFFF, 0x000000FF)});
    }
    return morphShapeBody(code, 5, {0, 200, 0, 200}, {100, 503, 100, 503}, styles, from.take(), to.take());
}

struct Point {
    int32_t x, y;
};

}  // namespace

TEST(MorphShape, InterpolatesEdgesStylesAndBounds) {
    struct Case {
        double t;
        Point firstControl, firstEnd, lastStart;
        uint32_t boundsXMax;
        float red, blue, alpha, width;
    } cases[] = {
        // At the start the first edge is still straight: its control point is the midpoint.
        {0.0, {100, 0}, {200, 0}, {0, 200}, 200, 1, 0, 1, 1},
        {1.0, {301, 0}, {503, 100}, {100, 503}, 503, 0, 1, 128 / 255.0f, 3},
        // 200 + 303 * 0.5 = 351.5 rounds away from zero; 0 + 100 * 0.5 = 50.
        {0.5, {201, 0}, {352, 50}, {50, 352}, 352, 0.5f, 0.5f, (1 + 128 / 255.0f) / 2, 2},
    };
    const ByteList body = squareMorph();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ParsedShape shape;
        ASSERT_TRUE(readMorphShape(tagOf(46, body), c.t, shape));
        EXPECT_EQ(shape.bounds.xMax, int32_t(c.boundsXMax));
        ASSERT_EQ(shape.groups.size(), 1u);
        const StyleGroup& g = shape.groups[0];
        ASSERT_EQ(g.fillStyles.size(), 1u);
        EXPECT_NEAR(g.fillStyles[0].color.r, c.red, 1e-6);
        EXPECT_NEAR(g.fillStyles[0].color.b, c.blue, 1e-6);
        EXPECT_NEAR(g.fillStyles[0].color.a, c.alpha, 1e-6);
        ASSERT_EQ(g.lineStyles.size(), 1u);
        EXPECT_FLOAT_EQ(g.lineStyles[0].width, c.width);

        ASSERT_EQ(g.fillEdges[0].size(), 4u);
        const ShapeEdge& first = g.fillEdges[0][0];
        EXPECT_TRUE(first.curved);  // curved as soon as either end is
        // The first edge starts at 100 * t on both axes. Only the three values of t above are
        // covered: a new case with another t would wrongly expect (50,50) until this line is
        // extended.
        const Point start = c.t == 0 ? Point{0, 0} : c.t == 1 ? Point{100, 100} : Point{50, 50};
        EXPECT_EQ(first.x0, start.x);
        EXPECT_EQ(first.y0, start.y);
        EXPECT_EQ(first.cx, c.firstControl.x);
        EXPECT_EQ(first.cy, c.firstControl.y);
        EXPECT_EQ(first.x1, c.firstEnd.x);
        EXPECT_EQ(first.y1, c.firstEnd.y);
        // The last edge is a line in both halves, so it must stay one at every t.
        EXPECT_FALSE(g.fillEdges[0][3].curved);
        EXPECT_EQ(g.fillEdges[0][3].x0, c.lastStart.x);
        EXPECT_EQ(g.fillEdges[0][3].y0, c.lastStart.y);
        // The four edges join end to end and so make one path, not four.
        ASSERT_EQ(g.linePaths[0].size(), 1u);
        EXPECT_EQ(g.linePaths[0][0].size(), 4u);
    }
}

TEST(MorphShape, PairsSurplusStartEdgesWithThemselves) {
    ShapeRecords from;
    from.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(100, 0).line(0, 100).line(-100, -100).end();
    ShapeRecords to;
    // One edge stands against three. The first pair ends at x = 100 + (300 - 100) * 0.5 = 200.
    to.moveTo(0, 0).line(300, 0).end();
    const ByteList body = morphShapeBody(46, 1, {0, 100, 0, 100}, {0, 300, 0, 100},
                                           styleArrays({morphSolidFill(0xFF, 0xFF)}, {}), from.take(), to.take());
    ParsedShape shape;
    ASSERT_TRUE(readMorphShape(tagOf(46, body), 0.5, shape));
    const EdgeList& edges = shape.groups[0].fillEdges[0];
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].x1, 200);
    // The second start edge has no partner: its own anchor (100,100) stays put.
    EXPECT_EQ(edges[1].x1, 100);
    EXPECT_EQ(edges[1].y1, 100);
}

TEST(MorphShape, GradientsMorphTheirFocalPointAndKeepSpreadAndInterpolation) {
    // Reflect (1 << 6) in linear RGB (1 << 4).
    const ByteList fill = morphGradientFill(0x13, Bytes().matrix(1, 0, 0, 1, 0, 0), Bytes().matrix(3, 0, 0, 3, 20, 0),
                                           {{{0, 0xFF0000FF}, {100, 0x00FF00FF}}, {{255, 0x0000FFFF}, {155, 0x000000FF}}},
                                           0x50);
    const ByteList body = squareMorph(84, fill);
    // Read at a quarter as well, because the focal point at one half is 0, which a reader that
    // ignored it could also give.
    ParsedShape quarter;
    ASSERT_TRUE(readMorphShape(tagOf(84, body), 0.25, quarter));
    // The focal point runs from -0.5 to 0.5.
    EXPECT_FLOAT_EQ(quarter.groups[0].fillStyles[0].focal, -0.25f);
    ParsedShape shape;
    ASSERT_TRUE(readMorphShape(tagOf(84, body), 0.5, shape));
    const FillStyle& f = shape.groups[0].fillStyles[0];
    EXPECT_EQ(f.type, kFillFocal);
    EXPECT_EQ(f.focal, 0.0f);
    // Both come out as two-bit values: 0x50 >> 6 is 1, and 0x50 >> 4 & 3 is 1.
    EXPECT_EQ(f.spread, 1);
    EXPECT_EQ(f.interpolation, 1);
    // Halfway from scale 1 to 3 is 2, and from offset 0 to 20 is 10. The first stop likewise moves
    // from ratio 0 to 100 and the second from 255 to 155, giving 50 and 205.
    EXPECT_FLOAT_EQ(f.matrix.a, 2.0f);
    EXPECT_FLOAT_EQ(f.matrix.tx, 10.0f);
    ASSERT_EQ(f.stops.size(), 2u);
    EXPECT_NEAR(f.stops[0].ratio, 50 / 255.0, 1e-6);
    EXPECT_NEAR(f.stops[0].g, 0.5, 1e-6);
    EXPECT_NEAR(f.stops[1].ratio, 205 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(shape.groups[0].lineStyles[0].width, 2.0f);
}

TEST(MorphShape, RefusesWhatItCannotPair) {
    ShapeRecords newStyles;
    newStyles.moveTo(0, 0).newStyles(styleArrays({}, {})).line(10, 10).end();
    ShapeRecords unended;
    // 38 bits of records, then the start of an edge in the last two: the data
    // ends inside a record instead of on zero padding, which reads as an end.
    unended.moveTo(0, 0).line(10, 10).bits(3, 2);
    ShapeRecords plain;
    plain.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(10, 10).end();
    const ByteList styles = styleArrays({morphSolidFill(0xFF, 0xFF)}, {});
    // Fills every half that a case does not mean to break, so that each body has a single reason
    // to be refused.
    const ByteList good = plain.take();
    const ByteList withNewStyles = newStyles.take();
    const ByteList withoutEnd = unended.take();

    struct Case {
        const char* name;
        ByteList body;
    } cases[] = {
        {"new styles in the start records", morphShapeBody(46, 1, {0, 9, 0, 9}, {0, 9, 0, 9}, styles, withNewStyles, good)},
        {"end records without an end", morphShapeBody(46, 1, {0, 9, 0, 9}, {0, 9, 0, 9}, styles, good, withoutEnd)},
        {"unknown fill type", morphShapeBody(46, 1, {0, 9, 0, 9}, {0, 9, 0, 9}, styleArrays({{0x11}}, {}), good, good)},
        {"end records past the body", [&] {
             ByteList b = morphShapeBody(46, 1, {0, 9, 0, 9}, {0, 9, 0, 9}, styles, good, good);
             // The end records come last in the body, so this removes just them. The stored offset
             // to them is unchanged and now points where the data stops.
             b.resize(b.size() - good.size());
             return b;
         }()},
    };
    for (const Case& c : cases) {
        ParsedShape shape;
        // A refusal does not leave the shape untouched: the bounds are already filled in. Both
        // halves span 0 to 9, so xMax is 9 at any t.
        EXPECT_FALSE(readMorphShape(tagOf(46, c.body), 0.5, shape)) << c.name;
        EXPECT_EQ(shape.bounds.xMax, 9) << c.name;  // the bounds still count
    }
}

TEST(MorphShape, SurvivesTruncationAndCorruption) {
    const ByteList body = squareMorph(84);
    const size_t endRecords = 8;  // moveTo, a curve, three lines and the end: 8 bytes
    for (size_t cut = 0; cut < body.size(); ++cut) {
        // A separate copy makes the buffer really end at the cut, so a read beyond it cannot land
        // quietly in the rest of the body.
        const ByteList prefix(body.begin(), body.begin() + ptrdiff_t(cut));
        ParsedShape shape;
        const bool ok = readMorphShape(tagOf(84, prefix), 0.3, shape);
        // Up to this length no byte of the end records is left, so reading must fail. Longer
        // prefixes may pass or fail, since padding bits can read as an end; they only have to be
        // survived.
        if (cut <= body.size() - endRecords) {
            EXPECT_FALSE(ok) << cut;
        }
    }
    // A fixed seed and wrapping 32-bit arithmetic give the same 300 damaged copies on every run,
    // so a failure can be repeated.
    uint32_t state = 99;
    for (int round = 0; round < 300; ++round) {
        ByteList copy = body;
        state = state * 1664525u + 1013904223u;
        // Flips exactly one bit. The low three bits of the state choose it and pass through all
        // eight values every eight rounds, starting with bit 6; higher bits choose the byte.
        copy[(state >> 8) % copy.size()] ^= uint8_t(1u << (state % 8));
        ParsedShape shape;
        // The result is ignored because a flipped bit may still leave a readable shape.
        readMorphShape(tagOf(84, copy), 0.7, shape);
        std::vector<MorphRecord> records;
        // Called directly too, with a third argument anywhere below the size, so it need not fit
        // where records really begin or end.
        readMorphRecords(copy.data(), copy.size(), (state >> 4) % copy.size(), records);
    }
}
