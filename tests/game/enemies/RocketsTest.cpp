// The barrel and mustard rockets: steering towards the player by at most the
// turn rate, frames that follow the heading, explosions on walls and on the
// player, the barrel rocket knocked out of the air and the mustard rocket
// turned back onto the enemy that fired it.
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CustomerChar.h"
#include "Effect.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LogCapture.h"
#include "Rockets.h"

namespace {

using dumoGame::models::Enemy;
using dumoGame::models::enemies::Enemy38;
using dumoGame::models::enemies::Enemy39;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// Each test builds an EnemyRoom from a text picture, places the player and a rocket in pixels,
// advances the game with room.step() and compares the rocket's public fields with values worked
// out by hand. Headings are radians with y growing downwards, so -kPi / 2 points up and kPi points
// left. The room owns the game state that the helpers read, and the tests look at it through
// room.root. Several tests go on reading the rocket through its reference after it has left the
// live list, so they rely on the object outlasting its removal.
constexpr double kPi = std::numbers::pi;

// An open room of 30 x 16 tiles, walls round it.
std::vector<std::string> openRoom() {
    // Each row is 30 characters wide and a tile is 32 pixels, so the open inside runs from x 32 up
    // to the right wall at 29 * 32 = 928.
    std::vector<std::string> rows(16, "#" + std::string(28, '.') + "#");
    rows.front() = rows.back() = std::string(30, '#');
    return rows;
}

// A rocket placed in pixels, with its launch angle, facing and firing enemy.
template <typename Class = Enemy38>
Class& rocket(EnemyRoom& room, double type, double x, double y, double angle, double firedBy = -1) {
    return room.placeAs<Class>(type, x, y, numberRow({angle, 1, firedBy}));
}

// "Class label dx,dy" of the effects made since `from`, other than the dust
// and the hurt player's stars.
std::vector<std::string> effectsSince(EnemyRoom& room, size_t from, double x, double y) {
    // `from` is the length of the live list before the event, so this works only while no older
    // effect leaves the list in between. Offsets are cut towards zero by int(), and an effect with
    // an empty label leaves two spaces in its text, as in "ChiliSplatEffect  0,0".
    std::vector<std::string> made;
    const auto& live = room.root.effectManager->liveList;
    for (size_t i = from; i < live.size(); ++i) {
        if (live[i]->className == "DustEffect" || live[i]->className == "DizzyEffect") continue;
        made.push_back(live[i]->className + " " + live[i]->label + " " + std::to_string(int(live[i]->x - x)) + "," +
                       std::to_string(int(live[i]->y - y)));
    }
    return made;
}

// The player stands straight below, so the wanted heading is near kPi / 2 = 1.571. Nine turns of
// 0.06 from 0.175 reach only 0.715, so each turn is a full one and the expected heading stays a
// plain sum.
TEST(Rockets, ARocketTurnsTowardsThePlayerByItsTurnRateInWholeSteps) {
    EnemyRoom room(openRoom());
    room.putPlayer(10 * 32, 14 * 32 + 17);
    const double launch = 10 * kPi / 180;
    Enemy38& shot = rocket(room, 38, 10 * 32, 3 * 32, launch);
    EXPECT_EQ(shot.x, 320);
    EXPECT_EQ(shot.col, 10);
    EXPECT_EQ(shot.row, 3);
    EXPECT_NEAR(shot.heading, launch + 0.06, 1e-12) << "spawn aims once";
    for (int step = 1; step <= 8; ++step) {
        // Speeds are read before the step because the rocket moves with the velocity of its last
        // aim and only then turns. The new velocity shows in the position one step later.
        const double x = shot.x, y = shot.y;
        const double speed = shot.speed, vy = shot.rocketVy;
        room.step();
        EXPECT_EQ(shot.x, x + speed);
        EXPECT_EQ(shot.y, y + vy);
        EXPECT_NEAR(shot.heading, launch + 0.06 * (step + 1), 1e-9);
        EXPECT_EQ(shot.speed, std::round(std::cos(shot.heading) * 7));
        EXPECT_EQ(shot.rocketVy, std::round(std::sin(shot.heading) * 7));
        // After the first step the heading is 0.1745 + 0.12 = 0.2945, or 16.9 degrees, which
        // rounds to 20 and gives frame 20.
        EXPECT_EQ(shot.frame, *Enemy38::headingFrame(std::round(shot.heading * 180 / kPi / 10) * 10));
    }
}

TEST(Rockets, TheFrameFollowsTheHeadingRoundedToTenDegrees) {
    // Frames run in tens of degrees as degrees / 10 + 18, except that 180 takes frame 0. That is
    // why -180 has no frame of its own and yields an empty result, as do angles between the tens.
    EXPECT_EQ(Enemy38::headingFrame(180), 0);
    EXPECT_EQ(Enemy38::headingFrame(-170), 1);
    EXPECT_EQ(Enemy38::headingFrame(-90), 9);
    EXPECT_EQ(Enemy38::headingFrame(0), 18);
    EXPECT_EQ(Enemy38::headingFrame(170), 35);
    EXPECT_FALSE(Enemy38::headingFrame(-180));
    EXPECT_FALSE(Enemy38::headingFrame(15));
    EXPECT_FALSE(Enemy38::headingFrame(std::numeric_limits<double>::quiet_NaN()));

    EnemyRoom room(openRoom());
    Enemy38& shot = rocket(room, 38, 400, 200, 0);
    const struct {
        double playerX, playerY, heading, frame;
    } kCases[] = {{600, 200, 0, 18}, {100, 200, kPi, 0}, {400, 40, -kPi / 2, 9}};
    // The rocket aims at the player's middle, this far above its position.
    const auto& player = *room.root.player;
    const double middle = (player.heightInTiles - 1) * 0.5 * player.feetOffset;
    for (const auto& sample : kCases) {
        SCOPED_TRACE(sample.frame);
        // Adding `middle` brings the aimed-at point level with the sample's y. For the last case
        // it lies 160 pixels straight above the rocket at (400, 200), hence exactly -kPi / 2.
        room.putPlayer(sample.playerX, sample.playerY + middle);
        // With this value set first, one aim() must reach the full heading, even though the cases
        // lie much further apart than one turn of 0.06.
        shot.heading = 2147483647;
        shot.aim();
        EXPECT_NEAR(shot.heading, sample.heading, 1e-12);
        EXPECT_EQ(shot.frame, sample.frame);
        EXPECT_EQ(shot.rocketCycle.start, sample.frame);
        EXPECT_EQ(shot.rocketCycle.end, sample.frame);
        EXPECT_EQ(shot.rocketCycle.loopTo, sample.frame);
    }

    // A heading that is no number shows the first frame and says so.
    testsupport::LogCapture log;
    shot.heading = 2147483647;
    room.putPlayer(std::numeric_limits<double>::quiet_NaN(), 200);
    shot.aim();
    EXPECT_EQ(shot.frame, 0);
    EXPECT_TRUE(log.contains("ERROR: Couldn't find NaN in Array!!!!"));
}

TEST(Rockets, ATouchHurtsThePlayerAndBlowsTheRocketUp) {
    const struct {
        double type;
        std::vector<std::string> effects;
    } kCases[] = {
        {38,
         {"ChiliBitEffect piece1 0,0", "ChiliBitEffect piece2 -2,-2", "ChiliBitEffect piece3 2,-1",
          "BBQBitEffect piece1 0,0", "BBQBitEffect piece2 0,-6", "ChiliSplatEffect  0,0"}},
        {39,
         {"SauceBitEffect piece1 0,0", "SauceBitEffect piece2 -2,-2", "SauceBitEffect piece3 2,-1",
          "SauceBitEffect piece1 0,0", "SauceBitEffect piece2 0,-6", "SauceSplatEffect  0,0"}},
    };
    for (const auto& sample : kCases) {
        SCOPED_TRACE(sample.type);
        EnemyRoom room(openRoom());
        room.putPlayer(400, 300);
        Enemy38& shot = rocket(room, sample.type, 340, 290, 0);
        // Drops the sounds started so far, so the counts below cover only the flight and the
        // explosion.
        room.game.audio.takeStartedNames();
        const double health = room.root.player->health;
        double x = 0, y = 0;
        size_t effects = 0;
        for (int step = 0; step < 30 && room.isLive(&shot); ++step) {
            room.step();
            // Position and effect count are taken after the step but before hitEnemies(), which
            // sets off the explosion. When the loop ends they hold the values from just before it,
            // so the bits can be given relative to the rocket.
            x = shot.x;
            y = shot.y;
            effects = room.root.effectManager->liveList.size();
            room.root.player->hitEnemies();
        }
        EXPECT_FALSE(room.isLive(&shot));
        EXPECT_EQ(room.root.player->health, health - 1);
        EXPECT_EQ(effectsSince(room, effects, x, y), sample.effects);
        EXPECT_EQ(shot.hitBox.width, 80) << "it blew up in its blast box";
        EXPECT_EQ(room.root.camera->shakeAmount, 8);
        const std::vector<std::string> sounds = room.game.audio.takeStartedNames();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "watersplash.wav"), 1);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "barrelrocket.wav"), 1) << "one hum, looped";
        EXPECT_FALSE(shot.rocketSound);
    }
}

