// Affine composition and colour-transform concatenation, as every placement
// down a clip tree uses them.
#include <array>

#include <gtest/gtest.h>

#include "Transform.h"

using engine::Affine;
using engine::ColorTransform;

namespace {

// The position in this array is the index a failure prints, so "component 4" of an Affine is tx.
// Both overloads must stay above expectSame: its unqualified call is looked up from the template's
// definition, and argument-dependent lookup searches only namespace engine.
std::array<float, 6> parts(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

std::array<float, 8> parts(const ColorTransform& c) {
    return {c.rMul, c.gMul, c.bMul, c.aMul, c.rAdd, c.gAdd, c.bAdd, c.aAdd};
}

template <typename Transform>
void expectSame(const Transform& actual, const Transform& expected) {
    const auto a = parts(actual), e = parts(expected);
    // The checks are non-fatal, so one run reports every component that differs. Each comparison
    // allows 4 units in the last place, which near zero is practically exact.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_FLOAT_EQ(a[i], e[i]) << "component " << i;
}

TEST(Affine, ComposesInnerFirst) {
    struct Case {
        const char* what;
        Affine parent, child, expected;
        float x, y, mappedX, mappedY;  // a point in the child's units and where it lands
    };
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. In "move then scale" the parent
    // scales the child's move as well: tx = 2*10 = 20 and ty = 3*20 = 60, so (1, 1) lands on (22,
    // 63).
    const Case cases[] = {
        {"identity", {}, {}, {}, 3, 4, 3, 4},
        {"scale then move", {1, 0, 0, 1, 10, 20}, {2, 0, 0, 3, 0, 0}, {2, 0, 0, 3, 10, 20}, 1, 1, 12, 23},
        {"move then scale", {2, 0, 0, 3, 0, 0}, {1, 0, 0, 1, 10, 20}, {2, 0, 0, 3, 20, 60}, 1, 1, 22, 63},
        {"move then quarter turn", {0, 1, -1, 0, 0, 0}, {1, 0, 0, 1, 5, 0}, {0, 1, -1, 0, 0, 5}, 0, 0, 0, 5},
        {"quarter turn then move", {1, 0, 0, 1, 5, 0}, {0, 1, -1, 0, 0, 0}, {0, 1, -1, 0, 5, 0}, 1, 0, 5, 1},
        {"under a skew", {1, 0, 0.5f, 1, 0, 0}, {2, 0, 0, 2, 1, 1}, {2, 0, 1, 2, 1.5f, 1}, 1, 1, 4.5f, 3},
        {"two general", {1, 2, 3, 4, 5, 6}, {-1, 0.5f, 2, -2, 1, 1}, {0.5f, 0, -4, -4, 9, 12}, 1, 0, 9.5f, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Affine composed = c.parent * c.child;
        expectSame(composed, c.expected);
        float x = 0, y = 0;
        composed.map(c.x, c.y, x, y);
        EXPECT_FLOAT_EQ(x, c.mappedX);
        EXPECT_FLOAT_EQ(y, c.mappedY);
        // The same as mapping through the child and then the parent.
        float cx = 0, cy = 0, px = 0, py = 0;
        c.child.map(c.x, c.y, cx, cy);
        c.parent.map(cx, cy, px, py);
        EXPECT_FLOAT_EQ(px, c.mappedX);
        EXPECT_FLOAT_EQ(py, c.mappedY);
    }
}

TEST(ColorTransform, ConcatenatesChildUnderParent) {
    struct Case {
        const char* what;
        // The child comes first here, whereas the Affine table lists the parent first. The rows
        // are positional, so a swapped pair would still compile.
        ColorTransform child, parent, expected;
    };
    // Per channel, the multiplier is child times parent, and the offset is the child's offset
    // times the parent's multiplier plus the parent's offset. For "alpha channel" that gives
    // 0.5*0.5 = 0.25 and -0.25*0.5 + 0.5 = 0.375.
    const Case cases[] = {
        {"identity", {}, {}, {}},
        {"multipliers multiply", {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}, {0.5f, 2, 1, 0.25f, 0, 0, 0, 0},
         {0.25f, 1, 0.5f, 0.125f, 0, 0, 0, 0}},
        {"parent offsets add", {0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 0.25f, 0.5f, -0.5f, 0.1f},
         {0.5f, 0.5f, 0.5f, 1, 0.25f, 0.5f, -0.5f, 0.1f}},
        {"child offsets scale by the parent's multipliers", {1, 1, 1, 1, 0.2f, 0.4f, 1, 0}, {0.5f, 0.25f, 0, 1, 0.1f, 0, 0, 0},
         {0.5f, 0.25f, 0, 1, 0.2f, 0.1f, 0, 0}},
        {"alpha channel", {1, 1, 1, 0.5f, 0, 0, 0, -0.25f}, {1, 1, 1, 0.5f, 0, 0, 0, 0.5f},
         {1, 1, 1, 0.25f, 0, 0, 0, 0.375f}},
        {"channels stay apart", {1, 2, 1, 1, 0, 0, 0.5f, 0}, {1, 0.25f, 0.5f, 1, 0, 0.1f, 0, 0},
         {1, 0.5f, 0.5f, 1, 0, 0.1f, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSame(c.child.under(c.parent), c.expected);
    }
}

TEST(ColorTransform, OrderMatters) {
    const ColorTransform tint{1, 1, 1, 1, 0.5f, 0, 0, 0};
    const ColorTransform dim{0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0};
    // 0.5*0.5 + 0 = 0.25.
    EXPECT_FLOAT_EQ(tint.under(dim).rAdd, 0.25f) << "a dimmed parent dims the child's tint";
    // The child's multiplier never touches the parent's offset: 0*1 + 0.5 = 0.5.
    EXPECT_FLOAT_EQ(dim.under(tint).rAdd, 0.5f) << "a tinted parent tints the dimmed child fully";
}

TEST(Transforms, InterpolateComponentByComponent) {
    // Each component moves a quarter of the way, as in a: 1 + 0.25*(3 - 1) = 1.5.
    expectSame(engine::lerp(Affine{1, 0, 0, 1, 0, 0}, Affine{3, 1, -1, 2, 10, -8}, 0.25f),
                 Affine{1.5f, 0.25f, -0.25f, 1.25f, 2.5f, -2});
    // The start is the identity, with multipliers 1 and offsets 0, so halfway to a gMul of 0.5 is
    // 0.75.
    expectSame(engine::lerp(ColorTransform{}, ColorTransform{0, 0.5f, 1, 0, 1, -1, 0.5f, 0.25f}, 0.5f),
                ColorTransform{0.5f, 0.75f, 1, 0.5f, 0.5f, -0.5f, 0.25f, 0.125f});
}

}  // namespace
