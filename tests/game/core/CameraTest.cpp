/*
 * Checks the seeded random stream and the movement of the game camera. The random tests set
 * DK_SEED, reseed, and compare the draws with known outputs of the standard generator. The camera
 * tests build a camera on a null pointer, set its bounds and position by hand, then call one
 * movement method per tick and read the centre back. A height given to follow lies 32 below the
 * centre it leads to, which is why 532 goes with 500 throughout.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "Environment.h"
#include "GameRandom.h"

namespace {

using dumoGame::Camera;
using dumoGame::gameRandom;
using dumoGame::reseedGameRandom;

// The variable must be set before the reseed for the seed to take effect. Reseeding on each call
// restarts the stream, so two calls with one seed can be compared draw by draw. The count must be
// at least 1 where a caller reads front() or back().
std::vector<double> draws(const char* seed, int count) {
    testsupport::ScopedEnv env("DK_SEED", seed);
    reseedGameRandom();
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(gameRandom());
    return values;
}

// A camera in a room of 100 x 40 tiles, whose bounds never get in the way.
Camera openCamera() {
    Camera camera(nullptr);
    // The centre may range over x 352 to 2850 and y 192 to 1056; the tests that use this camera
    // stay inside that.
    camera.minX = 352;
    camera.maxX = 100 * 32 - 350;
    camera.minY = 192;
    camera.maxY = 40 * 32 - 224;
    return camera;
}

TEST(GameRandom, FirstDrawIsTheMersenneTwisterPairScaledTo53Bits) {
    struct Case {
        const char* seed;
        double first;
    };
    // Outputs (a, b) of the standard generator give (b * 2^21 + floor(a / 2^11)) / 2^53.
    for (const Case& c : {Case{"5489", 0.13547700429678045}, Case{"7", 0.22733907496470684},
                          Case{"0", 0.59284461651668263}}) {
        // For seed 5489 the outputs are a = 3499211612 and b = 581869302, and b / 2^32 is already
        // 0.135477. The pair fills exactly 53 bits, which a double holds without rounding, so
        // exact equality is right here.
        EXPECT_EQ(draws(c.seed, 1).front(), c.first) << "DK_SEED=" << c.seed;
    }
}

TEST(GameRandom, TheLaterOutputOfEachPairIsTheTop32Bits) {
    // The standard generator's 10000th output from its default seed is 4123659995:
    // the second output of the 5000th draw.
    const std::vector<double> values = draws("5489", 5000);
    // Multiplying by 2^32 brings the 32 bits of the second output before the point, and floor
    // drops the 21 bits taken from the first.
    EXPECT_EQ(std::floor(values.back() * 4294967296.0), 4123659995.0);
    for (double value : values) {
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(GameRandom, SeedTextIsReadLikeAnUnsignedDecimal) {
    struct Case {
        const char* text;
        const char* same;
    };
    // Leading blanks are skipped, reading stops at the first character that is no digit, and the
    // value wraps at 32 bits: 4294967297 is 2^32 + 1, hence 1.
    for (const Case& c : {Case{"abc", "0"}, Case{"", "0"}, Case{"12xyz", "12"}, Case{" 7", "7"},
                          Case{"4294967297", "1"}}) {
        EXPECT_EQ(draws(c.text, 4), draws(c.same, 4)) << "DK_SEED=\"" << c.text << "\"";
    }
    EXPECT_EQ(draws("7", 16), draws("7", 16));
    EXPECT_NE(draws("7", 4), draws("8", 4));
}

TEST(Camera, FollowHalvesTheDistanceRoundingDown) {
    struct Case {
        double distance;
        std::vector<double> steps;
    };
    // Floor of halves: a positive distance stays one unit short, a negative one closes.
    for (const Case& c : {Case{9, {4, 2, 1, 1, 0, 0}}, Case{-9, {-5, -2, -1, -1, 0, 0}}, Case{1, {0}},
                          Case{-1, {-1, 0}}}) {
        Camera camera = openCamera();
        camera.x = camera.targetX = 1000;
        camera.y = 500;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const double before = camera.x;
            // From 9 away the steps are floor(4.5) = 4, then 5 leaves 2, 3 leaves 1, 2 leaves 1,
            // and the last unit gives floor(0.5) = 0. From -9 the first is floor(-4.5) = -5, and
            // the last unit gives floor(-0.5) = -1, which closes the gap.
            camera.follow(1000 + c.distance, 532, false, false);
            EXPECT_EQ(camera.x - before, c.steps[i]) << "distance " << c.distance << ", step " << i;
            EXPECT_EQ(camera.y, 500);
        }
    }
}

TEST(Camera, FollowLooksAheadVerticallyAtAQuarter) {
    Camera camera = openCamera();
    camera.x = 1000;
    camera.y = 500;
    // The target is 32 above the point followed.
    camera.follow(1000, 532 + 100, true, false);
    // The point aimed at is 632 - 32 = 600, so a quarter of 100 is 25.
    EXPECT_EQ(camera.y, 525);
    camera.follow(1000, 532 + 100, false, false);
    // Without the look-ahead flag the remaining 75 is halved: floor(37.5) = 37.
    EXPECT_EQ(camera.y, 562);
}

TEST(Camera, SnapPutsTheCentreOnTheClampedTarget) {
    struct Case {
        double cols, rows, toX, toY, x, y;
    };
    // In the last case the maxima are 290 and 96, both below the minima, and the minimum wins.
    for (const Case& c : {Case{100, 40, 900, 700, 900, 668}, Case{100, 40, 10, 10, 352, 192},
                          Case{100, 40, 99999, 99999, 2850, 1056}, Case{20, 10, 500, 300, 352, 192}}) {
        Camera camera(nullptr);
        camera.minX = 352;
        camera.minY = 192;
        camera.maxX = c.cols * 32 - 350;
        camera.maxY = c.rows * 32 - 224;
        camera.follow(c.toX, c.toY, true, true);
        EXPECT_EQ(camera.x, c.x) << c.toX;
        EXPECT_EQ(camera.y, c.y) << c.toY;
    }
}

TEST(Camera, ARoomNarrowerThanTheViewKeepsTheCentreAtTheMinimum) {
    Camera camera(nullptr);
    camera.resetForRoom();
    EXPECT_EQ(camera.minX, 352);
    EXPECT_EQ(camera.minY, 192);
    camera.maxX = 20 * 32 - 350;  // 290: below the minimum
    camera.maxY = 13 * 32 - 224;
    for (double playerX : {0.0, 320.0, 639.0, 2000.0}) {
        // The reset leaves the centre outside these bounds, so it gets twenty ticks to settle
        // before it is read.
        for (int tick = 0; tick < 20; ++tick) camera.follow(playerX, 300, true, false);
        EXPECT_EQ(camera.x, 352) << playerX;
        EXPECT_EQ(camera.y, 192) << playerX;
    }
}

TEST(Camera, ResetForRoomWithoutARoomPutsTheCentreAtItsStartPoint) {
    Camera camera(nullptr);
    camera.x = camera.previousX = 1234;
    camera.returning = true;
    camera.locked = true;
    camera.shaking = true;
    camera.resetForRoom();
    EXPECT_EQ(camera.x, 240);
    EXPECT_EQ(camera.y, 672);
    EXPECT_EQ(camera.previousX, 240);
    EXPECT_EQ(camera.previousY, 672);
    EXPECT_FALSE(camera.returning);
    // With no room the size counts as 0 x 0 tiles, leaving only the margins. The start point is
    // not clamped to them.
    EXPECT_EQ(camera.maxX, -350);
    EXPECT_EQ(camera.maxY, -224);
    // Lock and shake survive a room change.
    EXPECT_TRUE(camera.locked);
    EXPECT_TRUE(camera.shaking);
}

TEST(Camera, ShakeAlternatesShrinkingOffsetsAndEndsWithOneMore) {
    // A fixed seed keeps any random draw of the shake the same from run to run.
    testsupport::ScopedEnv env("DK_SEED", "7");
    reseedGameRandom();
    Camera camera = openCamera();
    // Strength 6 gives a first offset of 5, shrinking to 1; length 8 covers ticks 0 to 7.
    camera.startShake(6, 8);
    // Snapping to a fixed point shows each tick's offset alone.
    const std::vector<double> offsets{-5, 4, -3, 2, -1, 1, -1, 1, -1, 0, 0};
    for (std::size_t tick = 0; tick < offsets.size(); ++tick) {
        camera.follow(1000, 532, false, true);
        EXPECT_EQ(camera.y - 500, offsets[tick]) << "tick " << tick;
        // The sideways jitter is -1, 0 or 1 while the shake runs, none once it ended.
        const double jitter = camera.x - 1000;
        EXPECT_TRUE(jitter == -1 || jitter == 0 || jitter == 1) << jitter;
        // Tick 8 still has its vertical offset of -1, but the jitter has already stopped.
        if (tick >= 8) {
            EXPECT_EQ(jitter, 0) << "tick " << tick;
        }
    }
    EXPECT_FALSE(camera.shaking);
}

TEST(Camera, LockHoldsTheTopLeftTileAndFreesThePlayerOnArrival) {
    Camera camera = openCamera();
    camera.x = 1000;
    camera.y = 500;
    camera.lockTo(40, 10, true);
    // The centre lies 11 tiles right of and 6 below the tile given, so the lock point is 1632,
    // 512.
    EXPECT_EQ(camera.lockX, (11 + 40) * 32);
    EXPECT_EQ(camera.lockY, (6 + 10) * 32);
    // The player stays where it is: the lock point decides.
    std::vector<double> xs;
    int tick = 0;
    while (camera.freezePlayer && tick < 100) {
        camera.follow(200, 900, true, false);
        xs.push_back(camera.x);
        ++tick;
    }
    ASSERT_FALSE(camera.freezePlayer);
    // An eighth of the distance per tick: 632/8 = 79, then 553/8 = 69 ...
    EXPECT_EQ(xs[0], 1079);
    EXPECT_EQ(xs[1], 1148);
    // Released in the first tick whose steps are both below 3 in size.
    const double lastStep = xs.back() - xs[xs.size() - 2];
    // Only x needs watching: y has 12 units to go, so its steps are below 3 from the start.
    EXPECT_LT(std::fabs(lastStep), 3);
    EXPECT_GE(std::fabs(xs[xs.size() - 2] - xs[xs.size() - 3]), 3);
}

TEST(Camera, UnlockEasesBackAtAnEighthUntilClose) {
    Camera camera = openCamera();
    camera.x = 1100;
    camera.y = 500;
    camera.locked = true;
    camera.unlock();
    std::vector<double> steps;
    for (int tick = 0; tick < 30; ++tick) {
        const double before = camera.x;
        camera.follow(1000, 532, false, false);
        steps.push_back(camera.x - before);
    }
    // -100/8 -> -13, -87/8 -> -11, ... until within 5, then halves.
    EXPECT_EQ(steps[0], -13);
    EXPECT_EQ(steps[1], -11);
    EXPECT_FALSE(camera.returning);
    // The approach from above reaches the target exactly because negative halves round away from
    // zero.
    EXPECT_EQ(camera.x, 1000);
}

TEST(Camera, PanWaitsThenMovesAnEighthAndCountsItsRest) {
    Camera camera = openCamera();
    camera.x = 1000;
    camera.y = 500;
    for (int tick = 1; tick <= 14; ++tick) {
        camera.panTo(1800, 500, "1", false);
        ASSERT_EQ(camera.x, 1000) << "tick " << tick;
    }
    camera.panTo(1800, 500, "1", false);
    // The fifteenth call is the first to move: 800 / 8 = 100.
    EXPECT_EQ(camera.x, 1100);
    int ticks = 0;
    while (camera.panHoldCounter == 0 && ticks < 200) {
        camera.panTo(1800, 500, "1", false);
        ++ticks;
    }
    // The last eighth rounds to nothing 7 units short.
    EXPECT_EQ(camera.x, 1793);
    EXPECT_EQ(camera.panHoldCounter, 1);
    // The last argument puts the centre straight on the target and leaves the rest count as it
    // was.
    camera.panTo(1800, 500, "1", true);
    EXPECT_EQ(camera.x, 1800);
    EXPECT_EQ(camera.panHoldCounter, 1);
}

}  // namespace
