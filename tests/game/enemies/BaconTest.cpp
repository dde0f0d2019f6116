// The bacon enemies in small rooms: the baco bar as a wall that wobbles and
// pushes the player out, its crunch into a short walker that can be killed,
// its patrol; the baco burn that only ground pounds, slides and stomps break
// into bacobites; the bacobites that hop back and forth.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaconEnemies.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LoadedGame.h"
#include "Room.h"

namespace {

using dumoGame::models::enemies::Enemy22;
using dumoGame::models::enemies::Enemy23;
using dumoGame::models::enemies::Enemy24;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// A floor at row 5 between two walls.
const std::vector<std::string> kHall = {
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

// The y of a one-tile enemy standing on the floor below `row`.
double standingY(double row) { return (row + 1) * 32 - 15; }

// Keeps the player out of every enemy's way.
void parkPlayer(EnemyRoom& room) {
    // The previous position is set as well, so the jump to the far end does not look like a move
    // across the hall.
    room.root.player->x = room.root.player->prevX = 18 * 32;
    room.root.player->y = room.root.player->prevY = 32;
}

// Taking the names also empties the list, so a bare call throws away earlier sounds and the next
// call returns only what started since.
std::vector<std::string> sounds(EnemyRoom& room) { return room.game.audio.takeStartedNames(); }

TEST(Bacon, ATallBarOnlyWobblesAtWeaponsAndWigglesOnce) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    // Standing, so that only the wobble moves it.
    Enemy22& bar = room.placeAs<Enemy22>(22, 5, 4, numberRow({-1, 1, 1}));
    room.step();
    sounds(room);

    // Neither hit counts: both return false and cost no health, whatever the damage or weapon.
    // They only set off the wobble, and the second falls into the first one's wobble, so it adds
    // no sound.
    EXPECT_FALSE(bar.hit(1, 1, true, "pistol"));
    EXPECT_FALSE(bar.hit(5, 1, false, "groundpound"));
    EXPECT_EQ(bar.health, 1);
    EXPECT_FALSE(bar.dead);
    EXPECT_TRUE(bar.stunned);
    EXPECT_EQ(sounds(room), std::vector<std::string>{"bacon_wiggle.wav"}) << "one wiggle per wobble";

    std::vector<std::string> cycles;
    for (int step = 0; step < 6; ++step) {
        room.step();
        // Only changes of cycle are kept, so the length of the wobble does not matter, just that
        // it is followed by standing.
        if (cycles.empty() || cycles.back() != bar.cycleName) cycles.push_back(bar.cycleName);
    }
    EXPECT_EQ(cycles, (std::vector<std::string>{"wobble", "stand"}));
    EXPECT_FALSE(bar.stunned);
    EXPECT_EQ(bar.x, 5 * 32 + 16) << "a standing bar does not walk";
}

TEST(Bacon, TheBarPushesThePlayerOutBeyondItsBox) {
    const struct {
        double playerX;
        double expectedX;
    } kCases[] = {
        {5 * 32 + 10, 5 * 32 + 16 - 15 - 16},  // from the left: 16 left of the box
        {5 * 32 + 24, 5 * 32 + 16 + 15 + 16},  // from the right
    };
    // The bar's centre is at 176 and the players start at 170 and 184, one on each side. They end
    // at 145 and 207: 15 for half the box and 16 more for the player.
    for (const auto& sample : kCases) {
        SCOPED_TRACE(sample.playerX);
        EnemyRoom room(kHall);
        auto& player = *room.root.player;
        player.x = player.prevX = sample.playerX;
        player.y = player.prevY = standingY(4);
        Enemy22& bar = room.placeAs<Enemy22>(22, 5, 4, numberRow({-1, 1, 1}));
        const double health = player.health;
        room.step();
        EXPECT_EQ(player.x, sample.expectedX);
        // The column must move along with x: 145 lies in column 4 and 207 in column 6.
        EXPECT_EQ(player.col, std::floor(sample.expectedX / 32));
        EXPECT_EQ(player.health, health - 1);

        // Pushed again while it cannot be hurt: moved, not hurt.
        ASSERT_FALSE(player.canBeHurt());
        player.x = sample.playerX;
        room.step();
        EXPECT_EQ(player.x, sample.expectedX);
        EXPECT_EQ(player.health, health - 1);
        // Touching the player from the side does not crunch the bar.
        EXPECT_FALSE(bar.crunched);
    }
}

TEST(Bacon, AStompCrunchesTheBarIntoAWalkerThatCanBeKilled) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    // Spawned from a room row, because the crunch writes its result back into that row, which is
    // checked below.
    room.setRows({numberRow({22, 5, 4, -1, 1, 1})});
    room.enemies().spawnRoomEnemies(0);
    Enemy22& bar = dynamic_cast<Enemy22&>(*room.enemies().getEnemy(1));
    EXPECT_TRUE(bar.standing);
    room.steps(2);
    const double x = bar.x;
    EXPECT_EQ(x, 5 * 32 + 16);
    sounds(room);

