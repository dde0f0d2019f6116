/*
 * Exercises the shape importer with tag bodies assembled in memory. readShape parses a body into
 * style groups, readGlyphEdges reads bare glyph records, and buildContours chains the resulting
 * edges into contours. A group holds one edge list per fill style and one list of paths per line
 * style, and index n in the records refers to entry n - 1. Edges with a style on fill side 1 are
 * stored as drawn and those on side 0 are stored reversed, so one list can be chained whichever
 * side the fill was on. The closing tests feed in truncated and corrupted bytes.
 */
#include "Shape.h"

#include <gtest/gtest.h>

#include "ShapeBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using namespace testsupport;

namespace {

// The control point of a straight edge is its midpoint, truncated toward zero, so x from 0 to 5
// gives cx 2. This has to match the rule in readShape, because sameEdge compares control points as
// well.
ShapeEdge straight(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return ShapeEdge{x0, y0, (x0 + x1) / 2, (y0 + y1) / 2, x1, y1, false};
}

// Direction counts: an edge and its reverse have the same midpoint but swapped ends, so they
// compare as different unless start and end coincide.
bool sameEdge(const ShapeEdge& a, const ShapeEdge& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.cx == b.cx && a.cy == b.cy && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.curved == b.curved;
}

// The square runs (0,0), (200,0), (200,200), (0,200) and back, with one style change before all
// four sides. There is one fill style and one line style, so index 1 is the highest that refers to
// anything.
ByteList solidSquare(uint16_t code, ShapeRecords::Change styles) {
    ShapeRecords r;
    styles.moveTo = std::pair{0, 0};
    r.change(styles).line(200, 0).line(0, 200).line(-200, 0).line(0, -200).end();
    return shapeBody(code, 1, 0, 200, 0, 200, styleArrays({solidFill(0xFF0000FF)}, {lineStyle(20, 0x000000FF)}),
                       r.take());
}

// A shape that uses every kind of record and style: gradients, a bitmap fill,
// LINESTYLE2 with a fill, curves and a second style array.
ByteList richStyles() {
    return styleArrays(
        {gradientFill(0x13, Bytes().matrix(0.1, 0, 0, 0.1, 10, 10), {{0, 0xFF0000FF}, {255, 0x0000FF80}}, 1, true,
                      -128, 1),
         bitmapFill(0x41, 7, Bytes().matrix(20, 0, 0, 20))},
        {lineStyle2({20, 0, 0, 0, 0, 0, gradientFill(0x10, Bytes().matrix(), {{0, 0xFFFFFFFF}})})});
}

// The outline runs from (-100,-100) to (300,-100), curves to (300,100), goes to (-100,100) and
// closes. Before the closing edge fill0 becomes 2, while fill1 and the line style stay at 1. After
// the new styles comes a triangle (0,0), (50,50), (0,50), whose index 1 means the new arrays. With
// withRecords false the body stops before the first record, so its size gives the offset at which
// the records begin.
ByteList richShape(bool withRecords = true) {
    ShapeRecords r;
    r.change({std::pair{-100, -100}, {}, uint32_t(1), uint32_t(1)})
        .line(400, 0)
        .curve(100, 100, -100, 100)
        .line(-400, 0)
        .change({{}, uint32_t(2), {}, {}})
        .line(0, -200)
        .newStyles(styleArrays({solidFill(0x00FF00FF)}, {lineStyle2({40, 2, 2, 1, 0x0480, 0xFF00FFFF, {}})}))
        .change({std::pair{0, 0}, {}, uint32_t(1), uint32_t(1)})
        .line(50, 50)
        .line(-50, 0)
        .line(0, -50)
        .end();
    return shapeBody(83, 9, -100, 500, -100, 200, richStyles(), withRecords ? r.take() : ByteList{}, 0x04);
}

}  // namespace

