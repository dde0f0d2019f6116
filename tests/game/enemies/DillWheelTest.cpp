// The dill wheel: its placement on the floor, wall or ceiling it touches, its
// roll round a block and along a room's edge, the glide over an outer corner,
// the group of wheels that move while any is on screen, and its death.
#include <cmath>
#include <set>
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

using dumoGame::models::enemies::Enemy16;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// A block of 3 x 2 tiles (columns 6 to 8, rows 3 and 4) in the open, over a floor at row 8.
const std::vector<std::string> kBlockRoom = {
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#.....###......#",  //
    "#.....###......#",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "################",  //
};

// The cast is to a reference, so placing an enemy of another class throws std::bad_cast instead of
// handing back a null pointer. The returned reference is to the enemy in the room, and the
// direction is the only number in its row.
Enemy16& wheelAt(EnemyRoom& room, double col, double row, double direction) {
    return dynamic_cast<Enemy16&>(*room.place(16, col, row, numberRow({direction})));
}

TEST(DillWheel, ItTakesTheSurfaceItWasPlacedAgainst) {
    const struct {
        const char* what;
        double col, row, direction;
        bool onFloor, onWall, onCeiling, airborne;
        // A wallSide of -1 means the wall is to the wheel's left and 1 to its right. On a wall
        // dirX is 0 and dirY carries the motion, with -1 for up. The last two values are the
        // position after the wheel is set against its surface: beside the right face at x 288 it
        // sits at 288 + 15 = 303, while in the open it keeps the tile's centre.
        double wallSide, dirX, dirY, rollSign, x, y;
    } cases[] = {
        {"on top of the block", 7, 2, -1, true, false, false, false, 0, -1, 0, -1, 7 * 32 + 16, 3 * 32 - 15},
        {"under the block", 7, 5, -1, false, false, true, false, 0, -1, 0, 1, 7 * 32 + 16, 5 * 32 + 15},
        {"beside its right side, rolling toward it", 9, 4, -1, false, true, false, false, -1, 0, -1, -1,
         9 * 32 + 15, 4 * 32 + 16},
        {"beside its left side, rolling away", 5, 3, -1, false, true, false, false, 1, 0, 1, 1, 6 * 32 - 15,
         3 * 32 + 16},
        {"in the open", 11, 5, 1, false, false, false, true, 0, 1, 0, 1, 11 * 32 + 16, 5 * 32 + 16},
    };
    for (const auto& c : cases) {
        EnemyRoom room(kBlockRoom);
        Enemy16& wheel = wheelAt(room, c.col, c.row, c.direction);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wheel.onFloor, c.onFloor);
        EXPECT_EQ(wheel.onWall, c.onWall);
        EXPECT_EQ(wheel.onCeiling, c.onCeiling);
        EXPECT_EQ(wheel.airborne, c.airborne);
        // The side is compared only for wheels on a wall; the 0 in the other rows just fills the
        // column.
        if (c.onWall) {
            EXPECT_EQ(wheel.wallSide, c.wallSide);
        }
        EXPECT_EQ(wheel.dirX, c.dirX);
        EXPECT_EQ(wheel.dirY, c.dirY);
        EXPECT_EQ(wheel.rollSign, c.rollSign);
        EXPECT_EQ(wheel.x, c.x);
        EXPECT_EQ(wheel.y, c.y);
    }
}

