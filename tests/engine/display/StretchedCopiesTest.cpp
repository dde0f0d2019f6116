// Regions of pictures drawn at another size: on the software renderer from
// copies kept stretched to the size shown, with the pixels the renderer's
// own stretch gives on the pixels of the region's edges (cut to a clip
// rectangle, those of the draw without it); on OpenGL as asked.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ImageFile.h"
#include "MemoryBudget.h"
#include "Offscreen.h"
#include "RenderContext.h"
#include "StretchedCopies.h"

using namespace testsupport;
using engine::StretchedCopies;

namespace {

// A static picture as the sheets are made, with colours and alphas that
// change from pixel to pixel, so that every filtered pixel tells where it
// was sampled.
SDL_Texture* patternTexture(SDL_Renderer* renderer, int width, int height) {
    SDL_Surface* surface = SDL_CreateSurface(width, height, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Uint32 pixel = SDL_MapSurfaceRGBA(surface, Uint8(x * 37 + y * 11), Uint8(x * 5 + y * 29),
                                                    Uint8(x * y), Uint8((x + y) % 5 == 0 ? 0 : 90 + (x * 13 + y) % 166));
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = pixel;
        }
    SDL_Texture* texture = engine::imageTexture(renderer, surface);
    SDL_DestroySurface(surface);
    return texture;
}

struct DrawCase {
    const char* name;
    SDL_FRect from, to;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_FColor tint{1, 1, 1, 1};
    bool clipped = false;  // a clip rectangle across the region
    bool stage = true;     // drawn on a stage of 300 x 140 units, letterboxed
};

class StretchedCopiesTest : public testing::TestWithParam<const char*> {
protected:
    static constexpr std::array<uint8_t, 4> kBackground{40, 90, 160, 255};

    // Wider than twice the stage: the stage lies 10 pixels in from the left.
    OffscreenRenderer screen{GetParam(), 620, 280};
    SDL_Texture* picture = nullptr;

    void SetUp() override {
        ASSERT_TRUE(screen);
        picture = patternTexture(screen.renderer(), 96, 64);
        ASSERT_TRUE(picture);
    }