    bar.stun();
    EXPECT_TRUE(bar.crunching);
    EXPECT_EQ(bar.baseSpeed, 4);
    // The box reaches from 50 above the bar's y to 16 below it: -50 + 66 = 16.
    EXPECT_EQ(bar.hitBox.y, -50);
    EXPECT_EQ(bar.hitBox.height, 66);
    EXPECT_FALSE(bar.useStompBox);
    EXPECT_EQ(sounds(room), std::vector<std::string>{"bacobar_crunch.wav"});
    // Re-entering the room brings it back crunched where it was crunched.
    EXPECT_EQ(testsupport::rowText(room.root.dataManager->currentRoom->enemyArray.at(0)), "22,5,4,-1,1,0,10,1");

    // Crunching: deaf to hits and stomps.
    EXPECT_FALSE(bar.hit(1, 1, true, "pistol"));
    // A stomp during the crunch must not count as the second one, which would kill the bar.
    bar.stun();
    EXPECT_TRUE(bar.crunching);
    EXPECT_TRUE(sounds(room).empty());

    room.step();
    EXPECT_EQ(bar.cycleName, "crunch");
    // Starts at 1 for the step just taken, so steps holds the number of steps the crunch lasted.
    // The cap of 10 stops a crunch that never ends.
    int steps = 1;
    while (bar.crunching && steps++ < 10) room.step();
    EXPECT_LE(steps, 4) << "one playing of the crunch";
    EXPECT_FALSE(bar.crunching);
    EXPECT_TRUE(bar.crunched);
    EXPECT_FALSE(bar.stunned);
    room.steps(3);
    EXPECT_EQ(bar.cycleName, "walkcrunch");
    // The bar was spawned standing, so the crunch must also have ended that; the saved row above
    // holds 0 in that place.
    EXPECT_NE(bar.x, x) << "it walks once crunched";

    // Its touch now makes it hop; a second stomp kills it.
    bar.onHurtPlayer();
    EXPECT_TRUE(bar.hopping && bar.airborne);
    EXPECT_EQ(bar.vy, -10);
    // Once crunched, stun kills instead of crunching, even in the middle of a hop.
    bar.stun();
    EXPECT_TRUE(bar.dead);
}

TEST(Bacon, ACrunchedArgumentStartsItShortAndFast) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    // The last three values say that the bar does not stand, that its far column is 10 and that it
    // is already crunched.
    Enemy22& bar = room.placeAs<Enemy22>(22, 5, 4, numberRow({1, 1, 0, 10, 1}));
    EXPECT_TRUE(bar.crunched);
    EXPECT_EQ(bar.baseSpeed, 4);
    EXPECT_FALSE(bar.useStompBox);
    // The same pistol hit only makes a tall bar wobble.
    EXPECT_TRUE(bar.hit(1, 1, true, "pistol")) << "one hit kills a crunched bar";
}

