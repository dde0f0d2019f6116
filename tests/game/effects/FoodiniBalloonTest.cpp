// Foodini's balloons on their own: the held balloon's string, cell, rise and
// bob, the room's bounds, the release at the level's end, and the glide
// balloons' spawn, end of glide and flight back.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CustomerChar.h"
#include "EffectGame.h"
#include "Environment.h"
#include "FoodiniBalloons.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PlayState.h"
#include "TileRoom.h"

namespace {

using dumoGame::models::characters::CustomerChar;
using dumoGame::models::effects::FoodiniBalloonEffect;
using dumoGame::models::effects::FoodiniGlideEffect;
using testsupport::EffectGame;

// An open room of 30 x 16 tiles: 960 x 512 pixels.
const std::vector<std::string> kOpenRoom(16, std::string(30, '.'));

// The common setting of the balloon tests: the open room, a view whose pixels match world
// positions from (0, 0), and a player standing at (400, 300). Each case builds its own, so ids,
// level time and balloons do not carry over.
struct BalloonGame {
    BalloonGame() {
        testsupport::enterTileRoom(*fx.game.root, kOpenRoom);
        fx.game.root->camera->x = 352;
        fx.game.root->camera->y = 192;
        // The visible tiles depend on the camera, so they are computed after it is placed; the
        // effects' screen tests rely on them.
        fx.game.root->levelView->computeVisibleTiles();
        fx.game.root->player = std::make_unique<CustomerChar>(fx.game.root.get());
        player().x = 400;
        player().y = 300;
    }

    CustomerChar& player() { return *fx.game.root->player; }
    // Returned by reference so that a test can set the time directly; a step of the effects does
    // not have to advance it.
    double& levelTime() { return fx.game.root->playState->levelTime; }

    // Makes a balloon and sets its rest height to the given value, so the first step starts from a
    // known place. The effect manager owns it: the reference is dead once the balloon is removed,
    // which is why tests that outlive it keep the id.
    FoodiniBalloonEffect& heldBalloon(double x, double restY) {
        const double id = fx.effects().createEffect(x, restY, "FoodiniBalloonEffect", "", false, 0, 0);
        auto* balloon = dynamic_cast<FoodiniBalloonEffect*>(fx.effect(id));
        EXPECT_NE(balloon, nullptr);
        balloon->restY = restY;
        return *balloon;
    }

