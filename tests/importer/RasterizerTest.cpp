#include "RasterizerImpl.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "Paint.h"
#include "RasterMovie.h"
#include "ShapeBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using namespace testsupport;

namespace {

// A movie built in memory with the rasteriser over it.
struct Movie : RasterMovie {
    explicit Movie(const SwfBuilder& builder) : RasterMovie(builder.build()) {}
};

struct Image {
    SurfacePtr surface;
    CanvasPtr canvas;

    Image(int w, int h) : surface(createImage(w, h)), canvas(createCanvas(surface.get())) {}
    cairo_t* cr() const { return canvas.get(); }
    // Premultiplied ARGB.
    uint32_t at(int x, int y) const {
        cairo_surface_flush(surface.get());
        const unsigned char* row =
            cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    int alpha(int x, int y) const { return int(at(x, y) >> 24); }
    bool ok() const { return cairo_status(canvas.get()) == CAIRO_STATUS_SUCCESS; }
    // Kept for a look when a probe fails, or always with OMBRIN_KEEP_RENDERS.
    void keep(const std::string& name) const {
        if (!std::getenv("OMBRIN_KEEP_RENDERS") && !testing::Test::HasFailure()) return;
        const std::string path = std::string(OMBRIN_RENDER_OUTPUT_DIR) + "/" + name + ".png";
        cairo_surface_write_to_png(surface.get(), path.c_str());
    }
};

Matrix scaled(float s, float tx = 0, float ty = 0) { return Matrix{s, 0, 0, s, tx, ty}; }

// A rectangle in pixels, filled with one FILLSTYLE, as a DefineShape4.
SwfTag rect(uint16_t id, int x, int y, int w, int h, const ByteList& fill) {
    ShapeRecords r;
    r.change({std::pair{x * 20, y * 20}, {}, uint32_t(1), {}}).line(w * 20, 0).line(0, h * 20).line(-w * 20, 0).line(0, -h * 20).end();
    return SwfTag{83, shapeBody(83, id, x * 20, (x + w) * 20, y * 20, (y + h) * 20, styleArrays({fill}, {}), r.take())};
}

// One stroked segment in pixels, as a DefineShape4 with LINESTYLE2.
SwfTag segment(uint16_t id, int x0, int y0, int x1, int y1, const LineStyle2& style) {
    ShapeRecords r;
    r.change({std::pair{x0 * 20, y0 * 20}, {}, {}, uint32_t(1)}).line((x1 - x0) * 20, (y1 - y0) * 20).end();
    return SwfTag{83, shapeBody(83, id, std::min(x0, x1) * 20, std::max(x0, x1) * 20, std::min(y0, y1) * 20,
                                std::max(y0, y1) * 20, styleArrays({}, {lineStyle2(style)}), r.take())};
}

Place at(uint16_t depth, uint16_t character) {
    Place p;
    p.depth = depth;
    p.character = character;
    return p;
}

Place masking(uint16_t depth, uint16_t character, uint16_t clipDepth) {
    Place p = at(depth, character);
    p.clipDepth = clipDepth;
    return p;
}

Place tinted(uint16_t depth, uint16_t character, const Cxform& cx) {
    Place p = at(depth, character);
    p.cxform = cx;
    return p;
}

SwfTag sprite(uint16_t id, std::initializer_list<Place> places, uint16_t frames = 1) {
    SwfBuilder contents;
    for (const Place& p : places) contents.tag(placeObject(p));
    for (uint16_t f = 0; f < frames; ++f) contents.showFrame();
    return defineSprite(id, frames, contents);
}

// Summed coverage of a row between two columns, in pixels.
double coverage(const Image& image, int y, int x0, int x1) {
    double sum = 0;
    for (int x = x0; x < x1; ++x) sum += image.alpha(x, y) / 255.0;
    return sum;
}

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF;

}  // namespace

// The segment is drawn inside sprite 2, placed at `placement` on a stage
// drawn at `stage` pixels per stage pixel.
TEST(Strokes, ScaleAsTheirFlagsSayAndAreNeverThinnerThanOnePixel) {
    struct Case {
        const char* name;
        uint16_t widthTwips;
        bool noHScale, noVScale;
        float stage;
        Matrix placement;
        double expected;  // pixels across the vertical segment
    } cases[] = {
        {"hairline", 0, false, false, 2, scaled(1), 1},
        {"hairline placed at ten times", 0, false, false, 1, scaled(10), 1},
        {"a fifth of a pixel", 4, false, false, 1, scaled(1), 1},
        {"two pixels at scale 2", 40, false, false, 2, scaled(1), 4},
        {"placed at four times", 20, false, false, 1, scaled(4), 4},
        {"x by 2 and y by 8 scale widths by 4", 20, false, false, 1, Matrix{2, 0, 0, 8, 0, 0}, 4},
        {"not scaled at all", 40, true, true, 2, scaled(5), 4},
        {"not scaled along x", 20, true, false, 1, Matrix{6, 0, 0, 3, 0, 0}, 3},
        {"not scaled along y", 20, false, true, 1, Matrix{2, 0, 0, 6, 0, 0}, 2},
        {"not scaled, thinner than a pixel", 4, true, true, 1, scaled(8), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineStyle2 style{c.widthTwips, 1, 0, 1, 0, 0x000000FF, {}};
        style.noHScale = c.noHScale;
        style.noVScale = c.noVScale;
        SwfBuilder b;
        b.tag(segment(1, 2, 0, 2, 20, style));
        Place inside = at(1, 1);
        inside.matrix = c.placement;
        b.tag(sprite(2, {inside}));
        Movie movie(b);
        Image image(100, 400);
        movie.raster->drawCharacter(image.cr(), 2, 0, scaled(c.stage), Cxform{}, 0, 0);
        EXPECT_NEAR(coverage(image, 10, 0, 100), c.expected, 0.15);
    }
}

TEST(Strokes, DrawTheStartCapAtBothEnds) {
    struct Case {
        uint8_t startCap, endCap;
        bool cornersCovered, beyondEndCovered;
    } cases[] = {
        {0, 2, false, true},  // round: the corner lies outside the half circle
        {1, 2, false, false},
        {2, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.startCap));
        SwfBuilder b;
        b.tag(segment(1, 20, 50, 80, 50, {200, c.startCap, 0, c.endCap, 0, 0x000000FF, {}}));
        Movie movie(b);
        Image image(100, 100);
        movie.raster->drawCharacter(image.cr(), 1, 0, scaled(1), Cxform{}, 0, 0);
        EXPECT_EQ(image.alpha(84, 45) == 255, c.cornersCovered);
        EXPECT_EQ(image.alpha(15, 54) == 255, c.cornersCovered);
        EXPECT_EQ(image.alpha(82, 50) == 255, c.beyondEndCovered);
        EXPECT_EQ(image.alpha(50, 50), 255);
    }
}

TEST(Fills, UseTheEvenOddRuleAndCloseOpenContours) {
    // An outer square and an inner one in the same fill: the inner is a hole.
    // A third contour stops short of its start and is closed straight.
    ShapeRecords r;
    r.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(2000, 0).line(0, 2000).line(-2000, 0).line(0, -2000);
    r.change({std::pair{500, 500}, {}, {}, {}}).line(1000, 0).line(0, 1000).line(-1000, 0).line(0, -1000);
    r.change({std::pair{3000, 0}, {}, {}, {}}).line(1000, 0).line(0, 1000).end();
    SwfBuilder b;
    b.tag(83, shapeBody(83, 1, 0, 4000, 0, 2000, styleArrays({solidFill(kBlue)}, {}), r.take()));
    Movie movie(b);
    Image image(220, 110);
    movie.raster->drawCharacter(image.cr(), 1, 0, scaled(1), Cxform{}, 0, 0);
    image.keep("even_odd");
    EXPECT_EQ(image.at(10, 10), 0xFF0000FFu);
    EXPECT_EQ(image.alpha(50, 50), 0);
    EXPECT_EQ(image.alpha(195, 10), 255);  // inside the closed triangle
    EXPECT_EQ(image.alpha(155, 45), 0);    // on the other side of its closing edge
}

TEST(Fills, ADefineShape4MayAskForTheNonZeroRule) {
    // Two squares of one fill, drawn the same way round, overlapping in the
    // middle: the even-odd rule leaves the overlap empty, the non-zero rule
    // fills it.
    const auto squares = [](uint8_t flags) {
        ShapeRecords r;
        r.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(1000, 0).line(0, 1000).line(-1000, 0).line(0, -1000);
        r.change({std::pair{500, 500}, {}, {}, {}}).line(1000, 0).line(0, 1000).line(-1000, 0).line(0, -1000).end();
        return shapeBody(83, 1, 0, 1500, 0, 1500, styleArrays({solidFill(kBlue)}, {}), r.take(), flags);
    };
    const struct {
        const char* name;
        uint8_t flags;
        int overlapAlpha;
    } cases[] = {{"even-odd", 0x00, 0}, {"non-zero", 0x04, 255}, {"other flags alone", 0x03, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwfBuilder b;
        b.tag(83, squares(c.flags));
        Movie movie(b);
        Image image(80, 80);
        movie.raster->drawCharacter(image.cr(), 1, 0, scaled(1), Cxform{}, 0, 0);
        EXPECT_EQ(image.alpha(10, 10), 255);
        EXPECT_EQ(image.alpha(70, 70), 255);
        EXPECT_EQ(image.alpha(37, 37), c.overlapAlpha);
    }
}

// At low quality a Flash player takes a pixel when its centre is inside (a
// centre on a left or top edge in, on a right or bottom one out), and cuts
// curves into chords within 0.09 of a pixel of them, in fills and masks.
TEST(LowQuality, FillsAndMasksTakeThePixelsWhoseCentresTheirChordsCover) {
    struct Probe {
        int x, y;
        bool in;
    };
    const struct {
        const char* name;
        std::function<void(ShapeRecords&)> outline;  // in twips, from (0, 0)
        std::vector<Probe> probes;
    } cases[] = {
        // Its bottom edge falls from y = 10.85 to 12.05 across 40 pixels,
        // 0.005 of a pixel above the centre of (21, 11).
        {"shallow edge",
         [](ShapeRecords& r) { r.line(800, 0).line(0, 241).line(-800, -24).line(0, -217); },
         {{21, 10, true}, {21, 11, false}}},
        // Each edge on pixel centres: x 0.5 to 10.5, y 10.5 to 20.5.
        {"edges on centres",
         [](ShapeRecords& r) { r.moveTo(10, 210).line(200, 0).line(0, 200).line(-200, 0).line(0, -200); },
         {{0, 15, true}, {5, 10, true}, {9, 19, true}, {10, 15, false}, {5, 20, false}, {5, 9, false}}},
        // An arch from (2, 20) to (22, 20) through control point (12, 2.5),
        // in ten chords: row 11 crosses the curve 0.19 of a pixel outside
        // the centres of (10, 11) and (13, 11), and the chords 0.07 of a
        // pixel inside them.
        {"curve",
         [](ShapeRecords& r) { r.moveTo(40, 400).curve(200, -350, 200, 350).line(-400, 0); },
         {{10, 11, false}, {13, 11, false}, {11, 11, true}, {12, 11, true}, {12, 19, true}, {12, 20, false}}},
    };
    for (const auto& c : cases) {
        ShapeRecords r;
        r.change({std::pair{0, 0}, {}, uint32_t(1), {}});
        c.outline(r);
        r.end();
        SwfBuilder b;
        b.tag(83, shapeBody(83, 1, 0, 800, 0, 800, styleArrays({solidFill(kBlue)}, {}), r.take()));
        b.tag(rect(2, 0, 0, 40, 30, solidFill(kBlue)));
        b.tag(sprite(3, {at(1, 1)}));
        b.tag(sprite(4, {masking(1, 1, 2), at(2, 2)}));
        for (const uint16_t id : {uint16_t(3), uint16_t(4)}) {
            SCOPED_TRACE(std::string(c.name) + (id == 3 ? ", fill" : ", mask"));
            Movie movie(b);
            movie.raster->antialias = false;
            Image image(40, 30);
            cairo_set_antialias(image.cr(), CAIRO_ANTIALIAS_NONE);
            movie.raster->drawCharacter(image.cr(), id, 0, scaled(1), Cxform{}, 0, 0);
            image.keep("hard_edges");
            for (const Probe& p : c.probes) EXPECT_EQ(image.alpha(p.x, p.y), p.in ? 255 : 0) << p.x << ", " << p.y;
        }
    }
}

TEST(Paints, BitmapOpacityAndTheMissingBitmap) {
    std::vector<uint32_t> white(16, 0xFFFFFFFF);
    SwfBuilder b;
    b.tag(36, argbBitmapBody(10, 4, 4, white));
    b.tag(rect(1, 0, 0, 20, 20, bitmapFill(0x41, 10, Bytes().matrix(100, 0, 0, 100))));
    b.tag(rect(2, 0, 0, 20, 20, bitmapFill(0x40, 99, Bytes().matrix(20, 0, 0, 20))));
    Movie movie(b);
    const Cxform faded{1, 1, 1, 0.5f, 0, 0, 0, 0.25f};

    Image fill(40, 40);
    movie.raster->drawCharacter(fill.cr(), 1, 0, scaled(1), faded, 0, 0);
    EXPECT_NEAR(fill.alpha(10, 10), 191, 1);  // multiplier + offset
    Image character(40, 40);
    movie.raster->drawCharacter(character.cr(), 10, 0, scaled(1), faded, 0, 0);
    EXPECT_NEAR(character.alpha(2, 2), 128, 1);  // multiplier only
    EXPECT_EQ(character.alpha(5, 5), 0);         // one bitmap pixel is one stage pixel
    Image missing(40, 40);
    movie.raster->drawCharacter(missing.cr(), 2, 0, scaled(1), faded, 0, 0);
    EXPECT_EQ(missing.at(10, 10), 0xFFFF0000u);
}

TEST(Paints, BitmapFillsRepeatOrStop) {
    // A 2x2 bitmap, one texel to 5 pixels: red, green / blue, white.
    SwfBuilder b;
    b.tag(36, argbBitmapBody(10, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
    b.tag(rect(1, 0, 0, 40, 20, bitmapFill(0x42, 10, Bytes().matrix(100, 0, 0, 100))));
    b.tag(rect(2, 0, 0, 40, 20, bitmapFill(0x43, 10, Bytes().matrix(100, 0, 0, 100))));
    Movie movie(b);
    Image repeated(40, 20), clipped(40, 20);
    movie.raster->drawCharacter(repeated.cr(), 1, 0, scaled(1), Cxform{}, 0, 0);
    movie.raster->drawCharacter(clipped.cr(), 2, 0, scaled(1), Cxform{}, 0, 0);
    // Probes at texel centres: 2, 7, 12 ... pixels.
    EXPECT_EQ(repeated.at(2, 2), 0xFFFF0000u);
    EXPECT_EQ(repeated.at(22, 2), 0xFFFF0000u);
    EXPECT_EQ(repeated.at(27, 17), 0xFFFFFFFFu);
    EXPECT_EQ(clipped.at(2, 2), 0xFFFF0000u);
    EXPECT_EQ(clipped.at(7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(clipped.alpha(22, 2), 0);
    EXPECT_EQ(clipped.alpha(27, 17), 0);
}

// Sprites 20, 21 and 22 hold a square at (5.45, 3.9): filled with a bitmap,
// filled with a colour, and filled with the bitmap at twice its size. The
// stage is drawn at two pixels per stage pixel: the squares' corner falls on
// image pixel (10.9, 7.8).
TEST(Paints, BitmapFilledShapesShownAtTheirOwnSizeLandOnWholeStagePixels) {
    SwfBuilder b;
    b.tag(36, argbBitmapBody(10, 1, 1, {0xFFFFFFFF}));
    b.tag(rect(1, 0, 0, 10, 10, bitmapFill(0x40, 10, Bytes().matrix(20, 0, 0, 20))));
    b.tag(rect(2, 0, 0, 10, 10, solidFill(kBlue)));
    const struct {
        uint16_t sprite, shape;
        float scale;
    } sprites[] = {{20, 1, 1}, {21, 2, 1}, {22, 1, 2}};
    for (const auto& s : sprites) {
        Place inside = at(1, s.shape);
        inside.matrix = Matrix{s.scale, 0, 0, s.scale, 5.45f, 3.9f};
        b.tag(sprite(s.sprite, {inside}));
    }
    Movie movie(b);
    struct Case {
        const char* name;
        uint16_t sprite;
        bool snapped;
    } cases[] = {
        // At (5, 4): image pixels 10 and 8 are covered whole, 9 and 7 not at all.
        {"bitmap at its own size", 20, true},
        // A tenth of image pixel 10 and a fifth of image pixel 7.
        {"colour at its own size", 21, false},
        {"bitmap at twice its size", 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(80, 80);
        movie.raster->drawCharacter(image.cr(), c.sprite, 0, scaled(2), Cxform{}, 0, 0);
        image.keep(std::string("snapped_") + std::to_string(c.sprite));
        if (c.snapped) {
            EXPECT_EQ(image.alpha(9, 12), 0);
            EXPECT_EQ(image.alpha(10, 12), 255);
            EXPECT_EQ(image.alpha(14, 7), 0);
            EXPECT_EQ(image.alpha(14, 8), 255);
        } else {
            EXPECT_NEAR(image.alpha(10, 12), 26, 3);
            EXPECT_NEAR(image.alpha(14, 7), 51, 3);
        }
    }
}

TEST(Paints, MatricesThatCannotBeInvertedDrawNothingAndSpoilNothing) {
    // Four fills side by side: solid, a gradient squeezed to nothing, a bitmap
    // squeezed to nothing, solid. Then gradients that are merely tiny or far away.
    const ByteList zero = Bytes().matrix(0, 0, 0, 0, 10, 10).data;
    SwfBuilder b;
    b.tag(36, argbBitmapBody(10, 1, 1, {0xFFFFFFFF}));
    ShapeRecords r;
    const uint32_t fills[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        r.change({std::pair{i * 400, 0}, {}, fills[i], {}}).line(400, 0).line(0, 400).line(-400, 0).line(0, -400);
    }
    r.end();
    Bytes zeroMatrix;
    zeroMatrix.raw(zero);
    b.tag(83, shapeBody(83, 1, 0, 1600, 0, 400,
                        styleArrays({solidFill(kGreen), gradientFill(0x10, zeroMatrix, {{0, kRed}, {255, kRed}}),
                                     bitmapFill(0x40, 10, zeroMatrix), solidFill(kBlue)},
                                    {}),
                        r.take()));
    b.tag(rect(2, 0, 0, 80, 20, gradientFill(0x12, Bytes().matrix(1.0 / 65536, 0, 0, 1.0 / 65536, 40, 10),
                                              {{0, kRed}, {255, kBlue}})));
    b.tag(rect(3, 0, 0, 80, 20, gradientFill(0x10, Bytes().matrix(1, 0, 0, 1, 100000, 0), {{0, kRed}, {255, kBlue}})));
    Movie movie(b);

    Image image(80, 20);
    movie.raster->drawCharacter(image.cr(), 1, 0, scaled(1), Cxform{}, 0, 0);
    EXPECT_EQ(image.at(10, 10), 0xFF00FF00u);
    EXPECT_EQ(image.alpha(30, 10), 0);
    EXPECT_EQ(image.alpha(50, 10), 0);
    EXPECT_EQ(image.at(70, 10), 0xFF0000FFu);
    EXPECT_TRUE(image.ok());

    // A gradient a fraction of a pixel wide shows its outer colour away from
    // its centre; one whose square lies 100000 pixels away pads with its first.
    Image tiny(80, 20), far(80, 20);
    movie.raster->drawCharacter(tiny.cr(), 2, 0, scaled(2), Cxform{}, 0, 0);
    movie.raster->drawCharacter(far.cr(), 3, 0, scaled(1), Cxform{}, 0, 0);
    EXPECT_EQ(tiny.at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(far.at(40, 10), 0xFFFF0000u);
    EXPECT_TRUE(tiny.ok());
    EXPECT_TRUE(far.ok());
}

TEST(Sprites, DrawFocalGradientRepeatedBitmapStrokeMaskAndColourTransform) {
    // A 4x4 checker of white and dark grey.
    std::vector<uint32_t> checker;
    for (int i = 0; i < 16; ++i) checker.push_back(((i + i / 4) % 2) ? 0xFF404040 : 0xFFFFFFFF);
    SwfBuilder b;
    b.tag(36, argbBitmapBody(10, 4, 4, checker));
    // Focal gradient, yellow at a focal point left of centre, to blue.
    b.tag(rect(1, 0, 0, 100, 100,
               gradientFill(0x13, Bytes().matrix(0.06, 0, 0, 0.06, 50, 50), {{0, 0xFFFF00FF}, {255, kBlue}}, 0, true,
                            -128)));
    // The checker repeated below it, one texel to 5 pixels, moved so that at
    // scale 2 texel centres fall on pixel centres.
    b.tag(rect(2, 0, 100, 100, 50, bitmapFill(0x40, 10, Bytes().matrix(100, 0, 0, 100, 0.25, 0.25))));
    // A red stroke 4 pixels wide across the whole width, further down.
    b.tag(segment(3, 0, 160, 100, 160, {80, 1, 0, 1, 0, kRed, {}}));
    // The mask: a diamond over the gradient and the bitmap,
    // |x - 50| / 50 + |y - 75| / 75 <= 1.
    ShapeRecords diamond;
    diamond.change({std::pair{1000, 0}, {}, uint32_t(1), {}}).line(1000, 1500).line(-1000, 1500).line(-1000, -1500).line(1000, -1500).end();
    b.tag(83, shapeBody(83, 4, 0, 2000, 0, 3000, styleArrays({solidFill(kGreen)}, {}), diamond.take()));
    // The mask clips depths 2 and 3; the stroke at 4 is free. The gradient
    // loses its green, the bitmap half its opacity.
    b.tag(sprite(5, {masking(1, 4, 3), tinted(2, 1, Cxform{1, 0, 1, 1, 0, 0, 0, 0}),
                     tinted(3, 2, Cxform{1, 1, 1, 0.5f, 0, 0, 0, 0}), at(4, 3)}));
    Movie movie(b);

    Image image(200, 340);
    movie.raster->drawCharacter(image.cr(), 5, 0, scaled(2), Cxform{}, 0, 0);
    image.keep("sprite_showcase");
    EXPECT_TRUE(image.ok());
    // Red (yellow without green) at the focal point, x = 50 - 0.5 * 49.15 pixels;
    // mostly blue towards the circle's right edge.
    const uint32_t focal = image.at(52, 100), right = image.at(160, 120);
    EXPECT_GT(focal >> 16 & 0xFF, 230u);
    EXPECT_EQ(focal >> 8 & 0xFF, 0u);
    EXPECT_LT(right >> 16 & 0xFF, 80u);
    EXPECT_GT(right & 0xFF, 180u);
    // Outside the diamond the gradient is clipped away; the mask is not painted.
    EXPECT_EQ(image.alpha(4, 4), 0);
    EXPECT_EQ(image.alpha(196, 4), 0);
    EXPECT_EQ(image.at(100, 150) >> 8 & 0xFF, 0u);
    // The checker at half opacity inside the diamond, at texel centres; none outside.
    EXPECT_EQ(image.at(105, 205), 0x80808080u);
    EXPECT_EQ(image.at(115, 205), 0x80202020u);
    EXPECT_EQ(image.at(105, 215), 0x80202020u);
    EXPECT_EQ(image.alpha(10, 290), 0);
    // The stroke, past the mask's depth, at full width.
    EXPECT_EQ(image.at(4, 320), 0xFFFF0000u);
    EXPECT_EQ(image.at(196, 320), 0xFFFF0000u);
    EXPECT_EQ(image.alpha(100, 300), 0);
}

TEST(Sprites, MasksClipUpToTheirDepthAsTheUnionOfTheirShapes) {
    SwfBuilder b;
    b.tag(rect(1, 0, 0, 30, 10, solidFill(kRed)));
    b.tag(rect(2, 0, 10, 30, 10, solidFill(kGreen)));
    b.tag(rect(3, 0, 20, 30, 10, solidFill(kBlue)));
    // Two overlapping squares in one mask sprite: the overlap stays inside.
    b.tag(rect(4, 0, 0, 12, 30, solidFill(kRed)));
    b.tag(rect(5, 6, 0, 12, 30, solidFill(kRed)));
    b.tag(sprite(6, {at(1, 4), at(2, 5)}));
    b.tag(sprite(7, {masking(1, 6, 3), at(2, 1), at(3, 2), at(4, 3)}));
    Movie movie(b);
    Image image(30, 30);
    movie.raster->drawCharacter(image.cr(), 7, 0, scaled(1), Cxform{}, 0, 0);
    image.keep("mask_depths");
    EXPECT_EQ(image.at(2, 5), 0xFFFF0000u);
    EXPECT_EQ(image.at(9, 15), 0xFF00FF00u);  // in both squares
    EXPECT_EQ(image.at(15, 15), 0xFF00FF00u);
    EXPECT_EQ(image.alpha(25, 5), 0);
    EXPECT_EQ(image.alpha(25, 15), 0);
    EXPECT_EQ(image.at(25, 25), 0xFF0000FFu);  // depth 4 is past the clip depth
}

TEST(Sprites, SkipInvisibleChildrenAndShowNestedSpritesAtTheirFirstFrame) {
    SwfBuilder b;
    b.tag(rect(1, 0, 0, 10, 10, solidFill(kRed)));
    b.tag(rect(2, 0, 0, 10, 10, solidFill(kBlue)));
    // Frame 0 red, frame 1 blue.
    SwfBuilder inner;
    inner.tag(placeObject(at(1, 1))).showFrame().tag(removeObject2(1)).tag(placeObject(at(1, 2))).showFrame();
    b.tag(defineSprite(3, 2, inner));
    Place hidden = tinted(2, 1, Cxform{1, 1, 1, 0, 0, 0, 0, 0});
    hidden.matrix = Matrix{1, 0, 0, 1, 10, 0};
    Place faint = tinted(3, 1, Cxform{1, 1, 1, 0, 0, 0, 0, 0.1f});
    faint.matrix = Matrix{1, 0, 0, 1, 20, 0};
    SwfBuilder outer;
    outer.tag(placeObject(at(1, 3))).tag(placeObject(hidden)).tag(placeObject(faint)).showFrame().showFrame();
    b.tag(defineSprite(4, 2, outer));
    Movie movie(b);
    Image image(30, 10);
    movie.raster->drawCharacter(image.cr(), 4, 1, scaled(1), Cxform{}, 0, 0);
    EXPECT_EQ(image.at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(image.alpha(15, 5), 0);
    EXPECT_NEAR(image.alpha(25, 5), 26, 1);
}

TEST(Sprites, MorphShapesDrawAtTheirPlacementRatio) {
    ShapeRecords from, to;
    from.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(200, 0).line(0, 200).line(-200, 0).line(0, -200).end();
    to.moveTo(0, 0).line(400, 0).line(0, 200).line(-400, 0).line(0, -200).end();
    SwfBuilder b;
    b.tag(46, morphShapeBody(46, 1, {0, 200, 0, 200}, {0, 400, 0, 200},
                             styleArrays({morphSolidFill(0xFF0000FF, 0x0000FFFF)}, {}), from.take(), to.take()));
    Place half = at(1, 1);
    half.ratio = 32768;
    b.tag(sprite(2, {half}));
    Movie movie(b);
    Image image(20, 10);
    movie.raster->drawCharacter(image.cr(), 2, 0, scaled(1), Cxform{}, 0, 0);
    const uint32_t purple = image.at(5, 5);
    EXPECT_NEAR(int(purple >> 16 & 0xFF), 128, 1);
    EXPECT_NEAR(int(purple & 0xFF), 128, 1);
    EXPECT_EQ(image.alpha(14, 5), 255);  // 15 pixels wide at half way
    EXPECT_EQ(image.alpha(16, 5), 0);
    const Bounds bounds = movie.raster->characterBounds(2, 0, scaled(1), 0, 0);
    EXPECT_FLOAT_EQ(bounds.maxX, 15);
}

TEST(Sprites, UnreadableArtIsLoggedOnceAndDrawsNothing) {
    SwfBuilder b;
    b.tag(83, shapeBody(83, 1, 0, 200, 0, 200, styleArrays({{0x11, 0, 0, 0}}, {}), ShapeRecords().end().take()));
    b.tag(46, morphShapeBody(46, 2, {0, 100, 0, 100}, {0, 300, 0, 300}, styleArrays({{0x11}}, {}), {0}, {0}));
    b.tag(rect(3, 0, 0, 5, 5, solidFill(kRed)));
    b.tag(sprite(4, {at(1, 1), at(2, 2), at(3, 3)}));
    Movie movie(b);
    LogCapture log;
    Image image(20, 20);
    for (int i = 0; i < 3; ++i) movie.raster->drawCharacter(image.cr(), 4, 0, scaled(1), Cxform{}, 0, 0);
    EXPECT_EQ(log.count("Import: shape 1 could not be read"), 1u);
    EXPECT_EQ(log.count("Import: morph shape 2 could not be read"), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(image.at(2, 2), 0xFFFF0000u);
    EXPECT_EQ(image.alpha(8, 8), 0);
    EXPECT_TRUE(image.ok());
    // Their bounds still count.
    const Bounds bounds = movie.raster->characterBounds(4, 0, scaled(1), 0, 0);
    EXPECT_FLOAT_EQ(bounds.maxX, 10);
    EXPECT_FLOAT_EQ(bounds.maxY, 10);
}

TEST(Bounds, FollowMatricesAndSkipMasks) {
    SwfBuilder b;
    b.tag(rect(1, -5, 10, 20, 30, solidFill(kRed)));
    b.tag(sprite(2, {masking(1, 1, 2)}));
    Place moved = at(2, 1);
    moved.matrix = Matrix{2, 0, 0, 1, 100, 0};
    b.tag(sprite(3, {at(1, 1), moved, masking(3, 1, 9)}));
    // A sprite that contains itself stops at the nesting limit.
    b.tag(sprite(4, {at(1, 4), at(2, 1)}));
    Movie movie(b);
    auto& raster = *movie.raster;

    const Bounds shape = raster.characterBounds(1, 0, Matrix{0, 1, -1, 0, 0, 0}, 0, 0);  // a quarter turn
    EXPECT_FLOAT_EQ(shape.minX, -40);
    EXPECT_FLOAT_EQ(shape.maxX, -10);
    EXPECT_FLOAT_EQ(shape.minY, -5);
    EXPECT_FLOAT_EQ(shape.maxY, 15);
    EXPECT_TRUE(raster.characterBounds(2, 0, scaled(1), 0, 0).empty());
    const Bounds both = raster.characterBounds(3, 0, scaled(1), 0, 0);
    EXPECT_FLOAT_EQ(both.minX, -5);
    EXPECT_FLOAT_EQ(both.maxX, 130);
    EXPECT_TRUE(raster.characterBounds(1, 0, scaled(1), 33, 0).empty());
    EXPECT_TRUE(raster.characterBounds(99, 0, scaled(1), 0, 0).empty());
    const Bounds recursive = raster.characterBounds(4, 0, scaled(1), 0, 0);
    EXPECT_FLOAT_EQ(recursive.maxX, 15);

    Bounds empty;
    empty.unite(Bounds{});
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.minX, 1e30f);
    EXPECT_EQ(empty.maxY, -1e30f);
}

TEST(Bitmaps, DecodeOnceWhateverTheNumberOfDrawingThreads) {
    std::vector<uint32_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    SwfBuilder b;
    b.tag(36, argbBitmapBody(10, 64, 64, pixels));
    b.tag(21, std::vector<uint8_t>{11, 0, 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    b.tag(rect(1, 0, 0, 64, 64, bitmapFill(0x40, 10, Bytes().matrix(30, 0.2, -0.2, 30, 3, 1))));
    b.tag(rect(2, 0, 0, 10, 10, bitmapFill(0x41, 11, Bytes().matrix(20, 0, 0, 20))));
    Movie movie(b);
    LogCapture log;

    constexpr int kThreads = 8;
    std::vector<std::unique_ptr<Image>> images;
    for (int i = 0; i < kThreads; ++i) images.push_back(std::make_unique<Image>(64, 64));
    std::vector<const Bitmap*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Shapes read directly, as the shape-writing threads do.
            ParsedShape shape;
            readShape(movie.index().tags.at(1), shape);
            ParsedShape broken;
            readShape(movie.index().tags.at(2), broken);
            movie.raster->fillShape(images[i]->cr(), shape, scaled(1), Cxform{}, 1);
            movie.raster->fillShape(images[i]->cr(), broken, scaled(1), Cxform{}, 1);
            seen[i] = movie.raster->bitmap(10);
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 1; i < kThreads; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        for (int y = 0; y < 64; y += 7)
            for (int x = 0; x < 64; x += 5) ASSERT_EQ(images[i]->at(x, y), images[0]->at(x, y));
    }
    EXPECT_EQ(images[0]->at(5, 5), 0xFFFF0000u);  // the broken bitmap paints red
    EXPECT_EQ(log.count("Import: bitmap 11 could not be decoded"), 1u);
}

TEST(Robustness, CorruptRealMoviesDrawWithoutFaults) {
    const char* const movies[] = {
        "ruffle/tests/tests/swfs/visual/simple_shapes/masks/test.swf",
        "ruffle/swf/tests/swfs/DefineMorphShape2.swf",
        "ruffle/swf/tests/swfs/BitmapLineStyle.swf",
        "ruffle/swf/tests/swfs/DefineBitsJpeg3.swf",
        "ruffle/swf/tests/swfs/DefineShape4.swf",
    };
    uint32_t state = 2024;
    auto random = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    LogCapture quiet;
    for (const char* path : movies) {
        if (fixtureMissing(fixture(path))) continue;
        Swf original;
        std::string error;
        ASSERT_TRUE(original.load(readFile(fixture(path)), error));
        for (int round = 0; round < 40; ++round) {
            // The uncompressed movie with a few bits flipped after the header,
            // or cut short.
            std::vector<uint8_t> bytes = original.bytes;
            bytes[0] = 'F';
            const size_t tags = original.firstTagOffset, span = bytes.size() - tags;
            if (round % 4 == 3) {
                bytes.resize(tags + random() % span);
            } else {
                for (int i = 0; i <= round % 3; ++i) bytes[tags + random() % span] ^= uint8_t(1u << (random() % 8));
            }
            Swf swf;
            if (!swf.load(bytes, error)) continue;
            const SwfIndex index = indexSwf(swf);
            Rasterizer::Impl raster(swf, index);
            Image image(48, 48);
            for (const auto& entry : index.kinds) {
                raster.drawCharacter(image.cr(), entry.first, 0, scaled(1), Cxform{}, 0, 0);
                raster.characterBounds(entry.first, 0, scaled(1), 0, 0);
                raster.addOutline(image.cr(), entry.first, scaled(1), 0, 0);
                cairo_new_path(image.cr());
            }
            EXPECT_TRUE(image.ok()) << path << " round " << round;
        }
    }
}

// Sprites that place themselves, and sprites that each place the next twice
// thirty levels deep (2^30 placements): every walk ends, keeps what it saw
// before its limits, and says once per walk what it left out.
TEST(ArtWalks, CyclesAndFanOutsEndWithWhatWasSeen) {
    SwfBuilder b;
    b.tag(rect(1, 0, 0, 10, 10, solidFill(kRed)));
    b.tag(sprite(2, {at(1, 2), at(2, 2), at(3, 1)}));  // itself twice, then the box
    for (uint16_t id = 129; id >= 100; --id) {
        Place second = at(2, id == 129 ? 1 : uint16_t(id + 1));
        second.matrix = Matrix{1, 0, 0, 1, 5, 0};
        b.tag(sprite(id, {at(1, id == 129 ? 1 : uint16_t(id + 1)), second}));
    }
    Movie movie(b);
    auto& raster = *movie.raster;
    struct Case {
        uint16_t id;
        const char* logged;
        float maxXFrom, maxXBelow;  // the bounds' right edge
    } cases[] = {
        {2, "Import: sprite 2 places itself, left out there", 10, 10.5f},
        // The box, moved on by 5 pixels at the levels whose second
        // placement the walk reached: the lower ones, not all thirty.
        {100, "Import: art of more than 100000 placements, the rest left out", 10 + 5 * 10, 10 + 5 * 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        {
            LogCapture log;
            const Bounds bounds = raster.characterBounds(c.id, 0, scaled(1), 0, 0);
            EXPECT_GE(bounds.maxX, c.maxXFrom);
            EXPECT_LT(bounds.maxX, c.maxXBelow);
            EXPECT_FLOAT_EQ(bounds.minX, 0);
            EXPECT_EQ(log.count(c.logged), 1u);
        }
        for (int walk = 0; walk < 2; ++walk) {
            LogCapture log;
            Image image(200, 20);
            if (walk == 0) raster.drawCharacter(image.cr(), c.id, 0, scaled(1), Cxform{}, 0, 0);
            else raster.addOutline(image.cr(), c.id, scaled(1), 0, 0);
            cairo_new_path(image.cr());
            EXPECT_TRUE(image.ok());
            EXPECT_EQ(log.count(c.logged), 1u) << "walk " << walk;
            if (walk == 0) {
                EXPECT_EQ(image.alpha(5, 5), 255);
            }
        }
        // Where the first frame shows the shapes: the box, first met at the
        // origin down the first placements.
        LogCapture log;
        const auto placements = raster.stagePlacements(*raster.spriteTimeline(c.id));
        EXPECT_EQ(log.count(c.logged), 1u) << "stage placements";
        ASSERT_EQ(placements.size(), 1u);
        EXPECT_EQ(placements.begin()->first, 1);
        EXPECT_EQ(placements.begin()->second.x, 0);
    }
}
