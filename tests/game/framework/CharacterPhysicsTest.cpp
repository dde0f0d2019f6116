// The actors' tile physics in small rooms drawn in characters (see
// TileRoom.h): falling and landing, bounces, walls and ceilings, thru-blocks,
// ledges, slopes, ladders and the room's edges.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "Character.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "Room.h"
#include "TileManager.h"
#include "TileRoom.h"

namespace {

using dumoGame::models::Character;

// Passed as the last argument of move, this leaves the step to the actor: its speed in the walking
// tests (120 to 127 at the default speed 7) or its vy in the falling ones. A real value there
// replaces both, such as the 5 pixels of the ladder climbs.
constexpr double kNoOverride = 2147483647;
constexpr double kTile = 32;

// The y of an actor of the default body (feet 15 below y) standing in row r.
double standingIn(double r) { return (r + 1) * kTile - 15; }

// An actor that can play the player's part at the room's edges, and counts
// what the edges report.
struct EdgeActor : Character {
    using Character::Character;
    bool isPlayer() const override { return player; }
    void onRoomEdge(double dx, double dy) override { edges.emplace_back(dx, dy); }
    void onFallOut(double bottomY) override { fallOuts.push_back(bottomY); }
    // With entersGaps set the actor accepts the gap it is offered, so a wall that would stop the
    // other walkers no longer holds it. Left at false, the actor meets walls as usual.
    bool tryEnterGap(double) override { return entersGaps; }

    bool player = false;
    bool entersGaps = false;
    // Both lists keep the reports in order of arrival, so a test that compares them whole also
    // catches a report made twice or one made when none was due.
    std::vector<std::pair<double, double>> edges;
    std::vector<double> fallOuts;
};

// Each test gets its own loaded game and builds rooms in it as grids of characters, 32 pixels to a
// cell. The tests put an actor down with place, set the fields that matter, run single physics
// steps and compare exact positions and flags. Actors are created inside the case loops so that no
// slope, speed or flag carries over, while the room and the game root are shared by the cases of
// one test.
class CharacterPhysicsTest : public ::testing::Test {
protected:
    // Replaces the current room of the shared game, so a test can call it once per case. An actor
    // meant for the new room has to be placed after this call.
    void room(const std::vector<std::string>& rows) { testsupport::enterTileRoom(*game.root, rows); }

    // Sets the position directly, with no collision check and no step. The cell has to be set
    // along with it to match: x 48 and y 145 give column 1 and row 4. slopeKind, airborne and vy
    // stay as they were, which is why tests that start on a slope call followSlope or set
    // slopeKind afterwards.
    static void place(Character& actor, double atX, double atY) {
        actor.x = atX;
        actor.y = atY;
        actor.col = std::floor(atX / kTile);
        actor.row = std::floor(atY / kTile);
    }

    // Gravity steps until the actor stands (at most `limit` steps).
    static void fallUntilLanded(Character& actor, int limit = 80) {
        for (int i = 0; i < limit && actor.airborne; ++i) actor.applyGravity(true);
    }

    // A walker's step: dirX at its speed, reversed by walls and ledges.
    static void walk(Character& actor) { actor.move(actor.dirX, 0, 0, true, true, true, kNoOverride); }

