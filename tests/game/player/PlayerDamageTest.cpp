// The player hurt, killed, brought back and put on tiles, taking doors and
// finishing a level, in a level of the minimal game entered through the root.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CheckpointData.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "FoodiniBalloons.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MainMenuScreen.h"
#include "MinimalGame.h"
#include "PlayerRoom.h"
#include "PlayState.h"
#include "Room.h"
#include "TileManager.h"
#include "UserData.h"

namespace {

using dumoGame::models::characters::CustomerChar;
using testsupport::LogCapture;

// Gives each test a freshly loaded game with level 2 already started, so no test sees the lives,
// tiles or coins of another.
class PlayerDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests may use the room and
        // the player without checking them again.
        ASSERT_TRUE(game.loaded);
        const LogCapture quiet;
        // The player has to exist before the level starts, and one that the root has already made
        // is kept.
        if (!root.player) root.player = std::make_unique<CustomerChar>(&root);
        root.startLevel(2);
        ASSERT_NE(root.dataManager->currentRoom, nullptr);
    }

    CustomerChar& player() { return *root.player; }
    // The player's hurt method hides the flag of the same name in the base class, so the flag can
    // only be reached through a cast to Character.
    bool isHurt() { return static_cast<dumoGame::models::Character&>(player()).hurt; }

    // Level steps of the view until `done` holds; false when it never does.
    template <typename Done>
    bool stepViewUntil(Done&& done, int limit = 100) {
        // The condition is checked before every step, so one that already holds costs no step. The
        // limit turns an endless wait into a failed test.
        for (int i = 0; i < limit && !done(); ++i) root.levelView->updateTransition();
        return done();
    }

    // Must stay declared before the two references below, which are bound to objects inside it as
    // the fixture is built.
    testsupport::LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    dumoGame::data::UserData& user = *root.userData;
};

TEST_F(PlayerDamageTest, TheLevelStartsThePlayerOnItsStartTileFacingRightAndProtected) {
    // Column 2 gives x 80: tiles are 32 pixels wide and the player stands in the middle of one.
    EXPECT_EQ(player().x, 2 * 32 + 16);
    EXPECT_EQ(player().respawnCol, 2);
    EXPECT_EQ(player().respawnRow, 5);
    EXPECT_EQ(player().facing, 1);
    EXPECT_EQ(player().health, player().maxHealth);
    // The stun doubles as protection after a start, which is why later tests clear it before an
    // unforced hurt.
    EXPECT_TRUE(player().stunned);
    EXPECT_FALSE(player().canBeHurt());
}

TEST_F(PlayerDamageTest, OnlyAnUnprotectedPlayerIsHurtUnlessTheHurtIsForced) {
    struct Case {
        const char* state;
        bool force;
        bool hurts;
    };
    // Forcing gets through a stun and through hanging, but not through a finished level.
    const Case cases[] = {
        {"free", false, true},          {"stunned", false, false},        {"stunned", true, true},
        {"hurt", false, false},         {"dead", false, false},           {"hanging", false, false},
        {"hanging", true, true},        {"levelFinished", false, false},  {"levelFinished", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.force ? " forced" : ""));
        // Placing starts each case at full health, so one hurt leaves exactly one point less.
        player().placeAt(4, 5, true, false);
        player().stunned = false;
        const std::string state = c.state;
        player().stunned = state == "stunned";
        static_cast<dumoGame::models::Character&>(player()).hurt = state == "hurt";
        player().dead = state == "dead";
        player().hanging = state == "hanging";
        player().levelFinished = state == "levelFinished";
        // canBeHurt knows nothing of forcing: it is false for a stunned player even in the case
        // where the forced hurt then lands.
        EXPECT_EQ(player().canBeHurt(), state == "free");
        // Reset because an earlier case that hurt the player leaves it set.
        user.levelGotHit = false;
        player().hurt(1, 1, c.force);
        EXPECT_EQ(player().health, c.hurts ? player().maxHealth - 1 : player().maxHealth);
        EXPECT_EQ(user.levelGotHit, c.hurts);
        player().hanging = false;
    }
}

TEST_F(PlayerDamageTest, AHurtKnocksThePlayerBackAndALethalOneKillsIt) {
    player().stunned = false;
    // Direction -1 for one point, not forced. The player is thrown to the left but keeps facing
    // right, so heading and facing end up opposed.
    player().hurt(-1, 1, false);
    EXPECT_TRUE(isHurt());
    EXPECT_TRUE(player().stunned);
    EXPECT_FALSE(player().dead);
    // Negative is upwards: the hurt lifts the player off the ground.
    EXPECT_EQ(player().vy, -16);
    EXPECT_TRUE(player().airborne);
    EXPECT_EQ(player().speed, 8);
    EXPECT_EQ(player().runSpeed, 3);
    EXPECT_EQ(player().heading, -1);
    EXPECT_EQ(player().facing, 1);
    EXPECT_TRUE(root.playState->playerHeld);
    EXPECT_EQ(root.camera->shakeAmount, 6);

    // A crawling player dies where it lies; any other hops.
    for (const bool crawling : {false, true}) {
        SCOPED_TRACE(crawling);
        player().placeAt(4, 5, true, false);
        player().airborne = false;
        player().vy = 0;
        player().crawling = crawling;
        // Five points are more than the full health, and the health must stop at 0 without going
        // below.
        player().hurt(1, 5, true);
        EXPECT_EQ(player().health, 0);
        EXPECT_TRUE(player().dead);
        // The hop uses the customer's own jump speed; a crawler keeps the 0 set just above.
        EXPECT_EQ(player().vy, crawling ? 0 : player().jumpSpeed);
        EXPECT_EQ(root.camera->shakeAmount, 12);
        EXPECT_EQ(player().facing, -1);
        player().crawling = false;
    }
}