TEST(Bacon, TheBarPatrolsBetweenItsColumns) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    // Facing left, but its far end lies to the right: it sets off right.
    Enemy22& bar = room.placeAs<Enemy22>(22, 4, 4, numberRow({-1, 1, 0, 8}));
    EXPECT_EQ(bar.startColumn, 4);
    EXPECT_EQ(bar.dirX, 1);
    std::vector<double> turns;
    for (int step = 0; step < 200 && turns.size() < 3; ++step) {
        // Kept from before the step, so that a turn is noticed in the very step that makes it.
        const double direction = bar.dirX;
        room.step();
        EXPECT_GE(bar.x, 4 * 32 + 16);
        EXPECT_LE(bar.x, 8 * 32 + 16);
        if (bar.dirX != direction) {
            turns.push_back(bar.x);
            EXPECT_TRUE(bar.turning);
            // The bar stops while it turns, so it is still exactly on the centre of the end column
            // when the position is recorded.
            EXPECT_EQ(bar.speed, 0);
        }
    }
    // It sets off right, so the far end at 272 comes first, then the start at 144, then 272 again.
    EXPECT_EQ(turns, (std::vector<double>{8 * 32 + 16, 4 * 32 + 16, 8 * 32 + 16}));
}

TEST(Bacon, OnlyPoundsSlidesAndStompsBreakTheBurnIntoThreeBites) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    // The far column is 9, the burn's own column, so it has nowhere to patrol.
    Enemy23& burn = room.placeAs<Enemy23>(23, 9, 4, numberRow({-1, 1, 9}));
    room.step();
    sounds(room);
    // "slideskate" must not pass for "slide": the weapon's whole name decides.
    for (const char* weapon : {"slideskate", "pistol", "none"}) {
        EXPECT_FALSE(burn.hit(1, 1, false, weapon)) << weapon;
        EXPECT_FALSE(burn.dead);
    }
    // Three refused hits give one sound, since the later two come while the burn still wobbles.
    EXPECT_EQ(sounds(room), std::vector<std::string>{"bacon_wiggle.wav"});
    EXPECT_EQ(room.enemies().liveList.size(), 1u);

    // The bites take the next three ids in the order they are made, which lets the loop below find
    // them.
    const double firstBite = room.enemies().idCounter + 1;
    EXPECT_TRUE(burn.hit(1, 1, false, "slide"));
    EXPECT_TRUE(burn.dead);
    const std::vector<std::string> made = sounds(room);
    EXPECT_NE(std::find(made.begin(), made.end(), "bacoburn_crunch.wav"), made.end());
    // Three bites and the burn itself, which is dead but stays in the list until its next update.
    ASSERT_EQ(room.enemies().liveList.size(), 4u);
    for (double i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* bite = dynamic_cast<Enemy24*>(room.enemies().getEnemy(firstBite + i));
        ASSERT_NE(bite, nullptr);
        EXPECT_EQ(bite->col, 9);
        // The bites are stacked over the burn's place, in rows 4, 3 and 2.
        EXPECT_EQ(bite->row, 4 - i) << "bottom first";
        EXPECT_EQ(bite->room, 1);
        EXPECT_EQ(bite->number, firstBite + i);
        EXPECT_TRUE(bite->airborne && bite->stunned);
        EXPECT_GE(bite->variant, 1);
        EXPECT_LE(bite->variant, 3);
        // Each variant has two frames, so variants 1, 2 and 3 start at 0, 2 and 4.
        EXPECT_EQ(bite->frame, (bite->variant - 1) * 2);
        EXPECT_LE(bite->vy, 0);
        EXPECT_GE(bite->vy, -4);
        // The upward speed is a whole number from 0 to 4.
        EXPECT_EQ(bite->vy, std::round(bite->vy));
        EXPECT_TRUE(bite->dirX == 1 || bite->dirX == -1);
    }
    room.step();
    EXPECT_FALSE(room.isLive(&burn)) << "the broken burn goes at its next update";
    EXPECT_EQ(room.enemies().liveList.size(), 3u);
}

