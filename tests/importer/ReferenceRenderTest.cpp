#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Offscreen.h"
#include "ReferenceRender.h"
#include "RenderContext.h"
#include "TextRenderer.h"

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

// Budgets sit a little above the measured shares, given beside each case;
// where a share is not close to zero, the comment says why.
std::vector<Reference> references() {
    return {
        suite("layers", "visual/simple_shapes/layers", 0.0005),    // 0 %
        suite("overlaps", "visual/simple_shapes/overlaps", 0.0005),  // 0.003 %
        suite("winding_rule", "visual/simple_shapes/winding_rule", 0.0005),  // 0 %
        // 2.31 %: the 21 x 11 pixels of a bordered text field that the movie's
        // script makes (createTextField), which nothing here runs.
        suite("stage_offset", "avm1/frame_size_translated_positive", 0.025),
        suite("focal_radial", "visual/simple_shapes/gradients/focal_radial", 0.0005),  // 0 %
        suite("gradients", "visual/simple_shapes/gradients/gradients", 0.0005),        // 0 %
        suite("radial", "visual/simple_shapes/gradients/radial", 0.0005),              // 0 %
        suite("reflect", "visual/simple_shapes/gradients/reflect", 0.0005),            // 0 %
        suite("repeat", "visual/simple_shapes/gradients/repeat", 0.0005),              // 0 %
        suite("nonsequential_ratios", "visual/gradient_nonsequential_ratios", 0.0005),  // 0 %
        // Stops that share a ratio, fifteen stops in a DefineShape, two stops
        // on ratio 255 (an open-source player: 3.91 %, 0.35 % and 2.53 %).
        suite("same_ratios", "visual/gradient_same_ratios", 0.0005),  // 0 %
        suite("issue_9892", "visual/gradient_issue_9892", 0.0005),    // 0.001 %
        // 0.19 %: pixels of the ring one entry (1.8 pixels) wide that the
        // player puts a pixel further in or out.
        suite("radial_same_ratios", "visual/gradient_radial_same_ratios", 0.0025),
        // 0.031 % (an open-source player: 0.032 %): single pixels along the
        // curves, whose centres lie within a tenth of a pixel of them, where
        // the player's chords lie otherwise than ours.
        suite("masks", "visual/simple_shapes/masks", 0.00032),
        // 0 %: the masks' edges 0.45 and 0.95 of a pixel across, which the
        // player clips at 4 x 4 points of each pixel (half and whole).
        suite("clipping", "from_shumway/clipping", 0.0005),
        suite("color_transform", "visual/color_transform_issue_9698", 0.0005),  // 0 %
        // 11.5 %: a screenshot of a Flash Player window, the stage below its
        // title and menu bars. JPEG decoding, bitmap smoothing and a small
        // tiled bitmap that the player dithers make up most of the share.
        Reference{"bitmap_fills", "gnash/testsuite/samples/gradient-tests.swf",
                  "gnash/testsuite/samples/gradient-tests.png", 8, 6, 52, 0.125},
        // 4.38 %: tiles of the JPEG shrunk eight to twelve times, sampled
        // bilinearly where the player filters them otherwise, and the edges
        // of its shapes.
        suite("acid_bitmap_fill", "from_shumway/acid/acid-bitmap-fill", 0.045),
        suite("acid_clip", "from_shumway/acid/acid-clip", 0.0005),  // 0 %
        // 0 % at 3 levels: the JPEG at its own size, each pixel as decoded.
        suite("acid_bitmap_fill_2", "from_shumway/acid/acid-bitmap-fill-2", 0.0005),
    };
}

// Movies whose frame only the engine draws: their texts are drawn from the
// glyph pages of the import, which the rasteriser alone does not use. Their
// budgets are the engine's, below. (The fields of leading_embedded_font are
// made by its script, which the engine does not run, so its frame would stay
// blank; EngineTextRender checks its fonts' leading instead.)
std::vector<Reference> textReferences() {
    return {
        suite("edittext_border_basic", "visual/edittext/edittext_border_basic", 0.012),
    };
}

// A reference drawn at low quality has hard edges: it is compared with a
// render without anti-aliasing, at one pixel per stage pixel, so that its
// share measures geometry and colour rather than edge smoothing.
bool lowQuality(const Reference& ref) {
    return reference::tomlLowQuality(testsupport::fixture(ref.expected).parent_path() / "test.toml");
}

