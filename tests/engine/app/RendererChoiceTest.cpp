#include "RendererChoice.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "Environment.h"
#include "RenderContext.h"

using namespace engine;

namespace {

TEST(RendererChoice, KnowsMesasSoftwareRasterisersByTheirRendererStrings) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        // A GPU driver that compiles its shaders with LLVM is not llvmpipe.
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRasteriser(c.name), c.software) << (c.name ? c.name : "null");
}

// A hidden window on SDL's offscreen driver, with the renderer chosen for it.
class RendererChoiceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::keepGraphicsDriversLoaded();
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        window = SDL_CreateWindow("choice", 64, 48, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (chosen.renderer) SDL_DestroyRenderer(chosen.renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The renderer draws into the window: a cleared frame reads back.
    void expectItDraws() const {
        SDL_SetRenderDrawColor(chosen.renderer, 200, 40, 10, 255);
        SDL_RenderClear(chosen.renderer);
        SDL_Surface* read = SDL_RenderReadPixels(chosen.renderer, nullptr);
        ASSERT_NE(read, nullptr) << SDL_GetError();
        Uint8 r = 0, g = 0, b = 0, a = 0;
        EXPECT_TRUE(SDL_ReadSurfacePixel(read, 10, 10, &r, &g, &b, &a));
        SDL_DestroySurface(read);
        EXPECT_EQ(r, 200);
        EXPECT_EQ(g, 40);
        EXPECT_EQ(b, 10);
    }

    SDL_Window* window = nullptr;
    RendererChoice chosen;
};

TEST_F(RendererChoiceWindow, WithoutAGraphicsDeviceTheSoftwareRendererIsTakenWithoutLoadingOpenGl) {
    const testsupport::ScopedEnv unnamed("SDL_RENDER_DRIVER", nullptr);
    chosen = createRenderer(window, false);
    ASSERT_NE(chosen.renderer, nullptr) << SDL_GetError();
    EXPECT_TRUE(isSoftwareRenderer(chosen.renderer));
    EXPECT_NE(chosen.reason.find("no graphics device"), std::string::npos) << chosen.reason;
    expectItDraws();
}

// With a device, SDL's choice is made first; OpenGL on a software
// rasteriser is replaced by the software renderer on the same window.
TEST_F(RendererChoiceWindow, OpenGlOnTheProcessorGivesWayToTheSoftwareRenderer) {
    const testsupport::ScopedEnv unnamed("SDL_RENDER_DRIVER", nullptr);
    chosen = createRenderer(window, true);
    ASSERT_NE(chosen.renderer, nullptr) << SDL_GetError();
    if (isSoftwareRenderer(chosen.renderer)) {
        // Unless it is SDL's own first choice where it has no OpenGL, the
        // reason names the rasteriser.
        const bool sdlsChoice = chosen.reason == "SDL's first choice";
        EXPECT_TRUE(sdlsChoice || chosen.reason.find("pipe") != std::string::npos) << chosen.reason;
    } else {
        EXPECT_FALSE(isSoftwareRasteriser(glRendererName(chosen.renderer).c_str()))
            << SDL_GetRendererName(chosen.renderer) << ": " << glRendererName(chosen.renderer);
        EXPECT_EQ(chosen.reason, "SDL's first choice");
    }
    expectItDraws();
}

TEST_F(RendererChoiceWindow, ARendererNamedByTheUserIsMadeWhateverItDrawsOn) {
    for (const bool device : {false, true}) {
        const testsupport::ScopedEnv named("SDL_RENDER_DRIVER", "opengl");
        chosen = createRenderer(window, device);
        if (!chosen.renderer) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
        EXPECT_STREQ(SDL_GetRendererName(chosen.renderer), "opengl");
        EXPECT_EQ(chosen.reason, "named by SDL_RENDER_DRIVER (opengl)");
        expectItDraws();
        SDL_DestroyRenderer(chosen.renderer);
        chosen.renderer = nullptr;
    }
}

}  // namespace