TEST(Rockets, AHitKnocksTheBarrelRocketDownHarmlessForGood) {
    EnemyRoom room(openRoom());
    room.putPlayer(800, 300);
    Enemy38& shot = rocket(room, 38, 300, 200, 0);
    // One step has to pass first so that the hum is playing, otherwise the later check that the
    // hit stops it would prove nothing.
    room.step();
    ASSERT_TRUE(shot.rocketSound);
    const double heading = shot.heading;
    EXPECT_TRUE(shot.hit(1, -1, false, "punch"));
    EXPECT_TRUE(shot.knockedDown && shot.dead);
    EXPECT_FALSE(shot.armed || shot.hurtsOnTouch || shot.stunnable);
    EXPECT_EQ(shot.vy, -8);
    EXPECT_EQ(shot.speed, 5);
    EXPECT_EQ(shot.dirX, -1);
    // The blow's direction of -1 sends the rocket left and turns its heading back by half a
    // circle. From then on it adds 0.3 per step instead of aiming.
    EXPECT_NEAR(shot.heading, heading - kPi, 1e-12);
    EXPECT_FALSE(shot.rocketSound);
    EXPECT_FALSE(shot.hit(1, 1, true, "pistol")) << "a second hit does nothing";

    // It tumbles out of the view, spinning, and leaves.
    const double x = shot.x;
    room.step();
    EXPECT_NEAR(shot.heading, heading - kPi + 0.3, 1e-9);
    EXPECT_EQ(shot.x, x - 5);
    // The limit makes a rocket that never leaves fail the next check instead of hanging the test.
    int steps = 0;
    while (room.isLive(&shot) && steps++ < 100) room.step();
    EXPECT_FALSE(room.isLive(&shot));
    // The picture has rows 0 to 15, so a row above 16 means it fell through the floor without
    // exploding there.
    EXPECT_GT(shot.row, 16);
}