TEST_F(PlayerDamageTest, FallingOutOfTheRoomKillsAndADeadPlayerOnlyLosesItsLife) {
    const double lives = user.totalLives;
    // The first fall only kills: the life is taken when the body, already dead, falls out again.
    // That second call also respawns the player with full health.
    player().onFallOut(7 * 32);
    EXPECT_TRUE(player().dead);
    EXPECT_EQ(player().health, 0);
    EXPECT_EQ(user.totalLives, lives);

    player().onFallOut(7 * 32);
    EXPECT_EQ(user.totalLives, lives - 1);
    EXPECT_FALSE(player().dead);
    EXPECT_EQ(player().x, player().respawnCol * 32 + 16);
    EXPECT_EQ(player().health, player().maxHealth);
}

// A death with lives left keeps the level as it is: the player comes back on
// its respawn tile. The checkpoint's rooms and counters come back only when
// the level is started again.
TEST_F(PlayerDamageTest, ADeathWithLivesLeftRespawnsInTheLevelAsItStands) {
    dumoGame::data::DataManager& data = *root.dataManager;
    // This tile and the 4 coins come before the checkpoint and belong to it; the second tile and
    // the 9 coins come after it.
    root.tileManager->addTileKind(5, 3, "collision");
    user.levelCoins = 4;
    data.saveCheckpoint(3, 5);
    root.tileManager->addTileKind(6, 3, "collision");
    user.levelCoins = 9;

    // The respawn column 7 differs from the checkpoint's column 3, so the final x tells which was
    // used: 240 for a respawn, 112 for a restart.
    player().respawnCol = 7;
    player().respawnRow = 5;
    player().facing = -1;
    player().dead = true;
    // The hold and the pressed key are set so that the respawn has something to clear.
    root.playState->playerHeld = true;
    root.playState->inputRight = true;
    player().loseLife(-1);
    EXPECT_EQ(user.totalLives, user.startingLives - 1);
    EXPECT_EQ(user.levelLivesLost, 1);
    EXPECT_FALSE(player().dead);
    EXPECT_FALSE(root.playState->playerHeld);
    EXPECT_FALSE(root.playState->inputRight);
    EXPECT_EQ(player().x, 7 * 32 + 16);
    EXPECT_EQ(player().facing, 1);
    EXPECT_TRUE(player().stunned);
    // With lives left no closing transition runs, so the play state must not be locked.
    EXPECT_FALSE(root.playState->transitionLock);
    // Progress made after the checkpoint survives the death.
    EXPECT_EQ(root.tileManager->getTile(6, 3, "collision"), 1);
    EXPECT_EQ(user.levelCoins, 9);

    // Starting the same level again goes back to the checkpoint: the later tile disappears and the
    // coins return to 4.
    root.startLevel(2);
    EXPECT_EQ(root.tileManager->getTile(5, 3, "collision"), 1);
    EXPECT_EQ(root.tileManager->getTile(6, 3, "collision"), 0);
    EXPECT_EQ(user.levelCoins, 4);
    EXPECT_EQ(player().x, 3 * 32 + 16);
}

TEST_F(PlayerDamageTest, TheLastLifeClosesTheIrisOnThePlayerAndEndsOnTheMap) {
    // Zero still means one life in play; losing it takes the counter to -1, which ends the game.
    user.totalLives = 0;
    player().dead = true;
    // One tick may move a body below the room twice: one life is lost all the same.
    player().onFallOut(7 * 32);
    player().onFallOut(7 * 32);
    EXPECT_EQ(user.totalLives, -1);
    EXPECT_EQ(user.levelLivesLost, 1);
    EXPECT_TRUE(player().dead);
    EXPECT_TRUE(root.playState->transitionLock);
    ASSERT_TRUE(root.levelView->irisClip);
    // Only the view is stepped here: closing the iris is what sets the outcome, which then waits
    // to be processed.
    ASSERT_TRUE(stepViewUntil([&] { return root.pendingOutcome == 1; }));
    // Processing the outcome destroys the player and leaves the room, so player() must not be
    // called after this.
    root.processOutcome();
    EXPECT_FALSE(root.player);
    EXPECT_EQ(root.dataManager->currentRoom, nullptr);
    ASSERT_TRUE(root.mainMenuScreen);
    EXPECT_EQ(root.mainMenuScreen->args.panel, "map");
}

