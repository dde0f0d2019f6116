// The thrown bullets: their launches and dead zones, the bouncing toys that
// break after their count of bounces, and the arcing throws that break where
// they come down, the beaker scattering three blobs as it shatters.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletManager.h"
#include "BulletRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"

namespace {

using dumoGame::models::Bullet;
using testsupport::BulletRoom;
using testsupport::LogCapture;

// A closed room of 12 x 8 open tiles.
const std::vector<std::string> kClosedRoom = {
    "##############", "#............#", "#............#", "#............#", "#............#",
    "#............#", "#............#", "#............#", "#............#", "##############",
};

// Open air above a floor of solid tiles on row 12.
const std::vector<std::string> kFloorRoom = {
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "##############################", "##############################",
};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(Throws, EachThrowLeavesWithItsSpeedAndRise) {
    const struct {
        const char* name;
        double p1, p2;
        double speed, vy, dirX, aimX;
    } kCases[] = {
        {"Basketball", 1, 3.14, 10, -16, 1, 1},   {"DogToy", -1, 0, 12, 4, -1, -1},
        {"GummyOnion", 1, 3.14, 10, 4, 1, 1},     {"Beaker", 1, 3.14, 10, -10, 1, 1},
        {"ChiliCan", -1, 0, 10, -10, -1, -1},     {"Cookie", 1, 3.14, 12, -6, 1, 1},
        {"PepperBomb", 1, 3.14, 10, -16, 1, 1},   {"GiantPepper", -1, 0, 10, -16, -1, -1},
        {"SargePepper", -1, 0, 10, -16, -1, -1},  {"SargePepper", 1, 1, 12, -4, 1, 1},
        {"SargePepper", 1, 2, 8, -20, 1, 1},      {"BeakerBlob", -1, 0, 4, -14, -1, -1},
        {"BeakerBlob", 1, 0, 4, -14, 1, 1},
        // The middle blob rises higher on the spot and keeps the right-hand cycle.
        {"BeakerBlob", 0, 0, 4, -16, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.name << " p1 " << c.p1 << " p2 " << c.p2);
        BulletRoom room(kFloorRoom);
        const LogCapture quiet;
        const Bullet* throwObject = room.fire(c.name, 300, 200, c.p1, c.p2);
        ASSERT_NE(throwObject, nullptr);
        EXPECT_EQ(throwObject->speed, c.speed);
        EXPECT_EQ(throwObject->vy, c.vy);
        EXPECT_EQ(throwObject->dirX, c.dirX);
        EXPECT_EQ(throwObject->aimX, c.aimX);
        EXPECT_TRUE(throwObject->airborne && throwObject->walking);
    }
}

// The toys report where their dead zones landed; a throw to the left mirrors
// them to the left of the spawn point.
TEST(Throws, DeadZonesGoToTheSpawnPointMirroredToTheLeft) {
    const struct {
        const char* name;
        double p1;
        double zone1X, zone2X, zoneY;
        const char* line;
    } kCases[] = {
        {"Basketball", 1, 200, 300, 150, "Object at 200,300. Dead Zones start at 200, 150 / 300, 150"},
        {"Basketball", -1, 100, 0, 150, "Object at 200,300. Dead Zones start at 100, 150 / 0, 150"},
        {"DogToy", -1, 100, 0, 100, "Object at 200,300. Dead Zones start at 100, 100 / 0, 100"},
        {"Cookie", -1, 100, 0, 100, nullptr},
        {"ChiliCan", 1, 200, 300, 120, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.name << " p1 " << c.p1);
        BulletRoom room(kFloorRoom);
        const LogCapture log;
        const Bullet* toy = room.fire(c.name, 200, 300, c.p1, 0);
        ASSERT_NE(toy, nullptr);
        EXPECT_TRUE(toy->deadZone1On && toy->deadZone2On);
        EXPECT_EQ(toy->deadZone1.x, c.zone1X);
        EXPECT_EQ(toy->deadZone2.x, c.zone2X);
        EXPECT_EQ(toy->deadZone1.y, c.zoneY);
        if (c.line)
            EXPECT_TRUE(log.contains(c.line));
        else
            EXPECT_FALSE(log.contains("Dead Zones")) << "the arcing throws launch without the line";
    }
}

// Every floor contact counts, also once the rebounds have died out, so a toy
// always reaches its count; a bounce in view sounds, one out of view does not.
TEST(Throws, ABouncingToyBreaksAtItsCountOfBounces) {
    const struct {
        const char* name;
        double breaksAt;
        const char* sound;
    } kToys[] = {{"Basketball", 2, "basketball_bounce"}, {"DogToy", 3, "dogtoy_squeak"}, {"GummyOnion", 4, "gummy_bounce"}};
    for (const auto& toy : kToys) {
        for (const bool inView : {true, false}) {
            SCOPED_TRACE(testing::Message() << toy.name << (inView ? " in view" : " out of view"));
            BulletRoom room(kClosedRoom);
            if (!inView) {
                // The view scrolled below the room: nothing of it is in view, yet nothing has left it.
                room.game.root->levelView->firstRow = 20;
                room.game.root->levelView->lastRow = 33;
            }
            const LogCapture quiet;
            const Bullet* thrown = room.fire(toy.name, 100, 200, 1, 3.14);
            ASSERT_NE(thrown, nullptr);
            double bounces = 0;
            for (int i = 0; i < 300 && room.isLive(thrown); ++i) {
                EXPECT_LT(thrown->bounces, toy.breaksAt);
                bounces = thrown->bounces;
                room.step();
            }
            EXPECT_EQ(thrown->bounces, toy.breaksAt) << "broken at the bounce that reached the count";
            EXPECT_EQ(bounces, toy.breaksAt - 1);
            const std::vector<std::string> sounds = room.sounds();
            EXPECT_EQ(sounds.size(), inView ? static_cast<size_t>(toy.breaksAt) : 0u);
            for (const std::string& sound : sounds) EXPECT_TRUE(startsWith(sound, toy.sound)) << sound;
        }
    }
}

// Until its first bounce a toy inside a dead zone falls through thru-blocks:
// a ball thrown up under a thru-block ledge comes down through it onto the
// floor, while one that has bounced already lands on the ledge.
TEST(Throws, InsideItsDeadZonesAToyFallsThroughThruBlocksUntilItsFirstBounce) {
    const std::vector<std::string> ledge = {
        "....................", "....................", "....................", "....................",
        "....................", "....................", "....................", "....................",
        "...=============....", "....................", "....................", "####################",
        "####################", "####################",
    };
    for (const double bouncedBefore : {0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "bounces before: " << bouncedBefore);
        BulletRoom room(ledge);
        const LogCapture quiet;
        Bullet* ball = room.fire("Basketball", 64, 304, 1, 3.14);
        ASSERT_NE(ball, nullptr);
        ball->bounces = bouncedBefore;
        while (room.isLive(ball) && ball->bounces == bouncedBefore) room.step();
        // The ball rests on a row's top: the ledge's (row 8) or the floor's (row 11).
        EXPECT_EQ(ball->y, bouncedBefore == 0 ? 11 * 32 - 9 : 8 * 32 - 9);
    }
}

// The arcing throws break where they come down: on the ground, at a wall that
// stops them, or on a slope.
TEST(Throws, AnArcingThrowBreaksWhereItLands) {
    const struct {
        const char* what;
        std::vector<std::string> picture;
        double x, y;
        double endX;  // the can's x when it broke; -1: not asked
        bool onSlope;
    } kCases[] = {
        {"a nearby wall", {"..........", "..........", ".....#....", ".....#....", ".....#....", "##########"}, 100, 100,
         5 * 32 - 6, false},
        {"a slope", {"..............", "..............", "..............", "..............", "..............",
                     "..............", "..............", "..............", "....11111.....", "##############"},
         64, 100, -1, true},
        {"flat ground", {"..........", "..........", "..........", "..........", "..........", "##########"}, 100,
         100, -1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        BulletRoom room(c.picture);
        const LogCapture quiet;
        const Bullet* can = room.fire("ChiliCan", c.x, c.y, 1, 3.14);
        ASSERT_NE(can, nullptr);
        EXPECT_LT(room.stepUntilGone(can), 60);
        if (c.endX >= 0) {
            EXPECT_EQ(can->x, c.endX);
        }
        EXPECT_EQ(can->slopeKind != 0, c.onSlope);
        EXPECT_FALSE(can->airborne && can->walking && can->slopeKind == 0) << "it had landed";
    }
}

// The blobs of a shattering beaker are made during the manager's walk (here
// among other bullets, so that the live list grows under the walk) and first
// move in its next one: the middle blob rises and falls on the spot, the
// others move 4 pixels a step to either side. A beaker keeps its side.
TEST(Throws, ABeakerShattersIntoThreeBlobsOfItsOwnSide) {
    for (const bool hostile : {false, true}) {
        SCOPED_TRACE(hostile ? "an enemy's beaker" : "the player's beaker");
        BulletRoom room(kFloorRoom);
        const LogCapture quiet;
        for (int i = 0; i < 6; ++i) room.fire("ShroomArrow", 40, 40 + 20 * i, 1, 3.14);
        const Bullet* beaker = room.fire("Beaker", 300, 300, 1, 3.14, hostile);
        ASSERT_NE(beaker, nullptr);
        while (room.isLive(beaker)) room.step();
        const double brokeX = beaker->x;
        const double brokeY = beaker->y;

        std::vector<Bullet*> blobs;
        for (Bullet* bullet : room.bullets().liveList)
            if (bullet && bullet->className == "BeakerBlob") blobs.push_back(bullet);
        ASSERT_EQ(blobs.size(), 3u);
        const double sides[] = {0, -1, 1};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(blobs[i]->dirX, sides[i]);
            EXPECT_EQ(blobs[i]->hostile, hostile);
            EXPECT_EQ(blobs[i]->damage, 1);
            EXPECT_EQ(blobs[i]->weaponName, "none");
            EXPECT_EQ(blobs[i]->x, brokeX) << "not moved during the walk that made it";
            EXPECT_EQ(blobs[i]->y, brokeY);
        }
        for (int step = 1; step <= 3; ++step) {
            room.step();
            for (size_t i = 0; i < 3; ++i) EXPECT_EQ(blobs[i]->x, brokeX + 4 * step * sides[i]);
        }
        EXPECT_LT(blobs[0]->y, brokeY) << "the middle blob rises";
        room.stepUntilGone(blobs[0]);
        EXPECT_EQ(blobs[0]->x, brokeX) << "and comes down on the spot";
    }
}

}  // namespace