TEST(Rockets, ATurnedMustardRocketHomesOnItsBossThroughWallsAndBlowsItUp) {
    // A wall between the rocket and the enemy that fired it.
    std::vector<std::string> picture = openRoom();
    // Column 15 is walled from ceiling to floor, between the rocket in column 12 and the boss in
    // column 22, so only a rocket that ignores walls can arrive.
    for (int row = 1; row < 15; ++row) picture[row][15] = '#';
    EnemyRoom room(picture);
    room.putPlayer(900, 450);
    Enemy* boss = room.place(1, 22, 6);
    ASSERT_NE(boss, nullptr);
    // It is launched facing left, away from the boss, whose id is passed as the firing enemy so
    // that the turned rocket can find it.
    Enemy39& shot = rocket<Enemy39>(room, 39, 12 * 32, 6 * 32 + 16, kPi, boss->id);
    room.step();

    EXPECT_TRUE(shot.hit(1, 1, false, "punch"));
    EXPECT_TRUE(shot.homing);
    EXPECT_FALSE(shot.armed || shot.knockedDown || shot.dead);
    EXPECT_EQ(shot.turnRate, 0.3);
    EXPECT_EQ(shot.rocketSpeed, 8);
    EXPECT_FALSE(shot.hit(1, 1, false, "punch")) << "turned once";
    shot.stun();
    EXPECT_TRUE(shot.homing) << "and cannot be stomped again";

    // Turning round takes about kPi / 0.3 = 10.5 steps and the 320 pixels to the boss take 40 at
    // speed 8, so 60 steps are enough.
    int steps = 0;
    while (room.isLive(&shot) && steps++ < 60) room.step();
    EXPECT_FALSE(room.isLive(&shot));
    EXPECT_TRUE(boss->dead);
    ASSERT_FALSE(boss->weaponsHit.empty());
    EXPECT_EQ(boss->weaponsHit.front(), "RocketMustard");
}

