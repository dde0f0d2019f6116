#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "ReferenceRender.h"

namespace {

const char* const kRefs = "ruffle/tests/tests/swfs/";

struct Reference {
    const char* name;
    std::string swf;       // under the fixtures folder
    std::string expected;  // the reference image
    int tolerance;         // per channel; -1 takes the folder's test.toml
    int offsetX, offsetY;  // where the stage lies in the reference image
    double budget;         // largest share of pixels allowed outside the tolerance
    int scale = 2;
};

Reference suite(const char* name, const std::string& folder, double budget, int scale = 2) {
    const std::string dir = std::string(kRefs) + folder + "/";
    return Reference{name, dir + "test.swf", dir + "output.expected.png", -1, 0, 0, budget, scale};
}

// Budgets sit a little above the measured shares. Most of what remains is
// anti-aliased edges against references drawn without anti-aliasing; where a
// budget is larger, the comment says why.
std::vector<Reference> references() {
    return {
        suite("layers", "visual/simple_shapes/layers", 0.014),
        suite("overlaps", "visual/simple_shapes/overlaps", 0.0105),
        suite("winding_rule", "visual/simple_shapes/winding_rule", 0.011),
        // The reference also shows a rectangle that the movie's script draws.
        suite("stage_offset", "avm1/frame_size_translated_positive", 0.025),
        // Interpolated in linear RGB by the player; drawn in sRGB here.
        suite("focal_radial", "visual/simple_shapes/gradients/focal_radial", 0.95),
        suite("gradients", "visual/simple_shapes/gradients/gradients", 0.026),
        suite("radial", "visual/simple_shapes/gradients/radial", 0.011),
        suite("reflect", "visual/simple_shapes/gradients/reflect", 0.019),
        suite("repeat", "visual/simple_shapes/gradients/repeat", 0.031),
        // Ratios out of order, and linear RGB as above.
        suite("nonsequential_ratios", "visual/gradient_nonsequential_ratios", 0.52),
        suite("masks", "visual/simple_shapes/masks", 0.04),
        suite("clipping", "from_shumway/clipping", 0.003),
        suite("color_transform", "visual/color_transform_issue_9698", 0.01),
        suite("bitmapdata_embedded", "avm2/bitmapdata_embedded", 0.0),
        // A screenshot of a Flash Player window: the stage sits below its title
        // and menu bars. JPEG decoding, bitmap smoothing and a small tiled
        // bitmap that the player dithers make up most of the share.
        Reference{"bitmap_fills", "gnash/testsuite/samples/gradient-tests.swf",
                  "gnash/testsuite/samples/gradient-tests.png", 8, 6, 52, 0.125},
    };
}

class ReferenceRender : public testing::TestWithParam<Reference> {};

TEST_P(ReferenceRender, StaysWithinItsBudget) {
    const Reference& ref = GetParam();
    const auto swf = testsupport::fixture(ref.swf);
    SKIP_WITHOUT_FIXTURE(swf);
    const auto expectedPath = testsupport::fixture(ref.expected);
    const int tolerance =
        ref.tolerance >= 0 ? ref.tolerance : reference::tomlTolerance(expectedPath.parent_path() / "test.toml");

    const reference::Render render = reference::renderFirstFrame(swf, ref.scale);
    ASSERT_TRUE(render.error.empty()) << render.error;
    EXPECT_TRUE(render.canvasOk);
    const reference::RgbaImage expected = testsupport::loadPng(expectedPath);
    ASSERT_GT(expected.width, 0);

    reference::RgbaImage difference;
    const reference::Comparison result =
        reference::compare(render.image, expected, tolerance, ref.offsetX, ref.offsetY, &difference);
    std::cout << ref.name << ": " << result.outside << " of " << result.total << " pixels ("
              << result.share() * 100 << " %) outside tolerance " << tolerance << ", budget " << ref.budget * 100
              << " %\n";
    const bool keep = std::getenv("OMBRIN_KEEP_RENDERS") != nullptr;
    if (result.share() > ref.budget || keep) {
        const std::filesystem::path out = OMBRIN_RENDER_OUTPUT_DIR;
        testsupport::savePng(render.image, out / (std::string(ref.name) + ".actual.png"));
        testsupport::savePng(difference, out / (std::string(ref.name) + ".difference.png"));
    }
    EXPECT_LE(result.share(), ref.budget) << "actual and difference images are in " << OMBRIN_RENDER_OUTPUT_DIR;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceRender, testing::ValuesIn(references()),
                         [](const testing::TestParamInfo<Reference>& info) { return std::string(info.param.name); });

}  // namespace
