// Akari's banana: a curving flight that the first wall, floor or room edge
// turns into a bouncing fruit, which breaks at its second counted bounce.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BananaShot.h"
#include "BulletRoom.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LogCapture.h"

namespace {

using dumoGame::models::bullets::Banana;
using testsupport::BulletRoom;
using testsupport::LogCapture;

using testsupport::kPi;

Banana& fireBanana(BulletRoom& room, double x, double y, double p1, double p2) {
    auto* banana = dynamic_cast<Banana*>(room.fire("Banana", x, y, p1, p2));
    EXPECT_NE(banana, nullptr);
    return *banana;
}

size_t bounceSounds(BulletRoom& room) {
    size_t count = 0;
    for (const std::string& sound : room.sounds()) count += sound.rfind("gummy_bounce", 0) == 0;
    return count;
}

// A wall in flight turns the banana back without counting a bounce; its
// first sound is its first floor bounce after that.
TEST(Banana, AWallTurnsItBackAndItBreaksAtItsSecondBounce) {
    BulletRoom room({"..............................", "..............................",
                     "............#.................", "..............................",
                     "..............................", "##############################"});
    const LogCapture log;
    Banana& banana = fireBanana(room, 300, 80, 1, kPi);
    std::vector<size_t> soundsAtBounce;
    double bounces = 0;
    for (int i = 0; i < 100 && room.isLive(&banana); ++i) {
        room.step();
        const size_t sounds = bounceSounds(room);
        if (banana.bounces != bounces)
            soundsAtBounce.push_back(sounds);
        else
            EXPECT_EQ(sounds, 0u) << "no bounce, no sound: the wall in flight is none";
        bounces = banana.bounces;
    }
    EXPECT_FALSE(room.isLive(&banana));
    EXPECT_EQ(log.count("Bounced off a wall!"), 1u);
    EXPECT_FALSE(log.contains("Bounced off a ceiling/floor!"));
    EXPECT_EQ(banana.bounces, 2);
    EXPECT_EQ(soundsAtBounce, (std::vector<size_t>{1, 1}));
    EXPECT_EQ(banana.dirX, -1) << "back the way it came";
    EXPECT_EQ(banana.aimX, 1) << "the cycle stays the launch side's";
}

// Its droop brings it to the floor: that contact counts and sounds at once,
// it jumps off the floor, and the next bounce breaks it.
TEST(Banana, TheFloorBouncesItHighAndTheNextBounceBreaksIt) {
    BulletRoom room({"..............................", "..............................",
                     "..............................", "..............................",
                     "..............................", "##############################"});
    const LogCapture log;
    Banana& banana = fireBanana(room, 100, 140, 1, kPi);
    while (room.isLive(&banana) && !banana.bounced) room.step();
    ASSERT_TRUE(banana.bounced);
    EXPECT_TRUE(log.contains("Bounced off a ceiling/floor!"));
    EXPECT_FALSE(log.contains("Bounced off a wall!"));
    EXPECT_EQ(banana.bounces, 1);
    EXPECT_EQ(bounceSounds(room), 1u);
    EXPECT_EQ(banana.vy, -14);
    EXPECT_EQ(banana.dirX, 1);
    EXPECT_EQ(banana.speed, 16) << "the floor took a fifth of its speed";
    EXPECT_TRUE(room.isLive(&banana));
    room.stepUntilGone(&banana);
    EXPECT_EQ(banana.bounces, 2);
    EXPECT_EQ(bounceSounds(room), 1u);
}

// Flying up out of the room it is held at the top edge and turns as at a ceiling.
TEST(Banana, TheRoomsTopEdgeTurnsItLikeACeiling) {
    BulletRoom room(std::vector<std::string>(10, std::string(30, '.')));
    const LogCapture log;
    Banana& banana = fireBanana(room, 100, 30, 1, kPi - 0.5);
    EXPECT_EQ(banana.speed, 18);
    EXPECT_EQ(banana.vStep, -10);
    while (room.isLive(&banana) && !banana.bounced) room.step();
    EXPECT_TRUE(log.contains("Bounced off a ceiling/floor!"));
    EXPECT_EQ(banana.y, 0);
    EXPECT_EQ(banana.vy, -14);
    EXPECT_EQ(banana.bounces, 0) << "an edge is no bounce";
}

// The smoke ring is made at the shot and follows the player from 20 pixels
// ahead of the muzzle.
TEST(Banana, TheSmokeRingStaysAheadOfTheMuzzle) {
    BulletRoom room(std::vector<std::string>(10, std::string(30, '.')));
    auto& player = *room.game.root->player;
    player.x = 80;
    player.y = 100;
    for (const double side : {1.0, -1.0}) {
        const size_t before = room.effects().liveList.size();
        fireBanana(room, 100, 70, side, side == 1 ? kPi : 0);
        ASSERT_GT(room.effects().liveList.size(), before);
        const dumoGame::models::Effect& ring = *room.effects().liveList[before];
        EXPECT_EQ(ring.className, "SmokeRingEffect");
        EXPECT_TRUE(ring.followPlayer);
        EXPECT_EQ(ring.offsetX, 100 - 80 + 20 * side);
        EXPECT_EQ(ring.offsetY, 70 - 100);
        EXPECT_EQ(ring.x, 100);
        EXPECT_EQ(ring.prevX, 100 + 20 * side);
    }
}

}  // namespace
