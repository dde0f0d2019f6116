// A level under the pause menu, run by the game program's shell on SDL's
// software renderer: the paused level is not stepped and keys held meanwhile
// do nothing to it; the menu standing over it draws no frame; and its masks
// make no surface after the first frame. (Its frames drawn in part:
// PartialFramesTest.cpp.)
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App.h"
#include "AppProbe.h"
#include "CustomerChar.h"
#include "GameInShell.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "PlayState.h"
#include "SurfaceCount.h"

namespace {

using engine::AppProbe;

class PausedLevel : public ::testing::Test {
protected:
    engine::App& pauseLevel() { return shell.pausedLevel("1400x832"); }
    dumoGame::GameRoot& root() { return shell.game().root(); }
    void steps(int count) { shell.steps(count); }

    const testsupport::LogCapture quiet;
    testsupport::GameInShell shell;
};

TEST_F(PausedLevel, StandsStillUnderItsMenuAndDrawsNothing) {
    engine::App& running = pauseLevel();
    dumoGame::GameRoot& game = root();
    ASSERT_EQ(game.apiScreen, "PauseMenu");
    ASSERT_TRUE(game.playState->paused);
    const double x = game.player->x, y = game.player->y;
    const double drift = game.levelView->autoScroll;
    const uint64_t frames = AppProbe::output(running).frames.framesPresented();
    const uint64_t ticks = AppProbe::clock(running).tickCount;
    // Right held from now on.
    running.parseInputScript("R0-1000");
    steps(30);
    EXPECT_EQ(AppProbe::clock(running).tickCount, ticks + 30);
    EXPECT_EQ(AppProbe::output(running).frames.framesPresented(), frames)
        << "what changes in the menu lies off the stage";
    EXPECT_EQ(game.player->x, x);
    EXPECT_EQ(game.player->y, y);
    EXPECT_FALSE(game.playState->inputRight) << "a key held under the menu does not reach the level";
    EXPECT_EQ(game.levelView->autoScroll, drift) << "not even the backgrounds drift";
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
    SDL_GetRenderOutputSize(AppProbe::output(running).renderer, &width, &height);
    const auto surfacesIn20Frames = [&](engine::MaskStack* masks) {
        game.masks = masks;
        running.render(1);
        const testsupport::SurfaceCount count;
        for (int i = 0; i < 20; ++i) running.render(1);
        return count.blocks();
    };
    const size_t unmasked = surfacesIn20Frames(nullptr);
    EXPECT_EQ(surfacesIn20Frames(AppProbe::lent(running).masks), unmasked);
    ASSERT_FALSE(AppProbe::stores(running).masks.levels.empty()) << "a mask was drawn";
    for (const engine::MaskStack::Level& level : AppProbe::stores(running).masks.levels)
        EXPECT_LT(level.area.w * level.area.h, width * height / 100) << "a mask's area";
}

}  // namespace