TEST(Rockets, ATurnedRocketWhoseBossIsGoneFliesStraightUp) {
    EnemyRoom room(openRoom());
    room.putPlayer(100, 450);
    // No enemy in this room has the id 99, so the lookup of the firing enemy finds nothing.
    Enemy39& shot = rocket<Enemy39>(room, 39, 400, 300, 0, 99);
    shot.hit(1, 1, false, "punch");
    // A quarter turn at 0.3 per step takes six steps, so twelve leave it settled. Even twelve
    // steps of 8 pixels climb only 96 from y 300, well short of the ceiling.
    for (int step = 0; step < 12; ++step) room.step();
    EXPECT_NEAR(shot.heading, -kPi / 2, 1e-9);
    EXPECT_EQ(shot.speed, 0);
    EXPECT_EQ(shot.rocketVy, -8);
}

TEST(Rockets, ARocketExplodesOnAWallOnlyOnceItHasBeenClear) {
    EnemyRoom room(openRoom());
    room.putPlayer(400, 200);
    // Launched inside the left wall, heading right towards the player.
    Enemy38& fromWall = rocket(room, 38, 10, 200, 0);
    room.step();
    // Its body leaves the wall once its left side has: five steps at 7 pixels.
    for (int step = 2; step <= 5; ++step) {
        // Steps of 7 from x 10 give 17, 24, 31, 38 and 45. With 12 pixels to its left side, that
        // side is at 26 after the fourth step, still inside the wall that ends at 32, and at 33
        // after the fifth.
        EXPECT_FALSE(fromWall.wasClear);
        EXPECT_TRUE(room.isLive(&fromWall)) << "it flies out of the wall it was launched in";
        room.step();
    }
    EXPECT_TRUE(fromWall.wasClear);
    EXPECT_TRUE(room.isLive(&fromWall));
    // Clears the first rocket away so that the second flight has the room to itself; `fromWall` is
    // not read after this.
    room.enemies().removeAllEnemies();

    // Past the player it turns back too slowly to miss the right wall.
    room.putPlayer(27 * 32, 200);
    // At 7 pixels and 0.06 radians per step the turning circle has a radius of about 117 pixels,
    // while the wall begins only 64 pixels beyond the player.
    Enemy38& shot = rocket(room, 38, 24 * 32, 200, 0);
    int steps = 0;
    while (room.isLive(&shot) && steps++ < 60) room.step();
    EXPECT_FALSE(room.isLive(&shot));
    // The rocket reaches 12 pixels to its right, so it must have got to at least x 916 for its
    // side to meet the wall at 928.
    EXPECT_GE(shot.x + 12, 29 * 32) << "blown up at the wall";
    EXPECT_EQ(shot.hitBox.width, 80);
    EXPECT_EQ(room.root.player->health, room.root.player->maxHealth) << "the player was never touched";
}

}  // namespace