    testsupport::LoadedGame game{testsupport::minimalGameFiles(), false};
    // Initialised from game.root, so it must stay declared after game. It is a plain pointer into
    // what game owns and is valid for as long as the fixture lives.
    dumoGame::GameRoot* root = game.root.get();
};

// The floor is row 5, whose top is at y 160, so an actor standing on it has y 160 - 15 = 145.
const std::vector<std::string> kFlatRoom = {"....", "....", "....", "....", "....", "####"};

// From y 40 the fall speed grows by 2 a step: 2, 4 and so on to 16 cover 72 pixels, then two steps
// at the cap of 17 would reach 146, and the landing pulls the actor back to 145. The huge
// maxFallSpeed in the first case shows that 17 holds even without a lower limit of the actor's
// own; the second case caps at 5.
TEST_F(CharacterPhysicsTest, FallsAndLandsKeepingTheClampedFallSpeed) {
    room(kFlatRoom);
    const struct {
        double maxFallSpeed, topSpeed;
    } cases[] = {{2147483647, 17}, {5, 5}};
    for (const auto& c : cases) {
        Character actor(root);
        actor.maxFallSpeed = c.maxFallSpeed;
        place(actor, 48, 40);
        // A leftover speed from before the fall; checkFall has to clear it, otherwise the first
        // step would start at 9 instead of 0.
        actor.vy = 9;
        actor.checkFall();
        EXPECT_TRUE(actor.airborne);
        EXPECT_EQ(actor.vy, 0) << "a fall starts from rest";
        EXPECT_EQ(actor.fallStartY, 40);
        double fastest = 0;
        for (int i = 0; i < 80 && actor.airborne; ++i) {
            actor.applyGravity(true);
            fastest = std::max(fastest, actor.vy);
        }
        EXPECT_FALSE(actor.airborne);
        EXPECT_EQ(fastest, c.topSpeed);
        EXPECT_EQ(actor.y, standingIn(4)) << "feet on the floor";
        EXPECT_EQ(actor.row, 4);
        EXPECT_EQ(actor.vy, c.topSpeed) << "the landing keeps the fall speed";
        actor.checkFall();
        EXPECT_FALSE(actor.airborne);
    }
}

// Gravity is added when levelTime divides by 4 while gliding and by 10 while wall sliding: time 8
// counts, 3 does not. A glide is also capped, so 1.5 + 1 gives 2 and not 2.5. On the steps in
// between vy stays, yet the actor still moves by it.
TEST_F(CharacterPhysicsTest, GravityIsPacedWhileGlidingAndWallSliding) {
    room({"....", "....", "....", "....", "....", "....", "....", "####"});
    const struct {
        const char* what;
        double levelTime;
        bool gliding, wallSliding;
        double vy, gravity, expectedVy, expectedGravity;
    } cases[] = {
        {"plain", 3, false, false, 0, 2, 2, 2},
        {"plain, coming down resets the gravity", 3, false, false, -1, 4, 3, 2},
        {"gliding off the 4th step", 3, true, false, 0.5, 1, 0.5, 1},
        {"gliding on the 4th step, at most 2", 8, true, false, 1.5, 1, 2, 1},
        {"gliding keeps its gravity", 4, true, false, 0, 1, 1, 1},
        {"wall sliding off the 10th step", 15, false, true, 3, 2, 3, 2},
        {"wall sliding on the 10th step", 20, false, true, 3, 2, 5, 2},
    };
    for (const auto& c : cases) {
        // The step pacing reads the level's clock and not a counter of the actor, so each case
        // sets it before its single gravity step.
        root->playState->levelTime = c.levelTime;
        Character actor(root);
        place(actor, 48, 60);
        actor.airborne = true;
        actor.gliding = c.gliding;
        actor.wallSliding = c.wallSliding;
        actor.vy = c.vy;
        actor.gravity = c.gravity;
        actor.applyGravity(true);
        EXPECT_EQ(actor.vy, c.expectedVy) << c.what;
        EXPECT_EQ(actor.gravity, c.expectedGravity) << c.what;
        EXPECT_EQ(actor.y, 60 + c.expectedVy) << c.what << ": the step is vy pixels";
    }
}

TEST_F(CharacterPhysicsTest, FloorBouncesKeepTheActorInTheAir) {
    room(kFlatRoom);
    const struct {
        bool bounces;
        double vy, elasticity, expectedVy;
        bool airborne;
        double speed;
    } cases[] = {
        {true, 10, 0.5, -5, true, 4},
        {true, 3, 0.5, -1, false, 4},
        // Rounded down, a hop of 4 at 0.8 would leave at 4 on every landing and never settle.
        {true, 4, 0.8, -3, true, 4},
        {true, 3, 0.8, -2, false, 4},
        {false, 10, 0.5, 10, false, 8},
    };
    for (const auto& c : cases) {
        Character actor(root);
        // One pixel above the resting place, so that even the smallest vy of the table, 3, reaches
        // the floor within the one move.
        place(actor, 48, standingIn(4) - 1);
        actor.airborne = true;
        actor.wallJumpPush = actor.wallJumpNoCut = true;
        actor.onLadder = true;
        actor.bouncesOffFloors = c.bounces;
        actor.bounceElasticity = c.elasticity;
        actor.bounceFriction = 0.5;
        actor.speed = 8;
        actor.vy = c.vy;
        EXPECT_TRUE(actor.move(0, 1, 1, false, false, true, kNoOverride)) << "landed";
        EXPECT_EQ(actor.vy, c.expectedVy);
        EXPECT_EQ(actor.airborne, c.airborne) << c.vy;
        EXPECT_EQ(actor.speed, c.speed);
        EXPECT_EQ(actor.bounces, c.bounces ? 1 : 0);
        EXPECT_EQ(actor.y, standingIn(4));
        EXPECT_FALSE(actor.onLadder);
        EXPECT_EQ(actor.wallJumpPush, c.bounces) << "a landing that does not bounce ends the wall jump";
    }
}

// The walls are columns 1 and 6, so the free space runs from x 64 to 192 and the body stops 15
// pixels short of either side, at 79 or 177. A step of 7 from 180 or 80 would pass these limits.
// The bounce halves the speed of 7 and drops the fraction, giving 3.
TEST_F(CharacterPhysicsTest, WallsStopReverseOrBounceWalkers) {
    room({".#....#.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", "########"});
    const struct {
        const char* what;
        double startX, dx;
        bool reverse, bounce;
        double x, dirX, speed;
        bool walking;
    } cases[] = {
        {"reversed on the right", 180, 1, true, false, 177, -1, 7, true},
        {"stopped on the right", 180, 1, false, false, 177, 0, 7, false},
        {"bounced on the right", 180, 1, false, true, 177, -1, 3, true},
        {"reversed on the left", 80, -1, true, false, 79, 1, 7, true},
        {"stopped on the left", 80, -1, false, false, 79, 0, 7, false},
        {"free", 120, 1, false, false, 127, 1, 7, true},
    };
    for (const auto& c : cases) {
        Character actor(root);
        place(actor, c.startX, standingIn(4));
        actor.dirX = c.dx;
        actor.walking = true;
        actor.sliding = true;
        actor.bouncesOffWalls = c.bounce;
        actor.bounceFriction = 0.5;
        EXPECT_FALSE(actor.move(c.dx, 0, 0, c.reverse, false, true, kNoOverride));
        EXPECT_EQ(actor.x, c.x) << c.what;
        EXPECT_EQ(actor.dirX, c.dirX) << c.what;
        EXPECT_EQ(actor.speed, c.speed) << c.what;
        EXPECT_EQ(actor.walking, c.walking) << c.what;
        // The two limits mark the cases that touched a wall, so the slide is expected to survive
        // just in the free one. The move itself returns false in each case because nothing landed.
        EXPECT_EQ(actor.sliding, c.x != 177 && c.x != 79) << c.what << ": a wall ends a slide";
        EXPECT_EQ(actor.y, standingIn(4)) << c.what;
    }
}

// Same room and start as the wall cases, with reversing asked for, but the accepted gap wins: the
// full step of 7 is made into the wall's column, and the actor is left crawling instead of turned
// round.
TEST_F(CharacterPhysicsTest, ACrawlerGoesOnIntoTheGap) {
    room({".#....#.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", "########"});
    EdgeActor actor(root);
    actor.entersGaps = true;
    place(actor, 180, standingIn(4));
    actor.move(1, 0, 0, true, false, true, kNoOverride);
    EXPECT_EQ(actor.x, 187);
    EXPECT_TRUE(actor.crawling);
    EXPECT_TRUE(actor.walking);
}

TEST_F(CharacterPhysicsTest, TheHeadStopsUnderACeiling) {
    room({"###", "...", "...", "...", "...", "###"});
    Character actor(root);
    actor.flying = true;
    place(actor, 48, 100);
    actor.airborne = true;
    actor.vy = -12;
    actor.applyGravity(true);
    // The ceiling row ends at y 32. The step would carry the head above that line, so y is set
    // from the ceiling down rather than left where the step ended.
    EXPECT_EQ(actor.y, 32 + actor.headHeight) << "the head right under the ceiling row";
    EXPECT_EQ(actor.vy, 0);
    EXPECT_EQ(actor.dirY, 1) << "a flier turns down";
}

// Column 1 holds a ladder from the thru-block row down to the floor.
const std::vector<std::string> kThruRoom = {"....", "....", "....", "====", ".H..", ".H..", ".H..", "####"};

TEST_F(CharacterPhysicsTest, JumpsUpThroughAThruBlockAndLandsOnIt) {
    room(kThruRoom);
    Character actor(root);
    place(actor, 80, standingIn(6));
    actor.airborne = true;
    actor.vy = -26;
    double highest = actor.y;
    for (int i = 0; i < 80 && actor.airborne; ++i) {
        actor.applyGravity(true);
        highest = std::min(highest, actor.y);
    }
    // The block's top is at 96, so feet exactly on it mean y 81. The peak has to be strictly
    // smaller, or the later landing at 81 would not show that the actor had passed through from
    // below.
    EXPECT_LT(highest, 3 * kTile - actor.feetOffset) << "the feet rose above the block";
    EXPECT_FALSE(actor.airborne);
    EXPECT_EQ(actor.y, standingIn(2)) << "stands on the thru-block";
    actor.checkFall();
    EXPECT_FALSE(actor.airborne) << "the block holds it";
    EXPECT_FALSE(actor.isLadderBelow()) << "no ladder under column 2";
}

TEST_F(CharacterPhysicsTest, ClimbsLaddersThroughAThruBlock) {
    room(kThruRoom);
    Character actor(root);
    place(actor, 48, standingIn(2));
    actor.checkFall();
    EXPECT_TRUE(actor.isLadderBelow());

    // Not on the ladder, the block holds the actor.
    EXPECT_TRUE(actor.move(0, 1, 0, false, false, true, 5));
    EXPECT_EQ(actor.y, standingIn(2));

    // On it, the climb goes down through the block to the floor, where the climb ends.
    actor.onLadder = true;
    // From 81 to 209 is 128 pixels: 25 steps of 5 and a shorter last one that stops at the floor.
    // The limit of 40 keeps a climb that never ends from hanging the test.
    for (int i = 0; i < 40 && actor.onLadder; ++i) actor.move(0, 1, 0, false, false, true, 5);
    EXPECT_FALSE(actor.onLadder);
    EXPECT_EQ(actor.y, standingIn(6));

    // And back up, five pixels a step.
    actor.onLadder = true;
    for (int i = 0; i < 10; ++i) actor.move(0, -1, 0, false, false, true, 5);
    EXPECT_EQ(actor.y, standingIn(6) - 50);
}

// The edge of the upper floor is at x 96 in each room. With steps of 4 a walker that turns does so
// after 11 of them, at x 84. One that goes on covers 25 steps, 100 pixels, and crosses the slope
// in column 3 to finish at 140 on the floor one row lower.
TEST_F(CharacterPhysicsTest, WalkersTurnAtLedgesUnlessASlopeGoesOn) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        bool turns;
    } cases[] = {
        {"a gap", {"......", "......", "......", "......", "......", "###...", "......"}, true},
        {"the end of a thru-block", {"......", "......", "......", "......", "......", "===...", "......"}, true},
        {"a slope down", {"......", "......", "......", "......", "......", "###2..", "######"}, false},
    };
    for (const auto& c : cases) {
        room(c.rows);
        Character actor(root);
        place(actor, 40, standingIn(4));
        actor.speed = 4;
        actor.dirX = 1;
        actor.walking = true;
        // -1 stands for no turn so far. Just the first position with dirX -1 is kept, since the
        // walker goes on walking left for the rest of the loop.
        double turnedAt = -1;
        for (int i = 0; i < 25; ++i) {
            walk(actor);
            if (actor.dirX == -1 && turnedAt < 0) turnedAt = actor.x;
        }
        if (c.turns) {
            EXPECT_EQ(turnedAt, 84) << c.what << ": the leading foot over the gap";
            EXPECT_EQ(actor.y, standingIn(4)) << c.what;
        } else {
            EXPECT_EQ(turnedAt, -1) << c.what;
            EXPECT_EQ(actor.x, 140) << c.what;
            EXPECT_EQ(actor.y, standingIn(5)) << c.what << ": down the slope onto the lower floor";
        }
        EXPECT_FALSE(actor.airborne) << c.what;
    }
}

