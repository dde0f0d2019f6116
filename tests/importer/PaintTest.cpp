#include "Paint.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace swfimport;

namespace {

GradientStop stop(float ratio, float r, float g, float b, float a = 1) { return GradientStop{ratio, r, g, b, a}; }

uint32_t channel(uint32_t p, int shift) { return p >> shift & 0xFF; }

// The paint of one image pixel of an image at the stage's scale: the ramp's
// entry at the pixel's top-left corner (x, y).
uint32_t gradientAt(const FillStyle& fill, const PreciseMatrix& toGradient, int x, int y) {
    uint32_t out = 0;
    renderGradient(&out, PixelBox{x, y, 1, 1}, fill, toGradient, gradientRamp(fill.stops, Cxform{}, false),
                   RampReading{});
    return out;
}

}  // namespace

TEST(GradientRamp, StepsOntoOneStopAnEntryAndBlendsInSrgbOrInLinearLight) {
    struct Case {
        const char* name;
        std::vector<GradientStop> stops;
        Cxform cx;
        bool linearRgb;
        std::vector<std::pair<int, uint32_t>> probes;  // ramp index -> premultiplied ARGB
    } cases[] = {
        {"two stops", {stop(0, 1, 0, 0), stop(1, 0, 0, 1)}, {}, false,
         {{0, 0xFFFF0000}, {255, 0xFF0000FF}, {51, 0xFFCC0033}}},
        {"one stop everywhere", {stop(0.5f, 0, 1, 0)}, {}, false, {{0, 0xFF00FF00}, {255, 0xFF00FF00}}},
        {"before the first and after the last", {stop(0.2f, 1, 1, 1), stop(0.6f, 0, 0, 0)}, {}, false,
         {{0, 0xFFFFFFFF}, {51, 0xFFFFFFFF}, {200, 0xFF000000}}},
        {"translucent stops are premultiplied", {stop(0, 1, 1, 1, 0.5f)}, {}, false, {{10, 0x80808080}}},
        {"colour transform on every stop", {stop(0, 1, 0.5f, 0, 1)}, Cxform{0.5f, 1, 1, 0.5f, 0, 0, 0.2f, 0}, false,
         {{0, 0x8040401A}}},
        // Ratios 0.4 then 0.2: the table reaches the first stop past 0.4,
        // blends no further towards a lower ratio, and steps onto the last
        // stop at the next entry.
        {"ratios out of order", {stop(0.4f, 1, 0, 0), stop(0.2f, 0, 1, 0)}, {}, false,
         {{60, 0xFFFF0000}, {102, 0xFFFF0000}, {103, 0xFFFF0000}, {104, 0xFF00FF00}, {200, 0xFF00FF00}}},
        // Stops that share a ratio each hold one entry past it in turn; the
        // blend towards the next stop goes on from the last of them.
        {"two stops on one ratio",
         {stop(0, 1, 0, 0), stop(128 / 255.0f, 1, 1, 0), stop(128 / 255.0f, 0, 0, 1), stop(1, 0, 1, 0)}, {}, false,
         {{127, 0xFFFFFD00}, {128, 0xFFFFFF00}, {129, 0xFFFFFF00}, {130, 0xFF0004FB}}},
        {"three stops on the first ratio", {stop(0, 1, 0, 0), stop(0, 0, 1, 0), stop(0, 0, 0, 1)}, {}, false,
         {{0, 0xFFFF0000}, {1, 0xFFFF0000}, {2, 0xFF00FF00}, {3, 0xFF0000FF}, {255, 0xFF0000FF}}},
        // The table never steps past ratio 255: the first stop there pads.
        {"a repeated last ratio", {stop(0, 0, 0, 0), stop(1, 1, 1, 1), stop(1, 1, 0, 0)}, {}, false,
         {{254, 0xFFFEFEFE}, {255, 0xFFFFFFFF}}},
        {"black to white in sRGB", {stop(0, 0, 0, 0), stop(1, 1, 1, 1)}, {}, false,
         {{0, 0xFF000000}, {128, 0xFF808080}, {255, 0xFFFFFFFF}}},
        // 128 / 255 of the way in linear light is 0.7367 in sRGB.
        {"black to white in linear RGB", {stop(0, 0, 0, 0), stop(1, 1, 1, 1)}, {}, true,
         {{0, 0xFF000000}, {128, 0xFFBCBCBC}, {255, 0xFFFFFFFF}}},
        {"red to blue in linear RGB", {stop(0, 1, 0, 0), stop(1, 0, 0, 1)}, {}, true, {{128, 0xFFBB00BC}}},
        // Linear light is kept in 8 bits, cut down, before it turns back into
        // sRGB: a colour that does not change comes back a little darker
        // (0.25 is 12.96 in linear light, 12 of 255 after the cut: 61).
        {"one stop through both conversions", {stop(0, 0.5f, 0.25f, 0.75f)}, {}, true,
         {{0, 0xFF7F3DBF}, {200, 0xFF7F3DBF}}},
        // Alpha blends straight, also in linear RGB: half-transparent white
        // at the middle is premultiplied from 0.7367.
        {"alpha in linear RGB", {stop(0, 1, 1, 1, 0), stop(1, 1, 1, 1, 1)}, {}, true, {{128, 0x80808080}}},
        // The colour transform applies before the conversion: red halved to
        // 0.5 in sRGB (54.6 of 255 in linear light, cut to 54) comes back
        // as 127, where full red would stay 255.
        {"colour transform then linear RGB", {stop(0, 1, 0, 0), stop(1, 1, 0, 0)}, Cxform{0.5f, 1, 1, 1, 0, 0, 0, 0},
         true, {{100, 0xFF7F0000}}},
    };
    for (const Case& c : cases) {
        const auto ramp = gradientRamp(c.stops, c.cx, c.linearRgb);
        for (const auto& [index, expected] : c.probes)
            EXPECT_EQ(ramp[size_t(index)], expected) << c.name << " at " << index;
    }
}

