// Warming the renderer's drawing states draws nothing into what the caller
// draws and leaves the renderer's settings as they were.
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "DrawStateWarmup.h"
#include "Offscreen.h"

using namespace testsupport;

namespace {

constexpr int kWindowW = 64, kWindowH = 48;

class DrawStateWarmupTest : public testing::TestWithParam<const char*> {
protected:
    OffscreenRenderer screen{GetParam(), kWindowW, kWindowH};
};

// The caller's target keeps every pixel, and its target, clip rectangle,
// draw colour and blend mode stay, whichever of them it had set.
TEST_P(DrawStateWarmupTest, TheCallersTargetAndSettingsAreLeftAsTheyWere) {
    ASSERT_TRUE(screen);
    SDL_Renderer* renderer = screen.renderer();
    const std::array<uint8_t, 4> red{200, 10, 10, 255};
    const struct {
        const char* name;
        bool clipped;
        SDL_BlendMode blend;
    } cases[] = {
        {"unclipped, opaque", false, SDL_BLENDMODE_NONE},
        {"clipped, blended", true, SDL_BLENDMODE_BLEND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Texture* target = screen.target(5, 4, red);
        ASSERT_NE(target, nullptr);
        const SDL_Rect clip{1, 1, 2, 2};
        SDL_SetRenderClipRect(renderer, c.clipped ? &clip : nullptr);
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
        SDL_SetRenderDrawBlendMode(renderer, c.blend);

        engine::warmDrawStates(renderer);

        EXPECT_EQ(SDL_GetRenderTarget(renderer), target);
        EXPECT_EQ(SDL_RenderClipEnabled(renderer), c.clipped);
        if (c.clipped) {
            SDL_Rect now{};
            SDL_GetRenderClipRect(renderer, &now);
            EXPECT_TRUE(SDL_RectsEqual(&now, &clip));
        }
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        EXPECT_EQ((std::array<Uint8, 4>{r, g, b, a}), (std::array<Uint8, 4>{1, 2, 3, 4}));
        SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
        SDL_GetRenderDrawBlendMode(renderer, &blend);
        EXPECT_EQ(blend, c.blend);

        SDL_SetRenderClipRect(renderer, nullptr);
        const RgbaImage pixels = screen.read();
        ASSERT_TRUE(pixels.valid());
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) ASSERT_EQ(pixels.at(x, y), red) << x << "," << y;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(target);
    }
}

// A frame drawn after warming is the frame drawn without it: a cleared
// window with a blended fill over it, all of it drawn again as frames are.
TEST_P(DrawStateWarmupTest, AFrameDrawnAfterWarmingIsTheSame) {
    ASSERT_TRUE(screen);
    SDL_Renderer* renderer = screen.renderer();
    const auto drawFrame = [&] {
        SDL_SetRenderDrawColor(renderer, 20, 40, 60, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 250, 200, 0, 128);
        const SDL_FRect box{0, 0, 9, 7};
        SDL_RenderFillRect(renderer, &box);
        return screen.read();
    };
    const RgbaImage before = drawFrame();
    engine::warmDrawStates(renderer);
    const RgbaImage after = drawFrame();
    ASSERT_TRUE(before.valid());
    EXPECT_EQ(after.rgba, before.rgba);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DrawStateWarmupTest, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