// A staircase of 45-degree slopes from the floor of row 4 up to a plateau on row 2.
const std::vector<std::string> kStairRoom = {"........", "........", "....1###", "...1####", "..1#####", "########"};

// Where the feet of a walker at x rest in the staircase room.
double stairSurface(double atX) {
    // Column and whole-pixel offset of x. For x 70 these are 2 and 6, so the slope lies in row 4
    // and the result is 145 - 6 = 139. At the end of column 4 the slope gives 81 - 31 = 50, one
    // pixel below the plateau's 49, so the steps join without a jump.
    const double c = std::floor(atX / kTile);
    const double h = std::floor(atX - c * kTile);
    if (c <= 1) return standingIn(4);
    if (c >= 5) return standingIn(1);
    return standingIn(6 - c) - h;  // the slope of column c lies in row 6 - c
}

// Forty steps of 3 pixels lead from x 40 to 160, the first pixel of the plateau, and forty more
// lead back. Height is checked after each step, so a walker that hops, sinks or stops at a block
// beside a slope fails at the place where it happens.
TEST_F(CharacterPhysicsTest, WalksUpAndDownAStaircaseOfSlopes) {
    room(kStairRoom);
    Character actor(root);
    place(actor, 40, standingIn(4));
    actor.speed = 3;
    actor.dirX = 1;
    for (int i = 0; i < 40; ++i) {
        walk(actor);
        ASSERT_EQ(actor.y, stairSurface(actor.x)) << "up, at x " << actor.x;
    }
    EXPECT_EQ(actor.x, 160);
    EXPECT_EQ(actor.slopeKind, 0) << "on the plateau";
    actor.dirX = -1;
    for (int i = 0; i < 40; ++i) {
        walk(actor);
        ASSERT_EQ(actor.y, stairSurface(actor.x)) << "down, at x " << actor.x;
    }
    EXPECT_EQ(actor.x, 40);
    EXPECT_FALSE(actor.airborne);

    // A slide runs off the top into the air.
    Character slider(root);
    place(slider, 156, standingIn(2));
    // place leaves the slider at the cell's base, 81. This call sets it on the slope, 28 pixels
    // higher, and records the kind that the next move needs in order to know that it leaves a
    // slope.
    slider.followSlope(0, 0);
    ASSERT_EQ(slider.slopeKind, 1);
    slider.sliding = true;
    slider.speed = 6;
    slider.move(1, 0, 0, false, false, true, kNoOverride);
    EXPECT_TRUE(slider.airborne);
    EXPECT_EQ(slider.vy, -12);
    EXPECT_EQ(slider.y, standingIn(1));
}

