// The checkpoint post: touched, it stores the level with the tile above it as
// the respawn point, refills the player's health, bursts six stars and plays
// its sound; a level started again after the player died resumes from there
// with the rooms as they were stored.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CheckpointData.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LevelSteps.h"
#include "LoadedGame.h"
#include "MinimalGame.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "PlayState.h"
#include "Room.h"
#include "RouteLevel.h"
#include "TileManager.h"
#include "UserData.h"

namespace {

using dumoGame::models::GameObject;
using testsupport::ObjectRoom;
using testsupport::playSteps;
using testsupport::stepUntil;

// The labels of the live effects of the class, in creation order.
std::vector<std::string> effectLabels(const dumoGame::GameRoot& root, const std::string& className) {
    std::vector<std::string> labels;
    for (const dumoGame::models::Effect* effect : root.effectManager->liveList)
        if (effect && effect->className == className) labels.push_back(effect->label);
    return labels;
}

GameObject* objectOf(const dumoGame::GameRoot& root, double id) {
    for (GameObject* live : root.objectManager->liveList)
        if (live && live->id == id) return live;
    return nullptr;
}

// A post at (12, 10) touched by a player at low and at full health, with and
// without the flag that writes its row back: the snapshot's start is the
// tile above the post, and its copy of the post's row holds the post lowered
// only when the flag is set.
TEST(Checkpoint, TouchingThePostStoresTheLevelAndRefillsHealth) {
    const struct {
        const char* row;
        double health;
        const char* storedRow;
    } cases[] = {
        {"28,12,10,0,1,1,1", 1, "28,12,10,0,1,1,0"},
        {"28,12,10,0,2,0,1", 3, "28,12,10,0,'2','0','1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ObjectRoom room(c.row);
        dumoGame::GameRoot& root = room.root;
        auto& player = *root.player;
        GameObject& post = *room.object(1);
        testsupport::soundsStarted(room.game);
        playSteps(root, 3);
        EXPECT_TRUE(post.active && !post.inactive) << "out of the player's reach it waves";
        EXPECT_EQ(root.dataManager->checkpoint, nullptr);

        player.placeAt(12, 10, false, true);
        player.health = c.health;
        playSteps(root, 1);
        EXPECT_TRUE(post.deactivating);
        EXPECT_EQ(root.dataManager->checkpoint, nullptr) << "stored when the post is down";
        EXPECT_LE(stepUntil(root, [&] { return post.inactive; }, 10), 2);

        const dumoGame::data::CheckpointData* stored = root.dataManager->checkpoint.get();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->startCol, 12);
        EXPECT_EQ(stored->startRow, 9);
        ASSERT_EQ(stored->rooms.size(), 1u);
        EXPECT_EQ(stored->rooms[0]->startPoint, (std::vector<double>{0, 12, 9}));
        ASSERT_EQ(stored->rooms[0]->objectArray.size(), 1u);
        EXPECT_EQ(testsupport::rowText(stored->rooms[0]->objectArray[0]), c.storedRow);
        EXPECT_EQ(player.health, player.maxHealth);
        EXPECT_EQ(effectLabels(root, "PlayerCheckpointEffect"),
                  (std::vector<std::string>{"star1", "star2", "star3", "star4", "star5", "star6"}));
        EXPECT_TRUE(testsupport::soundStarted(room.game, "checkpoint.wav"));

        // Touched again, the raised post does nothing more.
        const dumoGame::data::CheckpointData* first = stored;
        playSteps(root, 30);
        EXPECT_EQ(root.dataManager->checkpoint.get(), first);
        EXPECT_FALSE(testsupport::soundStarted(room.game, "checkpoint.wav"));
        EXPECT_EQ(post.frame, 16) << "the raised flag holds its last frame";
    }
}

// A post that the level made raised (its third argument not 1) never reacts.
TEST(Checkpoint, APostCreatedRaisedIgnoresThePlayer) {
    ObjectRoom room("28,12,10,0,1,1,0");
    dumoGame::GameRoot& root = room.root;
    GameObject& post = *room.object(1);
    EXPECT_TRUE(post.inactive);
    root.player->placeAt(12, 10, false, true);
    playSteps(root, 20);
    EXPECT_TRUE(post.inactive);
    EXPECT_FALSE(post.deactivating);
    EXPECT_EQ(root.dataManager->checkpoint, nullptr);
    EXPECT_TRUE(effectLabels(root, "PlayerCheckpointEffect").empty());
}

// On the route level: the player touches the post at (5, 10), then presses
// the switch that opens the door, then loses its last life in a pit. The level
// started again puts the player on the tile above the post, which stands
// lowered, and the switch and door as the snapshot held them: raised and
// closed.
TEST(Checkpoint, ALevelStartedAgainAfterADeathResumesAtTheCheckpoint) {
    testsupport::LoadedGame game(testsupport::minimalGameFiles());
    dumoGame::GameRoot& root = *game.root;
    root.startLevel(testsupport::kRouteLevel);
    ASSERT_NE(root.dataManager->currentRoom, nullptr);
    auto& player = *root.player;
    GameObject* post = objectOf(root, 1);
    ASSERT_NE(post, nullptr);
    ASSERT_EQ(post->type, 28);

    player.placeAt(5, 10, false, true);
    stepUntil(root, [&] { return post->inactive; }, 20);
    ASSERT_NE(root.dataManager->checkpoint, nullptr);

    GameObject& lever = *objectOf(root, 2);
    GameObject& door = *objectOf(root, 3);
    testsupport::dropOnto(player, lever);
    stepUntil(root, [&] { return door.active; }, 60);
    ASSERT_TRUE(door.active) << "the switch opened the door";
    EXPECT_EQ(root.tileManager->getTile(13, 8, "collision"), 0);

    // The last life is lost in the first pit: the level ends, the checkpoint stays.
    root.userData->totalLives = 0;
    player.placeAt(16, 9, false, true);
    player.airborne = true;
    stepUntil(root, [&] { return root.playState->transitionLock; }, 300);
    ASSERT_TRUE(root.playState->transitionLock) << "the last life lost";
    root.requestDeath();
    root.processOutcome();
    ASSERT_NE(root.dataManager->checkpoint, nullptr);

    // The level's objects went with it; the map's start of the level makes them again.
    root.levelNumber = testsupport::kRouteLevel;
    root.createLevelObjects();
    root.setScreen("", dumoGame::ScreenArgs{});
    root.startLevel(testsupport::kRouteLevel);
    EXPECT_EQ(root.dataManager->currentRoomIndex, 0);
    const auto& again = *root.player;
    EXPECT_EQ(again.col, 5);
    EXPECT_EQ(again.row, 9);
    EXPECT_EQ(again.health, again.maxHealth);
    post = objectOf(root, 1);
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(post->inactive) << "the post stays lowered";
    EXPECT_TRUE(objectOf(root, 2)->active) << "the switch was raised when the level was stored";
    EXPECT_TRUE(objectOf(root, 3)->inactive) << "and the door closed";
    EXPECT_EQ(root.tileManager->getTile(13, 8, "collision"), 1);

    // The post does not store the level again when the player stands on it.
    const dumoGame::data::CheckpointData* stored = root.dataManager->checkpoint.get();
    playSteps(root, 20);
    EXPECT_EQ(root.dataManager->checkpoint.get(), stored);
}

}  // namespace
