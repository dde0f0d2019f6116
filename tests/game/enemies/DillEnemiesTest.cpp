// The dill enemies: the worm that hangs, notices the player below, drops and
// crawls after it; the weed that bites left, right and forward in turn with
// its bite's box; and the tag of a dill kill while Prudence is played.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "DillEnemies.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "UserData.h"

namespace {

using dumoGame::models::Enemy;
using dumoGame::models::enemies::Enemy17;
using dumoGame::models::enemies::Enemy18;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// A ceiling block at row 1 over columns 6 to 12; the floor at row 6.
const std::vector<std::string> kCave = {
    "#..................#",  //
    "#.....#######......#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

TEST(DillWorm, ItHangsNoticesThePlayerBelowDropsLandsAndCrawlsAfterIt) {
    EnemyRoom room(kCave);
    Enemy17& worm = dynamic_cast<Enemy17&>(*room.place(17, 9, 2));
    EXPECT_TRUE(worm.hanging);
    EXPECT_FALSE(worm.airborne);
    auto& player = *room.root.player;

    // Above it, or too far aside, the player goes unnoticed.
    player.x = worm.x;
    player.y = worm.y - 10;
    room.steps(3);
    EXPECT_FALSE(worm.noticing);
    player.y = 5 * 32;
    player.x = worm.x + 32;
    room.step();
    EXPECT_FALSE(worm.noticing);
    EXPECT_EQ(worm.cycleName, "hang");

    // A hanging worm is not stunned and does not hop.
    worm.stun();
    worm.onHurtPlayer();
    EXPECT_FALSE(worm.stunned || worm.hopping);

    player.x = worm.x + 31;
    room.step();
    EXPECT_TRUE(worm.noticing);
    std::vector<std::string> cycles;
    for (int step = 0; step < 40 && (cycles.empty() || cycles.back() != "crawl"); ++step) {
        room.step();
        if (cycles.empty() || cycles.back() != worm.cycleName) cycles.push_back(worm.cycleName);
    }
    EXPECT_EQ(cycles, (std::vector<std::string>{"notice", "fall", "land", "turn", "crawl"}));
    EXPECT_FALSE(worm.hanging || worm.dropping || worm.landing);
    EXPECT_EQ(worm.y, 6 * 32 - 15);

    // It crawls toward the player, turning once the player is 30 behind it.
    player.x = worm.x - 100;
    room.steps(4);
    EXPECT_EQ(worm.dirX, -1);
    player.x = worm.x + 31;
    room.step();
    EXPECT_EQ(worm.dirX, 1);
    EXPECT_TRUE(worm.turning);

    // On the ground a stomp stuns it.
    worm.stun();
    EXPECT_TRUE(worm.stunned);
}

TEST(DillWorm, AWormWithNothingAboveStartsOnTheGroundAndStopsAtAWall) {
    EnemyRoom room(kCave);
    Enemy17& worm = dynamic_cast<Enemy17&>(*room.place(17, 3, 5));
    EXPECT_FALSE(worm.hanging);
    room.root.player->x = 1000;
    room.root.player->y = 0;
    // The player far to the right: it turns and crawls into the right wall.
    for (int step = 0; step < 300; ++step) room.step();
    EXPECT_EQ(worm.dirX, 0) << "stopped at the wall";
    EXPECT_EQ(worm.x, 19 * 32 - 15);
    const double x = worm.x;
    room.root.player->x = 0;
    room.steps(3);
    EXPECT_EQ(worm.x, x) << "no longer following";
}

TEST(DillWeed, ItBitesLeftRightForwardWithTheBitesBox) {
    EnemyRoom room(kCave);
    Enemy18& weed = dynamic_cast<Enemy18&>(*room.place(18, 3, 5));
    EXPECT_TRUE(weed.staysDead);
    std::vector<std::string> bites;
    for (int step = 0; step < 60; ++step) {
        room.step();
        if (weed.chomping && (bites.empty() || bites.back() != weed.headFacing)) bites.push_back(weed.headFacing);
    }
    EXPECT_EQ(bites, (std::vector<std::string>{"Left", "Right", "Forward", "Left"}));
}

TEST(DillWeed, TheBitesBoxIsLiveFromTheSeventhEntryOfTheBite) {
    EnemyRoom room(kCave);
    Enemy18& weed = dynamic_cast<Enemy18&>(*room.place(18, 3, 5));
    std::vector<double> widths;
    for (int step = 0; step < 14; ++step) {
        room.step();
        widths.push_back(weed.hitBox.x);
    }
    // The step's box is taken before the animation moves on: rest for the first
    // seven steps of the bite (entries 0 to 6 shown), the left bite's box after.
    EXPECT_EQ(widths, (std::vector<double>{-15, -15, -15, -15, -15, -15, -15, -40, -40, -40, -40, -40, -40, -15}));
}

TEST(DillWeed, OffScreenItKeepsItsFrameAndAStunRestartsItsCycle) {
    EnemyRoom room(kCave);
    Enemy18& weed = dynamic_cast<Enemy18&>(*room.place(18, 16, 5, numberRow({0})));
    EXPECT_FALSE(weed.staysDead);
    room.steps(3);
    const double frame = weed.frame;
    room.root.levelView->lastCol = 5;
    room.steps(5);
    EXPECT_EQ(weed.frame, frame);
    room.root.levelView->lastCol = 19;
    weed.stun();
    EXPECT_FALSE(weed.chomping);
    room.steps(2);
    EXPECT_EQ(weed.cycleName, "stun");
    weed.stun();
    EXPECT_EQ(weed.listIndex, 0);
    EXPECT_EQ(weed.frame, 43);
    room.steps(4);
    EXPECT_FALSE(weed.stunned) << "one playing of the stun";
}

TEST(DillEnemies, KillingOneWhilePrudenceIsPlayedSendsTheTag) {
    for (const double type : {17.0, 18.0}) {
        for (const char* customer : {"Prudence", "Marty"}) {
            EnemyRoom room(kCave, testsupport::tagCountingFiles("prupickle"));
            room.root.userData->whichCharacter = room.root.customers->indexOf(customer);
            Enemy& dill = *room.place(type, 3, 5);
            EXPECT_TRUE(dill.hit(1, 1, false, "spatula"));
            EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), std::string(customer) == "Prudence" ? 1 : 0)
                << type << " " << customer;
        }
    }
}

}  // namespace