// followSlope looks at the kind the actor stood on before as well as at the tiles. After the steep
// kinds 8 and 9 it steps down to ground it would otherwise leave: two rows to a slope or one to a
// floor. From kind 1 the same two-row drop is not followed. From flat ground a slope one row above
// or below is taken. At x 40 the slope lifts the feet by 8 pixels.
TEST_F(CharacterPhysicsTest, StepsBetweenSlopeRows) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        double startRow, previousKind;
        double row, y, kind;
    } cases[] = {
        {"two rows down off a steep slope", {"...", "...", "...", ".1.", "###"}, 1, 8, 3, standingIn(3) - 8, 1},
        {"one row down off a steep slope", {"...", "...", "...", "###", "..."}, 1, 9, 2, standingIn(2), 0},
        {"no step off a gentle slope", {"...", "...", "...", ".1.", "###"}, 1, 1, 1, standingIn(1), 0},
        {"up onto the slope above", {"...", ".1.", "...", "###", "..."}, 2, 0, 1, standingIn(1) - 8, 1},
        {"down onto the slope below", {"...", "...", ".1.", "###", "..."}, 1, 0, 2, standingIn(2) - 8, 1},
    };
    for (const auto& c : cases) {
        room(c.rows);
        Character actor(root);
        place(actor, kTile + 8, standingIn(c.startRow));
        // Overwrites the kind as though the last step had ended on that slope; place does not
        // touch it, and the first three cases depend on it.
        actor.slopeKind = c.previousKind;
        actor.followSlope(0, 0);
        EXPECT_EQ(actor.row, c.row) << c.what;
        EXPECT_EQ(actor.y, c.y) << c.what;
        EXPECT_EQ(actor.slopeKind, c.kind) << c.what;
    }
}