TEST(Gradients, TakeOneEntryAStagePixelAtHighQualityAndBlendAtLowQuality) {
    // A ramp black at entry 0 and white from entry 1 on, in an image of two
    // pixels per stage pixel where 256 t = x / 2 - 0.4 at image pixel x.
    FillStyle fill;
    fill.type = kFillLinear;
    fill.stops = {stop(0, 0, 0, 0), stop(1 / 255.0f, 1, 1, 1)};
    const PreciseMatrix toGradient{3.2, 0, 0, 1, -821.76, 0};
    const auto ramp = gradientRamp(fill.stops, Cxform{}, false);
    const auto row = [&](const RampReading& reading) {
        uint32_t out[6] = {};
        renderGradient(out, PixelBox{0, 0, 6, 1}, fill, toGradient, ramp, reading);
        std::vector<uint32_t> gray;
        for (uint32_t p : out) gray.push_back(channel(p, 0));
        return gray;
    };
    // High quality: each stage pixel takes the entry at its top-left corner,
    // x = 0, 2 and 4 (256 t = -0.4, 0.6 and 1.6), both its image pixels alike.
    EXPECT_EQ(row(RampReading{2, true}), (std::vector<uint32_t>{0, 0, 0, 0, 255, 255}));
    // Low quality: each image pixel at its centre, between entries centred
    // at 256 t = i + 0.5 the colours blend (256 t = 1.5 at x + 0.5 = 3.5).
    const std::vector<uint32_t> blended = row(RampReading{2, false});
    const double expected[] = {0, 0, 89.25, 216.75, 255, 255};
    for (size_t x = 0; x < 6; ++x) EXPECT_NEAR(double(blended[x]), expected[x], 1) << x;
}

