// The larks: the brussel lark's circle and its arguments, the lettuce and
// leafy larks' flights, the first blow that knocks their leaves off, and their
// life on the ground afterwards.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "Larks.h"
#include "LevelView.h"

namespace {

using dumoGame::data::PropRow;
using dumoGame::models::enemies::Enemy13;
using dumoGame::models::enemies::Enemy14;
using dumoGame::models::enemies::Enemy15;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// Rows 0 to 8 are open between the walls, so flights meet no tile; the floor in row 9 has its top
// at y 288.
const std::vector<std::string> kOpen = {
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

// The class is told by name, and null slots in the list are passed over.
int liveEffects(const dumoGame::GameRoot& root, const std::string& className) {
    int count = 0;
    for (const dumoGame::models::Effect* effect : root.effectManager->liveList)
        count += effect && effect->className == className;
    return count;
}

TEST(Larks, ABrusselLarkCirclesItsPlaceFromItsStartAngleInItsSense) {
    // In the argument row the second number is the radius in tiles, 2 for 64 pixels, the third the
    // sense and the fourth the start angle in degrees. At 90 degrees the lark starts 64 below its
    // centre with spin 1 and 64 above it with spin -1, so the sense mirrors the circle vertically.
    const struct {
        double spin, degrees;
        double firstDy;  // where the first step puts it against the centre, in y
    } cases[] = {{1, 90, 64}, {-1, 90, -64}, {1, 0, 4}, {-1, 0, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "spin " << c.spin << ", " << c.degrees << " degrees");
        EnemyRoom room(kOpen);
        Enemy13& lark = dynamic_cast<Enemy13&>(*room.place(13, 9, 4, numberRow({1, 2, c.spin, c.degrees})));
        // The centre is the middle of the tile it was placed on: 9 * 32 + 16 = 304 across and 144
        // down.
        EXPECT_EQ(lark.centerX, 9 * 32 + 16);
        EXPECT_EQ(lark.centerY, 4 * 32 + 16);
        room.step();
        // The tolerance takes up the one step already made: from 90 degrees it has left the peak
        // by a fraction of a pixel, and from 0 degrees it has moved about 4.
        EXPECT_NEAR(lark.y - lark.centerY, c.firstDy, 1);
        // Some 4 pixels a step on a radius of 64 is about 0.0625 radians, so at that pace 120
        // steps make about 7.5 radians, more than a full circle.
        for (int step = 0; step < 120; ++step) {
            room.step();
            EXPECT_NEAR(std::hypot(lark.x - lark.centerX, lark.y - lark.centerY), 64, 1);
            // The column has to follow x on each step, not stay at the tile of placing.
            EXPECT_EQ(lark.col, std::floor(lark.x / 32));
        }
    }
}

TEST(Larks, ABrusselLarkWithoutACircleArgumentHasNoPlaceAndIsLeftAlone) {
    // Rows of one, two, three and no entries: each lacks at least the start angle, the fourth
    // number.
    for (const PropRow& arguments : {numberRow({1}), numberRow({1, 2}), numberRow({1, 2, 1}), PropRow{}}) {
        SCOPED_TRACE(arguments.size());
        EnemyRoom room(kOpen);
        Enemy13& lark = dynamic_cast<Enemy13&>(*room.place(13, 9, 4, arguments));
        EXPECT_FALSE(lark.isOnScreen()) << "not drawn";
        room.steps(5);
        // The position must stay a real number although the angle step is not one; a NaN reaching
        // x would fail this comparison.
        EXPECT_EQ(lark.x, 9 * 32 + 16);
        EXPECT_EQ(lark.col, 9);
        // NaN is unequal even to itself, hence isnan. Each row here has fewer than four entries,
        // so NaN is expected in each case.
        EXPECT_EQ(std::isnan(lark.angleStep), arguments.size() < 4);
    }
    // A circle of no radius leaves the lark at its centre.
    EnemyRoom room(kOpen);
    // All four arguments are given here, so this lark does have a circle; its radius of 0 is a
    // valid value and not a missing one.
    Enemy13& still = dynamic_cast<Enemy13&>(*room.place(13, 9, 4, numberRow({1, 0, 1, 0})));
    room.steps(3);
    EXPECT_EQ(still.x, 9 * 32 + 16);
    EXPECT_EQ(still.row, 4);
}

TEST(Larks, ABrusselLarkIsOnScreenWhileAnyTileOfItsCircleIs) {
    EnemyRoom room(kOpen);
    Enemy13& lark = dynamic_cast<Enemy13&>(*room.place(13, 9, 4, numberRow({1, 2, 1, 0})));
    dumoGame::LevelView& view = *room.root.levelView;
    // The window is set directly and no step runs before the checks, so isOnScreen() answers for
    // just these columns.
    view.firstCol = 0;
    view.lastCol = 6;
    EXPECT_TRUE(lark.isOnScreen()) << "columns 7 to 11 against 0 to 8";
    // With one column less the circle's leftmost column, 7, no longer counts as on screen.
    view.lastCol = 5;
    EXPECT_FALSE(lark.isOnScreen());
    lark.stun();
    EXPECT_TRUE(lark.dead) << "a stomp kills it";
}

TEST(Larks, ALettuceLarkFliesBetweenItsRowsEasingBackToSpeedAfterEachTurn) {
    EnemyRoom room(kOpen);
    // Placed at column 5, row 7; the third argument, 2, is the row at the other end of its flight.
    Enemy14& lark = dynamic_cast<Enemy14&>(*room.place(14, 5, 7, numberRow({1, 1, 2})));
    EXPECT_EQ(lark.dirY, -1) << "placed below its end row, it flies up first";
    EXPECT_EQ(lark.flightStart, 7);
    // y grows downward, so the highest point is the smallest y and the lowest point the largest.
    double highest = lark.y, lowest = lark.y;
    for (int step = 0; step < 120; ++step) {
        const double dirY = lark.dirY;
        room.step();
        highest = std::min(highest, lark.y);
        lowest = std::max(lowest, lark.y);
        // On the very step that reverses the direction the speed must be 0, from which it picks up
        // again.
        if (dirY != lark.dirY) {
            EXPECT_EQ(lark.speed, 0);
        }
        EXPECT_EQ(lark.cycleName, "fly");
    }
    // Exact equality on purpose: it turns at the middle of its end rows, y 80 and y 240, without
    // overshooting.
    EXPECT_EQ(highest, 2 * 32 + 16);
    EXPECT_EQ(lowest, 7 * 32 + 16);
    EXPECT_EQ(lark.x, 5 * 32 + 16);
}

TEST(Larks, TheFirstBlowKnocksTheLeavesOffAndTheLarkLivesOnTheGround) {
    EnemyRoom room(kOpen, testsupport::tagCountingFiles("enemyStun"));
    Enemy14& lark = dynamic_cast<Enemy14&>(*room.place(14, 5, 4, numberRow({1, 1, 2})));
    room.steps(3);
    lark.stun();
    EXPECT_FALSE(lark.flying);
    EXPECT_TRUE(lark.knockedDown);
    EXPECT_FALSE(lark.stunned);
    EXPECT_FALSE(lark.dead);
    // The feathers appear within stun() itself, before another step runs.
    EXPECT_EQ(liveEffects(room.root, "FeatherEffect"), 6);
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 0) << "no stun tag";
    EXPECT_FALSE(lark.hit(1, 1, false, "spatula")) << "falling, hits are refused";

    // The cap ends the loop if the lark never lands; the checks after it then fail instead of the
    // test hanging.
    int steps = 0;
    while ((lark.airborne || lark.knockedDown) && steps++ < 60) room.step();
    EXPECT_FALSE(lark.knockedDown || lark.stunned || lark.dead);
    // 273 is 15 pixels above the floor's top edge at 288.
    EXPECT_EQ(lark.y, 9 * 32 - 15);
    EXPECT_EQ(lark.cycleName, "land");

    // On the ground: 30 steps, then a jump moving sideways.
    room.steps(3);
    EXPECT_EQ(lark.cycleName, "stand");
    const double x = lark.x;
    // With the three steps before, this makes 31 on the ground without a jump; the next one takes
    // off.
    room.steps(28);
    EXPECT_FALSE(lark.airborne);
    room.step();
    EXPECT_TRUE(lark.airborne);
    EXPECT_EQ(lark.vy, -16);
    room.step();
    // x was read while it stood, so the take-off step and the one after it move it 4 pixels
    // together.
    EXPECT_EQ(lark.x, x + 4);

    // Now a stomp stuns it, with the tag, and a hit kills it.
    lark.stun();
    EXPECT_TRUE(lark.stunned);
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);
    // The same hit that was refused during the fall is accepted now, which the return value tells.
    EXPECT_TRUE(lark.hit(1, 1, false, "spatula"));
}

