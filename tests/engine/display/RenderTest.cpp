// Drawing clip trees on both renderers: masks of every kind (timeline mask
// layers, masked siblings, attached masks, masks inside masks), colour
// transforms, alpha, grayscale, interpolated placements and image quads.
// The masked frames are saved as PNG files beside the test program.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "BuiltLibrary.h"
#include "MaskStack.h"
#include "MovieClip.h"
#include "Offscreen.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "SurfaceCount.h"
#include "SwfTags.h"

using namespace testsupport;
using engine::Affine;
using engine::ColorTransform;
using engine::MovieClip;

namespace {

using Pixel = std::array<uint8_t, 4>;

const Pixel kShapeRed{220, 0, 0, 255}, kGreen{0, 200, 0, 255}, kMaskBlue{0, 0, 255, 255}, kBackdrop{30, 30, 30, 255};

Place placed(uint16_t depth, uint16_t character, float x, float y) {
    Place p = placeAt(depth, character);
    p.matrix = swfimport::Matrix{1, 0, 0, 1, x, y};
    return p;
}

// Shapes: 1 a 40-unit square (red), 2 a 20 x 40 bar (blue, used as a mask),
// 3 a 10-unit square (green). Classes:
//   Masked (20): the bar at (10, 10) masks the square at depth 2; the small
//     square at (50, 50), depth 3, lies past the mask's depths.
//   Content (22), Cover (23): the square and the bar alone.
//   Pair (21): Content named "content" and Cover named "cover" at (10, 10).
//   Mover (24): the small square at x 0, then at x 10 with its green removed.
//   Tinted (25): small squares with colour transforms, and a Box whose alpha is 0.
//   Box (26): the small square.
SwfBuilder renderMovie() {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 40, 40)).tag(shapeBox(2, 0, 0, 20, 40)).tag(shapeBox(3, 0, 0, 10, 10));

    SwfBuilder masked;
    Place mask = placed(1, 2, 10, 10);
    mask.clipDepth = 2;
    masked.tag(placeObject(mask)).tag(placeObject(placeAt(2, 1))).tag(placeObject(placed(3, 3, 50, 50))).showFrame();
    movie.tag(defineSprite(20, 1, masked));

    SwfBuilder content, cover, box;
    content.tag(placeObject(placeAt(1, 1))).showFrame();
    cover.tag(placeObject(placeAt(1, 2))).showFrame();
    box.tag(placeObject(placeAt(1, 3))).showFrame();
    movie.tag(defineSprite(22, 1, content)).tag(defineSprite(23, 1, cover)).tag(defineSprite(26, 1, box));

    SwfBuilder pair;
    Place contentAt = placeAt(1, 22);
    contentAt.name = "content";
    Place coverAt = placed(2, 23, 10, 10);
    coverAt.name = "cover";
    pair.tag(placeObject(contentAt)).tag(placeObject(coverAt)).showFrame();
    movie.tag(defineSprite(21, 1, pair));

    SwfBuilder mover;
    Place moved;
    moved.depth = 1;
    moved.move = true;
    moved.matrix = swfimport::Matrix{1, 0, 0, 1, 10, 0};
    moved.cxform = swfimport::Cxform{1, 0, 1, 1, 0, 0, 0, 0};
    mover.tag(placeObject(placeAt(1, 3))).showFrame().tag(placeObject(moved)).showFrame();
    movie.tag(defineSprite(24, 2, mover));

    SwfBuilder tinted;
    Place brighter = placeAt(1, 3);
    brighter.cxform = swfimport::Cxform{1, 1, 1, 1, 0.5f, 0, 0, 0};
    Place darker = placed(2, 3, 20, 0);
    darker.cxform = swfimport::Cxform{1, 0.5f, 1, 1, -0.5f, 0, 0, 0};
    Place faded = placed(3, 3, 40, 0);
    faded.name = "faded";
    Place hidden = placed(4, 26, 60, 0);
    hidden.name = "hidden";
    hidden.cxform = swfimport::Cxform{1, 1, 1, 0, 0, 0, 0, 0};
    tinted.tag(placeObject(brighter)).tag(placeObject(darker)).tag(placeObject(faded)).tag(placeObject(hidden));
    movie.tag(defineSprite(25, 1, tinted.showFrame()));

    movie.tag(symbolClass({{20, "Masked"},
                           {21, "Pair"},
                           {22, "Content"},
                           {23, "Cover"},
                           {24, "Mover"},
                           {25, "Tinted"},
                           {26, "Box"}}));
    return movie;
}