TEST(Gradients, MapTheGradientSquareAndSpread) {
    FillStyle fill;
    fill.type = kFillLinear;
    fill.stops = {stop(0, 0, 0, 0), stop(1, 1, 1, 1)};
    const PreciseMatrix identity;
    // Identity: the square runs from -819.2 to 819.2 pixels.
    EXPECT_EQ(channel(gradientAt(fill, identity, -820, 0), 0), 0u);
    EXPECT_EQ(channel(gradientAt(fill, identity, 819, 0), 0), 255u);
    EXPECT_NEAR(double(channel(gradientAt(fill, identity, 0, 0), 0)), 127.5, 1);
    EXPECT_NEAR(double(channel(gradientAt(fill, identity, -410, 0), 0)), 63.75, 1);

    struct Case {
        uint8_t spread;
        double expected;  // at t = 1.25
    } cases[] = {{0, 255}, {1, 191.25}, {2, 63.75}, {3, 255}};
    for (const Case& c : cases) {
        fill.spread = c.spread;
        EXPECT_NEAR(double(channel(gradientAt(fill, identity, 1228, 0), 0)), c.expected, 1.5) << int(c.spread);
    }
}

TEST(Gradients, RadialAndFocal) {
    FillStyle fill;
    fill.type = kFillRadial;
    fill.stops = {stop(0, 1, 0, 0), stop(1, 0, 0, 1)};
    // Scaled to a tenth and moved to (100, 50): a radius of 81.92 pixels.
    const PreciseMatrix toGradient = *invert(PreciseMatrix{0.1, 0, 0, 0.1, 100, 50});
    EXPECT_GE(gradientAt(fill, toGradient, 99, 49) >> 16 & 0xFF, 250u);
    EXPECT_EQ(gradientAt(fill, toGradient, 182, 49), 0xFF0000FFu);
    EXPECT_EQ(gradientAt(fill, toGradient, 99, 132), 0xFF0000FFu);

    // Focal -0.5: the first stop sits at (-409.6, 0), the circle is unchanged.
    fill.type = kFillFocal;
    fill.focal = -0.5f;
    const PreciseMatrix identity;
    EXPECT_EQ(gradientAt(fill, identity, -410, 0) >> 16 & 0xFF, 255u);
    EXPECT_LT(gradientAt(fill, identity, 0, 0) >> 16 & 0xFF, 200u);
    EXPECT_EQ(gradientAt(fill, identity, 819, 0) & 0xFF, 255u);
    EXPECT_EQ(gradientAt(fill, identity, -820, 0) & 0xFF, 255u);
    // Even a focal point on the circle stays finite.
    fill.focal = 1.0f;
    EXPECT_EQ(gradientAt(fill, identity, 0, 500) >> 24, 255u);
}

TEST(Bitmaps, SampleRepeatedOrClippedWithOpacity) {
    Bitmap b;
    b.width = 2;
    b.height = 2;
    b.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080};
    const PreciseMatrix identity;
    auto sample = [&](int x, int y, bool repeat, float opacity = 1) {
        uint32_t out = 0;
        renderBitmap(&out, PixelBox{x, y, 1, 1}, b, identity, repeat, opacity);
        return out;
    };
    EXPECT_EQ(sample(0, 0, false), 0xFFFF0000u);
    EXPECT_EQ(sample(1, 1, false), 0x80808080u);
    EXPECT_EQ(sample(2, 0, true), 0xFFFF0000u);
    EXPECT_EQ(sample(-1, -1, true), 0x80808080u);
    EXPECT_EQ(sample(5, 0, false), 0u);
    EXPECT_EQ(sample(0, -3, false), 0u);
    EXPECT_EQ(sample(1, 0, false, 0.5f), 0x80008000u);

    // Scaled up four times: halfway between two texel centres the colours blend.
    const PreciseMatrix quarter{0.25, 0, 0, 0.25, 0.125, -0.125};
    uint32_t out = 0;
    renderBitmap(&out, PixelBox{3, 2, 1, 1}, b, quarter, false, 1);
    EXPECT_EQ(out >> 24, 255u);
    EXPECT_NEAR(double(channel(out, 16)), 127.5, 2);
    EXPECT_NEAR(double(channel(out, 8)), 127.5, 2);
    // Far outside, with either spread, nothing breaks.
    const PreciseMatrix far{1e12, 0, 0, 1e12, 0, 0};
    renderBitmap(&out, PixelBox{7, 7, 1, 1}, b, far, true, 1);
    renderBitmap(&out, PixelBox{7, 7, 1, 1}, b, far, false, 1);
    EXPECT_EQ(out, 0u);
}