// The faces of the block add up to 2 * (96 + 64) = 320, about 80 steps at 4 a step before the
// glides are added, so 400 steps cover several laps.
TEST(DillWheel, PlacedOnTopOfABlockItCirclesTheBlockForEver) {
    EnemyRoom room(kBlockRoom);
    Enemy16& wheel = wheelAt(room, 7, 2, -1);
    // Left along the top, down the left side, right along the underside, up the right side.
    std::vector<std::string> surfaces;
    double minX = 1000, maxX = 0, minY = 1000, maxY = 0;
    for (int step = 0; step < 400; ++step) {
        room.step();
        // A position that is not a number would spoil the limits gathered below and every later
        // step, so the test stops here at once.
        ASSERT_TRUE(std::isfinite(wheel.x) && std::isfinite(wheel.y));
        // Gliding is asked first, so a wheel rounding a corner is recorded as gliding whatever
        // surface flags it has. The last case, air, must not turn up, as the wheel never leaves
        // the block.
        const std::string surface = wheel.gliding    ? "glide"
                                    : wheel.onFloor  ? "floor"
                                    : wheel.onCeiling ? "ceiling"
                                    : wheel.onWall   ? (wheel.wallSide == 1 ? "wall right" : "wall left")
                                                     : "air";
        if (surfaces.empty() || surfaces.back() != surface) surfaces.push_back(surface);
        minX = std::min(minX, wheel.x);
        maxX = std::max(maxX, wheel.x);
        minY = std::min(minY, wheel.y);
        maxY = std::max(maxY, wheel.y);
        EXPECT_FALSE(wheel.airborne);
        EXPECT_EQ(wheel.rollSign, -1) << "the roll picture keeps its sense";
    }
    // Nine entries make one closed lap: four faces, the four glides between them, and the floor
    // again to show that the lap starts over. The check guards the range taken from the list
    // below.
    ASSERT_GE(surfaces.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(surfaces.begin(), surfaces.begin() + 9),
              (std::vector<std::string>{"floor", "glide", "wall right", "glide", "ceiling", "glide", "wall left",
                                        "glide", "floor"}));
    // Hugging the block: its radius off each face, give or take a glide's corner.
    EXPECT_NEAR(minX, 6 * 32 - 15, 7);
    EXPECT_NEAR(maxX, 9 * 32 + 15, 7);
    EXPECT_NEAR(minY, 3 * 32 - 15, 7);
    EXPECT_NEAR(maxY, 5 * 32 + 15, 7);
}

// Here the corners are inner ones. Heading left along the floor, the wheel meets the left wall and
// climbs it, whereas on the outside of a block the same heading leads downward.
TEST(DillWheel, InsideAClosedRoomItCirclesTheRoomTheOtherWay) {
    const std::vector<std::string> box = {
        "########",  //
        "#......#",  //
        "#......#",  //
        "#......#",  //
        "########",  //
    };
    EnemyRoom room(box);
    Enemy16& wheel = wheelAt(room, 4, 3, -1);
    // A set forgets the order of the surfaces, so the sense of the lap rests on the dirY check: up
    // on the left wall, down on the right one. A lap is about 2 * (162 + 66) = 456 long, or 114
    // steps at 4 a step, well within the 200.
    std::set<std::string> seen;
    for (int step = 0; step < 200; ++step) {
        room.step();
        ASSERT_TRUE(std::isfinite(wheel.x) && std::isfinite(wheel.y));
        if (wheel.onWall) seen.insert(wheel.wallSide == -1 ? "up the left wall" : "down the right wall");
        if (wheel.onCeiling) seen.insert("ceiling");
        if (wheel.onWall) {
            EXPECT_EQ(wheel.dirY, wheel.wallSide == -1 ? -1 : 1);
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"up the left wall", "ceiling", "down the right wall"}));
}

TEST(DillWheel, ItFallsWhenPlacedInTheOpenAndRollsOnFromWhereItLands) {
    EnemyRoom room(kBlockRoom);
    Enemy16& wheel = wheelAt(room, 12, 5, 1);
    int steps = 0;
    while (wheel.airborne && steps++ < 40) room.step();
    EXPECT_TRUE(wheel.onFloor);
    EXPECT_EQ(wheel.y, 8 * 32 - 15);
    // x is noted only after the landing, so the 8 gained in two steps is rolling on the floor
    // alone, 4 a step in the direction the wheel was given.
    const double x = wheel.x;
    room.steps(2);
    EXPECT_EQ(wheel.x, x + 8);
}

