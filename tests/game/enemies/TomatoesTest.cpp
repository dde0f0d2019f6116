// The tomatoes: the tomato's jumps on the spot with its squash, the roma
// tomato's hops along the floor, the runt tomato's wait and jump back, the
// stun they keep jumping through, the stomp that kills the runt tomato, and
// the challenge tag of a kill while Viru is played.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "Tomatoes.h"
#include "UserData.h"

namespace {

using dumoGame::models::Enemy;
using dumoGame::models::enemies::Enemy6;
using dumoGame::models::enemies::Enemy7;
using dumoGame::models::enemies::Enemy8;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// The floor is row 4, whose top is at y 128. The walls are far enough from column 9 for the tests
// that jump there.
const std::vector<std::string> kTomatoFlat = {
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

// The floor's top is 4 * 32 = 128 and the body reaches 15 below its centre, giving 113. The centre
// of a row 3 tile is 3 * 32 + 16 = 112, one pixel higher.
constexpr double kStandingY = 4 * 32 - 15;

// Placed on a tile's centre, an enemy stands a pixel above the floor: its
// first step lands it.
void landFromPlacement(EnemyRoom& room, Enemy& enemy) {
    // A failed ASSERT in a helper returns from the helper only, and the calling test goes on. Such
    // assertions also need the helper to return void.
    ASSERT_TRUE(enemy.airborne);
    for (int step = 0; step < 3 && enemy.airborne; ++step) room.step();
    ASSERT_FALSE(enemy.airborne);
    ASSERT_EQ(enemy.y, kStandingY);
}

TEST(Tomatoes, ATomatoJumpsOnTheSpotAlternatingItsJumpsAndSquashingOnEachLanding) {
    EnemyRoom room(kTomatoFlat);
    auto& tomato = dynamic_cast<Enemy6&>(*room.place(6, 9, 3));
    const double x = tomato.x;
    landFromPlacement(room, tomato);
    EXPECT_EQ(tomato.cycleName, "squash");
    // The squash takes two steps after the landing, and the tomato cannot jump until it is over.
    room.steps(2);
    EXPECT_FALSE(tomato.squashing);
    room.step();
    EXPECT_TRUE(tomato.airborne) << "no delays: it jumps as soon as it stands";
    EXPECT_EQ(tomato.jumpNumber, 2);
    EXPECT_EQ(tomato.cycleName, "jump2");

    // Starts with the jump already seen above, so the list describes two whole jumps: the second
    // kind first, then the first kind.
    std::vector<std::string> cycles{"jump2"};
    for (int step = 0; step < 60; ++step) {
        room.step();
        EXPECT_EQ(tomato.x, x) << "no sideways move";
        if (cycles.empty() || cycles.back() != tomato.cycleName) cycles.push_back(tomato.cycleName);
    }
    ASSERT_GE(cycles.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(cycles.begin(), cycles.begin() + 6),
              (std::vector<std::string>{"jump2", "fall2", "squash", "jump1", "fall1", "squash"}));
}

TEST(Tomatoes, ATomatosFirstJumpWaitsItsFirstDelay) {
    EnemyRoom room(kTomatoFlat);
    // After direction and staying dead come the two jump delays, 5 and 40, and then the linked
    // number, 2.
    auto& tomato = dynamic_cast<Enemy6&>(*room.place(6, 9, 3, numberRow({-1, 1, 5, 40, 2})));
    EXPECT_EQ(tomato.firstJumpDelay, 5);
    EXPECT_EQ(tomato.secondJumpDelay, 40);
    EXPECT_EQ(tomato.linkedNumber, 2);
    landFromPlacement(room, tomato);
    room.steps(2);  // the squash
    // With a delay of 5 the tomato is still on the floor after four steps and leaves it on the
    // fifth.
    room.steps(4);
    EXPECT_FALSE(tomato.airborne);
    room.step();
    EXPECT_TRUE(tomato.airborne);
}

TEST(Tomatoes, AStunnedTomatoKeepsJumpingAndGetsUpWithAHop) {
    EnemyRoom room(kTomatoFlat, testsupport::tagCountingFiles("enemyStun"));
    auto& tomato = dynamic_cast<Enemy6&>(*room.place(6, 9, 3));
    landFromPlacement(room, tomato);
    room.steps(2);  // the squash
    // Stunned on the ground, it jumps all the same, shown stunned.
    tomato.stun();
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);
    room.step();
    EXPECT_TRUE(tomato.airborne);
    EXPECT_EQ(tomato.cycleName, "stun");
    room.step();
    // Makes sure the tomato is really rising; with vy already 0 the check after the stun would
    // prove nothing.
    ASSERT_LT(tomato.vy, 0);
    tomato.stun();
    EXPECT_EQ(tomato.vy, 0) << "a stun ends the rise";
    // The second stun restarted the wait, so the count runs from there: still stunned after 89
    // steps, getting up by the 91st. A dizzyEffectId of -1 means it has no stars.
    room.steps(89);
    EXPECT_TRUE(tomato.stunned);
    EXPECT_NE(tomato.dizzyEffectId, -1);
    room.steps(2);
    EXPECT_FALSE(tomato.stunned);
    EXPECT_TRUE(tomato.unstunning);
    EXPECT_EQ(tomato.dizzyEffectId, -1);
}

TEST(Tomatoes, ARomaTomatoHopsAlongTurningAtWallsAndKeepsFlyingWhenStunned) {
    EnemyRoom room(kTomatoFlat);
    auto& roma = dynamic_cast<Enemy7&>(*room.place(7, 4, 3));
    std::vector<std::string> cycles;
    double leftmost = roma.x;
    for (int step = 0; step < 80; ++step) {
        room.step();
        leftmost = std::min(leftmost, roma.x);
        // Stops recording after five changes, so the whole list can be compared without cutting
        // it. It opens with fall1 because placement leaves the tomato a pixel above the floor.
        if (cycles.size() < 5 && (cycles.empty() || cycles.back() != roma.cycleName)) cycles.push_back(roma.cycleName);
    }
    EXPECT_EQ(cycles, (std::vector<std::string>{"fall1", "land1", "jump2", "fall2", "land2"}));
    // The left wall ends at x 32 and the body reaches 15 to each side, so the centre can come no
    // closer than 47.
    EXPECT_EQ(leftmost, 32 + 15) << "at the wall";
    EXPECT_EQ(roma.dirX, 1);

    while (!roma.airborne) room.step();
    const double x = roma.x;
    roma.stun();
    room.step();
    EXPECT_TRUE(roma.stunned);
    // Two pixels to the right in one step: the stun stops neither its flight nor its sideways
    // speed.
    EXPECT_EQ(roma.x, x + 2) << "stunned in mid-air, it flies on";
}

TEST(Tomatoes, ARuntTomatoWaitsThenJumpsTheOtherWay) {
    EnemyRoom room(kTomatoFlat);
    auto& runt = dynamic_cast<Enemy8&>(*room.place(8, 9, 3, numberRow({1})));
    EXPECT_EQ(runt.dirX, -1) << "the direction is reversed";
    EXPECT_EQ(runt.facing, -1);
    landFromPlacement(room, runt);
    room.steps(2);  // the landing
    EXPECT_FALSE(runt.landing);
    const double x = runt.x;
    // The wait is 30 steps: nothing moves for 29, and on the 30th it jumps with its direction
    // swapped.
    room.steps(29);
    EXPECT_FALSE(runt.airborne);
    EXPECT_EQ(runt.x, x);
    room.step();
    EXPECT_TRUE(runt.airborne);
    EXPECT_EQ(runt.dirX, 1);
    EXPECT_EQ(runt.vy, -14);
    int steps = 0;
    while (runt.airborne && steps++ < 60) room.step();
    // More than 80 pixels at 4 a step means that the jump carried it sideways for over 20 steps.
    EXPECT_GT(runt.x, x + 4 * 20) << "sideways at speed 4 while in the air";
    EXPECT_EQ(runt.y, kStandingY);
    // The landing cycle is checked one step after touching down, although y is already at its
    // standing height.
    room.step();
    EXPECT_EQ(runt.cycleName, "land");
}

TEST(Tomatoes, AStompKillsARuntTomatoAwayFromThePlayerWithoutAStunTag) {
    EnemyRoom room(kTomatoFlat, testsupport::tagCountingFiles("enemyStun"));
    auto& runt = dynamic_cast<Enemy8&>(*room.place(8, 9, 3));
    // The player stands to the right, so the tomato must be knocked to the left.
    room.root.player->x = runt.x + 40;
    runt.stun();
    EXPECT_TRUE(runt.dead);
    EXPECT_EQ(runt.dirX, -1);
    // A stomp goes on the list of weapons as "none".
    EXPECT_EQ(runt.weaponsHit, std::vector<std::string>{"none"});
    // The stomp kills the runt tomato outright, so it is not counted as a stun.
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 0);
}

