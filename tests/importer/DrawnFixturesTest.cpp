// Movies of the tests' own that show one drawing rule each, drawn by the
// rasteriser and by the engine on both renderers, against the image that the
// rule gives, computed here pixel by pixel:
// - a DefineBitsJPEG3 picture with an alpha plane, shown at half its size:
//   its colours are those of a JPEG decoder that blends 4:2:0 chroma across
//   the blocks' edges (stb_image's), capped by the plane, as a Flash player
//   shows such a picture;
// - gradients whose two stops share one ratio, at their own size (3.2 stage
//   pixels to an entry of the ramp): each stage pixel one entry, that of
//   the gradient at its top-left corner, and the stops on the ratio each
//   holding one entry past it, as the references of a Flash player show
//   (gradient_same_ratios, gradient_radial_same_ratios).
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "ReferenceRender.h"
#include "ShapeBuilder.h"
#include "SwfTags.h"

using namespace testsupport;

namespace {

// The drawers: the rasteriser at twice the stage's scale, filtered down, and
// the engine from the movie's import on each renderer.
const char* const kDrawers[] = {"rasteriser", "opengl", "software"};

RgbaImage drawn(const std::vector<uint8_t>& movie, const std::string& drawer) {
    const TempDir dir;
    const std::filesystem::path path = dir.path() / "movie.swf";
    writeFile(path, movie);
    const reference::Render render = drawer == "rasteriser" ? reference::renderFirstFrame(path, 2, true)
                                                            : reference::renderWithEngine(path, drawer.c_str(), true);
    EXPECT_TRUE(render.error.empty()) << render.error;
    return render.image;
}

// The share of `actual`'s pixels with a channel more than `tolerance` off
// `expected`; both images are kept in the build folder when it passes `budget`.
void expectNear(const RgbaImage& actual, const RgbaImage& expected, int tolerance, double budget,
                const std::string& label) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    RgbaImage difference;
    const reference::Comparison result = reference::compare(actual, expected, tolerance, 0, 0, &difference);
    std::cout << label << ": " << result.outside << " of " << result.total << " pixels (" << result.share() * 100
              << " %) outside tolerance " << tolerance << "\n";
    if (result.share() > budget) {
        const std::filesystem::path out = OMBRIN_RENDER_OUTPUT_DIR;
        savePng(actual, out / (label + ".actual.png"));
        savePng(expected, out / (label + ".expected.png"));
        savePng(difference, out / (label + ".difference.png"));
    }
    EXPECT_LE(result.share(), budget) << "images in " << OMBRIN_RENDER_OUTPUT_DIR;
}

constexpr int kPictureSide = 500;

// A picture as authoring tools store one with an alpha plane: colours
// changing smoothly, stripes of detail, and a plane of a disc with a soft
// edge, a hole with a hard one and a band fading in; the colours multiplied
// by it, so that they are black where it is transparent.
struct AlphaPicture {
    std::vector<uint8_t> jpeg, plane;
};

AlphaPicture alphaPicture() {
    const int n = kPictureSide;
    std::vector<uint8_t> rgb(size_t(n) * n * 3);
    AlphaPicture picture;
    picture.plane.resize(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = x / double(n), v = y / double(n);
            double colour[3] = {0.5 + 0.5 * std::sin(u * 9 + v * 3), 0.5 + 0.5 * std::sin(v * 7 - u * 2 + 1),
                                0.5 + 0.5 * std::cos((u + v) * 5)};
            if ((x / 25 + y / 40) % 5 == 0) {
                colour[0] = 1 - colour[0];
                colour[2] /= 2;
            }
            const double r = std::hypot(u - 0.5, v - 0.5);
            double alpha = std::clamp((0.42 - r) / 0.06, 0.0, 1.0);
            if (u > 0.55 && u < 0.7 && v > 0.2 && v < 0.5) alpha = 0;
            if (v > 0.75) alpha = std::max(alpha, u * 0.8);
            const size_t i = size_t(y) * size_t(n) + size_t(x);
            picture.plane[i] = uint8_t(std::lround(alpha * 255));
            for (int c = 0; c < 3; ++c) rgb[i * 3 + size_t(c)] = uint8_t(std::lround(colour[c] * picture.plane[i]));
        }
    picture.jpeg = jpegOf(n, n, rgb);
    return picture;
}

// The picture in a DefineBitsJPEG3, filling a shape at half its size on a
// stage of that size over white.
std::vector<uint8_t> shrunkPictureMovie(const AlphaPicture& picture) {
    const int side = kPictureSide / 2;
    Bytes jpeg3;
    jpeg3.u16(1).u32(uint32_t(picture.jpeg.size())).raw(picture.jpeg).raw(zlibCompress(picture.plane));
    ShapeRecords records;
    records.change({std::pair{0, 0}, uint32_t(1), {}, {}})
        .line(side * 20, 0)
        .line(0, side * 20)
        .line(-side * 20, 0)
        .line(0, -side * 20)
        .end();
    const ByteList styles = styleArrays({bitmapFill(0x41, 1, Bytes().matrix(10, 0, 0, 10))}, {});
    SwfBuilder movie;
    movie.stage(side, side)
        .tag(9, ByteList{255, 255, 255})
        .tag(tagcode::DefineBitsJPEG3, jpeg3)
        .tag(tagcode::DefineShape,
             shapeBody(tagcode::DefineShape, 2, 0, side * 20, 0, side * 20, styles, records.take()))
        .tag(placeObject(placeAt(1, 2)))
        .showFrame();
    return movie.build();
}