TEST_F(PlayerDamageTest, ARoomChangeKeepsThePlayersStateAndARespawnRenewsIt) {
    player().stunned = false;
    player().hurt(1, 1, false);
    player().facing = -1;
    // Cleared again after the hurt, so that a stun seen below could only come from the room
    // change.
    player().stunned = false;
    root.changeRoom(1, 0, 0, 0, 1, 0);
    // One tile in from the door at the left edge, on its lower tile.
    EXPECT_EQ(player().x, 1 * 32 + 16);
    EXPECT_EQ(player().y, 5 * 32 + 16);
    EXPECT_EQ(player().respawnCol, 1);
    EXPECT_EQ(player().health, player().maxHealth - 1);
    EXPECT_EQ(player().facing, -1);
    EXPECT_FALSE(player().stunned);
    // The previous position moves along, so the jump between rooms does not look like movement.
    EXPECT_EQ(player().prevX, player().x);

    // A door the room does not have leaves the player where it was.
    player().x = 200;
    root.changeRoom(0, -1, 0, 0, 0, 0);
    EXPECT_EQ(player().x, 200);
    EXPECT_TRUE(root.levelView->transitionIn);
}

TEST_F(PlayerDamageTest, ADoorIsTakenAtItsOwnEdgeOnly) {
    struct Case {
        double dx, dy;
        bool atDoor;
        bool transitionRunning;
        bool enters;
    };
    // After the case that enters come the opposite edge, a different edge, no door at all, and a
    // transition already running.
    const Case cases[] = {
        {1, 0, true, false, true},  {-1, 0, true, false, false}, {0, 1, true, false, false},
        {1, 0, false, false, false}, {1, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " at door " << c.atDoor);
        // A case that entered leaves the request pending, which would make the next one look as if
        // it had entered too.
        root.playState->doorPending = false;
        root.levelView->transitionIn = c.transitionRunning;
        root.levelView->transitionOut = false;
        player().atDoor = c.atDoor;
        player().doorExitX = 1;
        player().doorExitY = 0;
        player().doorCol = 13;
        player().doorRow = 5;
        player().onRoomEdge(c.dx, c.dy);
        EXPECT_EQ(root.playState->doorPending, c.enters);
        if (!c.enters) continue;
        // The link names room 2 and its door 0, with this door's exit as the offset.
        EXPECT_EQ(root.playState->doorRoom, 1);
        EXPECT_EQ(root.playState->doorIndex, 0);
        EXPECT_EQ(root.playState->doorOffsetX, 1);
        EXPECT_EQ(root.playState->doorOffsetY, 0);
        EXPECT_TRUE(root.levelView->transitionOut);
        EXPECT_FALSE(player().airborne);
    }
}

TEST_F(PlayerDamageTest, FoodiniTakesTheBalloonBackThroughADoor) {
    // init reads the chosen customer and placing then gives Foodini the balloon, so the order of
    // these three calls matters.
    user.whichCharacter = testsupport::customerIndex(root, "Foodini");
    player().init();
    player().placeAt(2, 5, false, false);
    auto* balloon = dynamic_cast<dumoGame::models::effects::FoodiniBalloonEffect*>(
        root.effectManager->getEffect(player().balloonId));
    ASSERT_NE(balloon, nullptr);
    player().attack();
    ASSERT_FALSE(balloon->held);
    // Moved away while loose, so that matching the player's x below proves it was taken back.
    balloon->x = 10;
    // A running transition would refuse the door, and the balloon would stay loose.
    root.levelView->transitionIn = root.levelView->transitionOut = false;
    player().atDoor = true;
    player().doorExitX = 1;
    player().doorExitY = 0;
    player().doorCol = 13;
    player().doorRow = 5;
    player().onRoomEdge(1, 0);
    ASSERT_TRUE(root.playState->doorPending);
    EXPECT_TRUE(balloon->held);
    EXPECT_EQ(balloon->x, player().x);
}

TEST_F(PlayerDamageTest, FinishingFreezesThePlayerAndOnlyARealExitIsCelebrated) {
    for (const std::string exit : {"cage", "fake"}) {
        SCOPED_TRACE(exit);
        player().placeAt(2, 5, true, false);
        // Placing must also lift the freeze left by the exit before, which the second pass checks.
        EXPECT_FALSE(root.playState->playerFrozen);
        const LogCapture log;
        player().finishLevel(exit);
        EXPECT_TRUE(log.contains("-- FINISH LEVEL: " + exit));
        EXPECT_TRUE(player().levelFinished);
        EXPECT_TRUE(root.playState->playerFrozen);
        EXPECT_EQ(player().exitName, exit);
        EXPECT_FALSE(player().canBeHurt());
    }
}

}  // namespace
