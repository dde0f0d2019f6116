// The switch and the door in whole level steps: a rider presses a switch,
// whose signal opens a door that a second signal closes; the rider sinks
// with the button; a pressed switch stays pressed across a room visit; the
// door blocks its column while closed and covers a player on its left.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelSteps.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "Room.h"
#include "SwitchAndDoor.h"
#include "TileManager.h"

namespace {

using dumoGame::models::GameObject;
using testsupport::ObjectRoom;
using testsupport::playSteps;
using testsupport::stepUntil;
namespace objects = dumoGame::models::objects;

// The door's column of four tiles, top to bottom: 1 where it is solid.
std::vector<double> doorColumn(const dumoGame::GameRoot& root, double col, double row) {
    std::vector<double> solid;
    for (double r = row; r < row + 4; ++r) solid.push_back(root.tileManager->getTile(col, r, "collision"));
    return solid;
}

// Two switches on the floor, both the sources of one event whose target is a
// closed door that toggles on every signal (signal mode 3).
TEST(SwitchAndDoor, ASwitchsSignalOpensTheDoorAndASecondSignalClosesIt) {
    ObjectRoom room("17,4,10,0,1|17,8,10,0,1|18,14,7,0,0,0,3", "1-1)2-1,3-1,0");
    dumoGame::GameRoot& root = room.root;
    auto& player = *root.player;
    GameObject& first = *room.object(1);
    GameObject& second = *room.object(2);
    GameObject& door = *room.object(3);
    ASSERT_TRUE(door.inactive);
    EXPECT_EQ(doorColumn(root, 14, 7), (std::vector<double>{1, 1, 1, 1})) << "closed from the first frame";
    testsupport::soundsStarted(room.game);

    testsupport::dropOnto(player, first);
    playSteps(root, 1);
    ASSERT_EQ(player.ridingObject, &first);
    EXPECT_TRUE(first.deactivating);
    EXPECT_TRUE(testsupport::soundStarted(room.game, "step_switch.wav"));
    // The button sinks over its cycle, then signals: the door opens over its own.
    EXPECT_LE(stepUntil(root, [&] { return first.inactive; }), 9);
    EXPECT_EQ(door.signalTotal, 1);
    EXPECT_TRUE(door.activating);
    EXPECT_FALSE(testsupport::soundStarted(room.game, "papow.wav")) << "the bang comes at the end";
    EXPECT_LE(stepUntil(root, [&] { return door.active; }), 10);
    EXPECT_TRUE(testsupport::soundStarted(room.game, "papow.wav"));
    EXPECT_EQ(doorColumn(root, 14, 7), (std::vector<double>{0, 0, 0, 0}));

    testsupport::dropOnto(player, second);
    playSteps(root, 1);
    ASSERT_EQ(player.ridingObject, &second);
    stepUntil(root, [&] { return second.inactive; });
    EXPECT_EQ(door.signalTotal, 2);
    EXPECT_TRUE(door.deactivating) << "the second signal closes it";
    EXPECT_LE(stepUntil(root, [&] { return door.inactive; }), 10);
    EXPECT_TRUE(testsupport::soundStarted(room.game, "papow.wav"));
    EXPECT_EQ(doorColumn(root, 14, 7), (std::vector<double>{1, 1, 1, 1}));
}

// The rider's feet follow the top as the button goes down: 3, 6, ... 26 px
// below the top of the raised button over the eight frames of the press (the
// last shown until the end of the cycle is seen), and 32 once it is pressed.
TEST(SwitchAndDoor, ARiderSinksWithTheButton) {
    ObjectRoom room("17,6,10,0,1");
    dumoGame::GameRoot& root = room.root;
    auto& player = *root.player;
    GameObject& lever = *room.object(1);
    const double raisedTop = lever.y - lever.anchorY;
    testsupport::dropOnto(player, lever);
    std::vector<double> depths;
    for (int i = 0; i < 11; ++i) {
        playSteps(root, 1);
        depths.push_back(player.y + player.feetOffset - raisedTop);
    }
    EXPECT_EQ(depths, (std::vector<double>{3, 6, 9, 12, 15, 18, 21, 26, 26, 32, 32}));
    EXPECT_TRUE(lever.inactive);
    EXPECT_EQ(lever.frame, 9);
    EXPECT_EQ(player.ridingObject, &lever);
}

// Only a raised switch takes riders: a character landing on a pressed one,
// or on one that a level row made pressed, is not attached and presses nothing.
TEST(SwitchAndDoor, APressedSwitchTakesNoRider) {
    ObjectRoom room("17,4,10,0,1|17,10,10,0,0", "2-1,3-1,0");
    dumoGame::GameRoot& root = room.root;
    GameObject& lever = *room.object(1);
    GameObject& pressed = *room.object(2);
    dumoGame::models::Character other(&root);
    lever.startDeactivating();
    stepUntil(root, [&] { return lever.inactive; });

    for (GameObject* target : {&lever, &pressed}) {
        testsupport::dropOnto(other, *target);
        target->onRiderLand(&other);
        EXPECT_FALSE(other.riding) << target->id;
        EXPECT_TRUE(target->riders.empty()) << target->id;
        EXPECT_TRUE(target->inactive && !target->activating) << target->id;
    }
}

// A disarmed switch still carries what lands on it but is not pressed.
TEST(SwitchAndDoor, OnlyAnArmedSwitchIsPressedByItsRider) {
    ObjectRoom room("17,4,10,0,1|17,10,10,0,1");
    dumoGame::models::Character first(&room.root);
    dumoGame::models::Character second(&room.root);
    const struct {
        GameObject* lever;
        dumoGame::models::Character* rider;
        bool armed;
    } cases[] = {{room.object(1), &first, true}, {room.object(2), &second, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.lever->armed);
        c.lever->armed = c.armed;
        testsupport::dropOnto(*c.rider, *c.lever);
        c.lever->onRiderLand(c.rider);
        EXPECT_EQ(c.rider->ridingObject, c.lever) << (c.armed ? "armed" : "disarmed");
        EXPECT_EQ(c.lever->deactivating, c.armed) << (c.armed ? "armed" : "disarmed");
        EXPECT_EQ(c.lever->active, !c.armed) << (c.armed ? "armed" : "disarmed");
    }
}

// Leaving the room removes the switch, which writes its row: the room set up
// again makes it pressed, on its last frame.
TEST(SwitchAndDoor, APressedSwitchIsStillPressedWhenThePlayerComesBack) {
    ObjectRoom room("17,6,10,0,1,7");
    dumoGame::GameRoot& root = room.root;
    GameObject& lever = *room.object(1);
    lever.startDeactivating();
    stepUntil(root, [&] { return lever.inactive; });
    root.objectManager->removeAllObjects();
    EXPECT_EQ(testsupport::rowText(root.dataManager->currentRoom->objectArray[0]), "17,6,10,0,0,7");

    root.dataManager->currentRoom->initialized = false;
    root.dataManager->initRoom(0);
    GameObject& again = *room.object(1);
    EXPECT_TRUE(again.inactive);
    playSteps(root, 1);
    EXPECT_EQ(again.frame, 9);
}

// A closed door with the player on its left is drawn after the player; with
// the player at or right of it, before. An open door is drawn before the
// player and its front after.
TEST(SwitchAndDoor, TheDoorAndItsFrontCoverThePlayerByTheSideItStandsOn) {
    const struct {
        const char* row;
        double playerCol;
        bool doorInFront;
        bool frontInFront;
    } cases[] = {
        {"18,10,7,0,0", 6, true, true},   // closed, player on its left
        {"18,10,7,0,0", 10, false, false},  // closed, player at the same x
        {"18,10,7,0,0", 14, false, false},  // closed, player on its right
        {"18,10,7,0,1", 6, false, true},    // open
        {"18,10,7,0,1", 14, false, true},
    };
    for (const auto& c : cases) {
        ObjectRoom room(c.row, "", testsupport::kObjectField, int(c.playerCol), 10);
        dumoGame::GameRoot& root = room.root;
        auto& door = dynamic_cast<objects::GameObject18&>(*room.object(1));
        playSteps(root, 1);
        const dumoGame::models::Effect* front = root.effectManager->getEffect(door.frontEffectId);
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->className, "DoorFrontEffect");
        EXPECT_EQ(door.inFront, c.doorInFront) << c.row << " player at " << c.playerCol;
        EXPECT_EQ(front->inFront, c.frontInFront) << c.row << " player at " << c.playerCol;

        // The front goes with the door.
        root.objectManager->removeObject(door.id, false);
        EXPECT_EQ(root.effectManager->getEffect(door.frontEffectId), nullptr);
    }
}

// The door's row keeps its state, its save flag, its mode and its total;
// with the save flag set each change writes it.
TEST(SwitchAndDoor, ADoorWithTheSaveFlagWritesItsStateWhenItChanges) {
    ObjectRoom room("18,10,7,0,0,1,1,0");
    dumoGame::GameRoot& root = room.root;
    GameObject& door = *room.object(1);
    room.objects().signalObject(0, 1, false, 1, false);
    stepUntil(root, [&] { return door.active; });
    EXPECT_EQ(testsupport::rowText(root.dataManager->currentRoom->objectArray[0]), "18,10,7,1,1,1,1,1");
}

}  // namespace