TEST(Larks, ALeafyLarkFliesToAndFroBobbingAndTurnsAtTheEnds) {
    EnemyRoom room(kOpen);
    Enemy15& lark = dynamic_cast<Enemy15&>(*room.place(15, 4, 4, numberRow({-1, 1, 8})));
    // Its end column 8 lies right of column 4, so it sets out to the right although the first
    // argument is -1.
    EXPECT_EQ(lark.dirX, 1) << "toward its end column";
    EXPECT_EQ(lark.baseY, 4 * 32 + 16);
    std::vector<std::string> cycles;
    // Starting values beyond the flight, so that the first step replaces each of them.
    double furthest = 0, lowest = 0, highest = 1000;
    for (int step = 0; step < 60; ++step) {
        room.step();
        furthest = std::max(furthest, lark.x);
        lowest = std::max(lowest, lark.y);
        highest = std::min(highest, lark.y);
        // Only changes of cycle are noted, so a cycle lasting many steps appears once.
        if (cycles.empty() || cycles.back() != lark.cycleName) cycles.push_back(lark.cycleName);
    }
    EXPECT_EQ(furthest, 8 * 32 + 16);
    // Each step adds an eighth of a radian to the bob, which swings 10 pixels about baseY. Sixty
    // steps make 7.5 radians, more than a whole wave, so both extremes below have been passed. The
    // comparison is exact, so the expression must be computed in the same form as the lark's.
    EXPECT_EQ(lark.y, std::sin(60 / 8.0) * 10 + lark.baseY);
    EXPECT_NEAR(lowest - lark.baseY, 10, 0.5);
    EXPECT_NEAR(lark.baseY - highest, 10, 0.5);
    // Asserted first, since taking three entries from a shorter vector would read past its end.
    ASSERT_GE(cycles.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(cycles.begin(), cycles.begin() + 3),
              (std::vector<std::string>{"fly", "turn", "fly"}));
    // The anchor depends on the facing, so it has to change along with each turn.
    EXPECT_EQ(lark.anchorX, lark.facing == 1 ? 58 : 46);
}

}  // namespace
