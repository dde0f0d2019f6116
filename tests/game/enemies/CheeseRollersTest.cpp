// The pepperjack, the cheese wheel, the jellyback and the awesome saucer in
// small rooms: noticing, chasing, skidding and leaping; rolling and bouncing;
// bouncing off hits; patrolling in the air, bobbing and dropping sauce.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AwesomeSaucer.h"
#include "Bullet.h"
#include "BulletManager.h"
#include "CheeseEnemies.h"
#include "CustomerChar.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "UserData.h"
#include "WheelAndJellyback.h"

namespace {

using dumoGame::models::enemies::Enemy27;
using dumoGame::models::enemies::Enemy31;
using dumoGame::models::enemies::Enemy32;
using dumoGame::models::enemies::Enemy33;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// A long floor at row 6, with a gap at columns 20 and 21 and a high shelf on the right.
const std::vector<std::string> kRun = {
    "##################################",  //
    "#................................#",  //
    "#................................#",  //
    "#................................#",  //
    "#................................#",  //
    "#................................#",  //
    "#................................#",  //
    "####################..############",  //
};

// The solid row of kRun is index 7, so its top edge lies at 7 * 32 = 224, and 224 - 15 = 209 is
// the y of a body resting on it. The cheese wheel test borrows this height only to park the
// player, although its own floor lies one row higher.
double floorY() { return 7 * 32 - 15; }

// The player starts at x 1280, beyond the 34 columns (1088 wide) of the room, so nothing can be
// noticed. Moving it to x 288 leaves it 112 to the right of the pepperjack at 176, and the very
// next step must begin the notice.
TEST(Pepperjack, ItNoticesChasesOvershootsSkidsAndTurns) {
    EnemyRoom room(kRun);
    room.putPlayer(40 * 32, floorY());
    Enemy27& pepper = room.placeAs<Enemy27>(27, 5, 6);
    room.steps(5);
    EXPECT_EQ(pepper.cycleName, "stand") << "the player is far";
    EXPECT_EQ(pepper.x, 5 * 32 + 16);

    room.putPlayer(9 * 32, floorY());
    room.step();
    EXPECT_TRUE(pepper.noticing);
    EXPECT_EQ(pepper.dirX, 1);
    EXPECT_EQ(pepper.baseSpeed, 2);
    std::vector<std::string> cycles;
    double topSpeed = 0;
    for (int step = 0; step < 120; ++step) {
        room.step();
        topSpeed = std::max(topSpeed, pepper.baseSpeed);
        // A cycle is stored only when it differs from the last one stored, so a walk of many steps
        // makes a single entry and the order can be compared without knowing how long each part
        // lasts.
        if (cycles.empty() || cycles.back() != pepper.cycleName) cycles.push_back(pepper.cycleName);
        // Facing left is not enough to stop on: the turn must be over too, so that the checks
        // after the loop see the pepperjack settled with its left-facing anchor. The 120 steps are
        // just an upper limit.
        if (pepper.dirX == -1 && !pepper.turning) break;
    }
    // This has to be an ASSERT, because the comparison below builds a vector from the first four
    // entries and would read past the end of a shorter list.
    ASSERT_GE(cycles.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(cycles.begin(), cycles.begin() + 4),
              (std::vector<std::string>{"notice", "walk", "skid", "turn"}));
    EXPECT_GT(pepper.x, 9 * 32 + 64) << "it overshot the player";
    EXPECT_LE(topSpeed, 10);
    EXPECT_GT(topSpeed, 2);
    EXPECT_EQ(pepper.dirX, -1);
    EXPECT_EQ(pepper.anchorX, 36) << "facing left";
}

// The pepperjack starts at x 560 heading right, with the gap opening at x 640. The player stands
// beyond the gap at x 896 in the first case and behind the pepperjack at x 64 in the second, so
// only the side the player is on decides between a leap and running off.
TEST(Pepperjack, AtALedgeItLeapsTowardsThePlayerOrRunsOff) {
    const struct {
        double playerX;
        bool leaps;
    } kCases[] = {{28 * 32, true}, {2 * 32, false}};
    for (const auto& sample : kCases) {
        SCOPED_TRACE(sample.playerX);
        EnemyRoom room(kRun);
        room.putPlayer(sample.playerX, floorY());
        Enemy27& pepper = room.placeAs<Enemy27>(27, 17, 6, numberRow({1}));
        // The chase is set up by hand, which skips the notice and the build-up of speed. The
        // starting speed of 9 is above the leap's cap of 7, so the check on baseSpeed further down
        // can tell whether the cap was applied.
        pepper.chasing = true;
        pepper.walking = true;
        pepper.baseSpeed = 9;
        bool jumped = false;
        // The loop ends at the leap, at a fall to row 8 or after 30 steps, whichever comes first.
        // Running off the edge also makes the pepperjack airborne, so the leap is told apart by
        // its exact vy and not by that flag alone.
        for (int step = 0; step < 30 && !jumped && pepper.row < 8; ++step) {
            room.step();
            // Gravity has acted on the leap in the step that made it.
            if (pepper.airborne && pepper.vy == pepper.jumpSpeed + pepper.gravity) jumped = true;
            // x 656 is the middle of the first gap column. Past it the ledge lies behind, so a
            // leap that has not happened by now counts as none.
            if (pepper.x > 20 * 32 + 16) break;
        }
        EXPECT_EQ(jumped, sample.leaps);
        if (sample.leaps) {
            EXPECT_LE(pepper.baseSpeed, 7 + 1) << "capped at 7 for the leap";
        }
        EXPECT_EQ(pepper.dirX, 1) << "it never turns back at a ledge";
    }
}

// The stun lasts exactly 90 steps: it still holds after 89 and gives way to unstunning on the
// next. The hop goes left because the player is parked far to the right, at x 1280 against the
// pepperjack's 176.
TEST(Pepperjack, AStompStunsItOnceCountedAndAHitKillsIt) {
    EnemyRoom room(kRun);
    room.putPlayer(40 * 32, floorY());
    Enemy27& pepper = room.placeAs<Enemy27>(27, 5, 6);
    room.step();
    pepper.stun();
    EXPECT_TRUE(pepper.stunned);
    EXPECT_EQ(pepper.baseSpeed, 0);
    EXPECT_TRUE(pepper.stunTagSent);
    room.steps(89);
    EXPECT_TRUE(pepper.stunned);
    room.step();
    EXPECT_FALSE(pepper.stunned);
    EXPECT_TRUE(pepper.unstunning);
    pepper.onHurtPlayer();
    EXPECT_EQ(pepper.dirX, -1) << "it hops away from the player";
    EXPECT_TRUE(pepper.hopping && pepper.airborne);
    EXPECT_TRUE(pepper.hit(1, 1, true, "pistol"));
}

TEST(CheeseWheel, ItRollsItsPictureAndBouncesWhenItLands) {
    // A shelf at row 2 over a floor at row 6.
    EnemyRoom room({
        "#..............#",  //
        "#..............#",  //
        "#######........#",  //
        "#..............#",  //
        "#..............#",  //
        "#..............#",  //
        "################",  //
    });
    // x 1280 is well outside this room of 16 columns, so the player has no part in the wheel's
    // roll.
    room.putPlayer(40 * 32, floorY());
    Enemy31& wheel = room.placeAs<Enemy31>(31, 4, 1, numberRow({1}));
    std::vector<double> frames;
    std::vector<double> bounces;
    for (int step = 0; step < 40; ++step) {
        // Both values are read before the step because a landing changes them within it. Falling
        // and airborne before, rising after, is what marks a bounce; a landing that leaves vy at 0
        // is not recorded.
        const double fall = wheel.vy;
        const bool wasAirborne = wheel.airborne;
        room.step();
        if (step < 3) frames.push_back(wheel.frame);
        if (wasAirborne && fall > 0 && wheel.vy < 0) bounces.push_back(wheel.vy);
    }
    // The picture advances one frame a step from frame 0 when rolling right. The left-rolling
    // wheel below goes the other way from 0 and shows 29, so the roll has 30 frames, 0 to 29.
    EXPECT_EQ(frames, (std::vector<double>{1, 2, 3}));
    ASSERT_FALSE(bounces.empty()) << "it rolled off the shelf and bounced";
    // Bounces may still be going on after the 40 steps, so the wait runs until the wheel is no
    // longer airborne. The limit of 30 keeps a wheel that never settles from hanging the test.
    int steps = 0;
    while (wheel.airborne && steps++ < 30) room.step();
    EXPECT_EQ(wheel.y, 6 * 32 - 15) << "and came to rest on the floor";
    EXPECT_EQ(wheel.speed, 5);

    Enemy31& left = room.placeAs<Enemy31>(31, 10, 5, numberRow({-1}));
    room.step();
    EXPECT_EQ(left.frame, 29) << "rolling left wraps below 0";
    left.stun();
    EXPECT_TRUE(left.dead);
}

// The second number in the row is the far column of the patrol, and the column it is placed in is
// the near one, hence 5 and 9. A hit returns false and takes no health even at 5 damage against a
// health of 1, but it does stun.
TEST(Jellyback, HitsOnlyBounceItAndItsFirstStunCountsAsAKill) {
    EnemyRoom room(kRun);
    room.putPlayer(40 * 32, floorY());
    Enemy32& jelly = room.placeAs<Enemy32>(32, 5, 6, numberRow({1, 9}));
    EXPECT_EQ(jelly.leftColumn, 5);
    EXPECT_EQ(jelly.rightColumn, 9);
    EXPECT_FALSE(jelly.hurtsOnTouch);
    EXPECT_EQ(jelly.stompBounceVy, -24);
    room.step();
    EXPECT_FALSE(jelly.hit(5, 1, true, "pistol"));
    EXPECT_EQ(jelly.health, 1);
    EXPECT_TRUE(jelly.stunned);
    room.steps(2);
    EXPECT_EQ(jelly.cycleName, "bounce");
    EXPECT_EQ(jelly.listIndex, 1);
    // Two steps have moved the bounce on to entry 1, so an index of 0 after this hit shows a
    // restart and not a bounce that had yet to begin.
    jelly.hit(1, 1, true, "pistol");
    EXPECT_EQ(jelly.listIndex, 0) << "a second hit restarts the bounce";
    jelly.stun();
    jelly.stun();
    jelly.die(1);
    EXPECT_FALSE(jelly.dead);
    EXPECT_EQ(room.root.userData->levelKills, 1) << "only the first stun counts";

    // It patrols between its columns.
    int steps = 0;
    while (jelly.stunned && steps++ < 20) room.step();
    // The stun is over by now. The patrol runs between the column centres, x 176 and x 304, and
    // the final check asks for exactly 304: the jellyback must reach the centre of column 9 and
    // turn there without passing it.
    double furthest = 0;
    for (int step = 0; step < 200; ++step) {
        room.step();
        furthest = std::max(furthest, jelly.x);
        EXPECT_GE(jelly.x, 5 * 32 + 16);
    }
    EXPECT_EQ(furthest, 9 * 32 + 16);

    // Placed in column 12 with 12 as its other column, it has a patrol of no width, so it must
    // stand where it is instead of turning on every step.
    Enemy32& still = room.placeAs<Enemy32>(32, 12, 6, numberRow({1, 12}));
    room.steps(3);
    EXPECT_EQ(still.cycleName, "stand");
    EXPECT_EQ(still.x, 12 * 32 + 16);
}

TEST(AwesomeSaucer, ItPatrolsSlowingAtTheEndsBobsAndDropsSauce) {
    EnemyRoom room(kRun);
    room.putPlayer(40 * 32, floorY());
    // From column 10 to column 4, a shot every 30 steps, the first after 20.
    Enemy33& saucer = room.placeAs<Enemy33>(33, 10, 2, numberRow({1, 1, 4, 30, 10}));
    EXPECT_EQ(saucer.dirX, -1) << "it sets off towards its other end";
    // The bob swings about baseY, here 2 * 32 + 16 = 80, the centre of the tile it was placed in.
    // With an amplitude of 10 its y runs from about 70 to 90.
    EXPECT_EQ(saucer.baseY, 2 * 32 + 16);
    std::vector<double> shots;
    std::vector<double> speedsAtLeftEnd;
    // The names refer to the numbers, not to height on the screen: y grows downward, so highest is
    // the lowest point of the bob. The extreme starting values give way to the first sample.
    double lowest = 1e9, highest = -1e9;
    for (int step = 1; step <= 120; ++step) {
        // The count is taken before the step so that growth during it reveals a shot, and the
        // newest bullet is then at the back of the list. With the count starting at 10 of 30 the
        // first shot falls on step 20, then on 50, 80 and 110; the next would come at 140, after
        // the loop.
        const size_t bullets = room.root.bulletManager->liveList.size();
        room.step();
        lowest = std::min(lowest, saucer.y);
        highest = std::max(highest, saucer.y);
        if (room.root.bulletManager->liveList.size() > bullets) {
            shots.push_back(step);
            const auto* sauce = room.root.bulletManager->liveList.back();
            EXPECT_EQ(sauce->className, "SauceBullet");
            EXPECT_TRUE(sauce->hostile);
        }
        if (saucer.col <= 4 && saucer.dirX == -1) speedsAtLeftEnd.push_back(saucer.speed);
        if (saucer.dirX == 1) {
            EXPECT_GE(saucer.x, 4 * 32 + 16);
        }
    }
    EXPECT_EQ(shots, (std::vector<double>{20, 50, 80, 110}));
    // The bob is sampled once a step and may not land exactly on its peak, so the amplitude is
    // compared within half a pixel.
    EXPECT_NEAR(highest - saucer.baseY, 10, 0.5);
    EXPECT_NEAR(saucer.baseY - lowest, 10, 0.5);
    ASSERT_FALSE(speedsAtLeftEnd.empty());
    EXPECT_LT(speedsAtLeftEnd.back(), 4) << "it slowed into the end";

    // Stunned: it keeps bobbing, but neither moves nor shoots.
    saucer.stun();
    // Position and bullet count are noted after the stun, so that the three steps that follow can
    // be shown to change neither.
    const double x = saucer.x;
    const size_t bullets = room.root.bulletManager->liveList.size();
    room.steps(3);
    EXPECT_EQ(saucer.x, x);
    EXPECT_EQ(room.root.bulletManager->liveList.size(), bullets);
    EXPECT_EQ(saucer.cycleName, "stun");

    EXPECT_TRUE(saucer.hit(1, 1, true, "pistol"));
    room.step();
    EXPECT_EQ(saucer.cycleName, "dieRight");
}

}  // namespace
