#include "Primitives.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Environment.h"

using namespace engine;

namespace {

constexpr int kSize = 64;

// A renderer of each kind drawing into a render target of its own.
class TrianglesDrawn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testsupport::keepGraphicsDriversLoaded();
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        window = SDL_CreateWindow("primitives", kSize, kSize, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        open();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void open() {
        renderer = SDL_CreateRenderer(window, GetParam());
        ASSERT_NE(renderer, nullptr) << GetParam() << ": " << SDL_GetError();
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kSize, kSize);
        ASSERT_NE(target, nullptr) << SDL_GetError();
    }

    // The target's pixels after `draw` over a half-transparent background,
    // in `mode`.
    template <typename Draw>
    std::vector<Uint8> pixels(SDL_BlendMode mode, Draw draw) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 40, 110, 60, 128);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        draw();
        SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        if (!read) return {};
        SDL_Surface* rgba = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32);
        SDL_DestroySurface(read);
        std::vector<Uint8> bytes;
        for (int y = 0; rgba && y < rgba->h; ++y) {
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            bytes.insert(bytes.end(), row, row + 4 * rgba->w);
        }
        SDL_DestroySurface(rgba);
        return bytes;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
};

// Two triangles of colours that vary across them, one of them half
// transparent, overlapping.
const std::vector<SDL_Vertex> kVertices = {
    vertex(3, 5, {1, 0, 0, 1}),        vertex(60, 9, {0, 1, 0, 0.5f}),  vertex(20, 58, {0, 0, 1, 1}),
    vertex(10, 40, {1, 1, 0.2f, 0.3f}), vertex(62, 30, {0.5f, 0, 1, 1}), vertex(40, 62, {1, 1, 1, 0.75f}),
};
const std::vector<int> kIndices = {0, 1, 2, 3, 4, 5};

}  // namespace

// Drawn from a white pixel where the renderer makes programs, the triangles
// come out as SDL draws them untextured, in each blend mode, and the
// renderer's blend mode is its own again afterwards.
TEST_P(TrianglesDrawn, AsSdlDrawsThemUntextured) {
    for (const SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD}) {
        SCOPED_TRACE(mode);
        const std::vector<Uint8> sdl = pixels(mode, [&] {
            SDL_RenderGeometry(renderer, nullptr, kVertices.data(), int(kVertices.size()), kIndices.data(),
                               int(kIndices.size()));
        });
        const std::vector<Uint8> ours = pixels(mode, [&] {
            drawTriangles(renderer, kVertices.data(), int(kVertices.size()), kIndices.data(), int(kIndices.size()));
        });
        ASSERT_EQ(sdl.size(), size_t(4 * kSize * kSize));
        EXPECT_TRUE(sdl == ours);
        SDL_BlendMode after = SDL_BLENDMODE_INVALID;
        SDL_GetRenderDrawBlendMode(renderer, &after);
        EXPECT_EQ(after, mode);
    }
    // Unindexed, as the touch buttons' arrows.
    const std::vector<Uint8> sdl = pixels(SDL_BLENDMODE_BLEND, [&] {
        SDL_RenderGeometry(renderer, nullptr, kVertices.data(), 3, nullptr, 0);
    });
    EXPECT_TRUE(sdl == pixels(SDL_BLENDMODE_BLEND, [&] { drawTriangles(renderer, kVertices.data(), 3, nullptr, 0); }));
}

// The white pixel belongs to the renderer that made it: a renderer made after
// it was destroyed makes its own.
TEST_P(TrianglesDrawn, ANewRendererDrawsThemAfterAnEarlierOneIsGone) {
    const auto draw = [&] {
        drawTriangles(renderer, kVertices.data(), int(kVertices.size()), kIndices.data(), int(kIndices.size()));
    };
    const std::vector<Uint8> first = pixels(SDL_BLENDMODE_BLEND, draw);
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    open();
    const std::vector<Uint8> again = pixels(SDL_BLENDMODE_BLEND, draw);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == again);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TrianglesDrawn, ::testing::Values("software", "opengl"),
                         [](const auto& info) { return std::string(info.param); });