    // The window after `draw`, over a background that blending shows.
    template <typename Draw>
    RgbaImage frame(const DrawCase& c, Draw draw) {
        SDL_Renderer* renderer = screen.renderer();
        SDL_SetRenderLogicalPresentation(renderer, c.stage ? 300 : 0, c.stage ? 140 : 0,
                                         c.stage ? SDL_LOGICAL_PRESENTATION_LETTERBOX
                                                 : SDL_LOGICAL_PRESENTATION_DISABLED);
        SDL_SetRenderDrawColor(renderer, kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
        SDL_RenderClear(renderer);
        const SDL_Rect clip{0, 30, 300, 20};
        SDL_SetRenderClipRect(renderer, c.clipped ? &clip : nullptr);
        SDL_SetTextureBlendMode(picture, c.blend);
        SDL_SetTextureColorModFloat(picture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaModFloat(picture, c.tint.a);
        draw();
        SDL_SetRenderClipRect(renderer, nullptr);
        SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
        return screen.read();
    }

    // What `draw` gives without the case's clip rectangle, cut to it: the
    // background wherever a fill of the whole window under it leaves the
    // background.
    template <typename Draw>
    RgbaImage unclippedCut(DrawCase c, Draw draw) {
        if (!c.clipped) return frame(c, draw);
        const RgbaImage clipped = frame(c, [&] {
            SDL_SetRenderDrawColor(screen.renderer(), 255, 255, 255, 255);
            SDL_RenderFillRect(screen.renderer(), nullptr);
        });
        c.clipped = false;
        RgbaImage whole = frame(c, draw);
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x)
                if (clipped.at(x, y) == kBackground) whole.set(x, y, kBackground);
        return whole;
    }
};

TEST_P(StretchedCopiesTest, DrawsThePixelsOfTheRenderersOwnStretch) {
    const DrawCase cases[] = {
        {"twice the size", {10, 5, 40, 30}, {100.25f, 50.5f, 40, 30}},
        {"twice the size, premultiplied", {10, 5, 40, 30}, {100, 50, 40, 30}, SDL_BLENDMODE_BLEND_PREMULTIPLIED},
        {"twice the size, not blended", {10, 5, 40, 30}, {100, 50, 40, 30}, SDL_BLENDMODE_NONE},
        {"tinted and half seen", {10, 5, 40, 30}, {100, 50, 40, 30}, SDL_BLENDMODE_BLEND, {0.5f, 1, 0.25f, 0.6f}},
        {"shrunk", {0, 0, 96, 64}, {200, 20, 30, 20}},
        {"stretched unevenly, parts of units", {3.5f, 2.25f, 50.5f, 21}, {150.75f, 60.125f, 77.3f, 19.9f}},
        {"past the window's left edge", {0, 0, 96, 64}, {-30, 40, 96, 64}},
        {"past the window's bottom", {0, 0, 96, 64}, {150, 100, 96, 64}},
        {"across the stage's left edge only", {0, 0, 96, 64}, {-3, 40, 96, 64}},
        {"across a clip rectangle", {0, 0, 96, 64}, {100, 0, 96, 64}, SDL_BLENDMODE_BLEND, {1, 1, 1, 1}, true},
        {"across a clip rectangle and the window's left edge, not blended", {0, 0, 96, 64}, {-30, 0, 96, 64},
         SDL_BLENDMODE_NONE, {1, 1, 1, 1}, true},
        {"without a logical stage", {10, 5, 40, 30}, {400, 100, 90, 45}, SDL_BLENDMODE_BLEND, {1, 1, 1, 1}, false,
         false},
        {"the region cut to the picture", {-20, 40, 80, 50}, {100, 40, 80, 50}},
    };
    SDL_Renderer* renderer = screen.renderer();
    for (const DrawCase& c : cases) {
        const RgbaImage asked = unclippedCut(c, [&] {
            const SDL_FRect to = engine::placedOnPixels(renderer, c.to);
            SDL_RenderTexture(renderer, picture, &c.from, &to);
        });
        StretchedCopies copies;
        for (const char* time : {"first", "second", "third"}) {
            const RgbaImage drawn = frame(c, [&] { copies.draw(renderer, picture, c.from, c.to); });
            EXPECT_TRUE(drawn.rgba == asked.rgba) << c.name << ", drawn a " << time << " time";
        }
    }
}

// Regions drawn side by side, and one under the other, each from where the
// one before it ends, meet at a scale that puts their edges between pixels
// (a stage of 350 x 150 units letterboxed at 1.77 pixels a unit): between
// the first and the last no pixel shows the background.
TEST_P(StretchedCopiesTest, RegionsDrawnEdgeToEdgeMeet) {
    SDL_Renderer* renderer = screen.renderer();
    SDL_Surface* surface = SDL_CreateSurface(32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_FillSurfaceRect(surface, nullptr, SDL_MapSurfaceRGBA(surface, 240, 160, 48, 255));
    SDL_Texture* opaque = engine::imageTexture(renderer, surface);
    SDL_DestroySurface(surface);
    ASSERT_TRUE(opaque);
    SDL_SetRenderLogicalPresentation(renderer, 350, 150, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    SDL_SetRenderDrawColor(renderer, kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
    SDL_RenderClear(renderer);
    StretchedCopies copies;
    const SDL_FRect region{0, 0, 16, 16};
    constexpr int kPieces = 12;
    float x = 10.37f;
    for (int i = 0; i < kPieces; ++i, x += 23.3f) copies.draw(renderer, opaque, region, {x, 20, 23.3f, 40});
    float y = 70.21f;
    for (int i = 0; i < kPieces / 2; ++i, y += 11.7f) copies.draw(renderer, opaque, region, {300, y, 30, 11.7f});
    SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    const RgbaImage image = screen.read();
    SDL_DestroyTexture(opaque);

    // The pixels drawn along a line across the pieces: one run of them.
    const auto runs = [&](int fromX, int fromY, int stepX, int stepY, int count) {
        int found = 0;
        bool inside = false;
        for (int i = 0; i < count; ++i) {
            const bool drawn = image.at(fromX + i * stepX, fromY + i * stepY) != kBackground;
            found += drawn && !inside;
            inside = drawn;
        }
        return found;
    };
    const float unit = 620.0f / 350;
    EXPECT_EQ(runs(0, int(40 * unit), 1, 0, image.width), 1) << "side by side";
    EXPECT_EQ(runs(int(315 * unit), 0, 0, 1, image.height), 1) << "one under the other";
    // The row's pixels, counted: as long as the pieces together.
    int across = 0;
    for (int column = 0; column < image.width; ++column) across += image.at(column, int(40 * unit)) != kBackground;
    EXPECT_NEAR(across, kPieces * 23.3f * unit, 1);
}

TEST_P(StretchedCopiesTest, KeepsARegionFromItsFirstDrawAtOneSizeOnTheSoftwareRenderer) {
    const bool software = std::string(GetParam()) == "software";
    SDL_Renderer* renderer = screen.renderer();
    SDL_SetRenderLogicalPresentation(renderer, 300, 140, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    StretchedCopies copies;
    const SDL_FRect cell{0, 0, 32, 32}, other{32, 0, 32, 32};
    copies.draw(renderer, picture, cell, {10, 10, 32, 32});
    EXPECT_EQ(copies.count(), software ? 1u : 0u) << "drawn once";
    EXPECT_EQ(copies.bytes(), software ? 64u * 64u * 4u : 0u);
    copies.draw(renderer, picture, cell, {200.5f, 40, 32, 32});
    EXPECT_EQ(copies.count(), software ? 1u : 0u) << "drawn from the copy, elsewhere";
    copies.draw(renderer, picture, other, {10, 10, 24, 24});
    EXPECT_EQ(copies.count(), software ? 2u : 0u) << "another region";
    // At its own size nothing is stretched.
    SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    copies.draw(renderer, picture, cell, {10, 10, 32, 32});
    EXPECT_EQ(copies.count(), software ? 2u : 0u) << "a copy at its own size";

    // They go with their picture, whoever destroys it.
    SDL_DestroyTexture(std::exchange(picture, nullptr));
    EXPECT_EQ(copies.count(), 0u);
    EXPECT_EQ(copies.bytes(), 0u);

    // A picture drawn into is never kept.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 64, 64);
    ASSERT_TRUE(target);
    SDL_SetTextureScaleMode(target, SDL_SCALEMODE_LINEAR);
    copies.draw(renderer, target, cell, {10, 10, 64, 64});
    EXPECT_EQ(copies.count(), 0u) << "a render target";
    SDL_DestroyTexture(target);
}

// A sheet baked again, or read again after the budget evicted it, gets a new
// texture, possibly where the one before lay: the copies of the one before
// went with it, charges and all, and the new one is drawn from its own pixels.
TEST_P(StretchedCopiesTest, CopiesGoWithTheirPictureAndNeverStandForAnother) {
    SDL_Renderer* renderer = screen.renderer();
    SDL_SetRenderLogicalPresentation(renderer, 300, 140, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    engine::MemoryBudget budget(size_t(1) << 20, 1);
    StretchedCopies copies(StretchedCopies::kBudget, &budget);
    const SDL_FRect cell{0, 0, 32, 32}, other{32, 0, 32, 32};
    copies.draw(renderer, picture, cell, {10, 10, 40, 40});
    copies.draw(renderer, picture, other, {60, 10, 40, 40});
    const bool software = std::string(GetParam()) == "software";
    EXPECT_EQ(copies.count(), software ? 2u : 0u);
    EXPECT_EQ(budget.held(), copies.bytes());
    SDL_DestroyTexture(std::exchange(picture, nullptr));
    EXPECT_EQ(copies.count(), 0u);
    EXPECT_EQ(budget.held(), 0u) << "their charges went with them";

    // Another picture of the same size, drawn as the first was.
    const DrawCase c{"again", cell, {10, 10, 40, 40}};
    SDL_Surface* red = SDL_CreateSurface(96, 64, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(red);
    SDL_FillSurfaceRect(red, nullptr, SDL_MapSurfaceRGBA(red, 250, 10, 10, 255));
    picture = engine::imageTexture(renderer, red);
    SDL_DestroySurface(red);
    ASSERT_TRUE(picture);
    const RgbaImage asked = frame(c, [&] { SDL_RenderTexture(renderer, picture, &c.from, &c.to); });
    const RgbaImage drawn = frame(c, [&] { copies.draw(renderer, picture, c.from, c.to); });
    EXPECT_TRUE(drawn.rgba == asked.rgba) << "its own pixels";
    EXPECT_TRUE(near(drawn.at(40, 40), {250, 10, 10, 255})) << describe(drawn.at(40, 40));
    copies.clear();
    EXPECT_EQ(budget.held(), 0u);
}

TEST_P(StretchedCopiesTest, TheLeastRecentlyDrawnCopiesGoBeyondTheBudget) {
    const size_t cached = std::string(GetParam()) == "software" ? 1 : 0;
    SDL_Renderer* renderer = screen.renderer();
    // Room for one copy of 64 x 64 pixels and a half.
    StretchedCopies copies(64 * 64 * 4 * 3 / 2);
    const SDL_FRect first{0, 0, 32, 32}, second{32, 0, 32, 32}, wide{0, 0, 96, 64};
    copies.draw(renderer, picture, first, {0, 0, 64, 64});
    copies.draw(renderer, picture, second, {0, 0, 64, 64});
    EXPECT_EQ(copies.count(), cached);
    EXPECT_EQ(copies.bytes(), cached * 64u * 64u * 4u);
    // One larger than the whole budget is drawn as asked, never kept.
    copies.draw(renderer, picture, wide, {0, 0, 192, 128});
    EXPECT_EQ(copies.count(), cached);
    copies.clear();
    EXPECT_EQ(copies.count(), 0u);
    EXPECT_EQ(copies.bytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, StretchedCopiesTest, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