// A contour goes on with the earliest unused edge that starts where the last one ended. It stops
// once it is back at its own start or nothing continues it, and the next contour opens with the
// earliest edge left. In the out-of-order square, edge 0 ends at (0,10), where edge 2 starts, then
// edges 1 and 3 follow.
TEST(Contours, ChainEdgesInListOrder) {
    // In both two-loop cases two edges leave (10,10), and list order decides. When the earlier one
    // leads to (0,20), the contour closes at (0,0) and the second loop stays separate. When it
    // leads to (20,0), the path comes back through (10,10), which is not its start, so it
    // continues with edge 4 and takes in both loops. The curve that ends on its own start closes
    // at once, so the line leaving the same point opens a new contour.
    struct Case {
        const char* name;
        EdgeList edges;
        std::vector<std::vector<size_t>> contours;  // indexes into `edges`
    } cases[] = {
        {"square", {straight(0, 0, 10, 0), straight(10, 0, 10, 10), straight(10, 10, 0, 10), straight(0, 10, 0, 0)},
         {{0, 1, 2, 3}}},
        {"square out of order",
         {straight(10, 10, 0, 10), straight(0, 0, 10, 0), straight(0, 10, 0, 0), straight(10, 0, 10, 10)},
         {{0, 2, 1, 3}}},
        {"two loops, the first closes before reaching the second",
         {straight(0, 0, 10, 10), straight(10, 10, 0, 20), straight(0, 20, 0, 0), straight(10, 10, 20, 0),
          straight(20, 0, 20, 20), straight(20, 20, 10, 10)},
         {{0, 1, 2}, {3, 4, 5}}},
        {"two loops through one point become one contour",
         {straight(0, 0, 10, 10), straight(10, 10, 20, 0), straight(20, 0, 20, 20), straight(20, 20, 10, 10),
          straight(10, 10, 0, 20), straight(0, 20, 0, 0)},
         {{0, 1, 2, 3, 4, 5}}},
        {"a gap leaves open contours",
         {straight(0, 0, 10, 0), straight(10, 0, 10, 10), straight(5, 5, 0, 0)}, {{0, 1}, {2}}},
        {"a curve back to its own start",
         {ShapeEdge{0, 0, 50, 50, 0, 0, true}, straight(0, 0, 1, 1)}, {{0}, {1}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<EdgeList> contours = buildContours(c.edges);
        // Sizes are asserted, not just expected, because the loops below index both lists
        // together.
        ASSERT_EQ(contours.size(), c.contours.size());
        for (size_t i = 0; i < contours.size(); ++i) {
            ASSERT_EQ(contours[i].size(), c.contours[i].size()) << "contour " << i;
            for (size_t j = 0; j < contours[i].size(); ++j)
                EXPECT_TRUE(sameEdge(contours[i][j], c.edges[c.contours[i][j]])) << "contour " << i << " edge " << j;
        }
    }
}

// Index 0 means no style on that side. An index above the count, such as 5 with a single fill
// style, drops the edges but does not make the read fail.
TEST(ReadShape, FilesEdgesUnderTheirFillSides) {
    struct Case {
        const char* name;
        ShapeRecords::Change styles;
        size_t fill1Edges;  // into fill style 1, as drawn
        size_t fill0Edges;  // into fill style 1, reversed
        size_t linePaths;
    } cases[] = {
        {"fill1", {{}, {}, uint32_t(1), {}}, 4, 0, 0},
        {"fill0", {{}, uint32_t(1), {}, {}}, 0, 4, 0},
        {"both sides", {{}, uint32_t(1), uint32_t(1), {}}, 4, 4, 0},
        {"index above the count", {{}, {}, uint32_t(5), {}}, 0, 0, 0},
        {"line only", {{}, uint32_t(0), uint32_t(0), uint32_t(1)}, 0, 0, 1},
        {"line index above the count", {{}, {}, {}, uint32_t(2)}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteList body = solidSquare(32, c.styles);
        ParsedShape shape;
        ASSERT_TRUE(readShape(tagOf(32, body), shape));
        EXPECT_EQ(shape.bounds.xMax, 200);
        EXPECT_FALSE(shape.nonZeroWinding) << "only a DefineShape4 can ask for the non-zero rule";
        ASSERT_EQ(shape.groups.size(), 1u);
        const StyleGroup& g = shape.groups[0];
        // The lists are sized by the styles, not by their use, so an entry is there even when no
        // edge was filed in it.
        ASSERT_EQ(g.fillEdges.size(), 1u);
        ASSERT_EQ(g.linePaths.size(), 1u);
        EXPECT_EQ(g.fillEdges[0].size(), c.fill1Edges + c.fill0Edges);
        EXPECT_EQ(g.linePaths[0].size(), c.linePaths);
        // With no edges there is no contour to check, and fillEdges[0][0] below would not exist.
        if (c.fill1Edges + c.fill0Edges == 0) continue;
        // With both sides set, the list alternates drawn and reversed edges. Edge 0 runs from
        // (0,0) to (200,0), and the earliest edge leaving (200,0) is its own reverse at index 1,
        // which closes the contour. The other three sides pair up likewise, giving four contours
        // of two edges.
        const std::vector<EdgeList> contours = buildContours(g.fillEdges[0]);
        // One side: one contour of four edges. Both sides: each edge pairs
        // with its own reverse, which the even-odd rule cancels.
        const bool both = c.fill1Edges && c.fill0Edges;
        ASSERT_EQ(contours.size(), both ? 4u : 1u);
        for (const EdgeList& contour : contours) {
            ASSERT_EQ(contour.size(), both ? 2u : 4u);
            EXPECT_EQ(contour.back().x1, contour.front().x0);
            EXPECT_EQ(contour.back().y1, contour.front().y0);
        }
        // The first edge drawn runs (0,0)->(200,0); the fill0 copy is reversed.
        const ShapeEdge first = straight(0, 0, 200, 0);
        EXPECT_TRUE(sameEdge(g.fillEdges[0][0], c.fill1Edges ? first : reversed(first)));
        if (both) {
            EXPECT_TRUE(sameEdge(g.fillEdges[0][1], reversed(first)));
        }
    }
}

TEST(ReadShape, KeepsLinePathsMidpointsAndStyles) {
    const ByteList body = richShape();
    ParsedShape shape;
    ASSERT_TRUE(readShape(tagOf(83, body), shape));
    EXPECT_EQ(shape.bounds.xMin, -100);
    EXPECT_EQ(shape.bounds.yMax, 200);
    EXPECT_TRUE(shape.nonZeroWinding);
    ASSERT_EQ(shape.groups.size(), 2u);

    const StyleGroup& first = shape.groups[0];
    ASSERT_EQ(first.fillStyles.size(), 2u);
    const FillStyle& focal = first.fillStyles[0];
    EXPECT_EQ(focal.type, kFillFocal);
    EXPECT_EQ(focal.spread, 1);
    EXPECT_EQ(focal.interpolation, 1);
    EXPECT_EQ(first.lineStyles[0].fill.interpolation, 0);
    // The focal point is fixed point with eight fraction bits: -128 / 256 = -0.5.
    EXPECT_FLOAT_EQ(focal.focal, -0.5f);
    // 0.1 has no exact binary fixed-point form, hence the tolerance.
    EXPECT_NEAR(focal.matrix.a, 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(focal.matrix.tx, 10.0f);
    ASSERT_EQ(focal.stops.size(), 2u);
    EXPECT_FLOAT_EQ(focal.stops[1].ratio, 1.0f);
    EXPECT_NEAR(focal.stops[1].a, 128 / 255.0, 1e-6);
    EXPECT_EQ(first.fillStyles[1].type, kFillBitmapClip);
    EXPECT_EQ(first.fillStyles[1].bitmapId, 7);

    ASSERT_EQ(first.lineStyles.size(), 1u);
    EXPECT_TRUE(first.lineStyles[0].hasFill);
    EXPECT_EQ(first.lineStyles[0].fill.type, kFillLinear);
    // Widths are stored in twips, twenty to the pixel: 20 reads as 1.0 here, and the 40 in the
    // second array reads as 2.0.
    EXPECT_FLOAT_EQ(first.lineStyles[0].width, 1.0f);
    // One unbroken line path of the four edges; fill1 stays set when fill0
    // changes, so the last edge fills on both sides.
    ASSERT_EQ(first.linePaths[0].size(), 1u);
    EXPECT_EQ(first.linePaths[0][0].size(), 4u);
    EXPECT_EQ(first.fillEdges[0].size(), 4u);
    EXPECT_EQ(first.fillEdges[1].size(), 1u);
    // This edge starts at (300,-100). The first delta (100,100) is added to the start and gives
    // the control point (400,0). The second delta (-100,100) is added to the control point, not to
    // the start, and gives the end (300,100).
    const ShapeEdge& curve = first.fillEdges[0][1];
    EXPECT_TRUE(curve.curved);
    EXPECT_EQ(curve.cx, 400);
    EXPECT_EQ(curve.cy, 0);
    EXPECT_EQ(curve.x1, 300);
    EXPECT_EQ(curve.y1, 100);

    // The second array: miter join with its limit, square start cap, and the
    // fill and line indexes now refer to it.
    const StyleGroup& second = shape.groups[1];
    ASSERT_EQ(second.lineStyles.size(), 1u);
    const LineStyle& line = second.lineStyles[0];
    EXPECT_EQ(line.startCap, 2);
    EXPECT_EQ(line.join, 2);
    EXPECT_EQ(line.endCap, 1);
    // The limit also has eight fraction bits: 0x0480 is 1152, and 1152 / 256 = 4.5.
    EXPECT_FLOAT_EQ(line.miterLimit, 4.5f);
    EXPECT_FLOAT_EQ(line.width, 2.0f);
    // Colours are written red first and alpha last, so 0xFF00FFFF has no green.
    EXPECT_FLOAT_EQ(line.color.g, 0.0f);
    EXPECT_EQ(second.fillEdges[0].size(), 3u);
    ASSERT_EQ(second.linePaths[0].size(), 1u);
    EXPECT_EQ(second.linePaths[0][0].size(), 3u);
}

// Negative odd sums tell truncation from rounding down. From -1 with a delta of -3 the end is -4,
// and -5 / 2 gives -2, where an arithmetic right shift would give -3.
TEST(ReadShape, StraightEdgesKeepTheirTruncatedMidpoint) {
    struct Case {
        int32_t x0, dx, expected;
    } cases[] = {{0, 3, 1}, {1, 3, 2}, {-1, -3, -2}, {0, -3, -1}, {5, 0, 5}};
    for (const Case& c : cases) {
        ShapeRecords r;
        r.change({std::pair{c.x0, 0}, {}, uint32_t(1), {}}).line(c.dx, 7).end();
        const ByteList body = shapeBody(22, 1, 0, 10, 0, 10, styleArrays({solidFill(0xFFFFFFFF, false)}, {}), r.take());
        ParsedShape shape;
        ASSERT_TRUE(readShape(tagOf(22, body), shape));
        ASSERT_EQ(shape.groups[0].fillEdges[0].size(), 1u);
        const ShapeEdge& e = shape.groups[0].fillEdges[0][0];
        EXPECT_EQ(e.cx, c.expected) << c.x0 << " + " << c.dx;
        EXPECT_EQ(e.x1, c.x0 + c.dx);
        EXPECT_FALSE(e.curved);
    }
}

TEST(ReadShape, StyleCountEscapeDependsOnTheVersion) {
    // Version 1: 0xFF is the count itself. Version 3: a 16-bit count follows.
    std::vector<ByteList> fills(255, solidFill(0x102030FF, false));
    // If version 1 treated 0xFF as an escape, the first bytes of the first fill would be taken for
    // the count and everything after them would be misread.
    Bytes v1;
    v1.u8(0xFF);
    for (const ByteList& f : fills) v1.raw(f);
    v1.u8(0);
    // Index 255 needs eight bits, so these records are built with wider fill indexes than the
    // default.
    ShapeRecords r8(8, 0);
    r8.change({std::pair{0, 0}, {}, uint32_t(255), {}}).line(10, 10).end();
    const ByteList body1 = shapeBody(2, 1, 0, 10, 0, 10, v1.data, r8.take());
    ParsedShape s1;
    ASSERT_TRUE(readShape(tagOf(2, body1), s1));
    ASSERT_EQ(s1.groups[0].fillStyles.size(), 255u);
    // The last of the 255 styles, index 255 in the records, is entry 254 here.
    EXPECT_EQ(s1.groups[0].fillEdges[254].size(), 1u);

    Bytes v3;
    v3.u8(0xFF).u16(2).raw(solidFill(0x11223344)).raw(solidFill(0x55667788)).u8(0);
    ShapeRecords r3;
    r3.change({std::pair{0, 0}, {}, uint32_t(2), {}}).line(10, 10).end();
    const ByteList body3 = shapeBody(32, 1, 0, 10, 0, 10, v3.data, r3.take());
    ParsedShape s3;
    ASSERT_TRUE(readShape(tagOf(32, body3), s3));
    ASSERT_EQ(s3.groups[0].fillStyles.size(), 2u);
    EXPECT_NEAR(s3.groups[0].fillStyles[1].color.a, 0x88 / 255.0, 1e-6);
}

TEST(ReadShape, GradientsKeepEveryStopWhateverTheVersion) {
    // Fifteen stops, the most a record holds, then a solid fill read after them.
    std::vector<Stop> fifteen;
    // Ratios go up in steps of 17, from 0 to 14 * 17 = 238. The stop number is put in the lowest
    // colour byte, the alpha, so blue stays 0x30 throughout.
    for (uint8_t i = 0; i < 15; ++i) fifteen.push_back({uint8_t(i * 17), 0x10203000u | i});
    for (const uint16_t code : {tagcode::DefineShape, tagcode::DefineShape2, tagcode::DefineShape3,
                                tagcode::DefineShape4}) {
        SCOPED_TRACE(code);
        // Versions 1 and 2 store three-byte colours and versions 3 and 4 add alpha, so the builder
        // has to know which layout to write.
        const bool alpha = code == tagcode::DefineShape3 || code == tagcode::DefineShape4;
        const ByteList styles = styleArrays(
            {gradientFill(0x12, Bytes().matrix(), fifteen, 0, alpha), solidFill(0x11223344, alpha)}, {});
        ShapeRecords r;
        r.change({std::pair{0, 0}, {}, uint32_t(2), {}}).line(10, 10).end();
        ParsedShape shape;
        ASSERT_TRUE(readShape(tagOf(code, shapeBody(code, 1, 0, 10, 0, 10, styles, r.take())), shape));
        const auto& fills = shape.groups[0].fillStyles;
        ASSERT_EQ(fills.size(), 2u);
        ASSERT_EQ(fills[0].stops.size(), 15u);
        EXPECT_FLOAT_EQ(fills[0].stops.back().ratio, float(14 * 17 / 255.0));
        EXPECT_NEAR(fills[0].stops.back().b, 0x30 / 255.0, 1e-6);
        // The right red value here shows that all fifteen stops were consumed. Had the reader
        // stopped early, leftover stop bytes would have been taken for this fill.
        EXPECT_NEAR(fills[1].color.r, 0x11 / 255.0, 1e-6);
    }
}

TEST(ReadShape, RefusesUnknownFillTypesAndStylesPastTheEnd) {
    const ByteList bad = shapeBody(32, 1, 0, 10, 0, 10, styleArrays({{0x11, 0, 0, 0, 0}}, {}), ShapeRecords().end().take());
    ParsedShape shape;
    EXPECT_FALSE(readShape(tagOf(32, bad), shape));
    EXPECT_EQ(shape.bounds.xMax, 10);  // bounds survive for sizing

    // Every cut inside the first style arrays fails; after them the records
    // read as far as they go. Nothing is read beyond the cut.
    const ByteList body = richShape();
    const size_t recordsStart = richShape(false).size();
    size_t readable = 0;
    for (size_t cut = 0; cut < body.size(); ++cut) {
        // The prefix is copied into a list of its own, so the bytes after the cut are not in the
        // buffer being read.
        const ByteList prefix(body.begin(), body.begin() + ptrdiff_t(cut));
        ParsedShape s;
        const bool ok = readShape(tagOf(83, prefix), s);
        if (cut < recordsStart) {
            EXPECT_FALSE(ok) << "cut at " << cut;
        }
        readable += ok;
    }
    // Guards against a loop that passes because nothing could be read: at least one cut beyond the
    // style arrays must still parse.
    EXPECT_GT(readable, 0u);
}

TEST(ReadShape, SurvivesCorruptBodies) {
    const ByteList body = richShape();
    // A fixed, non-zero seed makes the run repeatable. Zero would be useless, because xorshift
    // maps it to itself.
    uint32_t state = 12345;
    auto random = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    size_t readable = 0;
    for (int round = 0; round < 400; ++round) {
        ByteList copy = body;
        const int flips = 1 + int(random() % 4);
        // Flips one bit per pass. C++17 evaluates the right side of ^= first, so the bit is drawn
        // before the position and the sequence does not depend on the compiler.
        for (int i = 0; i < flips; ++i) copy[random() % copy.size()] ^= uint8_t(1u << (random() % 8));
        ParsedShape s;
        if (readShape(tagOf(83, copy), s)) ++readable;
        // Runs after failed reads too, since the groups gathered before a failure can still hold
        // edges. There is no result to compare: the check is that damaged coordinates neither
        // crash nor hang the chaining.
        for (const StyleGroup& g : s.groups)
            for (const EdgeList& edges : g.fillEdges) buildContours(edges);
    }
    EXPECT_GT(readable, 0u);
}

// The four results are the first line as drawn, the second line as drawn and then reversed, and
// the curve reversed because only fill0 is set. The third line has no fill on either side and
// leaves nothing, but it still moves the pen.
TEST(GlyphEdges, TakesBothSidesIntoOneList) {
    ShapeRecords r(1, 0);
    r.change({std::pair{0, 0}, {}, uint32_t(1), {}})
        .line(100, 0)
        .change({{}, uint32_t(1), uint32_t(1), {}})
        .line(0, 100)
        .change({{}, uint32_t(0), uint32_t(0), {}})
        .line(-100, 0)
        .change({std::pair{500, 500}, uint32_t(1), uint32_t(0), {}})
        .curve(10, 0, 0, 10)
        .end()
        .line(1, 1);  // after the end: not read
    // Two bytes of other data come first, so the start offset 2 passed below has to be honoured.
    ByteList body = {0xAA, 0xBB};
    const ByteList records = r.take();
    body.insert(body.end(), records.begin(), records.end());
    const EdgeList edges = readGlyphEdges(body.data(), body.size(), 2);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_TRUE(sameEdge(edges[0], straight(0, 0, 100, 0)));
    EXPECT_TRUE(sameEdge(edges[1], straight(100, 0, 100, 100)));
    EXPECT_TRUE(sameEdge(edges[2], reversed(straight(100, 0, 100, 100))));
    EXPECT_TRUE(sameEdge(edges[3], reversed(ShapeEdge{500, 500, 510, 500, 510, 510, true})));

    // Truncated: whatever was read, nothing beyond the data.
    for (size_t cut = 0; cut <= body.size(); ++cut) readGlyphEdges(body.data(), cut, 2);
    // A start offset beyond the data gives an empty list. Cuts 0 and 1 in the loop above reach the
    // same case with offset 2.
    EXPECT_TRUE(readGlyphEdges(body.data(), body.size(), body.size() + 10).empty());
}
