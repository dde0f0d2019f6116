/*
 * Checks how the play state counts time, sets and releases its locks, and works with the camera
 * during pans, door entry and a camera lock. Each test builds its own LoadedGame and reaches the
 * play state, camera and HUD through its root. A pan moves on tick by tick, so the pan tests call
 * startPan first and then update repeatedly, reading the result from the camera's position, the
 * locks and captured log lines. Loops that wait for an outcome also stop at a fixed tick count, so
 * a pan or lock that does not end cannot hang the run.
 */
#include <gtest/gtest.h>

#include "Camera.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "PlayState.h"

namespace {

using dumoGame::PlayState;
using testsupport::LoadedGame;

// A camera in a room of 100 x 40 tiles, centred at (1000, 500).
void openRoom(dumoGame::Camera& camera) {
    // At 32 units to a tile, these limits let x run from 352 to 2850 and y from 192 to 1056. The
    // pan and lock targets used below lie inside them, so the limits do not decide where the view
    // stops.
    camera.minX = 352;
    camera.maxX = 100 * 32 - 350;
    camera.minY = 192;
    camera.maxY = 40 * 32 - 224;
    camera.x = camera.previousX = 1000;
    camera.y = camera.previousY = 500;
}

TEST(PlayState, StartsUnlockedWithNoTime) {
    LoadedGame game;
    const PlayState& play = *game.root->playState;
    EXPECT_FALSE(play.paused || play.transitionLock || play.controlLocked || play.playerFrozen || play.playerHeld ||
                 play.doorPending || play.panning);
    EXPECT_EQ(play.levelTime, 0);
    EXPECT_EQ(play.playTime, 0);
    EXPECT_TRUE(play.panTarget.empty());
}

TEST(PlayState, TimeRunsOnlyWhileNeitherPausedNorLocked) {
    LoadedGame game;
    PlayState& play = *game.root->playState;
    play.update();
    play.update();
    EXPECT_EQ(play.levelTime, 2);
    EXPECT_EQ(play.playTime, 2);

    play.pause();
    engine::MovieClip* sign = game.root->hud->hudClip->getChildByName("pausedMC");
    // ASSERT leaves the test here if the HUD has no such clip, because the next lines dereference
    // the pointer.
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->visible);
    play.update();
    EXPECT_EQ(play.levelTime, 2);
    play.unpause(true);
    EXPECT_FALSE(sign->visible);
    play.update();
    EXPECT_EQ(play.levelTime, 3);

    // A door transition holds everything, no pan runs.
    play.enterDoor(1, 2, 3, 4, 5, 6);
    // Five more ticks must leave levelTime at the 3 reached before the door. The six arguments all
    // differ, so two values stored in each other's place would show in the checks below.
    for (int tick = 0; tick < 5; ++tick) play.update();
    EXPECT_EQ(play.levelTime, 3);
    EXPECT_EQ(play.doorRoom, 1);
    EXPECT_EQ(play.doorIndex, 2);
    EXPECT_EQ(play.doorA, 3);
    EXPECT_EQ(play.doorB, 4);
    EXPECT_EQ(play.doorOffsetX, 5);
    EXPECT_EQ(play.doorOffsetY, 6);
    EXPECT_TRUE(game.root->levelView->transitionOut);

    play.resetTimers();
    EXPECT_EQ(play.levelTime, 0);
    EXPECT_EQ(play.playTime, 0);
}

TEST(PlayState, ClearLocksAndClearInput) {
    LoadedGame game;
    PlayState& play = *game.root->playState;
    play.transitionLock = play.controlLocked = play.playerFrozen = play.playerHeld = true;
    play.clearLocks();
    EXPECT_FALSE(play.transitionLock || play.controlLocked || play.playerFrozen || play.playerHeld);

    // Every flag is set first, so one that clearInput missed would still be true afterwards.
    play.inputLeft = play.inputRight = play.inputUp = play.inputDown = play.inputJump = play.inputAttack = true;
    play.clearInput();
    EXPECT_FALSE(play.inputLeft || play.inputRight || play.inputUp || play.inputDown || play.inputJump ||
                 play.inputAttack);
}