TEST_F(CharacterPhysicsTest, FeetFollowEachSlopeKind) {
    const struct {
        char tile;
        double h, expected;  // expected y from the cell's base 113
    } cases[] = {
        {'1', 10, 103}, {'2', 10, 91}, {'3', 11, 108}, {'4', 11, 92},  {'5', 11, 87},  {'6', 11, 103},
        {'7', 10, 93},  {'7', 20, 73}, {'8', 20, 105}, {'8', 10, 125}, {'9', 10, 101}, {'9', 20, 121},
        {'0', 20, 89},  {'0', 10, 69},
    };
    for (const auto& c : cases) {
        room({"...", "...", "...", std::string(".") + c.tile + ".", "###", "..."});
        Character actor(root);
        place(actor, kTile + c.h, standingIn(3));
        actor.followSlope(0, 0);
        EXPECT_EQ(actor.y, c.expected) << "kind " << c.tile << " at " << c.h;
        // The character 0 stands for kind 10, because a slopeKind of 0 means no slope.
        EXPECT_EQ(actor.slopeKind, c.tile == '0' ? 10 : c.tile - '0');
    }
}

// At x 48 the slope holds the actor at 113 - 16 = 97. Two steps of 12 and 14 from y 80 would end
// at 106, so the second one lands. Without bouncing vy stays 14. The bounce leaves at -10, half
// the old speed of 20, and not at the -7 that the flat-floor rule would give for 14.
TEST_F(CharacterPhysicsTest, LandsOnASlopeAndLeavesItUpward) {
    const struct {
        bool bounces;
        double y, vy, speed, dirX;
        bool airborne;
    } cases[] = {{false, 97, 14, 20, 1, false}, {true, 97, -10, 10, -1, true}};
    for (const auto& c : cases) {
        room({"...", "...", "...", ".1.", "###", "..."});
        Character actor(root);
        place(actor, 48, 80);
        actor.airborne = true;
        actor.vy = 10;
        actor.speed = 20;
        actor.dirX = 1;
        actor.bouncesOffFloors = c.bounces;
        actor.bounceElasticity = 0.5;
        actor.bounceFriction = 0.5;
        for (int i = 0; i < 2; ++i) actor.applyGravity(true);
        EXPECT_EQ(actor.y, c.y) << c.bounces;
        EXPECT_EQ(actor.vy, c.vy) << c.bounces;
        EXPECT_EQ(actor.airborne, c.airborne) << c.bounces;
        EXPECT_EQ(actor.speed, c.speed) << c.bounces;
        EXPECT_EQ(actor.dirX, c.dirX) << c.bounces << ": a bounce goes away from the rising side";
        EXPECT_EQ(actor.slopeKind, 1) << c.bounces;
    }

    // Moving up leaves the slope.
    Character actor(root);
    place(actor, 48, 113);
    actor.followSlope(0, 0);
    ASSERT_EQ(actor.slopeKind, 1);
    actor.move(0, -1, 0, false, false, true, 3);
    EXPECT_EQ(actor.slopeKind, 0);
}

