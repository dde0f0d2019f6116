// The game's fingerprint of its frame, which lets the shell leave a screen
// that stands still on the window without drawing it again: steady on a menu
// waiting for its player and on a paused level, changed by a button held
// down and by every step of a level being played.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "GameRoot.h"
#include "GameRootAdapter.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "ShapeTextures.h"

namespace {

using testsupport::LoadedGame;

// The synthetic game run through the shell's interface, without a window:
// a digest pass draws nothing.
struct DigestedGame {
    DigestedGame() : stores(testsupport::minimalGameFiles(), false) {
        engine::GameStores lent;
        lent.symbols = &stores.symbols;
        lent.shapes = &shapes;
        lent.audio = &stores.audio;
        lent.lang = &stores.lang;
        game = std::make_unique<dumoGame::GameRootAdapter>(lent);
        loaded = game->loadData(stores.gameDir().string());
    }

    // One logic step as the shell's tick makes it, then the frame's digest.
    uint64_t step(const engine::PointerState& pointer = {}) {
        game->processOutcome();
        if (game->levelActive()) {
            game->beginLevelStep();
            game->playLevelStep(engine::InputFlags{});
        }
        game->updateScreens(pointer, false);
        const std::optional<uint64_t> digest = game->frameDigest(0.5f, true);
        EXPECT_TRUE(digest.has_value());
        return digest.value_or(0);
    }

    // Steps until `done` holds; false when it did not within `limit` steps.
    bool stepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Steps until the digest stays the same for `steps` steps in a row;
    // false when it did not within `limit` steps.
    bool settles(int steps = 10, int limit = 300) {
        uint64_t last = step();
        int same = 0;
        for (int i = 0; i < limit && same < steps; ++i) {
            const uint64_t now = step();
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return same >= steps;
    }

    const testsupport::LogCapture quiet;
    LoadedGame stores;
    engine::ShapeTextures shapes;
    std::unique_ptr<dumoGame::GameRootAdapter> game;
    bool loaded = false;
};

TEST(FrameDigestInGame, AMenuStandingStillKeepsItsDigestAndAButtonHeldDownChangesIt) {
    DigestedGame run;
    ASSERT_TRUE(run.loaded);
    dumoGame::GameRoot& root = run.game->root();
    run.game->showLogoScreen();
    ASSERT_TRUE(run.stepUntil([&] { return root.apiScreen == "SplashScreen"; }));
    ASSERT_TRUE(run.settles()) << "the splash screen stands still once it is in";
    const uint64_t still = run.step();

    // The PLAY button, in the middle of the stage's lower part, held down
    // (a press begun elsewhere: no click) sinks by a unit.
    engine::PointerState held;
    held.x = 350;
    held.y = 356;
    held.down = true;
    EXPECT_NE(run.step(held), still) << "the button is down";
    engine::PointerState away;
    away.x = 20;
    away.y = 200;
    run.step(away);
    EXPECT_EQ(run.step(away), still) << "the button is up again";
}

TEST(FrameDigestInGame, APlayedLevelChangesEveryStepAndAPausedOneStandsStill) {
    DigestedGame run;
    ASSERT_TRUE(run.loaded);
    dumoGame::GameRoot& root = run.game->root();
    run.game->startLevel(0);
    ASSERT_TRUE(run.game->levelActive());
    ASSERT_TRUE(run.stepUntil([&] { return root.levelView && !root.levelView->transitionIn; }));
    uint64_t last = run.step();
    for (int i = 0; i < 5; ++i) {
        const uint64_t now = run.step();
        EXPECT_NE(now, last) << "step " << i;
        last = now;
    }

    // Paused without a menu over it (which may play animations of its own):
    // the level shows its paused sign and stands.
    root.playState->pause();
    EXPECT_TRUE(run.settles()) << "the paused level stands still";
    root.playState->unpause(true);
    EXPECT_NE(run.step(), run.step()) << "and moves again";
}

}  // namespace