const Reference& referenceNamed(const std::string& name) {
    static const std::vector<Reference> all = [] {
        std::vector<Reference> list = references();
        for (Reference& ref : textReferences()) list.push_back(std::move(ref));
        return list;
    }();
    for (const Reference& ref : all)
        if (name == ref.name) return ref;
    throw std::invalid_argument("no reference " + name);
}

// The engine draws the shape pictures of the import: at low quality, those
// drawn again at one pixel per stage pixel with hard edges; otherwise the 2x
// pictures filtered down to the stage's scale. Measured shares, OpenGL and
// software, are beside each case.
struct EngineReference {
    const char* name;
    const char* renderer;
    double budget;
};

std::vector<EngineReference> engineReferences() {
    const struct {
        const char* name;
        double opengl, software;
    } budgets[] = {
        {"layers", 0.0005, 0.0005},        // 0 %, 0 %
        {"overlaps", 0.0005, 0.0005},      // 0.003 %, 0.003 %
        {"winding_rule", 0.0005, 0.0005},  // 0 %, 0 %
        // 2.31 %, 2.31 %: the text field that the movie's script makes.
        {"stage_offset", 0.025, 0.025},
        {"focal_radial", 0.0005, 0.0005},  // 0 %, 0 %
        {"gradients", 0.0005, 0.0005},     // 0 %, 0 %
        {"radial", 0.0005, 0.0005},        // 0 %, 0 %
        {"reflect", 0.0005, 0.0005},       // 0 %, 0 %
        {"repeat", 0.0005, 0.0005},        // 0 %, 0 %
        {"nonsequential_ratios", 0.0005, 0.0005},  // 0 %, 0 %
        {"same_ratios", 0.0005, 0.0005},           // 0 %, 0 %
        {"issue_9892", 0.0005, 0.0005},            // 0.001 %, 0.001 %
        {"radial_same_ratios", 0.0025, 0.0025},    // 0.19 %, 0.19 %: as the rasteriser's.
        {"masks", 0.00032, 0.00032},  // 0.031 %, 0.031 %: as the rasteriser's.
        // 0 %, 0 %: also the two masks placed half a pixel off their
        // picture's grid, which SDL's software renderer would draw half a
        // pixel off were their quads not cut to whole pixels within them.
        {"clipping", 0.0005, 0.0005},
        {"color_transform", 0.0005, 0.0005},  // 0 %, 0 %
        // 11.4 %, 11.4 %: as the rasteriser's.
        {"bitmap_fills", 0.125, 0.12},
        // 4.41 %, 4.38 %: as the rasteriser's.
        {"acid_bitmap_fill", 0.045, 0.045},
        // 0.0005 %, 0.019 %: a few edge pixels of a circle mask.
        {"acid_clip", 0.0005, 0.0005},
        {"acid_bitmap_fill_2", 0.0005, 0.0005},  // 0 %, 0 %
        // 1.17 %, 1.17 %: the movie's script colours the borders of three of
        // its fields (red, magenta, white), which the engine, not running
        // the script, draws black (117 pixels, the three borders whole);
        // every other pixel matches.
        {"edittext_border_basic", 0.012, 0.012},
    };
    std::vector<EngineReference> list;
    for (const auto& b : budgets) {
        list.push_back({b.name, "opengl", b.opengl});
        list.push_back({b.name, "software", b.software});
    }
    return list;
}

int toleranceOf(const Reference& ref) {
    const auto expectedPath = testsupport::fixture(ref.expected);
    return ref.tolerance >= 0 ? ref.tolerance : reference::tomlTolerance(expectedPath.parent_path() / "test.toml");
}