TEST(Bacon, AStompKillsTheBurnAndABurnWithoutPatrolStaysPut) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    Enemy23& burn = room.placeAs<Enemy23>(23, 9, 4, numberRow({1, 1, 9}));
    room.steps(20);
    EXPECT_EQ(burn.x, 9 * 32 + 16);
    EXPECT_FALSE(burn.turning);
    burn.stun();
    EXPECT_TRUE(burn.dead);
    // The stomp makes the three bites too, without going through hit; the dead burn is the fourth
    // entry.
    EXPECT_EQ(room.enemies().liveList.size(), 4u);
}

TEST(Bacon, ABiteLandsWaitsAndHopsTheOtherWay) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    Enemy24& bite = room.placeAs<Enemy24>(24, 9, 4);
    // The bite starts in the air even when placed right above the floor, so it has to land before
    // the waiting can be counted.
    int steps = 0;
    while (bite.airborne && steps++ < 60) room.step();
    ASSERT_FALSE(bite.airborne);
    EXPECT_EQ(bite.y, standingY(4));
    EXPECT_FALSE(bite.stunned) << "landed, it is no longer flying out";
    EXPECT_EQ(bite.cycleName, "stand" + std::to_string(int(bite.variant)));
    sounds(room);

    const double direction = bite.dirX;
    const double x = bite.x;
    // The landing step counted one; fourteen more and it hops.
    room.steps(13);
    EXPECT_FALSE(bite.airborne);
    EXPECT_EQ(bite.x, x);
    room.step();
    EXPECT_TRUE(bite.airborne);
    EXPECT_EQ(bite.vy, -14);
    // The direction turns round in the hop step itself, but the bite does not move sideways until
    // the step after: one move of 3 is all that shows below.
    EXPECT_EQ(bite.dirX, -direction);
    EXPECT_EQ(bite.facing, -direction);
    EXPECT_EQ(sounds(room), std::vector<std::string>{"jump_bacobite.wav"});
    room.step();
    EXPECT_EQ(bite.x, x - direction * 3) << "it flies the other way at its speed";

    // A stun kills it, from the side away from the player.
    bite.stun();
    EXPECT_TRUE(bite.dead);
    // The player is parked in column 18, so away from it means left.
    EXPECT_EQ(bite.dirX, -1) << "the player is to its right";
}

TEST(Bacon, ABiteBouncesOnLanding) {
    EnemyRoom room(kHall);
    parkPlayer(room);
    // Placed high up, in row 1, so that it lands fast enough to bounce.
    Enemy24& bite = room.placeAs<Enemy24>(24, 9, 1);
    // Clears any speed the bite was given when made, so that it simply falls.
    bite.vy = 0;
    double landingSpeed = 0;
    int steps = 0;
    while (steps++ < 40) {
        const double before = bite.vy;
        room.step();
        // Falling before the step and rising after it means that the bite landed and bounced
        // within this step.
        if (before > 0 && bite.vy < 0) {
            // The step adds gravity before the landing, so the speed at the floor is one gravity
            // more than the speed read before it.
            landingSpeed = before + bite.gravity;
            break;
        }
    }
    // The speed stays 0 if no bounce was seen within 40 steps, so this check fails then too.
    ASSERT_GT(landingSpeed, 6) << "it bounced";
    // A landing speed of 11 gives 3.3 and so a vy of -3; rounding down after the change of sign
    // would give -4.
    EXPECT_EQ(bite.vy, -std::floor(landingSpeed * 0.3)) << "rounded toward zero";
    EXPECT_TRUE(bite.airborne);
}

}  // namespace