TEST(Bitmaps, WholeMagnificationsAreFoundWithinAFractionOfAPixel) {
    Bitmap b;
    b.width = 100;
    b.height = 50;
    const struct Case {
        const char* name;
        PreciseMatrix toImage;
        std::optional<WholeMagnification> expected;
    } cases[] = {
        {"own size", {1, 0, 0, 1, 0, 0}, WholeMagnification{1, 1, 0, 0}},
        {"twice, moved by whole pixels", {2, 0, 0, 2, 200, -7}, WholeMagnification{2, 2, 200, -7}},
        {"three times across, twice down", {3, 0, 0, 2, 0, 0}, WholeMagnification{3, 2, 0, 0}},
        {"a scale off by a 1000th of a pixel over the bitmap", {2.00001, 0, 0, 2, 0, 0}, WholeMagnification{2, 2, 0, 0}},
        {"a scale off by half a pixel over the bitmap", {2.005, 0, 0, 2, 0, 0}, std::nullopt},
        {"half a pixel along", {2, 0, 0, 2, 0.5, 0}, std::nullopt},
        {"halved", {0.5, 0, 0, 0.5, 0, 0}, std::nullopt},
        {"mirrored", {-2, 0, 0, 2, 0, 0}, std::nullopt},
        {"rotated", {0, 2, -2, 0, 0, 0}, std::nullopt},
        {"sheared a little", {2, 0, 0.01, 2, 0, 0}, std::nullopt},
        {"beyond any picture", {1e12, 0, 0, 1e12, 0, 0}, std::nullopt},
        {"not a number", {std::nan(""), 0, 0, 2, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = wholeMagnification(c.toImage, b);
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
        if (!found) continue;
        EXPECT_EQ(found->kx, c.expected->kx) << c.name;
        EXPECT_EQ(found->ky, c.expected->ky) << c.name;
        EXPECT_EQ(found->originX, c.expected->originX) << c.name;
        EXPECT_EQ(found->originY, c.expected->originY) << c.name;
    }
}

// A bitmap of rows that rise evenly, with a bright spot and a half
// transparent pixel, magnified k times from image pixel (-3, 5): every
// block averages to its bitmap pixel, within even change the pixels are
// bilinear samples, and what comes out stays premultiplied.
TEST(Bitmaps, MagnifiedBlocksKeepTheirPixelsOnAverage) {
    Bitmap b;
    b.width = 6;
    b.height = 4;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const uint32_t v = uint32_t(40 + 30 * x + 5 * y);
            b.pixels.push_back(packArgb(255, v, 255 - v, 128));
        }
    b.pixels[size_t(1 * 6 + 3)] = 0xFFFFFFFF;
    b.pixels[size_t(2 * 6 + 1)] = 0x80402010;
    for (const int k : {1, 2, 3, 4}) {
        SCOPED_TRACE(k);
        const WholeMagnification scale{k, k, -3, 5};
        for (const bool repeat : {false, true}) {
            // One bitmap's width and height of blocks and a margin around them.
            const PixelBox box{-3 - k, 5 - k, 8 * k, 6 * k};
            std::vector<uint32_t> out(size_t(box.width) * size_t(box.height));
            renderMagnifiedBitmap(out.data(), box, b, scale, repeat, 1);
            const auto at = [&](int x, int y) { return out[size_t(y - box.y) * size_t(box.width) + size_t(x - box.x)]; };
            for (int j = -1; j <= b.height; ++j)
                for (int i = -1; i <= b.width; ++i) {
                    const bool inside = i >= 0 && j >= 0 && i < b.width && j < b.height;
                    const uint32_t pixel = inside || repeat
                                               ? b.pixels[size_t((j + b.height) % b.height * b.width + (i + b.width) % b.width)]
                                               : 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        uint32_t sum = 0;
                        for (int dy = 0; dy < k; ++dy)
                            for (int dx = 0; dx < k; ++dx) {
                                const uint32_t p = at(-3 + i * k + dx, 5 + j * k + dy);
                                EXPECT_LE(channel(p, shift), p >> 24);
                                sum += channel(p, shift);
                            }
                        EXPECT_EQ(sum, channel(pixel, shift) * uint32_t(k * k)) << i << "," << j << " shift " << shift;
                    }
                }
            // Pixel (4, 2), red 170, lies where red rises evenly, by 30 a pixel
            // across and 5 down: the top pixels of its block are, to within a
            // level, the bilinear samples a quarter pixel up and to either
            // side of its centre, 170 - 1.25 -+ 7.5.
            if (k == 2) {
                EXPECT_NEAR(double(channel(at(-3 + 8, 5 + 4), 16)), 161.25, 1);
                EXPECT_NEAR(double(channel(at(-3 + 9, 5 + 4), 16)), 176.25, 1);
            }
        }
    }
    // At half opacity every pixel is halved.
    const WholeMagnification twice{2, 2, 0, 0};
    uint32_t full = 0, half = 0;
    renderMagnifiedBitmap(&full, PixelBox{5, 5, 1, 1}, b, twice, false, 1);
    renderMagnifiedBitmap(&half, PixelBox{5, 5, 1, 1}, b, twice, false, 0.5f);
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(double(channel(half, shift)), channel(full, shift) / 2.0, 1) << shift;
}

