// The cage pulley at (10, 3) in a room of 24 x 13 tiles with its floor at
// row 11, linked to a closed door at (18, 7): a falling player grabs its
// handle, which runs down its rope with the player along the table of drops,
// opens the door and lets go at the bottom; its beam stays solid throughout.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "CagePulley.h"
#include "CustomerChar.h"
#include "GameRoot.h"
#include "LevelSteps.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "TileManager.h"

namespace {

using testsupport::ObjectRoom;
using testsupport::playSteps;
namespace objects = dumoGame::models::objects;

constexpr const char* kPulleyAndDoor = "1,10,3,0|18,18,7,0,0";
constexpr const char* kPulleyOpensDoor = "1-1,2-1,0";

// The beam's three tiles, left to right: 1 where solid.
std::vector<double> beam(const dumoGame::GameRoot& root) {
    std::vector<double> solid;
    for (double col = 10; col <= 12; ++col) solid.push_back(root.tileManager->getTile(col, 3, "collision"));
    return solid;
}

// The player falling slowly with its grab box on the handle, `offset` pixels
// left of the grab point.
void fallIntoHandle(dumoGame::models::characters::CustomerChar& player, const objects::GameObject1& pulley,
                    double offset) {
    player.x = player.prevX = pulley.x + pulley.grabX - offset;
    player.y = player.prevY = pulley.y + 88;
    player.col = std::floor(player.x / 32);
    player.row = std::floor(player.y / 32);
    player.airborne = true;
    player.vy = 1;
}

TEST(CagePulley, ThePlayerRidesTheHandleDownAndIsLetGoAtTheBottom) {
    ObjectRoom room(kPulleyAndDoor, kPulleyOpensDoor);
    dumoGame::GameRoot& root = room.root;
    auto& player = *root.player;
    auto& pulley = dynamic_cast<objects::GameObject1&>(*room.object(1));
    auto& door = *room.object(2);
    EXPECT_EQ(beam(root), (std::vector<double>{1, 1, 1}));

    fallIntoHandle(player, pulley, 0);
    playSteps(root, 1);
    ASSERT_TRUE(player.hanging);
    EXPECT_EQ(pulley.rider, &player);
    EXPECT_TRUE(pulley.deactivating) << "the run starts at once";

    // The rider hangs on the grab point plus the drop of the frame shown.
    int steps = 0;
    while (pulley.rider && steps < 60) {
        EXPECT_EQ(player.x, pulley.x + pulley.grabX) << "frame " << pulley.frame;
        EXPECT_EQ(player.y, pulley.y + pulley.grabY + objects::GameObject1::pulleyDropOffsets[size_t(pulley.frame)])
            << "frame " << pulley.frame;
        EXPECT_EQ(beam(root), (std::vector<double>{1, 1, 1})) << "frame " << pulley.frame;
        playSteps(root, 1);
        ++steps;
    }
    EXPECT_EQ(door.signalTotal, 1) << "the run signalled the door";
    EXPECT_EQ(pulley.frame, 29);
    EXPECT_FALSE(player.hanging);
    EXPECT_EQ(player.grabbedObject, nullptr);
    EXPECT_FALSE(pulley.grabbable) << "it stays down";
    EXPECT_TRUE(player.airborne);

    // The player drops to the floor; the handle does not take it again.
    testsupport::stepUntil(root, [&] { return !player.airborne; }, 60);
    EXPECT_FALSE(player.airborne);
    fallIntoHandle(player, pulley, 0);
    playSteps(root, 1);
    EXPECT_FALSE(player.hanging);
    playSteps(root, 30);
    EXPECT_EQ(pulley.frame, 29);
    EXPECT_EQ(beam(root), (std::vector<double>{1, 1, 1}));
}

// A rider caught 20 px left of the grab point slides half the rest each step
// and snaps onto it within a pixel.
TEST(CagePulley, ARiderFromTheSideSlidesOntoTheGrabPoint) {
    ObjectRoom room(kPulleyAndDoor, kPulleyOpensDoor);
    dumoGame::GameRoot& root = room.root;
    auto& player = *root.player;
    auto& pulley = dynamic_cast<objects::GameObject1&>(*room.object(1));
    fallIntoHandle(player, pulley, 20);
    std::vector<double> left;
    for (int i = 0; i < 7; ++i) {
        playSteps(root, 1);
        left.push_back(pulley.x + pulley.grabX - player.x);
    }
    ASSERT_TRUE(player.hanging);
    EXPECT_EQ(left, (std::vector<double>{10, 5, 2.5, 1.25, 0.625, 0, 0}));
}

// Leaving the handle early: the player falls from where it hangs, the run
// goes on, and a new grab restarts the run from the top of the curve.
TEST(CagePulley, AGrabDuringTheRunStartsItAgain) {
    ObjectRoom room(kPulleyAndDoor, kPulleyOpensDoor);
    dumoGame::GameRoot& root = room.root;
    auto& player = *root.player;
    auto& pulley = dynamic_cast<objects::GameObject1&>(*room.object(1));
    fallIntoHandle(player, pulley, 0);
    playSteps(root, 10);
    ASSERT_TRUE(player.hanging);
    const double frameWhenLeft = pulley.frame;
    ASSERT_GT(frameWhenLeft, 2);

    player.letGo();
    EXPECT_FALSE(player.hanging);
    EXPECT_EQ(pulley.rider, nullptr);
    playSteps(root, 1);
    EXPECT_GT(pulley.frame, frameWhenLeft) << "the handle runs on";
    EXPECT_TRUE(pulley.grabbable);

    fallIntoHandle(player, pulley, 0);
    playSteps(root, 1);
    ASSERT_TRUE(player.hanging);
    EXPECT_TRUE(pulley.deactivating);
    EXPECT_EQ(pulley.frame, 1);
    EXPECT_EQ(player.y, pulley.y + pulley.grabY + objects::GameObject1::pulleyDropOffsets[1]);
}

}  // namespace