    EffectGame fx;
};

// The hand of the player at (400, 300) is at (400, 270).
constexpr double kHandX = 400;
constexpr double kHandY = 270;

TEST(FoodiniBalloon, ItsCellFollowsTheStringsAngleFromTheHand) {
    struct Case {
        double dx, dy;  // from the hand
        bool held;
        double frame;
    };
    // A slack balloon rises 6 first; the angles are then 90, 56.9, 123.1,
    // 17.7, -4.6 and -175.4 degrees.
    for (const Case& c : {Case{0, -50, true, 9}, Case{-30, -40, true, 6}, Case{30, -40, true, 12},
                          Case{-50, -10, true, 2}, Case{-50, 10, true, 0}, Case{50, 10, true, 18},
                          Case{0, -50, false, 19}, Case{-30, -40, false, 19}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << (c.held ? " held" : " let go"));
        BalloonGame g;
        // The offsets are from the hand, with negative dy above it. All of them leave the string
        // shorter than 60 even after the rise, so the pull does not disturb x.
        FoodiniBalloonEffect& balloon = g.heldBalloon(kHandX + c.dx, kHandY + c.dy);
        balloon.held = c.held;
        g.fx.step();
        // The cells fit one for each 10 degrees, rounded: 56.9 gives 6, 123.1 gives 12 and 17.7
        // gives 2. Below the hand the nearer end is used, so -4.6 gives 0 and -175.4 gives 18. A
        // balloon let go shows cell 19 at any angle.
        EXPECT_EQ(balloon.frame, c.frame);
        EXPECT_EQ(balloon.restY, kHandY + c.dy - 6);
        EXPECT_EQ(balloon.x, kHandX + c.dx) << "the string is not taut: no pull";
        // The one-frame cycle holds the cell while nothing moves.
        balloon.restY = kHandY - 60;
        // Straight above the hand at 60, the string's full length, the balloon no longer rises, so
        // the angle stays at 90 degrees and the cell at 9.
        balloon.x = kHandX;
        g.fx.step();
        g.fx.step();
        EXPECT_EQ(balloon.frame, c.held ? 9 : 19);
    }
}

TEST(FoodiniBalloon, AFarBalloonIsPulledAlongTheStringsAngleToItsLength) {
    BalloonGame g;
    // 95 across and 70 up: cos 0.805 and sin 0.594 of 60 pixels.
    FoodiniBalloonEffect& balloon = g.heldBalloon(kHandX - 95, kHandY - 70);
    g.fx.step();
    // The string would be about 118 long and is cut to 60 along the same angle. The parts are 48.3
    // across and 35.6 up, and the fractions are dropped: 48 and 35, not 36.
    EXPECT_EQ(balloon.x, kHandX - 48);
    EXPECT_EQ(balloon.restY, kHandY - 35);
    EXPECT_EQ(balloon.y, kHandY - 35) << "the bob starts at 0";
    EXPECT_EQ(balloon.frame, 4) << "36.4 degrees";
}

TEST(FoodiniBalloon, ASlackBalloonRisesByTheWayThePlayerMoves) {
    struct Case {
        bool walking, gliding;
        double rise;
    };
    // The two states add up: the basic rise is 6, walking takes 2 away and gliding adds 20, so
    // both together give 6 - 2 + 20 = 24.
    for (const Case& c : {Case{false, false, 6}, Case{true, false, 4}, Case{false, true, 26}, Case{true, true, 24}}) {
        SCOPED_TRACE(testing::Message() << "walking " << c.walking << ", gliding " << c.gliding);
        BalloonGame g;
        g.player().walking = c.walking;
        g.player().gliding = c.gliding;
        // Starting 30 above the hand leaves room for the largest rise: 30 + 26 = 56 is still under
        // the string's 60, so no pull hides the result.
        FoodiniBalloonEffect& balloon = g.heldBalloon(kHandX, kHandY - 30);
        g.fx.step();
        EXPECT_EQ(balloon.restY, kHandY - 30 - c.rise);
    }
    BalloonGame g;
    FoodiniBalloonEffect& taut = g.heldBalloon(kHandX, kHandY - 60);
    g.fx.step();
    EXPECT_EQ(taut.restY, kHandY - 60) << "a taut string rises no further";
}

TEST(FoodiniBalloon, ItBobsFourPixelsEitherWayOverEightyOneSteps) {
    BalloonGame g;
    FoodiniBalloonEffect& balloon = g.heldBalloon(kHandX, kHandY - 60);
    std::vector<double> offsets;
    // Index t holds the offset after step t + 1, because the first step shows the bob's start.
    // Going to 81 takes in the first step of the next bob.
    for (int t = 0; t <= 81; ++t) {
        g.fx.step();
        // The string is taut, so the rest height must not change; otherwise y - restY would not be
        // compared at one height throughout.
        ASSERT_EQ(balloon.restY, kHandY - 60);
        offsets.push_back(balloon.y - balloon.restY);
    }
    struct Case {
        int t;
        double offset;
    };
    // The values fit -4 * sin(pi * t / 40), rounded: at t 10 that is -2.83, so -3, and at t 20 it
    // is -4. Steps 80 and 81 are both 0, the end of one bob and the start of the next.
    for (const Case& c : {Case{0, 0}, Case{10, -3}, Case{20, -4}, Case{40, 0}, Case{60, 4}, Case{70, 3}, Case{80, 0},
                          Case{81, 0}})
        EXPECT_DOUBLE_EQ(offsets[c.t], c.offset) << "step " << c.t;
    EXPECT_EQ(balloon.bobTick, 1) << "the next bob has begun";
}

TEST(FoodiniBalloon, ItStaysInsideTheRoom) {
    struct Case {
        double playerX, playerY;
        double balloonX, balloonRestY;
        double x, y;
    };
    // In the first case the balloon rises from 230 to 224, which makes the string about 61 long,
    // so the pull then sets it 45 above the hand: 270 - 45 = 225. Its x, still left of the room,
    // becomes 0. The third case mirrors this at the right edge, 960, and the second stops at the
    // top, y 0.
    for (const Case& c : {Case{0, 300, -40, 230, 0, 225}, Case{200, 40, 200, -30, 200, 0},
                          Case{960, 300, 1000, 230, 960, 225}}) {
        SCOPED_TRACE(testing::Message() << c.playerX << ", " << c.playerY);
        BalloonGame g;
        g.player().x = c.playerX;
        g.player().y = c.playerY;
        FoodiniBalloonEffect& balloon = g.heldBalloon(c.balloonX, c.balloonRestY);
        g.fx.step();
        EXPECT_EQ(balloon.x, c.x);
        EXPECT_EQ(balloon.y, c.y);
        // The column is taken from the corrected x, so it agrees with the position: 960 / 32 gives
        // 30.
        EXPECT_EQ(balloon.col, std::floor(c.x / 32));
    }
}

TEST(FoodiniBalloon, AttachingPutsItBackInTheHand) {
    BalloonGame g;
    FoodiniBalloonEffect& balloon = g.heldBalloon(100, 100);
    balloon.held = false;
    // No step follows: the call itself must set the position and the rest height. Both matter,
    // since the next step works out y from restY.
    balloon.attachToPlayer();
    EXPECT_TRUE(balloon.held);
    EXPECT_EQ(balloon.x, 400);
    EXPECT_EQ(balloon.y, 270);
    EXPECT_EQ(balloon.restY, 270);
}

TEST(FoodiniBalloon, ThePlayerGoneIntoThePortalLetsItRiseAwayFasterAndFaster) {
    BalloonGame g;
    FoodiniBalloonEffect& balloon = g.heldBalloon(kHandX, kHandY - 60);
    const double id = balloon.id;
    g.player().gone = true;
    g.levelTime() = 10;
    // This step only detaches the balloon. Level step 10 is even, yet the speed is still 0
    // afterwards, so the count below starts from rest.
    g.fx.step();
    ASSERT_FALSE(balloon.attached);
    EXPECT_EQ(balloon.speed, 0);
    EXPECT_TRUE(balloon.isOnScreen());
    // Faster by one on every even level step.
    std::vector<double> rises;
    double lastY = balloon.y;
    for (int i = 0; i < 6; ++i) {
        g.levelTime() += 1;
        g.fx.step();
        // The balloon must still be the same live object before its y is read through the
        // reference.
        ASSERT_EQ(g.fx.effect(id), &balloon);
        rises.push_back(lastY - balloon.y);
        lastY = balloon.y;
    }
    // The level steps are 11 to 16. The speed grows before the move on 12, 14 and 16, which gives
    // the rises 0, 1, 1, 2, 2 and 3.
    EXPECT_EQ(rises, (std::vector<double>{0, 1, 1, 2, 2, 3}));
    // Removed once it has risen two rows above the view, and not before.
    for (int i = 0; i < 200 && g.fx.effect(id); ++i) {
        // The y is saved before each step, so after the removal this is the last place at which
        // the balloon was still kept.
        lastY = balloon.y;
        g.levelTime() += 1;
        g.fx.step();
    }
    EXPECT_EQ(g.fx.effect(id), nullptr);
    EXPECT_GE(lastY, -32) << "it was still within a row of the view";
}

TEST(FoodiniGlideBalloon, ItsSpawnDrawsItsEaseRiseIntervalAndCell) {
    // A fixed seed makes the draws repeatable, and the six values of skip try the spawn with
    // different ones.
    const testsupport::ScopedEnv seed("DK_SEED", "3");
    for (int skip = 0; skip < 6; ++skip) {
        BalloonGame g;
        // The values are foretold before the spawn takes them. The order counts: the first sets
        // the ease, the second the float interval and the third the cell.
        const std::vector<double> r = testsupport::upcomingRandoms(skip, 3);
        const double id = g.fx.effects().createEffect(400, 300, "FoodiniGlideEffect", "glide", false, -12, -35);
        auto* balloon = dynamic_cast<FoodiniGlideEffect*>(g.fx.effect(id));
        ASSERT_NE(balloon, nullptr);
        // For r from 0 up to but not including 1 this gives 2, 3 or 4: r = 0.5 gives 2 +
        // floor(1.5) = 3. The interval has the same range, and the cell is 0 to 3.
        EXPECT_EQ(balloon->easeDivisor, 2 + std::floor(3 * r[0]));
        EXPECT_EQ(balloon->floatInterval, 2 + std::floor(3 * r[1]));
        EXPECT_EQ(balloon->frame, std::floor(4 * r[2]));
        // The cycle has to begin at the drawn cell too, not only the current frame.
        EXPECT_EQ(balloon->animCycle.start, balloon->frame);
        EXPECT_EQ(balloon->restY, 300);
        EXPECT_FALSE(balloon->inFront) << "drawn behind the player";
    }
}

TEST(FoodiniGlideBalloon, ItEasesToItsPlaceAboveThePlayer) {
    BalloonGame g;
    const double id = g.fx.effects().createEffect(400, 300, "FoodiniGlideEffect", "glide", false, 10, -38);
    auto& balloon = dynamic_cast<FoodiniGlideEffect&>(*g.fx.effect(id));
    // The spawn draws the divisor at random, so it is fixed here to make the step's length known.
    balloon.easeDivisor = 4;
    g.fx.step();
    // The place is (410, 300 - 60 - 38).
    EXPECT_EQ(balloon.x, 400 + 10.0 / 4);
    // Each step covers the distance left divided by the divisor, fractions kept: 98 / 4 = 24.5 up,
    // to 275.5, and 10 / 4 = 2.5 across, to 402.5.
    EXPECT_EQ(balloon.restY, 300 - 98.0 / 4);
}

TEST(FoodiniGlideBalloon, TheGlidesEndSendsBalloonsAwayOrBackByTheTimeSinceTheLastEnd) {
    struct Case {
        double since;
        std::vector<bool> floats;  // ids 1 to 6
    };
    // At 41 and 50 steps all balloons float away, at 11 and 20 only those whose id divides by 3,
    // and at 10 none. The pairs 10 and 11 sit on either side of one limit.
    for (const Case& c : {Case{50, {true, true, true, true, true, true}},
                          Case{20, {false, false, true, false, false, true}},
                          Case{10, {false, false, false, false, false, false}},
                          Case{41, {true, true, true, true, true, true}},
                          Case{11, {false, false, true, false, false, true}}}) {
        SCOPED_TRACE(testing::Message() << c.since << " steps after the last end");
        BalloonGame g;
        g.player().glideEndFrame = 100;
        g.levelTime() = 100 + c.since;
        for (int i = 0; i < 6; ++i) {
            const double id = g.fx.effects().createEffect(400, 300, "FoodiniGlideEffect", "glide", false, 0, -40);
            // The choice depends on the id, so the ids must run from 1 to 6 for the table to
            // apply; the new game in each case ensures this.
            ASSERT_EQ(id, i + 1);
            auto& balloon = dynamic_cast<FoodiniGlideEffect&>(*g.fx.effect(id));
            // A speed other than 0 shows the difference: a balloon that floats away starts again
            // from 0, while a returning one keeps its 5.
            balloon.speed = 5;
            balloon.endGlide();
            EXPECT_EQ(!balloon.following, c.floats[i]) << "id " << id;
            EXPECT_EQ(balloon.returning, !c.floats[i]) << "id " << id;
            EXPECT_EQ(balloon.speed, c.floats[i] ? 0 : 5);
        }
    }
}

TEST(FoodiniGlideBalloon, AReturningBalloonHalvesTheWayAndVanishesNearThePlayer) {
    BalloonGame g;
    const double id = g.fx.effects().createEffect(400, 300, "FoodiniGlideEffect", "glide", false, 0, 0);
    auto& balloon = dynamic_cast<FoodiniGlideEffect&>(*g.fx.effect(id));
    // The balloon starts level with its goal, so the distance is all in x: 400 - 240 = 160.
    balloon.x = 400 - 160;
    balloon.restY = 268;
    balloon.returning = true;
    // Toward (400, 268), twice as close each step: 160, 80, 40, then within 24.
    std::vector<double> xs;
    for (int i = 0; i < 10 && g.fx.effect(id); ++i) {
        g.fx.step();
        // The last step removes the balloon, so x is read only while the id is still found.
        if (g.fx.effect(id)) xs.push_back(balloon.x);
    }
    // The distance is tested before the move: from 360 it is 40, so the balloon moves on to 380,
    // and the next step finds 20, within 24, and removes it without another position.
    EXPECT_EQ(xs, (std::vector<double>{320, 360, 380}));
    EXPECT_EQ(g.fx.effect(id), nullptr);
}

TEST(FoodiniGlideBalloon, AFloatingBalloonRisesFasterEveryIntervalAndLeavesTheView) {
    BalloonGame g;
    const double id = g.fx.effects().createEffect(400, 300, "FoodiniGlideEffect", "glide", false, 0, 0);
    auto& balloon = dynamic_cast<FoodiniGlideEffect&>(*g.fx.effect(id));
    // The test sets by hand the state that endGlide gives a balloon sent away, with a fixed
    // interval in place of the drawn one.
    balloon.following = false;
    balloon.speed = 0;
    balloon.floatInterval = 3;
    std::vector<double> rises;
    double lastY = balloon.y;
    for (int t = 0; t < 7; ++t) {
        g.levelTime() = t;
        g.fx.step();
        rises.push_back(lastY - balloon.y);
        lastY = balloon.y;
    }
    // The speed grows before the move whenever the level time divides by 3, and 0 counts: times 0,
    // 3 and 6 raise it to 1, 2 and 3.
    EXPECT_EQ(rises, (std::vector<double>{1, 1, 1, 2, 2, 2, 3}));
    // The time goes on from 7 so the interval is not broken. The limit of 300 ends the loop if the
    // balloon is never removed, and the check below then fails.
    for (int t = 7; t < 300 && g.fx.effect(id); ++t) {
        g.levelTime() = t;
        g.fx.step();
    }
    EXPECT_EQ(g.fx.effect(id), nullptr);
}

}  // namespace