// Each stage pixel: the mean of its 2 x 2 picture pixels, decoded by
// stb_image and capped by the plane (the colours are premultiplied), over
// white.
RgbaImage shrunkPictureAsDecodedSmoothly(const AlphaPicture& picture) {
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded =
        stbi_load_from_memory(picture.jpeg.data(), int(picture.jpeg.size()), &width, &height, &channels, 3);
    const int side = kPictureSide / 2;
    RgbaImage expected(side, side, {255, 255, 255, 255});
    if (!decoded || width != kPictureSide || height != kPictureSide) {
        ADD_FAILURE() << "stb_image cannot decode the picture";
        stbi_image_free(decoded);
        return expected;
    }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double sum[4] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const size_t i = size_t(2 * y + dy) * size_t(kPictureSide) + size_t(2 * x + dx);
                    const int alpha = picture.plane[i];
                    for (int c = 0; c < 3; ++c) sum[c] += std::min<int>(decoded[i * 3 + size_t(c)], alpha);
                    sum[3] += alpha;
                }
            std::array<uint8_t, 4> pixel{0, 0, 0, 255};
            for (int c = 0; c < 3; ++c) pixel[size_t(c)] = uint8_t(std::lround((sum[c] + 4 * 255 - sum[3]) / 4));
            expected.set(x, y, pixel);
        }
    stbi_image_free(decoded);
    return expected;
}

// Stops yellow, yellow at the ratio, blue at the ratio, blue: a hard step.
constexpr uint8_t kStepRatio = 64;
const std::array<uint8_t, 3> kInside{255, 255, 0}, kOutside{0, 0, 255};

struct StepGradient {
    const char* name;
    uint8_t type;    // radial or linear
    double x0, y0;   // where the gradient square's centre stands on the stage
};

constexpr int kGradientStage = 400;

// A square filling the stage with the gradient at its own size (819.2 stage
// pixels from its centre to its end), so that one of the 256 entries of its
// colour ramp is 3.2 pixels wide.
std::vector<uint8_t> stepGradientMovie(const StepGradient& g) {
    const std::vector<Stop> stops = {
        {0, 0xFFFF00FF}, {kStepRatio, 0xFFFF00FF}, {kStepRatio, 0x0000FFFF}, {255, 0x0000FFFF}};
    const int32_t side = kGradientStage * 20;
    ShapeRecords records;
    records.change({std::pair{0, 0}, uint32_t(1), {}, {}})
        .line(side, 0)
        .line(0, side)
        .line(-side, 0)
        .line(0, -side)
        .end();
    const ByteList styles = styleArrays({gradientFill(g.type, Bytes().matrix(1, 0, 0, 1, g.x0, g.y0), stops)}, {});
    SwfBuilder movie;
    movie.stage(kGradientStage, kGradientStage)
        .tag(tagcode::DefineShape3, shapeBody(tagcode::DefineShape3, 1, 0, side, 0, side, styles, records.take()))
        .tag(placeObject(placeAt(1, 1)))
        .showFrame();
    return movie.build();
}

// Each stage pixel is one entry of the ramp, floor(256 t) for the parameter
// t at its top-left corner. The first stop on the ratio holds the entry past
// it, so the inside colour reaches entry kStepRatio + 1; the outside one
// starts at the entry after.
RgbaImage stepGradientOnEachSide(const StepGradient& g) {
    RgbaImage expected(kGradientStage, kGradientStage, {0, 0, 0, 255});
    for (int y = 0; y < kGradientStage; ++y)
        for (int x = 0; x < kGradientStage; ++x) {
            const double px = x - g.x0, py = y - g.y0;
            const double t = g.type == 0x12 ? std::hypot(px, py) / 819.2 : (px + 819.2) / 1638.4;
            const bool outside = std::floor(t * 256) > kStepRatio + 1;
            const std::array<uint8_t, 3>& colour = outside ? kOutside : kInside;
            expected.set(x, y, {colour[0], colour[1], colour[2], 255});
        }
    return expected;
}

class DrawnFixture : public testing::TestWithParam<const char*> {};

// Decoded with its chroma brought to size inside each block, as a DefineBits
// picture, 5.3 % of the pixels are 4 levels or more off.
TEST_P(DrawnFixture, AJpegWithAnAlphaPlaneShrunkShowsItsSmoothlyDecodedColours) {
    const AlphaPicture picture = alphaPicture();
    const RgbaImage actual = drawn(shrunkPictureMovie(picture), GetParam());
    expectNear(actual, shrunkPictureAsDecodedSmoothly(picture), 3, 0.0005,
               std::string("jpeg_alpha_shrunk_") + GetParam());
}

// Blending the ramp between entries, or reading it at the pixels' centres,
// or the last stop on the ratio holding from it on, moves the step or
// smooths it.
TEST_P(DrawnFixture, GradientStopsOnOneRatioStepOneEntryPastIt) {
    const StepGradient gradients[] = {
        {"radial", 0x12, 0, 200},
        {"linear", 0x10, 600, 0},
    };
    for (const StepGradient& g : gradients) {
        SCOPED_TRACE(g.name);
        const RgbaImage actual = drawn(stepGradientMovie(g), GetParam());
        expectNear(actual, stepGradientOnEachSide(g), 2, 0.0005,
                   std::string("gradient_step_") + g.name + "_" + GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Drawers, DrawnFixture, testing::ValuesIn(kDrawers),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