// Compares a render with its reference image and reports the share of
// pixels outside the tolerance; keeps the actual and difference images
// when the share is over the budget or OMBRIN_KEEP_RENDERS is set.
void expectWithinBudget(const Reference& ref, const reference::Render& render, const std::string& label,
                        double budget) {
    const auto expectedPath = testsupport::fixture(ref.expected);
    const int tolerance = toleranceOf(ref);
    const reference::RgbaImage expected = testsupport::loadPng(expectedPath);
    ASSERT_GT(expected.width, 0);

    reference::RgbaImage difference;
    const reference::Comparison result =
        reference::compare(render.image, expected, tolerance, ref.offsetX, ref.offsetY, &difference);
    std::cout << label << ": " << result.outside << " of " << result.total << " pixels (" << result.share() * 100
              << " %) outside tolerance " << tolerance << ", budget " << budget * 100 << " %\n";
    const bool keep = std::getenv("OMBRIN_KEEP_RENDERS") != nullptr;
    if (result.share() > budget || keep) {
        const std::filesystem::path out = OMBRIN_RENDER_OUTPUT_DIR;
        testsupport::savePng(render.image, out / (label + ".actual.png"));
        testsupport::savePng(difference, out / (label + ".difference.png"));
    }
    EXPECT_LE(result.share(), budget) << "actual and difference images are in " << OMBRIN_RENDER_OUTPUT_DIR;
}

class ReferenceRender : public testing::TestWithParam<Reference> {};

TEST_P(ReferenceRender, StaysWithinItsBudget) {
    const Reference& ref = GetParam();
    const auto swf = testsupport::fixture(ref.swf);
    SKIP_WITHOUT_FIXTURE(swf, testsupport::fixture(ref.expected));
    const bool low = lowQuality(ref);
    const reference::Render render = reference::renderFirstFrame(swf, low ? 1 : ref.scale, !low);
    ASSERT_TRUE(render.error.empty()) << render.error;
    EXPECT_TRUE(render.canvasOk);
    expectWithinBudget(ref, render, ref.name, ref.budget);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceRender, testing::ValuesIn(references()),
                         [](const testing::TestParamInfo<Reference>& info) { return std::string(info.param.name); });

class EngineReferenceRender : public testing::TestWithParam<EngineReference> {
public:
    static std::string label(const testing::TestParamInfo<EngineReference>& info) {
        return std::string(info.param.name) + "_" + info.param.renderer;
    }
};

TEST_P(EngineReferenceRender, StaysWithinItsBudget) {
    const Reference& ref = referenceNamed(GetParam().name);
    const auto swf = testsupport::fixture(ref.swf);
    SKIP_WITHOUT_FIXTURE(swf, testsupport::fixture(ref.expected));
    const reference::Render render = reference::renderWithEngine(swf, GetParam().renderer, !lowQuality(ref));
    ASSERT_TRUE(render.error.empty()) << render.error;
    expectWithinBudget(ref, render, std::string("engine_") + GetParam().name + "_" + GetParam().renderer,
                       GetParam().budget);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EngineReferenceRender, testing::ValuesIn(engineReferences()),
                         EngineReferenceRender::label);

// A budget at or above the share by which a blank frame misses the
// reference would pass a drawing that shows nothing. A movie whose script
// draws what its reference shows (bitmapdata_embedded, whose reference is
// blank, leading_embedded_font) can have no case here.
TEST(ReferenceBudgets, EachLiesBelowTheShareOfABlankFrame) {
    std::map<std::string, double> largest;
    for (const Reference& ref : references()) largest[ref.name] = ref.budget;
    for (const EngineReference& e : engineReferences()) largest[e.name] = std::max(largest[e.name], e.budget);
    for (const auto& [name, budget] : largest) {
        SCOPED_TRACE(name);
        const Reference& ref = referenceNamed(name);
        const auto swf = testsupport::fixture(ref.swf);
        const auto expectedPath = testsupport::fixture(ref.expected);
        if (testsupport::fixtureMissing({swf, expectedPath})) continue;
        const reference::RgbaImage blank = reference::blankStage(swf);
        ASSERT_GT(blank.width, 0);
        const double share =
            reference::compare(blank, testsupport::loadPng(expectedPath), toleranceOf(ref), ref.offsetX, ref.offsetY)
                .share();
        std::cout << name << ": a blank frame misses " << share * 100 << " %, budget " << budget * 100 << " %\n";
        EXPECT_LT(budget, share);
    }
}

// Movies with a text field in an embedded font and no reference image: the
// field's text must show, in ink, inside the box where the field stands.
struct TextMovie {
    const char* name;
    const char* swf;
    int left, top, right, bottom;  // the ink's expected bounds, stage pixels
};

class EngineTextRender : public testing::TestWithParam<const char*> {};

