// Shapes that a movie shows at many times their size: the engine draws them
// from the pictures the import made at those sizes, with hairlines one pixel
// wide and strokes as wide as their flags say, as the rasteriser draws the
// same frame at the placements' scale.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Offscreen.h"
#include "ReferenceRender.h"
#include "ShapeBuilder.h"
#include "SwfTags.h"

using namespace testsupport;

namespace {

constexpr int kStageWidth = 440, kStageHeight = 330;

// A closed outline of eight curves round (cx, cy), `radius` twips from it,
// as SHAPE records.
void circle(ShapeRecords& r, int32_t cx, int32_t cy, int32_t radius) {
    const double step = 3.14159265358979 / 4;
    const double reach = radius / std::cos(step / 2);
    int32_t x = cx + radius, y = cy;
    r.moveTo(x, y);
    for (int i = 0; i < 8; ++i) {
        const int32_t controlX = cx + int32_t(std::lround(reach * std::cos((i + 0.5) * step)));
        const int32_t controlY = cy + int32_t(std::lround(reach * std::sin((i + 0.5) * step)));
        const int32_t endX = cx + int32_t(std::lround(radius * std::cos((i + 1) * step)));
        const int32_t endY = cy + int32_t(std::lround(radius * std::sin((i + 1) * step)));
        r.curve(controlX - x, controlY - y, endX - controlX, endY - controlY);
        x = endX;
        y = endY;
    }
}

// Shape 1: an orange disc of 3 stage pixels' radius with a hairline edge.
// Shape 2: a square drawn as two bars a quarter of a pixel wide, and a blue
// square outlined half a pixel wide with round joins.
// Shape 3: a red zigzag one pixel wide that keeps its width whatever the
// placement, over a green bar outlined two pixels wide.
// Each is shown at its own size, four times and ten times as large, and
// stretched ten times along x; shape 1 also inside sprite 10, which shows it
// two and a half times as large, itself shown four times as large.
std::vector<uint8_t> scaledShapesMovie() {
    SwfBuilder movie;
    movie.stage(kStageWidth, kStageHeight);
    movie.tag(9, std::vector<uint8_t>{255, 255, 255});

    ShapeRecords disc;
    disc.change({{}, {}, uint32_t(1), uint32_t(1)});
    circle(disc, 60, 60, 60);
    movie.tag(83, shapeBody(83, 1, 0, 120, 0, 120,
                            styleArrays({solidFill(0xFF8020FF)}, {lineStyle2({0, 0, 0, 0, 0x300, 0x000000FF, {}})}),
                            disc.end().take()));

    ShapeRecords square;
    square.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(5, 0).line(0, 160).line(-5, 0).line(0, -160);
    square.change({std::pair{0, 155}, {}, uint32_t(1), {}}).line(160, 0).line(0, 5).line(-160, 0).line(0, -5);
    square.change({std::pair{40, 20}, {}, uint32_t(0), uint32_t(1)}).line(100, 0).line(0, 100).line(-100, 0).line(0, -100);
    movie.tag(83, shapeBody(83, 2, 0, 160, 0, 160,
                            styleArrays({solidFill(0x202020FF)}, {lineStyle2({10, 0, 0, 0, 0x300, 0x2040E0FF, {}})}),
                            square.end().take()));

    LineStyle2 fixed{20, 0, 0, 0, 0x300, 0xE02020FF, {}};
    fixed.noHScale = fixed.noVScale = true;
    ShapeRecords zigzag;
    zigzag.change({std::pair{20, 120}, {}, uint32_t(1), uint32_t(2)}).line(120, 0).line(0, 30).line(-120, 0).line(0, -30);
    zigzag.change({std::pair{10, 100}, {}, uint32_t(0), uint32_t(1)}).line(40, -80).line(40, 80).line(40, -80).line(30, 60);
    // The bounds hold the outline, as wide as it is ten times as large.
    movie.tag(83, shapeBody(83, 3, -20, 180, -20, 180,
                            styleArrays({solidFill(0x30C030FF)}, {lineStyle2(fixed),
                                                                  lineStyle2({40, 0, 0, 0, 0x300, 0x106010FF, {}})}),
                            zigzag.end().take()));

    const auto at = [](uint16_t depth, uint16_t character, float sx, float sy, float x, float y) {
        Place p = placeAt(depth, character);
        p.matrix = swfimport::Matrix{sx, 0, 0, sy, x, y};
        return p;
    };
    SwfBuilder inner;
    inner.tag(placeObject(at(1, 1, 2.5f, 2.5f, 0, 0))).showFrame();
    movie.tag(defineSprite(10, 1, inner));

    uint16_t depth = 1;
    for (uint16_t shape = 1; shape <= 3; ++shape) {
        const float row = 8.0f + 105.0f * float(shape - 1);
        movie.tag(placeObject(at(depth++, shape, 1, 1, 6.3f, row + 0.6f)));
        movie.tag(placeObject(at(depth++, shape, 4, 4, 22.25f, row + 0.4f)));
        movie.tag(placeObject(at(depth++, shape, 10, 10, 70.7f, row + 0.2f)));
        movie.tag(placeObject(at(depth++, shape, 10, 1, 250.5f, row + 2)));
    }
    movie.tag(placeObject(at(depth++, 10, 4, 4, 250.5f, 30.3f)));
    return movie.showFrame().build();
}

class ScaledShapes : public testing::TestWithParam<const char*> {};

TEST_P(ScaledShapes, TheEngineDrawsThemAsTheRasteriserDoesAtTheirScale) {
    const TempDir dir;
    const std::filesystem::path swf = dir.path() / "scaled.swf";
    std::filesystem::create_directories(dir.path());
    writeFile(swf, scaledShapesMovie());
    const reference::Render expected = reference::renderFirstFrame(swf, 2, true);
    ASSERT_TRUE(expected.error.empty()) << expected.error;
    const reference::Render actual = reference::renderWithEngine(swf, GetParam(), true);
    ASSERT_TRUE(actual.error.empty()) << actual.error;
    ASSERT_EQ(actual.image.width, kStageWidth);

    reference::RgbaImage difference;
    constexpr int kTolerance = 16;
    const reference::RgbaImage blank = reference::blankStage(swf);
    ASSERT_GT(reference::compare(blank, expected.image, kTolerance).share(), 0.01) << "the shapes are drawn";
    const reference::Comparison result =
        reference::compare(actual.image, expected.image, kTolerance, 0, 0, &difference);
    const std::string label = std::string("scaled_shapes_") + GetParam();
    std::cout << label << ": " << result.outside << " of " << result.total << " pixels (" << result.share() * 100
              << " %) outside tolerance " << kTolerance << "\n";
    const std::filesystem::path out = OMBRIN_RENDER_OUTPUT_DIR;
    if (std::getenv("OMBRIN_KEEP_RENDERS") || result.share() > 0.01) {
        savePng(expected.image, out / (label + ".expected.png"));
        savePng(actual.image, out / (label + ".actual.png"));
        savePng(difference, out / (label + ".difference.png"));
    }
    EXPECT_LE(result.share(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScaledShapes, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
