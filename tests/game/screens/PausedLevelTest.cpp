// A level under the pause menu, run by the game program's shell on SDL's
// software renderer: the paused level is not stepped and keys held meanwhile
// do nothing to it; the menu standing over it draws no frame; a change in a
// small part of it is drawn there alone and shows what the whole frame
// shows; and its masks make no surface after the first frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App.h"
#include "CustomerChar.h"
#include "GameInShell.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "Offscreen.h"
#include "PlayState.h"
#include "RgbaImage.h"
#include "SurfaceCount.h"

namespace {

class PausedLevel : public ::testing::Test {
protected:
    // The shell with level 6 of the game, its pause menu opened and come to
    // rest after the level ran a little.
    engine::App& pauseLevel() {
        app = &shell.start({"--level", "6", "--window", "1400x832"});
        app->settings.fps_cap = 0;
        clock = SDL_GetTicksNS();
        app->lastTicks = clock;
        steps(10);
        SDL_Event key{};
        key.type = SDL_EVENT_KEY_DOWN;
        key.key.key = SDLK_P;
        key.key.down = true;
        app->onEvent(key);
        steps(45);
        return *app;
    }

    dumoGame::GameRoot& root() { return shell.game().root(); }

    // Passes of the main loop, one logic step of time apart.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            clock += app->stepNs;
            EXPECT_EQ(app->iterate(clock), SDL_APP_CONTINUE);
        }
    }

    // The window's pixels as the last frame left them: the software renderer draws into them.
    testsupport::RgbaImage window() const { return testsupport::imageOf(SDL_GetWindowSurface(app->window)); }

    const testsupport::LogCapture quiet;
    testsupport::GameInShell shell;
    engine::App* app = nullptr;
    uint64_t clock = 0;
};

TEST_F(PausedLevel, StandsStillUnderItsMenuAndDrawsNothing) {
    engine::App& running = pauseLevel();
    dumoGame::GameRoot& game = root();
    ASSERT_EQ(game.apiScreen, "PauseMenu");
    ASSERT_TRUE(game.playState->paused);
    const double x = game.player->x, y = game.player->y;
    const double drift = game.levelView->autoScroll;
    const uint64_t frames = running.frames.framesPresented();
    const uint64_t ticks = running.tickCount;
    // Right held from now on.
    running.parseInputScript("R0-1000");
    steps(30);
    EXPECT_EQ(running.tickCount, ticks + 30);
    EXPECT_EQ(running.frames.framesPresented(), frames) << "what changes in the menu lies off the stage";
    EXPECT_EQ(game.player->x, x);
    EXPECT_EQ(game.player->y, y);
    EXPECT_FALSE(game.playState->inputRight) << "a key held under the menu does not reach the level";
    EXPECT_EQ(game.levelView->autoScroll, drift) << "not even the backgrounds drift";
}

TEST_F(PausedLevel, APartDrawnAloneShowsWhatTheWholeFrameShows) {
    engine::App& running = pauseLevel();
    dumoGame::screens::MainMenuScreen* menu = root().mainMenuScreen.get();
    ASSERT_NE(menu, nullptr);
    engine::MovieClip* row = testsupport::childOf(testsupport::childOf(menu->clip, "info"), "panel1");
    // The rescue's picture, whose customer's head its own mask cuts out.
    engine::MovieClip* picture = testsupport::childOf(row, "icon");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(testsupport::childOf(picture, "holder")->mask, nullptr);

    // A mark on the window far from the picture: a frame drawn whole covers it.
    SDL_Surface* surface = SDL_GetWindowSurface(running.window);
    ASSERT_NE(surface, nullptr);
    const SDL_Rect mark{4, 820, 2, 2};
    SDL_FillSurfaceRect(surface, &mark, SDL_MapSurfaceRGB(surface, 255, 0, 255));
    picture->hasPosition = true;
    picture->x += 3;
    picture->y += 2;
    const uint64_t frames = running.frames.framesPresented();
    steps(1);
    ASSERT_EQ(running.frames.framesPresented(), frames + 1);
    const testsupport::RgbaImage part = window();
    ASSERT_EQ(part.at(4, 820), (std::array<uint8_t, 4>{255, 0, 255, 255})) << "drawn in part";

    running.frames.redraw();
    steps(1);
    const testsupport::RgbaImage whole = window();
    EXPECT_NE(whole.at(4, 820), (std::array<uint8_t, 4>{255, 0, 255, 255})) << "drawn whole";
    ASSERT_EQ(part.width, whole.width);
    int differing = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x)
            if ((x < mark.x || x >= mark.x + mark.w || y < mark.y || y >= mark.y + mark.h) &&
                part.at(x, y) != whole.at(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// The masks of the pause menu (the rescued customer's head in its picture)
// work within their bounds, in what the first frame made: drawn with them,
// its frames make no more surfaces than drawn without them. (SDL's software
// renderer makes a scratch surface for every picture it draws scaled, at
// every frame, masked or not: at twice the stage's size the masks' pictures
// are drawn at their own.)
TEST_F(PausedLevel, ItsMasksMakeNoSurfaceAfterTheFirstFrame) {
    engine::App& running = pauseLevel();
    dumoGame::GameRoot& game = root();
    int width = 0, height = 0;
    SDL_GetRenderOutputSize(running.renderer, &width, &height);
    const auto surfacesIn20Frames = [&](engine::MaskStack* masks) {
        game.masks = masks;
        running.render(1);
        const testsupport::SurfaceCount count;
        for (int i = 0; i < 20; ++i) running.render(1);
        return count.blocks();
    };
    const size_t unmasked = surfacesIn20Frames(nullptr);
    EXPECT_EQ(surfacesIn20Frames(&running.masks), unmasked);
    ASSERT_FALSE(running.masks.levels.empty()) << "a mask was drawn";
    for (const engine::MaskStack::Level& level : running.masks.levels)
        EXPECT_LT(level.area.w * level.area.h, width * height / 100) << "a mask's area";
}

}  // namespace