TEST_P(EngineTextRender, DrawsTheFieldsTextInItsBox) {
    const TextMovie movies[] = {
        // "!" in Verdana, and "AB" in a font whose glyphs are bars.
        {"DefineFont2", "ruffle/swf/tests/swfs/DefineFont2-CS6.swf", 24, 20, 36, 44},
        {"DefineFont3", "ruffle/swf/tests/swfs/DefineFont3-CS6.swf", 24, 18, 50, 40},
    };
    for (const TextMovie& movie : movies) {
        SCOPED_TRACE(movie.name);
        const auto swf = testsupport::fixture(movie.swf);
        if (testsupport::fixtureMissing(swf)) continue;
        const reference::Render render = reference::renderWithEngine(swf, GetParam(), true);
        ASSERT_TRUE(render.error.empty()) << render.error;
        const std::filesystem::path out = OMBRIN_RENDER_OUTPUT_DIR;
        testsupport::savePng(render.image, out / (std::string("engine_") + movie.name + "_" + GetParam() + ".png"));
        int left = render.image.width, top = render.image.height, right = -1, bottom = -1;
        for (int y = 0; y < render.image.height; ++y)
            for (int x = 0; x < render.image.width; ++x) {
                const auto p = render.image.at(x, y);
                if (p[0] + p[1] + p[2] > 3 * 128) continue;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        std::cout << movie.name << ": ink " << left << "," << top << " to " << right << "," << bottom << "\n";
        ASSERT_GE(right, 0) << "no text drawn";
        EXPECT_GE(left, movie.left);
        EXPECT_GE(top, movie.top);
        EXPECT_LE(right, movie.right);
        EXPECT_LE(bottom, movie.bottom);
    }
}

// The movie's two fonts differ only in their leading (the gap below a line):
// its fields come from its script, so the test makes its own, two lines of
// "a" (a square on the baseline) in each font.
TEST_P(EngineTextRender, LeadingOfAnImportedFontSpacesItsLines) {
    const auto swf = testsupport::fixture("ruffle/tests/tests/swfs/visual/fonts/leading_embedded_font/test.swf");
    SKIP_WITHOUT_FIXTURE(swf);
    const testsupport::TempDir out;
    std::string error;
    const std::string game = reference::importMovie(swf, out, error);
    ASSERT_FALSE(game.empty()) << error;

    testsupport::OffscreenRenderer screen(GetParam(), 200, 100);
    ASSERT_TRUE(screen);
    engine::TextRenderer text;
    ASSERT_TRUE(text.load(screen.renderer(), game));
    const char* const names[] = {"TestFontGap100", "TestFontGap0"};
    SDL_SetRenderDrawColor(screen.renderer(), 255, 255, 255, 255);
    SDL_RenderClear(screen.renderer());
    for (int i = 0; i < 2; ++i) {
        const engine::Font* font = text.fontByName(names[i]);
        ASSERT_NE(font, nullptr) << names[i];
        engine::TextField field;
        field.xMin = float(i * 100);
        field.xMax = field.xMin + 100;
        field.yMax = 100;
        field.font = uint16_t(std::find_if(text.fonts.begin(), text.fonts.end(), [&](const auto& f) {
                                  return &f.second == font;
                              })->first);
        field.height = 40;
        field.text = "a\na";
        text.edits[uint16_t(100 + i)] = field;
        text.renderField(uint16_t(100 + i), nullptr, engine::Affine{}, engine::ColorTransform{});
    }
    const testsupport::RgbaImage image = screen.read();
    testsupport::savePng(image, std::filesystem::path(OMBRIN_RENDER_OUTPUT_DIR) /
                                    (std::string("engine_leading_") + GetParam() + ".png"));

    // The top of the second square in a column through both squares.
    const auto secondTop = [&](int x) {
        bool inFirst = false, gap = false;
        for (int y = 0; y < image.height; ++y) {
            const bool ink = image.at(x, y)[0] < 128;
            if (ink && gap) return y;
            if (ink) inFirst = true;
            if (!ink && inFirst) gap = true;
        }
        return -1;
    };
    const int withGap = secondTop(15), withoutGap = secondTop(115);
    ASSERT_GT(withoutGap, 0);
    // A line is (ascent + descent) x 40 / 64 = 40 units apart without leading,
    // and 6.4 x 40 / 64 = 4 units further with it.
    EXPECT_NEAR(withoutGap, 42, 1);
    EXPECT_NEAR(withGap - withoutGap, 4, 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, EngineTextRender, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

}  // namespace