// Seven steps of 6 reach x 82, where the slope gives y 145 - 18 = 127. The eighth would need y 121
// and put the head into the ceiling that ends at 64, so it is undone. The remaining steps are
// refused in the same way, and the actor stays put without turning.
TEST_F(CharacterPhysicsTest, ASlopeStepIntoACeilingGoesBackToWhereTheStepBegan) {
    room({"......", "..##..", "......", "......", "..1...", "######"});
    Character actor(root);
    place(actor, 40, standingIn(4));
    actor.speed = 6;
    actor.dirX = 1;
    for (int i = 0; i < 12; ++i) {
        walk(actor);
        ASSERT_GE(actor.y - actor.headHeight, 2 * kTile) << "the head never enters the ceiling, step " << i;
    }
    EXPECT_EQ(actor.x, 82);
    EXPECT_EQ(actor.y, 127);
    EXPECT_EQ(actor.slopeStepDir, 1);
    EXPECT_FALSE(actor.walking);
}

// The player stores its restore point in its control step; one whose control
// has not stepped yet returns to where its move began, not to (0, 0).
TEST_F(CharacterPhysicsTest, APlayerWithoutARestorePointReturnsToWhereItsStepBegan) {
    room({"......", "..##..", "......", "......", "..1...", "######"});
    EdgeActor player(root);
    player.player = true;
    place(player, 40, standingIn(4));
    player.speed = 6;
    player.dirX = 1;
    for (int i = 0; i < 12; ++i) {
        walk(player);
        ASSERT_GE(player.y - player.headHeight, 2 * kTile) << "step " << i;
        ASSERT_GE(player.x, 40) << "step " << i;
    }
    EXPECT_EQ(player.x, 82);
    EXPECT_EQ(player.y, 127);

    // A point stored by the control step stays the one a blocked step returns to.
    player.storeRestorePoint(true);
    const double storedX = player.restoreX;
    walk(player);
    // The walk from 82 is blocked again by the ceiling. The blocked step reads the stored point
    // and must not replace it with its own start.
    EXPECT_EQ(player.restoreX, storedX);
}