TEST(DillWheel, AtTheRoomsLeftEdgeOnAFloorItTurnsBack) {
    const std::vector<std::string> open = {
        "..........",  //
        "..........",  //
        "..........",  //
        "##########",  //
    };
    EnemyRoom room(open);
    Enemy16& wheel = wheelAt(room, 2, 2, -1);
    double minX = wheel.x;
    for (int step = 0; step < 30; ++step) {
        room.step();
        minX = std::min(minX, wheel.x);
    }
    // From x 80 at 4 a step the wheel reaches 16 after 16 steps, and the next would take it to 12.
    // The exact 15, its radius from the room's edge, shows that it is held there before it turns
    // back.
    EXPECT_EQ(minX, 15);
    EXPECT_EQ(wheel.dirX, 1);
}

TEST(DillWheel, AGlideOfNoStepsEndsAtItsTargetAtOnce) {
    EnemyRoom room(kBlockRoom);
    Enemy16& wheel = wheelAt(room, 7, 2, -1);
    wheel.gliding = true;
    wheel.glideStartX = wheel.x;
    wheel.glideStartY = wheel.y;
    wheel.glideTargetX = wheel.x + 1;
    wheel.glideTargetY = wheel.y + 1;
    // The target is about 1.41 away, and at 4 a step that is 0.35 of a step, which rounds to 0. A
    // share of the way worked out as glideStep / glideSteps would then be 0 / 0 or 1 / 0, the two
    // cases tried below.
    wheel.glideSteps = std::round(std::hypot(1.0, 1.0) / wheel.baseSpeed);
    ASSERT_EQ(wheel.glideSteps, 0);
    // The targets are copied so that the checks do not depend on what a step leaves in the wheel's
    // own fields.
    const double targetX = wheel.glideTargetX, targetY = wheel.glideTargetY;
    for (const double glideStep : {0.0, 1.0}) {
        // The first pass has ended the glide and moved the wheel, so the flag and the starting
        // position are set again for the second.
        wheel.gliding = true;
        wheel.glideStep = glideStep;
        wheel.x = wheel.glideStartX;
        wheel.y = wheel.glideStartY;
        room.step();
        EXPECT_FALSE(wheel.gliding);
        EXPECT_EQ(wheel.x, targetX);
        EXPECT_EQ(wheel.y, targetY);
        EXPECT_EQ(wheel.col, std::floor(targetX / 32));
    }
}

// The view is narrowed to columns 0 to 4, which hold the near wheel but not the far one in column
// 13. The far wheel still rolls its 4 in a step, because the near one keeps the group moving.
TEST(DillWheel, WheelsKeepRollingWhileAnyOfThemIsOnScreen) {
    EnemyRoom room(kBlockRoom);
    Enemy16& near = wheelAt(room, 2, 7, 1);
    Enemy16& far = wheelAt(room, 13, 7, 1);
    room.step();
    dumoGame::LevelView& view = *room.root.levelView;
    view.firstCol = 0;
    view.lastCol = 4;
    EXPECT_FALSE(far.isOnScreen());
    const double x = far.x;
    room.step();
    EXPECT_EQ(far.x, x + 4);
    near.hit(1, 1, false, "spatula");
    room.steps(30);  // the knocked-out wheel falls out of the room
    // The position is read only after the near wheel has gone, since the far one may have rolled
    // on in the meantime. From here a single step must not move it.
    const double stillX = far.x;
    room.step();
    EXPECT_EQ(far.x, stillX) << "no wheel on screen any more";
}

TEST(DillWheel, AStompKillsItAwayFromThePlayerAndPrudenceGetsTheTag) {
    EnemyRoom room(kBlockRoom, testsupport::tagCountingFiles("prupickle"));
    // The character is chosen before the stomp because the tag is decided at the moment of the
    // kill, as the tally checked straight after stun shows.
    room.root.userData->whichCharacter = room.root.customers->indexOf("Prudence");
    Enemy16& wheel = wheelAt(room, 7, 2, -1);
    // The player stands 20 to the right, so away from it means dirX -1. One step later the wheel
    // has left the floor and shows its death cycle.
    room.root.player->x = wheel.x + 20;
    wheel.stun();
    EXPECT_TRUE(wheel.dead);
    EXPECT_EQ(wheel.dirX, -1);
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);
    room.step();
    EXPECT_FALSE(wheel.onFloor);
    EXPECT_EQ(wheel.cycleName, "die");
}

}  // namespace
