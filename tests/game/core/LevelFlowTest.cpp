// A level carried through the game root over the minimal game: started, left
// through a door in two steps, beaten, and lost with the last life, which
// takes the game to the main menu's map at the start of the next tick; and a
// checkpoint that a restarted level resumes from.

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "BitmapManager.h"
#include "Camera.h"
#include "ChallengeManager.h"
#include "CheckpointData.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MainMenuScreen.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "Room.h"
#include "SaveFolder.h"
#include "TileManager.h"
#include "UserData.h"
#include "Xml.h"

namespace {

using dumoGame::data::DataManager;
using dumoGame::data::UserData;
using testsupport::LogCapture;

class LevelFlowTest : public testsupport::WithoutSaves {
protected:
    void SetUp() override {
        WithoutSaves::SetUp();
        ASSERT_TRUE(game.loaded);
        const LogCapture quiet;
        root.startLevel(0);
        ASSERT_NE(data.currentRoom, nullptr);
    }

    // Level steps of the view until `done` holds; false when it never does.
    template <typename Done>
    bool stepViewUntil(Done&& done, int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            root.levelView->updateTransition();
        }
        return done();
    }

    testsupport::LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    DataManager& data = *root.dataManager;
    UserData& user = *root.userData;
};

TEST_F(LevelFlowTest, ADoorIsEnteredAfterTheOutTransitionAndLeftWithTheInTransition) {
    // The door, a door the room does not have, and none: the room changes all the same.
    for (const double door : {0.0, 5.0, -1.0}) {
        SCOPED_TRACE(door);
        root.changeRoom(0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(stepViewUntil([&] { return !root.levelView->transitionIn; }));

        dumoGame::PlayState& play = *root.playState;
        play.enterDoor(1, door, 7, 8, 0, 0);
        EXPECT_TRUE(play.transitionLock);
        EXPECT_TRUE(root.levelView->transitionOut);
        // The room is left only when the wipe has covered the view.
        root.levelView->updateTransition();
        EXPECT_EQ(data.currentRoomIndex, 0);
        ASSERT_TRUE(stepViewUntil([&] { return data.currentRoomIndex == 1; }));

        EXPECT_EQ(data.currentRoom, data.rooms[1].get());
        EXPECT_TRUE(data.currentRoom->initialized);
        EXPECT_FALSE(data.rooms[0]->initialized);
        EXPECT_FALSE(play.transitionLock);
        EXPECT_FALSE(play.doorPending);
        EXPECT_FALSE(root.levelView->transitionOut);
        EXPECT_TRUE(root.levelView->transitionIn);
        EXPECT_EQ(root.levelView->scrollX, 0);
        // The camera stands where it is drawn from: nothing is interpolated across the door.
        EXPECT_EQ(root.camera->previousX, root.camera->x);
        EXPECT_EQ(root.camera->previousY, root.camera->y);
        ASSERT_TRUE(stepViewUntil([&] { return !root.levelView->transitionIn; }));
        EXPECT_EQ(data.currentRoomIndex, 1);
    }
}

TEST_F(LevelFlowTest, StartingALevelGivesBackTheLivesAndClearsTheLevelsCounters) {
    user.totalLives = -1;
    user.levelCoins = 40;
    user.levelKills = 3;
    user.levelGotHit = true;
    root.challengeManager->setTally(0, 6, 9);
    root.bitmapManager->cachedLevel = 4;
    root.playState->levelTime = 500;
    root.playState->transitionLock = root.playState->controlLocked = root.playState->playerFrozen = true;

    root.startLevel(0);
    EXPECT_EQ(user.totalLives, user.startingLives);
    EXPECT_EQ(user.totalLives, 3);
    EXPECT_EQ(user.levelCoins, 0);
    EXPECT_EQ(user.levelKills, 0);
    EXPECT_FALSE(user.levelGotHit);
    EXPECT_EQ(root.challengeManager->getTally(0, 6), 0);
    EXPECT_EQ(root.playState->levelTime, 0);
    EXPECT_FALSE(root.playState->transitionLock);
    EXPECT_FALSE(root.playState->controlLocked);
    EXPECT_FALSE(root.playState->playerFrozen);
    // The tile sheets are looked up for the new level, not taken from the old cache.
    EXPECT_NE(root.bitmapManager->cachedLevel, 4);
    EXPECT_TRUE(data.currentRoom->initialized);
}

// Without level 1's world, which a level without one of its own falls back
// to, level 2.5 has no world, and levels past the last one, or no number,
// do not exist: none is started, and the level being played goes on as it
// was.
TEST_F(LevelFlowTest, ALevelThatDoesNotExistIsNotStartedAndChangesNothing) {
    std::erase_if(data.worldNodes, [](const engine::XmlNode* world) { return world->childText("tileset") == "1"; });
    ASSERT_EQ(data.findWorldNode(1), nullptr);
    ASSERT_EQ(data.findWorldNode(2.5), nullptr);
    user.totalLives = 1;
    user.levelCoins = 40;
    const dumoGame::data::Room* playing = data.currentRoom;
    const double x = root.player->x;
    const struct {
        double level;
        const char* logged;
    } cases[] = {
        {2.5, "Level 2.5 not started: levels.xml holds no world for it"},
        {42, "Level 42 not started: it does not exist: the last level is "},
        {std::numeric_limits<double>::quiet_NaN(), "Level NaN not started: it does not exist"},
        {-1, "Level -1 not started: it does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        const LogCapture log;
        EXPECT_FALSE(root.startLevel(c.level));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(root.levelNumber, 0);
        EXPECT_EQ(data.levelNumber, 0);
        EXPECT_EQ(data.tileset, 0);
        EXPECT_EQ(data.currentRoom, playing);
        EXPECT_EQ(user.totalLives, 1);
        EXPECT_EQ(user.levelCoins, 40);
        EXPECT_EQ(root.player->x, x);
    }
}

TEST_F(LevelFlowTest, TheLastLifesDeathTakesTheGameToTheMapAtTheNextTick) {
    user.totalTime = 1000;
    root.playState->playTime = 300;
    root.levelView->startDeathIris(-1, -1);
    ASSERT_TRUE(root.levelView->irisClip);
    ASSERT_TRUE(stepViewUntil([&] { return root.pendingOutcome == 1; }));
    // Nothing is torn down inside the level step that asked for it.
    EXPECT_NE(data.currentRoom, nullptr);
    EXPECT_TRUE(root.playState);

    {
        const LogCapture log;
        root.processOutcome();
        EXPECT_TRUE(log.contains("DEAD"));
        EXPECT_TRUE(log.contains("(Updated Time Played)"));
        EXPECT_TRUE(log.contains("Saving (quitlevel)"));
    }
    EXPECT_EQ(root.pendingOutcome, 0);
    EXPECT_EQ(user.totalTime, 1300);
    EXPECT_EQ(data.currentRoom, nullptr);
    EXPECT_FALSE(root.playState);
    EXPECT_FALSE(root.levelView);
    EXPECT_FALSE(root.camera);
    ASSERT_TRUE(root.mainMenuScreen);
    EXPECT_EQ(root.apiScreen, "MainMenu");
    EXPECT_EQ(root.mainMenuScreen->args.panel, "map");
    EXPECT_EQ(root.mainMenuScreen->args.area, -1);
    EXPECT_FALSE(root.mainMenuScreen->args.chooseCharacter);
    const engine::JsonValue saved = testsupport::readSaveDocument("DumoKesto2_1");
    ASSERT_TRUE(saved.find("totalTime"));
    EXPECT_EQ(saved.find("totalTime")->number, 1300);

    // Asked for once, applied once.
    const LogCapture log;
    root.processOutcome();
    EXPECT_FALSE(log.contains("DEAD"));
    EXPECT_EQ(user.totalTime, 1300);
}

TEST_F(LevelFlowTest, ABeatenLevelIsHeldItsTimeCountedAndItsCheckpointDropped) {
    data.saveCheckpoint(1, 2);
    user.totalTime = 20;
    root.playState->playTime = 450;
    {
        const LogCapture log;
        root.beatLevel();
        EXPECT_TRUE(log.contains("BEAT LEVEL"));
        EXPECT_TRUE(log.contains("(Updated Time Played)"));
    }
    EXPECT_EQ(user.totalTime, 470);
    EXPECT_TRUE(root.playState->transitionLock);
    EXPECT_TRUE(root.playState->controlLocked);
    EXPECT_FALSE(data.checkpoint);

    const LogCapture log;
    root.startLevel(0);
    EXPECT_TRUE(log.contains(">>>>> Normal Loading"));
}

// The snapshot outlives the level objects: after the last life is lost the
// level starts again from the checkpoint's room, with the rooms and counters
// as they stood at the checkpoint, not as they stood at the death.
TEST_F(LevelFlowTest, ALevelStartedAgainAfterADeathResumesFromTheCheckpoint) {
    root.changeRoom(1, 0, 0, 0, 0, 0);
    root.tileManager->addTileKind(2, 1, "collision");
    user.levelCoins = 7;
    user.levelKills = 2;
    root.playState->levelTime = 640;
    root.challengeManager->setTally(0, 6, 7);
    data.saveCheckpoint(2, 2);

    root.tileManager->addTileKind(3, 1, "collision");
    root.changeRoom(0, 0, 0, 0, 0, 0);
    root.tileManager->addTileKind(1, 1, "collision");
    user.levelCoins = 30;
    user.levelKills = 9;
    root.playState->levelTime = 2000;
    root.challengeManager->setTally(0, 6, 30);
    root.requestDeath();
    root.processOutcome();
    ASSERT_TRUE(data.checkpoint);

    root.createLevelObjects();
    {
        const LogCapture log;
        root.startLevel(0);
        EXPECT_TRUE(log.contains(">>>>>  Use Checkpoint Data"));
        EXPECT_TRUE(log.contains("Restore progress from checkpoint"));
    }
    EXPECT_EQ(data.currentRoomIndex, 1);
    ASSERT_EQ(data.currentRoom, data.rooms[1].get());
    EXPECT_EQ(data.currentRoom->startPoint, (std::vector<double>{0, 2, 2}));
    EXPECT_EQ(root.tileManager->getTile(2, 1, "collision"), 1);
    EXPECT_EQ(root.tileManager->getTile(3, 1, "collision"), 0);
    EXPECT_EQ(user.levelCoins, 7);
    EXPECT_EQ(user.levelKills, 2);
    EXPECT_EQ(root.playState->levelTime, 640);
    EXPECT_EQ(root.challengeManager->getTally(0, 6), 7);

    // The first room too is as it was at the checkpoint.
    root.changeRoom(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(root.tileManager->getTile(1, 1, "collision"), 0);
}

}  // namespace