TEST_F(CharacterPhysicsTest, TheHeadKeepsBelowACeilingSlope) {
    room({"...", ".a.", "...", "...", "...", "###"});
    for (const bool checks : {true, false}) {
        Character actor(root);
        actor.checksCeilingSlopes = checks;
        place(actor, 40, 110);
        actor.airborne = true;
        actor.vy = -13;
        // Gravity first turns -13 into -11. Unchecked, the actor rises from 110 to 99 and its head
        // passes the slope; checked, it is held at 102 and the rise ends.
        actor.applyGravity(true);
        // The slope's underside at x 40 is at 40; the head stops two pixels below it.
        EXPECT_EQ(actor.y, checks ? 102 : 99);
        EXPECT_EQ(actor.vy, checks ? 0 : -11);
    }
}

TEST_F(CharacterPhysicsTest, FallsOnlyWhenNothingHoldsTheActor) {
    const struct {
        const char* what;
        double x, y;
        bool flying, inSauce, onSlope, falls;
    } cases[] = {
        {"over nothing", 48, 50, false, false, false, true},
        {"on the floor", 48, standingIn(6), false, false, false, false},
        {"on a thru-block", 80, standingIn(2), false, false, false, false},
        {"flying", 48, 50, true, false, false, false},
        {"in sauce", 48, 50, false, true, false, false},
        {"on a slope", 48, 50, false, false, true, false},
    };
    room(kThruRoom);
    for (const auto& c : cases) {
        Character actor(root);
        place(actor, c.x, c.y);
        actor.flying = c.flying;
        actor.inSauce = c.inSauce;
        // Setting the kind by hand, in the same empty place where the first case falls, shows that
        // being on a slope is enough to hold the actor without any tile below it.
        actor.slopeKind = c.onSlope ? 1 : 0;
        actor.vy = 17;
        actor.checkFall();
        EXPECT_EQ(actor.airborne, c.falls) << c.what;
        // An actor that is held keeps its 17: checkFall clears vy when a fall begins and otherwise
        // leaves it alone.
        EXPECT_EQ(actor.vy, c.falls ? 0 : 17) << c.what;
        if (c.falls) {
            EXPECT_EQ(actor.fallStartX, c.x) << c.what;
        }
    }
}

// The room is 320 by 192 pixels. Steps of 7 past a side and of 12 past the top are pulled back to
// the edge itself. The bottom does not stop a fall: 180 goes on to 197 without a report, 200 to
// 217 with one that carries the bottom line, 192. Further down y is capped, at 322 instead of 327.
TEST_F(CharacterPhysicsTest, RoomEdgesHoldActorsAndReportToThePlayer) {
    room({"..........", "..........", "..........", "..........", "..........", ".........."});
    const struct {
        const char* what;
        double x, y, dx, dy, vy;
        double expectedX, expectedY;
        std::vector<std::pair<double, double>> edges;
        std::vector<double> fallOuts;
    } cases[] = {
        {"left", 3, 100, -1, 0, 0, 0, 100, {{-1, 0}}, {}},
        {"right", 316, 100, 1, 0, 0, 320, 100, {{1, 0}}, {}},
        {"top", 48, 10, 0, -1, -12, 48, 0, {{0, -1}}, {}},
        {"just below the bottom", 48, 180, 0, 1, 17, 48, 197, {}, {}},
        {"past the bottom", 48, 200, 0, 1, 17, 48, 217, {}, {192}},
        {"deep below", 48, 310, 0, 1, 17, 48, 322, {}, {192}},
    };
    for (const bool player : {true, false}) {
        for (const auto& c : cases) {
            EdgeActor actor(root);
            actor.player = player;
            place(actor, c.x, c.y);
            actor.vy = c.vy;
            actor.airborne = c.dy != 0;
            actor.move(c.dx, c.dy, c.dy != 0 ? c.dy : 0, false, false, true, kNoOverride);
            EXPECT_EQ(actor.x, c.expectedX) << c.what;
            EXPECT_EQ(actor.y, c.expectedY) << c.what;
            if (c.dx != 0) {
                EXPECT_EQ(actor.dirX, -c.dx) << c.what;
            }
            // Other actors are held at the same positions, but their lists must stay empty: the
            // edges are reported for the player alone.
            EXPECT_EQ(actor.edges, player ? c.edges : decltype(c.edges){}) << c.what;
            EXPECT_EQ(actor.fallOuts, player ? c.fallOuts : decltype(c.fallOuts){}) << c.what;
        }
    }
}