TEST(Tomatoes, KillingATomatoWhileViruIsPlayedSendsTheTag) {
    // Each kind of tomato is killed as Viru, and one again as Marty to show that the kill alone
    // does not send the tag.
    const struct {
        double type;
        const char* customer;
        int tags;
    } cases[] = {{6, "Viru", 1}, {7, "Viru", 1}, {8, "Viru", 1}, {6, "Marty", 0}};
    for (const auto& c : cases) {
        // A new room for each case starts the badge's tally at 0, so a count cannot carry over
        // from the kill before.
        EnemyRoom room(kTomatoFlat, testsupport::tagCountingFiles("gregtomato"));
        room.root.userData->whichCharacter = room.root.customers->indexOf(c.customer);
        Enemy& tomato = *room.place(c.type, 9, 3);
        tomato.hit(1, 1, false, "spatula");
        EXPECT_TRUE(tomato.dead);
        EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), c.tags) << c.type << " " << c.customer;
    }
    EnemyRoom room(kTomatoFlat, testsupport::tagCountingFiles("gregtomato"));
    room.root.userData->whichCharacter = room.root.customers->indexOf("Viru");
    // Drops the player before the kill. The character is still Viru, so only the missing player
    // can explain the tally of 0.
    room.root.player.reset();
    Enemy& tomato = *room.place(6, 9, 3);
    tomato.hit(1, 1, false, "spatula");
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 0) << "no player";
}

}  // namespace