SDL_Texture* textureOf(SDL_Renderer* renderer, RgbaImage& image) {
    SDL_Surface* surface =
        SDL_CreateSurfaceFrom(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_DestroySurface(surface);
    return texture;
}

class RenderTest : public testing::TestWithParam<const char*> {
protected:
    // A 100 x 100 stage letterboxed into 240 x 200 pixels: two pixels a unit,
    // bars of 20 pixels left and right.
    static constexpr int kWindowW = 240, kWindowH = 200, kStage = 100;

    OffscreenRenderer screen{GetParam(), kWindowW, kWindowH};
    GameFolder game;
    std::unique_ptr<engine::SymbolLibrary> library = libraryOf(renderMovie());
    engine::ShapeTextures shapes;
    engine::MaskStack masks;

    void SetUp() override {
        ASSERT_TRUE(screen);
        game.shape(1, RgbaImage(80, 80, kShapeRed));
        game.shape(2, RgbaImage(40, 80, kMaskBlue));
        game.shape(3, RgbaImage(20, 20, kGreen));
        shapes.init(screen.renderer(), game.path(), 2);
    }

    void TearDown() override { MovieClip::flushDeferredDeletes(); }

    engine::RenderContext context(bool withMasks = true) {
        return {screen.renderer(), library.get(), &shapes, nullptr, false, 1, withMasks ? &masks : nullptr, false};
    }

    std::unique_ptr<MovieClip> make(const char* className) {
        auto clip = MovieClip::create(library.get(), className);
        EXPECT_NE(clip, nullptr) << className;
        return clip;
    }

    // Draws the clip on the window's stage and returns the window's pixels.
    RgbaImage onStage(const MovieClip& clip, const engine::RenderContext& ctx) {
        SDL_SetRenderTarget(screen.renderer(), nullptr);
        SDL_SetRenderLogicalPresentation(screen.renderer(), kStage, kStage, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        SDL_SetRenderDrawColor(screen.renderer(), kBackdrop[0], kBackdrop[1], kBackdrop[2], 255);
        SDL_RenderClear(screen.renderer());
        clip.render(ctx, Affine{}, ColorTransform{});
        return screen.read();
    }

    // The window pixel in the middle of a stage unit.
    static Pixel stageAt(const RgbaImage& window, int x, int y) { return window.at(20 + 2 * x + 1, 2 * y + 1); }

    // Draws the clip into a target of that many pixels cleared to opaque black.
    RgbaImage inTarget(const MovieClip& clip, int width, int height, const Affine& transform = {},
                       const ColorTransform& color = {}, const engine::RenderContext* ctx = nullptr) {
        screen.target(width, height, {0, 0, 0, 255});
        clip.render(ctx ? *ctx : context(), transform, color);
        return screen.read();
    }
};

struct Probe {
    const char* what;
    int x, y;  // stage units
    Pixel expected;
};

struct MaskCase {
    const char* name;
    std::function<std::unique_ptr<MovieClip>(engine::SymbolLibrary*)> build;
    std::vector<Probe> probes;
    size_t levels;  // mask nesting levels used
};

// The square spans 0 ... 40 and the bar 10 ... 30 by 10 ... 50 in every case.
std::vector<MaskCase> maskCases() {
    const Probe inside{"content inside the mask", 20, 20, kShapeRed};
    const Probe outside{"content outside the mask", 35, 20, kBackdrop};
    const Probe maskOnly{"mask without content", 15, 45, kBackdrop};
    const Probe away{"nothing", 5, 5, kBackdrop};
    return {
        {"layer",
         [](engine::SymbolLibrary* library) { return MovieClip::create(library, "Masked"); },
         {inside, outside, maskOnly, away, {"after the masked depths", 55, 55, kGreen}},
         1},
        {"sibling",
         [](engine::SymbolLibrary* library) {
             auto pair = MovieClip::create(library, "Pair");
             pair->getChildByName("content")->setMask(pair->getChildByName("cover"));
             return pair;
         },
         {inside, outside, maskOnly, away},
         1},
        {"attached",
         [](engine::SymbolLibrary* library) {
             auto root = MovieClip::createEmpty(library);
             MovieClip* content = root->attach("content", MovieClip::create(library, "Content"));
             MovieClip* cover = root->attach("cover", MovieClip::create(library, "Cover"));
             cover->hasPosition = true;
             cover->x = cover->y = 10;
             content->setMask(cover);
             return root;
         },
         {inside, outside, maskOnly, away},
         1},
        {"mask holding a mask layer",
         [](engine::SymbolLibrary* library) {
             // The layer case as the mask of the square: its own mask layer
             // clips nothing there, so the whole square it masks counts.
             auto root = MovieClip::createEmpty(library);
             MovieClip* content = root->attach("content", MovieClip::create(library, "Content"));
             content->setMask(root->attach("cover", MovieClip::create(library, "Masked")));
             return root;
         },
         {inside,
          {"outside the inner mask's bar", 35, 20, kShapeRed},
          {"above the inner mask's bar", 5, 5, kShapeRed},
          {"past the square", 45, 20, kBackdrop}},
         1},
        {"nested",
         [](engine::SymbolLibrary* library) {
             // The layer case, masked again by the bar at (0, 0).
             auto root = MovieClip::createEmpty(library);
             MovieClip* masked = root->attach("masked", MovieClip::create(library, "Masked"));
             masked->setMask(root->attach("cover", MovieClip::create(library, "Cover")));
             return root;
         },
         {{"inside both masks", 15, 20, kShapeRed},
          {"outside the outer mask", 25, 20, kBackdrop},
          {"outside the inner mask", 5, 20, kBackdrop},
          {"cut by the outer mask", 55, 55, kBackdrop}},
         2},
    };
}

TEST_P(RenderTest, MaskedClipShowsContentOnlyInsideTheMask) {
    for (const MaskCase& c : maskCases()) {
        SCOPED_TRACE(c.name);
        const auto clip = c.build(library.get());
        ASSERT_NE(clip, nullptr);
        const RgbaImage window = onStage(*clip, context());
        ASSERT_EQ(window.width, kWindowW);
        EXPECT_TRUE(savePng(window, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("masked-") + c.name + "-" + GetParam() + ".png")));
        for (const Probe& p : c.probes) {
            const Pixel pixel = stageAt(window, p.x, p.y);
            EXPECT_TRUE(near(pixel, p.expected)) << p.what << ": " << describe(pixel);
        }
        EXPECT_EQ(window.at(5, 100), kBackdrop) << "the letterbox bar";
        EXPECT_EQ(masks.depth, 0u);
        EXPECT_EQ(masks.levels.size(), c.levels);
        EXPECT_EQ(masks.logicalWidth, kStage);
        EXPECT_EQ(masks.targetWidth, 200) << "the presentation's output rectangle";
        EXPECT_EQ(masks.targetHeight, 200);
    }
}

// Frames of a masked clip standing still: the mask and its content are
// composed within the mask's bounds, in what the first frame makes and the
// next ones keep. The pictures are drawn at their own size, which SDL's
// software renderer copies without a scratch surface of its own.
TEST_P(RenderTest, AMaskCostsItsAreaAndNoSurfaceAfterTheFirstFrame) {
    const auto clip = make("Masked");
    SDL_Renderer* renderer = screen.renderer();
    const auto frame = [&] {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderLogicalPresentation(renderer, kStage, kStage, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        SDL_SetRenderDrawColor(renderer, kBackdrop[0], kBackdrop[1], kBackdrop[2], 255);
        SDL_RenderClear(renderer);
        clip->render(context(), Affine{}, ColorTransform{});
        SDL_FlushRenderer(renderer);
    };
    frame();
    ASSERT_EQ(masks.levels.size(), 1u);
    const engine::MaskStack::Level& first = masks.levels[0];
    SDL_Texture* const content = first.content;
    const uint32_t* const under = first.under.data();
    // The bar is 40 x 80 pixels; a pixel around it is taken for its edges.
    EXPECT_GE(first.area.w, 40);
    EXPECT_LE(first.area.w, 46);
    EXPECT_GE(first.area.h, 80);
    EXPECT_LE(first.area.h, 86);
    if (first.content) {
        EXPECT_LT(first.width, 200) << "not the whole stage's";
        EXPECT_LT(first.height, 200);
    }
    {
        const SurfaceCount count;
        for (int i = 0; i < 60; ++i) frame();
        EXPECT_EQ(count.blocks(), 0u);
    }
    EXPECT_EQ(masks.levels.size(), 1u);
    EXPECT_EQ(masks.levels[0].content, content) << "the targets are kept";
    EXPECT_EQ(masks.levels[0].under.data(), under) << "the window's pixels go where they went";
    EXPECT_TRUE(near(stageAt(screen.read(), 20, 20), kShapeRed));
}

// A clip rectangle set by the caller (a part of the frame drawn again)
// holds for what a mask shows, and the mask reaches no further than the
// stage.
TEST_P(RenderTest, MaskedContentKeepsToTheCallersClipAndTheStage) {
    const auto clip = make("Masked");
    SDL_Renderer* renderer = screen.renderer();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderLogicalPresentation(renderer, kStage, kStage, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    SDL_SetRenderDrawColor(renderer, kBackdrop[0], kBackdrop[1], kBackdrop[2], 255);
    SDL_RenderClear(renderer);
    const SDL_Rect left{0, 0, 20, kStage};
    SDL_SetRenderClipRect(renderer, &left);
    clip->render(context(), Affine{}, ColorTransform{});
    SDL_SetRenderClipRect(renderer, nullptr);
    const RgbaImage window = screen.read();
    EXPECT_TRUE(near(stageAt(window, 15, 20), kShapeRed)) << describe(stageAt(window, 15, 20));
    EXPECT_TRUE(near(stageAt(window, 25, 20), kBackdrop)) << "inside the mask, outside the clip";
    EXPECT_TRUE(near(stageAt(window, 5, 5), kBackdrop));

    // The square at (70, 0) under the bar at (85, 10), which reaches 5 units
    // past the stage's right edge into the letterbox bar.
    auto root = MovieClip::createEmpty(library.get());
    MovieClip* content = root->attach("content", make("Content"));
    content->hasPosition = true;
    content->x = 70;
    MovieClip* cover = root->attach("cover", make("Cover"));
    cover->hasPosition = true;
    cover->x = 85;
    cover->y = 10;
    content->setMask(cover);
    const RgbaImage edge = onStage(*root, context());
    EXPECT_TRUE(near(stageAt(edge, 95, 20), kShapeRed)) << describe(stageAt(edge, 95, 20));
    EXPECT_TRUE(near(stageAt(edge, 80, 20), kBackdrop));
    EXPECT_EQ(edge.at(20 + 2 * kStage + 4, 40), kBackdrop) << "the letterbox bar";

    cover->x = 120;
    const RgbaImage past = onStage(*root, context());
    EXPECT_TRUE(near(stageAt(past, 95, 20), kBackdrop)) << "a mask past the stage shows nothing";
}

TEST_P(RenderTest, MaskEdgesBlendTheSameOnEveryRenderer) {
    // The bar's first column is half transparent: both ways of compositing
    // scale the content there by the mask's alpha.
    RgbaImage softEdge(40, 80, kMaskBlue);
    for (int y = 0; y < 80; ++y) softEdge.set(0, y, {0, 0, 255, 128});
    game.shape(2, softEdge);
    auto root = MovieClip::createEmpty(library.get());
    MovieClip* content = root->attach("content", make("Content"));
    MovieClip* cover = root->attach("cover", make("Cover"));
    cover->hasPosition = true;
    cover->x = cover->y = 10;
    content->setMask(cover);
    const RgbaImage window = onStage(*root, context());
    // Unit 10 covers window pixels 40 and 41 past the 20-pixel bar: the
    // bar's first picture column lands on 40.
    const Pixel edge = window.at(20 + 20, 30);
    EXPECT_TRUE(near(edge, {125, 15, 15, 255}, 6)) << describe(edge);
    EXPECT_TRUE(near(window.at(20 + 21, 30), kShapeRed)) << describe(window.at(20 + 21, 30));
    EXPECT_TRUE(near(window.at(20 + 19, 30), kBackdrop)) << describe(window.at(20 + 19, 30));
}

TEST_P(RenderTest, MasksOffTheirPicturesGridKeepTheirEdges) {
    game.maskShape(2, RgbaImage(40, 80, {255, 255, 255, 255}));
    // Drawn at half the stage's scale, one pixel a unit, the bar's picture
    // has two texels to a pixel; placed at x 10.5, its left edge lies at
    // 20 + 10.5 (past the 20-pixel bar of the letterbox), half over pixel 30.
    auto root = MovieClip::createEmpty(library.get());
    MovieClip* content = root->attach("content", make("Content"));
    MovieClip* cover = root->attach("cover", make("Cover"));
    cover->hasPosition = true;
    cover->x = 10.5f;
    cover->y = 10;
    content->setMask(cover);
    SDL_SetRenderTarget(screen.renderer(), nullptr);
    SDL_SetRenderLogicalPresentation(screen.renderer(), kStage, kStage, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    SDL_SetRenderDrawColor(screen.renderer(), kBackdrop[0], kBackdrop[1], kBackdrop[2], 255);
    SDL_RenderClear(screen.renderer());
    root->render(context(), Affine{0.5f, 0, 0, 0.5f, 0, 0}, ColorTransform{});
    const RgbaImage window = screen.read();
    // Also on SDL's software renderer, which would move a quad's corners to
    // whole pixels and the edge with them, half a pixel, whole.
    const Pixel edge = window.at(30, 30);
    EXPECT_TRUE(near(edge, {125, 15, 15, 255}, 6)) << describe(edge);
    EXPECT_TRUE(near(window.at(29, 30), kBackdrop)) << describe(window.at(29, 30));
    EXPECT_TRUE(near(window.at(31, 30), kShapeRed)) << describe(window.at(31, 30));
}

TEST_P(RenderTest, WithoutMaskStackMasksAreNotApplied) {
    const auto clip = make("Masked");
    const RgbaImage window = onStage(*clip, context(false));
    EXPECT_TRUE(near(stageAt(window, 35, 20), kShapeRed)) << "content drawn plainly";
    EXPECT_TRUE(near(stageAt(window, 15, 45), kBackdrop)) << "the mask layer is not drawn";
    EXPECT_TRUE(near(stageAt(window, 55, 55), kGreen));
    EXPECT_TRUE(masks.levels.empty());
}

TEST_P(RenderTest, ForeignTargetDrawsMaskedContentPlainly) {
    // A capture or a baked sheet draws into a texture of its own.
    const auto clip = make("Masked");
    const RgbaImage out = inTarget(*clip, 60, 60);
    EXPECT_TRUE(near(out.at(35, 20), kShapeRed)) << describe(out.at(35, 20));
    EXPECT_TRUE(near(out.at(15, 45), {0, 0, 0, 255})) << "the mask itself is not drawn";
    EXPECT_TRUE(masks.levels.empty());
}

TEST_P(RenderTest, ColourTransformsConcatenateAndTint) {
    auto clip = make("Tinted");
    MovieClip* hidden = clip->getChildByName("hidden");
    ASSERT_NE(hidden, nullptr);
    MovieClip* under = hidden->attach("under", make("Box"));
    under->hasPosition = true;
    under->x = -50;  // would land between the first two squares
    clip->setChildAlpha("faded", 0.25f);

    struct Case {
        const char* what;
        ColorTransform parent;
        Pixel brighter, darker, faded;
    };
    const Case cases[] = {
        {"alone", {}, {128, 200, 0, 255}, {0, 100, 0, 255}, {0, 50, 0, 255}},
        // The parent halves green and adds a quarter of red: the first
        // square's red offset is 0.5 x 1 + 0.25, the second's -0.5 + 0.25;
        // the faded square's added red is weighted by its alpha too.
        {"under a parent", {1, 0.5f, 1, 1, 0.25f, 0, 0, 0}, {191, 100, 0, 255}, {0, 50, 0, 255}, {16, 25, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RgbaImage out = inTarget(*clip, 80, 10, {}, c.parent);
        EXPECT_TRUE(near(out.at(5, 5), c.brighter, 3)) << describe(out.at(5, 5));
        EXPECT_TRUE(near(out.at(25, 5), c.darker, 3)) << describe(out.at(25, 5));
        EXPECT_TRUE(near(out.at(45, 5), c.faded, 3)) << describe(out.at(45, 5));
        EXPECT_EQ(out.at(65, 5), (Pixel{0, 0, 0, 255})) << "alpha 0: not drawn";
        EXPECT_EQ(out.at(15, 5), (Pixel{0, 0, 0, 255})) << "nor its attached clips";
    }
    clip->setChildAlpha("faded", 0);
    EXPECT_EQ(inTarget(*clip, 80, 10).at(45, 5), (Pixel{0, 0, 0, 255})) << "an alpha override of 0";
}

TEST_P(RenderTest, ColourTransformsApplyToTheColourBeforeItIsBlended) {
    // The green square (0, 200, 0) over gray: each channel becomes
    // clamp(c x multiplier + offset), and the alpha multiplier plus offset
    // scales its coverage, before it is blended with what lies below.
    const Pixel gray{100, 100, 100, 255};
    struct Case {
        const char* name;
        ColorTransform color;
        Pixel expected;
    } cases[] = {
        {"multipliers alone", {0.5f, 0.5f, 1, 1, 0, 0, 0, 0}, {0, 100, 0, 255}},
        // 0.25 on every channel, and green 200 x 0.5 + 64: the sums stay
        // within 0 ... 1.
        {"a tint", {0.5f, 0.5f, 0.5f, 1, 0.25f, 0.25f, 0.25f, 0}, {64, 164, 64, 255}},
        {"offsets past full", {1, 1, 1, 1, 0.5f, 0.5f, 0, 0}, {128, 255, 0, 255}},
        {"negative offsets stop at zero", {1, 1, 1, 1, -0.5f, -0.5f, 0, 0}, {0, 72, 0, 255}},
        {"a multiplier above one", {1, 2, 1, 1, 0, 0, 0, 0}, {0, 255, 0, 255}},
        // White at half alpha over gray: translucent white, not white.
        {"translucent white", {1, 1, 1, 0.5f, 1, 1, 1, 0}, {178, 178, 178, 255}},
        {"an alpha offset", {1, 1, 1, 0.25f, 0, 0, 0, 0.25f}, {50, 150, 50, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.target(10, 10, gray);
        context().drawShape(3, Affine{}, c.color);
        const Pixel drawn = screen.read().at(5, 5);
        EXPECT_TRUE(near(drawn, c.expected, 2)) << describe(drawn);
    }
}

TEST_P(RenderTest, MasksClipWithTheOutlinesOfTheirShapes) {
    // The bar's outline covers only its left half: a mask shows what lies
    // under its outline, not under its painted picture.
    RgbaImage outline(40, 80, {0, 0, 0, 0});
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 20; ++x) outline.set(x, y, {255, 255, 255, 255});
    game.maskShape(2, outline);
    auto clip = make("Masked");
    const RgbaImage window = onStage(*clip, context());
    EXPECT_TRUE(near(stageAt(window, 15, 20), kShapeRed)) << "under the outline";
    EXPECT_TRUE(near(stageAt(window, 25, 20), kBackdrop)) << "under the picture only";
    EXPECT_TRUE(near(stageAt(window, 15, 45), kBackdrop)) << "the mask itself is not drawn";
    // Drawn as content, the bar shows its own picture.
    const RgbaImage plain = inTarget(*make("Cover"), 20, 40);
    EXPECT_TRUE(near(plain.at(15, 20), kMaskBlue)) << describe(plain.at(15, 20));
}

TEST_P(RenderTest, PicturesDrawnAtTheirOwnSizeAreCopiedTexelForTexel) {
    // A picture of one pixel per unit with a hard edge between two columns,
    // drawn at its own size a quarter, a half and three quarters of a pixel
    // off the grid: it moves to the nearest whole pixel and keeps its edge.
    RgbaImage picture(20, 20, kGreen);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x) picture.set(x, y, kShapeRed);
    GameFolder one;
    one.shape(1, picture, 1);
    shapes.init(screen.renderer(), one.path(), 1);
    const struct {
        float offset;
        int left;  // the first red column
    } cases[] = {{0, 12}, {0.25f, 12}, {0.5f, 12}, {0.75f, 13}, {-0.4f, 12}, {-0.6f, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        screen.target(40, 4, {0, 0, 0, 255});
        context().drawShape(1, Affine{1, 0, 0, 1, 2 + c.offset, 0}, ColorTransform{});
        const RgbaImage out = screen.read();
        EXPECT_EQ(out.at(c.left - 1, 2), (Pixel{kGreen[0], kGreen[1], kGreen[2], 255})) << describe(out.at(c.left - 1, 2));
        EXPECT_EQ(out.at(c.left, 2), (Pixel{kShapeRed[0], kShapeRed[1], kShapeRed[2], 255})) << describe(out.at(c.left, 2));
    }
}

TEST_P(RenderTest, ShapesShownLargerAreDrawnFromTheirPictureAtThatScale) {
    // Shape 3, ten units square, has a blue picture drawn four times as
    // large; its own picture is green.
    game.scaledShape(3, 1, RgbaImage(80, 80, kMaskBlue));
    game.shapeList("scaled.txt", "3 1 4 4 0 0\n");
    const struct {
        float scale;
        Pixel inside;
        int far;  // a pixel inside the shape near its far corner
    } cases[] = {{1, kGreen, 9}, {4, kMaskBlue, 39}, {10, kMaskBlue, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        screen.target(120, 120, kBackdrop);
        context().drawShape(3, Affine{c.scale, 0, 0, c.scale, 0, 0}, ColorTransform{});
        const RgbaImage out = screen.read();
        EXPECT_TRUE(near(out.at(1, 1), c.inside)) << describe(out.at(1, 1));
        EXPECT_TRUE(near(out.at(c.far, c.far), c.inside)) << describe(out.at(c.far, c.far));
        EXPECT_TRUE(near(out.at(c.far + 2, c.far + 2), kBackdrop)) << describe(out.at(c.far + 2, c.far + 2));
    }
}

TEST_P(RenderTest, ShapesFilledWithBitmapsLandOnWholePixels) {
    // Shape 3 at 10.6: on the picture's grid of half pixels it would start
    // at 10.5 and cover half of pixel 10; as a bitmap-filled shape it starts
    // at 11.
    for (const bool snapped : {false, true}) {
        SCOPED_TRACE(snapped);
        GameFolder folder;
        folder.shape(3, RgbaImage(20, 20, kGreen));
        if (snapped) folder.shapeList("snapped.txt", "3\n");
        shapes.releaseTextures();
        shapes.init(screen.renderer(), folder.path(), 2);
        screen.target(40, 4, {0, 0, 0, 255});
        context().drawShape(3, Affine{1, 0, 0, 1, 10.6f, 0}, ColorTransform{});
        const RgbaImage out = screen.read();
        EXPECT_TRUE(near(out.at(11, 2), kGreen)) << describe(out.at(11, 2));
        if (snapped) {
            EXPECT_EQ(out.at(10, 2), (Pixel{0, 0, 0, 255})) << describe(out.at(10, 2));
            EXPECT_TRUE(near(out.at(20, 2), kGreen)) << describe(out.at(20, 2));
            EXPECT_EQ(out.at(21, 2), (Pixel{0, 0, 0, 255})) << describe(out.at(21, 2));
        }
    }
}

TEST_P(RenderTest, QuadsOffThePixelGridLandAlikeOnEveryRenderer) {
    // A one-pixel white texture drawn as a quad 1.8 pixels wide, from 3.6 to
    // 5.4: the pixels it covers most, 4, take it on both renderers.
    RgbaImage dot(1, 1, {255, 255, 255, 255});
    SDL_Texture* texture = textureOf(screen.renderer(), dot);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    screen.target(10, 10, {0, 0, 0, 255});
    engine::drawQuad(screen.renderer(), texture, Affine{}, engine::Quad{3.6f, 3.6f, 5.4f, 5.4f}, 1, 1, 1, 1);
    const RgbaImage out = screen.read();
    EXPECT_EQ(out.at(4, 4), (Pixel{255, 255, 255, 255})) << describe(out.at(4, 4));
    EXPECT_EQ(out.at(2, 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(out.at(6, 6), (Pixel{0, 0, 0, 255}));
    SDL_DestroyTexture(texture);
}

// A quad stretched tens of thousands of units past the clip rectangle, as a
// HUD's column is over a widened stage's gap, shows in the clip on every
// renderer (SDL's software renderer left it out whole).
TEST_P(RenderTest, AQuadReachingFarPastTheClipShowsInIt) {
    RgbaImage dot(1, 1, {255, 255, 255, 255});
    SDL_Texture* texture = textureOf(screen.renderer(), dot);
    ASSERT_NE(texture, nullptr);
    screen.target(40, 10, {0, 0, 0, 255});
    const SDL_Rect clip{10, 2, 20, 6};
    SDL_SetRenderClipRect(screen.renderer(), &clip);
    engine::drawQuad(screen.renderer(), texture, Affine{400, 0, 0, 1, -60000, 0}, engine::Quad{0, 0, 300, 10}, 1, 1,
                     1, 1);
    SDL_SetRenderClipRect(screen.renderer(), nullptr);
    const RgbaImage out = screen.read();
    for (const int x : {10, 20, 29}) EXPECT_EQ(out.at(x, 5), (Pixel{255, 255, 255, 255})) << x;
    EXPECT_EQ(out.at(5, 5), (Pixel{0, 0, 0, 255})) << "left of the clip";
    EXPECT_EQ(out.at(20, 0), (Pixel{0, 0, 0, 255})) << "above the clip";
    SDL_DestroyTexture(texture);
}

TEST_P(RenderTest, GrayscaleReachesShapesButNotBitmaps) {
    auto root = MovieClip::createEmpty(library.get());
    MovieClip* pair = root->attach("pair", make("Pair"));
    pair->grayscale = true;
    RgbaImage redPicture(4, 4, kShapeRed);
    SDL_Texture* red = textureOf(screen.renderer(), redPicture);
    ASSERT_NE(red, nullptr);
    pair->bitmaps.push_back({&red, 0, 0, 4, 4, 50, 0, 4, 4});
    root->attach("plain", make("Box"))->hasPosition = true;
    root->attached.back().clip->x = 60;

    const RgbaImage out = inTarget(*root, 80, 50);
    // 0.212671 x 220, truncated, in the nested sprite's square.
    EXPECT_TRUE(near(out.at(5, 5), {46, 46, 46, 255})) << describe(out.at(5, 5));
    EXPECT_TRUE(near(out.at(51, 1), kShapeRed)) << "bitmaps keep their colour";
    EXPECT_TRUE(near(out.at(65, 5), kGreen)) << "a clip beside the gray one keeps its colour";
    SDL_DestroyTexture(red);
}

TEST_P(RenderTest, PlacementsInterpolateBetweenSteps) {
    auto clip = make("Mover");
    clip->advanceFrame();  // x 0 -> 10, green 1 -> 0
    ASSERT_EQ(clip->currentFrame, 1);
    ASSERT_EQ(clip->previousFrame, 0);
    engine::RenderContext ctx = context();
    ctx.interpolate = true;
    ctx.alpha = 0.25f;
    bool between = false;  // the shell's question: would another alpha draw otherwise?
    ctx.interpolated = &between;
    const Affine four{4, 0, 0, 4, 0, 0};

    // A quarter of the way: x 2.5 units, 10 pixels at four pixels a unit; green at 0.75.
    RgbaImage out = inTarget(*clip, 100, 8, four, {}, &ctx);
    EXPECT_EQ(out.at(9, 4), (Pixel{0, 0, 0, 255}));
    EXPECT_TRUE(near(out.at(10, 4), {0, 150, 0, 255})) << describe(out.at(10, 4));
    EXPECT_TRUE(near(out.at(49, 4), {0, 150, 0, 255}));
    EXPECT_EQ(out.at(50, 4), (Pixel{0, 0, 0, 255}));
    EXPECT_TRUE(between);

    ctx.interpolate = false;
    between = false;
    out = inTarget(*clip, 100, 8, four, {}, &ctx);
    EXPECT_FALSE(between);
    EXPECT_EQ(out.at(39, 4), (Pixel{0, 0, 0, 255})) << "where the step left it";
    EXPECT_EQ(out.at(40, 4), (Pixel{0, 0, 0, 255})) << "without green";

    // A jump has nothing to interpolate from.
    clip->gotoFrame(0, false);
    clip->gotoFrame(1, false);
    ctx.interpolate = true;
    out = inTarget(*clip, 100, 8, four, {}, &ctx);
    EXPECT_EQ(out.at(39, 4), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(clip->previousFrame, -1);
    EXPECT_FALSE(between);
}

TEST_P(RenderTest, BitmapsMapTheirSourceRectangle) {
    RgbaImage picture(20, 10, {0, 0, 0, 255});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) picture.set(x, y, {uint8_t(10 * x), uint8_t(20 * y), 128, 255});
    SDL_Texture* texture = textureOf(screen.renderer(), picture);
    ASSERT_NE(texture, nullptr);
    auto clip = MovieClip::createEmpty(library.get());
    clip->bitmaps.push_back({&texture, 5, 2, 10, 4, 0, 0, 10, 4});
    clip->bitmaps.push_back({nullptr, 0, 0, 1, 1, 0, 0, 30, 30});  // no texture: skipped

    // Offsets of the parent's colour transform do not reach bitmaps.
    const RgbaImage out = inTarget(*clip, 20, 10, Affine{1, 0, 0, 1, 3, 1}, {0.5f, 1, 1, 1, 1, 0, 0, 0});
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 10; ++i) {
            const Pixel expected{uint8_t(5 * (5 + i)), uint8_t(20 * (2 + j)), 128, 255};
            ASSERT_TRUE(near(out.at(3 + i, 1 + j), expected)) << i << ", " << j << ": " << describe(out.at(3 + i, 1 + j));
        }
    EXPECT_EQ(out.at(2, 1), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(out.at(13, 1), (Pixel{0, 0, 0, 255}));
    SDL_DestroyTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderTest, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