TEST(PlayState, APanToAnObjectWaitsMovesRestsAndReportsItsArrival) {
    LoadedGame game;
    PlayState& play = *game.root->playState;
    dumoGame::Camera& camera = *game.root->camera;
    openRoom(camera);
    play.startPan(1800, 500, "1", 3);
    EXPECT_TRUE(play.panning && play.transitionLock && play.controlLocked);
    // The view's place before the pan is where the pan back goes.
    EXPECT_EQ(camera.panReturnX, 1000);
    EXPECT_EQ(camera.panReturnY, 500);

    // The capture begins after startPan, so the loop is ended by a message logged during update.
    // That message marks the end of the rest at the target, not the moment the view stops moving.
    testsupport::LogCapture log;
    int ticks = 0;
    while (!log.contains("Could not find Object with screenObjID = 3 to stop the pan.") && ticks < 200) {
        play.update();
        ++ticks;
    }
    // The steps reach 0 in tick 54 (after 14 ticks of delay), 7 units short;
    // the view then rests for 15 ticks, the arrival's included.
    EXPECT_EQ(ticks, 53 + 15);
    EXPECT_EQ(camera.x, 1793);
    EXPECT_EQ(play.levelTime, 0) << "no time passes during a pan";
    // Without the object the locks stay until a pan back.
    EXPECT_TRUE(play.panning && play.transitionLock);

    // The target "player" makes this the pan back. It reuses the stored return point (1000, 500),
    // so that point has to survive the outward pan.
    play.startPan(camera.panReturnX, camera.panReturnY, "player", 3);
    EXPECT_EQ(camera.panReturnX, 1000) << "a pan back keeps the return point";
    ticks = 0;
    while (play.panning && ticks < 200) {
        play.update();
        ++ticks;
    }
    // The tick that ends the panning has also released both locks and set the return point back to
    // 0.
    EXPECT_FALSE(play.transitionLock || play.controlLocked || play.panning);
    EXPECT_EQ(camera.panReturnX, 0);
    EXPECT_EQ(camera.panReturnY, 0);
    // Going back, the steps round toward the target and close completely.
    EXPECT_EQ(camera.x, 1000);
    EXPECT_EQ(ticks, 54);
}

TEST(PlayState, APanToAnEnemyIsRefusedEveryTickButStillPans) {
    LoadedGame game;
    PlayState& play = *game.root->playState;
    openRoom(*game.root->camera);
    // The target shares the camera's x of 1000, so only y has a distance to cover. Twenty ticks
    // outlast the starting delay, which lets the test see one error per tick and a view that has
    // already moved.
    play.startPan(1000, 900, "2", 1);
    testsupport::LogCapture log;
    for (int tick = 0; tick < 20; ++tick) play.update();
    EXPECT_EQ(log.count("ERROR --- Camera Pan to ENEMY not supported."), 20u);
    EXPECT_GT(game.root->camera->y, 500);
}

TEST(PlayState, ASecondPanKeepsTheFirstReturnPoint) {
    LoadedGame game;
    PlayState& play = *game.root->playState;
    dumoGame::Camera& camera = *game.root->camera;
    openRoom(camera);
    play.startPan(1800, 500, "1", 3);
    // Moving the view to 1500 separates the two possible return points: a newly recorded one would
    // be 1500, the kept one is 1000. The counters get a nonzero value so that their reset by
    // startPan can be seen.
    camera.x = 1500;
    camera.panDelayCounter = camera.panHoldCounter = 9;
    play.startPan(1200, 700, "1", 4);
    EXPECT_EQ(camera.panReturnX, 1000);
    EXPECT_EQ(camera.panDelayCounter, 0);
    EXPECT_EQ(camera.panHoldCounter, 0);
    EXPECT_EQ(play.panObjectId, 4);
    EXPECT_EQ(play.panX, 1200);
    EXPECT_EQ(play.panY, 700);
}

TEST(PlayState, ACameraLockWithFreezeHoldsThePlayersControlUntilTheViewArrives) {
    LoadedGame game;
    PlayState& play = *game.root->playState;
    dumoGame::Camera& camera = *game.root->camera;
    openRoom(camera);
    // The tile (40, 20) becomes the view position ((11 + 40) * 32, (6 + 20) * 32) = (1632, 832).
    // The 11 and 6 tiles added equal minX and minY, 352 and 192.
    camera.lockTo(40, 20, true);
    EXPECT_TRUE(play.playerFrozen);
    int ticks = 0;
    // The camera is stepped directly through follow, without play.update, and it is the camera
    // that clears the play state's playerFrozen. The zero position passed in does not draw the
    // view away from the locked place.
    while (play.playerFrozen && ticks < 100) {
        camera.follow(0, 0, true, false);
        ++ticks;
    }
    EXPECT_FALSE(camera.freezePlayer);
    EXPECT_TRUE(camera.locked);
    EXPECT_NEAR(camera.x, (11 + 40) * 32, 24);
    // More than five ticks shows that the view travels to the lock rather than jumping there at
    // once.
    EXPECT_GT(ticks, 5);
    EXPECT_NEAR(camera.y, (6 + 20) * 32, 24);
}

}  // namespace