// With the view scrolled to 200, a locked camera keeps the player's x between 216 and 884, so 213
// and 887 are pulled back. The room is 1280 pixels wide, so these limits cannot come from its own
// edges. In the last two cases the same step ends at 213, because both the lock and the player are
// needed.
TEST_F(CharacterPhysicsTest, ALockedCameraKeepsThePlayerInsideTheView) {
    room({std::string(40, '.'), std::string(40, '.'), std::string(40, '#')});
    root->levelView->scrollX = 200;
    const struct {
        const char* what;
        bool player, locked;
        double x, dx, expectedX;
    } cases[] = {
        {"left edge", true, true, 220, -1, 216},
        {"right edge", true, true, 880, 1, 884},
        {"inside", true, true, 500, 1, 507},
        {"unlocked", true, false, 220, -1, 213},
        {"not the player", false, true, 220, -1, 213},
    };
    for (const auto& c : cases) {
        root->camera->locked = c.locked;
        EdgeActor actor(root);
        actor.player = c.player;
        place(actor, c.x, standingIn(1));
        actor.move(c.dx, 0, 0, false, false, true, kNoOverride);
        EXPECT_EQ(actor.x, c.expectedX) << c.what;
    }
}

TEST_F(CharacterPhysicsTest, WithoutTileCollisionActorsPassThroughEverything) {
    room(kFlatRoom);
    Character actor(root);
    place(actor, 48, 140);
    actor.vy = 30;
    // With tile collision off, the actor ends inside the floor row and the move reports no
    // landing. The vertical step is in use, so vy 30 is applied to both axes: x goes to 78 and y
    // to 170. The cell still follows the new position.
    EXPECT_FALSE(actor.move(1, 1, 1, false, false, false, kNoOverride));
    EXPECT_EQ(actor.y, 170);
    EXPECT_EQ(actor.x, 78);
    EXPECT_EQ(actor.row, 5);
    EXPECT_EQ(actor.col, 2);
}

TEST_F(CharacterPhysicsTest, AimedActorsMoveByTheirShareOfTheStep) {
    room(kFlatRoom);
    Character actor(root);
    actor.flying = true;
    place(actor, 48, 100);
    actor.speed = 8;
    // Each direction is a factor of the speed of 8, so 0.5 moves 4 pixels and the later -0.25
    // moves 2. A direction reduced to its sign would move the full 8.
    actor.move(0.5, -0.5, 0, false, false, true, kNoOverride);
    EXPECT_EQ(actor.x, 52);
    EXPECT_EQ(actor.y, 96);
    actor.move(-0.25, 0.5, 0, false, false, true, kNoOverride);
    EXPECT_EQ(actor.x, 50);
    EXPECT_EQ(actor.y, 100);
}

// Within a level step a sample of the cells sampled last asks nothing again
// until the grid changes: a stamp, or a write between steps.
TEST_F(CharacterPhysicsTest, ASampleOfTheSameCellsInAStepAsksOnlyAfterAChange) {
    room({"...", "...", "..."});
    Character actor(root);
    dumoGame::TileManager& tiles = *root->tileManager;
    // Counts the tile lookups that one sample costs, as the difference of the running counter.
    // Zero means that the actor answered from what it had sampled before.
    const auto asked = [&tiles, &actor](double atX, double atY) {
        const auto before = tiles.probes;
        actor.sampleTiles(atX, atY);
        return tiles.probes - before;
    };
    // Columns 1 and rows -1 to 1 from both places.
    tiles.beginStep();
    EXPECT_GT(asked(48, 49), 0u);
    EXPECT_EQ(asked(47, 48), 0u);
    EXPECT_FALSE(actor.solidFeetLeft);
    // The stamp makes the wall appear in the middle of the step. If the sample were still reused,
    // the feet would go on reading the cell as empty.
    tiles.addTileKind(1, 1, "collision");
    EXPECT_GT(asked(48, 49), 0u);
    EXPECT_TRUE(actor.solidFeetLeft && actor.solidFeetRight);
    EXPECT_EQ(asked(47, 48), 0u);
    EXPECT_GT(asked(80, 49), 0u);
    EXPECT_FALSE(actor.solidFeetLeft);
    tiles.endStep();

    // Outside a step every sample asks.
    EXPECT_GT(asked(48, 49), 0u);
    EXPECT_GT(asked(48, 49), 0u);
    // Written straight into the room's grid, past the tile manager, so no stamp announces it. The
    // following beginStep has to be enough to make the next sample look again; otherwise the feet
    // would still report the block that is gone.
    root->dataManager->currentRoom->tileArray[1][1] = {0};
    tiles.beginStep();
    EXPECT_GT(asked(48, 49), 0u);
    EXPECT_FALSE(actor.solidFeetLeft);
    tiles.endStep();
}

}  // namespace
