// The game's fingerprint of its frame, which lets the shell leave a screen
// that stands still on the window without drawing it again: steady on a menu
// waiting for its player, on a level where nothing moves and on a paused
// one, changed by a button held down and by whatever a level draws otherwise.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "GameRootAdapter.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "PlayState.h"
#include "Room.h"
#include "ShapeTextures.h"
#include "TextRenderer.h"
#include "WalkerLevel.h"

namespace {

using testsupport::LoadedGame;

// The synthetic game run through the shell's interface; a digest pass draws
// nothing. Without a renderer its levels draw nothing either: the sheets and
// the player's baked sprites are made with one.
struct DigestedGame {
    explicit DigestedGame(SDL_Renderer* renderer = nullptr,
                          const std::map<std::string, std::string>& files = testsupport::minimalGameFiles())
        : stores(files, false, renderer, renderer ? &sheets : nullptr) {
        engine::GameStores lent;
        lent.renderer = renderer;
        lent.sheets = renderer ? &sheets : nullptr;
        lent.symbols = &stores.symbols;
        lent.shapes = &shapes;
        lent.text = &text;
        lent.audio = &stores.audio;
        lent.lang = &stores.lang;
        game = std::make_unique<dumoGame::GameRootAdapter>(lent);
        std::vector<std::string> unread;
        loaded = game->loadData(stores.gameDir().string(), unread);
    }

    // One logic step as the shell's tick makes it, then the frame's digest.
    uint64_t step(const engine::PointerState& pointer = {}, const engine::InputFlags& input = {}) {
        game->processOutcome();
        if (game->levelActive()) {
            game->beginLevelStep();
            game->playLevelStep(input);
        }
        game->updateScreens(pointer, false);
        return digest();
    }

    // The digest of the frame as it stands, halfway to the next step.
    uint64_t digest() {
        const std::optional<uint64_t> digest = game->frameDigest(0.5f, true);
        EXPECT_TRUE(digest.has_value());
        return digest.value_or(0);
    }