// A box comes out as its pixels do one at a time, wherever it starts
// within a block and however often a repeated bitmap recurs across it:
// what a row of blocks gives its pixels is worked out once and, for a
// repeated bitmap, copied on from one repetition to the next.
TEST(Bitmaps, MagnifiedBoxesDrawEachPixelAsDrawnAlone) {
    Bitmap b;
    b.width = 3;
    b.height = 2;
    b.pixels = {packArgb(255, 200, 40, 10), packArgb(255, 20, 180, 90), packArgb(128, 100, 60, 5),
                packArgb(255, 250, 250, 250), packArgb(0, 0, 0, 0), packArgb(255, 30, 30, 200)};
    const struct Case {
        const char* name;
        WholeMagnification scale;
        PixelBox box;
        bool repeat;
        float opacity;
    } cases[] = {
        {"repeated ten times across, starting inside a block", {2, 2, 1, -1}, {0, 0, 60, 7}, true, 1},
        {"three pixels a block, starting in the middle of one", {3, 2, -4, 0}, {-2, -3, 31, 9}, true, 1},
        {"blocks one pixel wide, at half opacity", {1, 3, 0, 0}, {-5, -2, 17, 10}, true, 0.5f},
        {"not repeated, the box reaching past the bitmap", {2, 2, 3, 3}, {-1, 0, 20, 12}, false, 1},
        {"blocks wider than the box", {7, 2, 0, 0}, {2, 1, 5, 6}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> whole(size_t(c.box.width) * size_t(c.box.height));
        renderMagnifiedBitmap(whole.data(), c.box, b, c.scale, c.repeat, c.opacity);
        for (int y = 0; y < c.box.height; ++y)
            for (int x = 0; x < c.box.width; ++x) {
                uint32_t alone = 0;
                renderMagnifiedBitmap(&alone, PixelBox{c.box.x + x, c.box.y + y, 1, 1}, b, c.scale, c.repeat,
                                      c.opacity);
                EXPECT_EQ(whole[size_t(y) * size_t(c.box.width) + size_t(x)], alone) << x << "," << y;
            }
    }
}

TEST(Matrices, InvertConcatenateAndRefuseSingular) {
    const PreciseMatrix m{2, 0.5, -1, 3, 10, -4};
    const auto inverse = invert(m);
    ASSERT_TRUE(inverse);
    const PreciseMatrix round = concat(m, *inverse);
    EXPECT_NEAR(round.a, 1, 1e-12);
    EXPECT_NEAR(round.b, 0, 1e-12);
    EXPECT_NEAR(round.c, 0, 1e-12);
    EXPECT_NEAR(round.d, 1, 1e-12);
    EXPECT_NEAR(round.tx, 0, 1e-12);
    EXPECT_NEAR(round.ty, 0, 1e-12);

    for (const PreciseMatrix& singular : {PreciseMatrix{0, 0, 0, 0, 5, 5}, PreciseMatrix{1, 2, 2, 4, 0, 0},
                                          PreciseMatrix{1e300, 0, 0, 1e300, 0, 0}, PreciseMatrix{1e-300, 0, 0, 1e-300, 0, 0}})
        EXPECT_FALSE(invert(singular)) << singular.a;

    // The child is applied first: scale by 2, then move by (10, 0).
    const Matrix child{2, 0, 0, 2, 0, 0}, parent{1, 0, 0, 1, 10, 0};
    const Matrix both = concat(parent, child);
    EXPECT_FLOAT_EQ(both.a, 2);
    EXPECT_FLOAT_EQ(both.tx, 10);
    EXPECT_FLOAT_EQ(concat(child, parent).tx, 20);
}

TEST(ColorTransforms, ApplyClampAndNest) {
    const Cxform half{0.5f, 1, 2, 1, 0.25f, 0, 0, -0.5f};
    const Color c = applyColorTransform(Color{1, 0.5f, 0.75f, 0.8f}, half);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_NEAR(c.a, 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(applyColorTransform(Color{0, 0, 0, 0.2f}, half).a, 0.0f);

    // Child offsets are scaled by the parent's multipliers.
    const Cxform parent{0.5f, 1, 1, 0.5f, 0.1f, 0, 0, 0.2f};
    const Cxform child{2, 1, 1, 1, 0.4f, 0, 0, 0.1f};
    const Cxform both = concat(parent, child);
    EXPECT_FLOAT_EQ(both.rMul, 1.0f);
    EXPECT_FLOAT_EQ(both.rAdd, 0.3f);
    EXPECT_FLOAT_EQ(both.aMul, 0.5f);
    EXPECT_FLOAT_EQ(both.aAdd, 0.25f);
}

TEST(Gradients, SurviveMatricesAtTheLimits) {
    FillStyle fill;
    fill.type = kFillLinear;
    fill.stops = {stop(0, 1, 0, 0), stop(1, 0, 0, 1)};
    // Terms of opposite infinities make the parameter NaN; it paints the first stop.
    const PreciseMatrix extreme{1e306, 0, -1e306, 0, 0, 0};
    uint32_t out[4] = {};
    renderGradient(out, PixelBox{8000, 8000, 4, 1}, fill, extreme, gradientRamp(fill.stops, Cxform{}, false),
                   RampReading{});
    for (uint32_t p : out) EXPECT_EQ(p >> 24, 255u);
    fill.type = kFillFocal;
    fill.focal = 0.5f;
    renderGradient(out, PixelBox{8000, 8000, 4, 1}, fill, extreme, gradientRamp(fill.stops, Cxform{}, false),
                   RampReading{});
    for (uint32_t p : out) EXPECT_EQ(p >> 24, 255u);

    Bounds b;
    b.add(std::numeric_limits<float>::infinity(), 0);
    b.add(0, std::nanf(""));
    EXPECT_TRUE(b.empty());
    b.add(1, 2);
    EXPECT_FLOAT_EQ(b.maxX, 1);
}