    // Started at `level`, its wipe gone.
    bool startLevel(double level) {
        game->startLevel(level);
        dumoGame::LevelView* view = game->root().levelView.get();
        return game->levelActive() && stepUntil([view] { return view && !view->transitionIn; });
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
    engine::SheetStore sheets;  // outlives the game, which draws from it
    LoadedGame stores;
    engine::ShapeTextures shapes;
    engine::TextRenderer text;  // nothing loaded: a digest pass reads no font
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

// Level 0's first room, the player standing on one torso cell: it lands and
// stands, and nothing else moves.
TEST(FrameDigestInGame, ALevelWhereNothingMovesStandsStillAndAWalkChangesItEveryStep) {
    testsupport::OffscreenRenderer screen("software", 700, 416);
    ASSERT_TRUE(screen);
    DigestedGame run(screen.renderer(), testsupport::stillStandingGameFiles());
    ASSERT_TRUE(run.loaded);
    dumoGame::GameRoot& root = run.game->root();
    ASSERT_TRUE(run.startLevel(0));
    ASSERT_TRUE(root.player && root.player->blitter) << "the player is drawn from its baked sheets";
    EXPECT_TRUE(run.settles()) << "the player stands still";
    const uint64_t still = run.step();
    EXPECT_EQ(run.step(), still);

    engine::InputFlags right{};
    right[1] = true;
    uint64_t last = still;
    for (int i = 0; i < 5; ++i) {
        const uint64_t now = run.step({}, right);
        EXPECT_NE(now, last) << "step " << i << " of the walk";
        last = now;
    }

    // Paused without a menu over it (which may play animations of its own):
    // the level shows its paused sign and stands.
    root.playState->pause();
    EXPECT_TRUE(run.settles()) << "the paused level stands still";
    root.playState->unpause(true);
    EXPECT_NE(run.step({}, right), run.step({}, right)) << "and moves again";
}

// Each thing a level draws, changed between two digests of one step, changes
// the digest, and put back gives the one before.
TEST(FrameDigestInGame, EveryKindOfChangeALevelDrawsChangesItsDigest) {
    testsupport::OffscreenRenderer screen("software", 700, 416);
    ASSERT_TRUE(screen);
    DigestedGame run(screen.renderer());
    ASSERT_TRUE(run.loaded);
    dumoGame::GameRoot& root = run.game->root();
    ASSERT_TRUE(run.startLevel(testsupport::kWalkerLevel));
    run.step();
    dumoGame::models::characters::CustomerChar& player = *root.player;
    dumoGame::Camera& camera = *root.camera;
    dumoGame::LevelView& view = *root.levelView;
    ASSERT_TRUE(player.blitter);
    ASSERT_FALSE(root.enemyManager->liveList.empty());
    dumoGame::models::Enemy& onion = *root.enemyManager->liveList.front();
    ASSERT_TRUE(onion.isOnScreen());
    ASSERT_TRUE(root.hud && root.hud->hudClip);
    // The synthetic HUD has no score field: a text of its own stands for it.
    engine::TextItem score;
    score.text = "0 PTS";
    root.hud->hudClip->addTextItem("score", score);
    engine::MovieClip* heart = testsupport::childOf(root.hud->hudClip.get(), "heart3");
    ASSERT_TRUE(heart);
    std::vector<double>& cell = root.dataManager->currentRoom->tileArray[10][14];
    const auto shift = [](double& value, double by) { value += by; };

    const struct {
        const char* name;
        std::function<void(double)> change;  // by 1 and back by -1
    } cases[] = {
        {"the player a unit right",
         [&](double by) {
             shift(player.x, by);
             shift(player.prevX, by);
         }},
        {"the player between two places", [&](double by) { shift(player.x, 2 * by); }},
        {"the player's torso frame", [&](double by) { shift(player.frame, by); }},
        {"the player's shoes' frame", [&](double by) { shift(player.footFrame, by); }},
        {"the player turned", [&](double) { player.facing = -player.facing; }},
        {"an onion's frame", [&](double by) { shift(onion.frame, by); }},
        {"an onion turned", [&](double) { onion.facing = -onion.facing; }},
        {"an onion a unit down",
         [&](double by) {
             shift(onion.y, by);
             shift(onion.prevY, by);
         }},
        {"the camera a unit right",
         [&](double by) {
             shift(camera.x, by);
             shift(camera.previousX, by);
         }},
        {"the camera a tenth of a unit down",
         [&](double by) {
             shift(camera.y, by / 10);
             shift(camera.previousY, by / 10);
         }},
        {"a tile of the room",
         [&](double by) {
             if (by > 0)
                 cell.push_back(2);
             else
                 cell.pop_back();
         }},
        {"a decal on the tiles",
         [&](double by) {
             if (by > 0)
                 view.queueSprite(view.tileSheet, 32, 0, 32, 32, 14 * 32, 9 * 32);
             else
                 view.spriteQueue.pop_back();
         }},
        {"the HUD's score",
         [&](double by) { root.hud->hudClip->findTextItem("score")->text = by > 0 ? "1,250 PTS" : "0 PTS"; }},
        {"a heart of the HUD", [&](double) { heart->visible = !heart->visible; }},
        {"the white flash", [&](double by) { view.whiteFlash = by > 0; }},
        {"the wipe half across",
         [&](double by) {
             view.transitionOut = by > 0;
             view.transitionX = view.previousTransitionX = 350;
         }},
        {"the death iris",
         [&](double by) {
             if (by > 0)
                 view.startDeathIris(-1, 0);
             else
                 view.irisClip.reset();
         }},
    };
    const uint64_t before = run.digest();
    ASSERT_EQ(run.digest(), before) << "nothing changed";
    for (const auto& c : cases) {
        c.change(1);
        EXPECT_NE(run.digest(), before) << c.name;
        c.change(-1);
        EXPECT_EQ(run.digest(), before) << c.name << ", put back";
    }
    view.whiteFlash = true;
    run.digest();
    EXPECT_TRUE(view.whiteFlash) << "a digest pass leaves the flash to the frame drawn";
}

}  // namespace
