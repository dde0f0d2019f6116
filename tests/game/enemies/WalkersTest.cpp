// The onion walkers in small rooms: walking, turning at walls, walking off
// ledges, the stun with its stars and get-up hop, the hop after hurting the
// player, the patrol of the brown onion, the kaiser onion that cannot be
// stunned, the knocked-out drift and the freeze off screen.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "MinimalGame.h"
#include "UserData.h"
#include "Walkers.h"

namespace {

using dumoGame::data::PropRow;
using dumoGame::data::PropValue;
using dumoGame::models::Enemy;
using dumoGame::models::enemies::Enemy1;
using dumoGame::models::enemies::Enemy2;
using dumoGame::models::enemies::Enemy5;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// A floor at row 4 with walls at both ends, and a shelf at row 3 from column 7 to 10.
const std::vector<std::string> kWalkerShelfRoom = {
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#......####....#",  //
    "################",  //
};

// No shelves or gaps between the walls in columns 0 and 19, so a walker on the floor only turns at
// a wall or at the end of its patrol.
const std::vector<std::string> kWalkerFlat = {
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

// The y of a one-tile walker standing on the floor below `row`.
double standingY(double row) { return (row + 1) * 32 - 15; }

// The cast is to a reference, so a type number that builds another class throws std::bad_cast at
// once and does not hand the test a wrong object.
template <typename Class>
Class& placed(EnemyRoom& room, double type, double col, double row, const PropRow& arguments = {}) {
    Enemy* enemy = room.place(type, col, row, arguments);
    EXPECT_NE(enemy, nullptr);
    return dynamic_cast<Class&>(*enemy);
}

// The minimal game with a badge that counts the "enemyStun" tag (the first badge).
std::map<std::string, std::string> stunCountingFiles() {
    // Works on the text of challenges.json. The new badge goes right after the opening bracket and
    // ends with a comma, which makes it the first in the list and so the tally read with at(0).
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    std::string& challenges = files["challenges.json"];
    // Has to match the file's text exactly, the space included, because the insertion point is
    // worked out from where this is found.
    const std::string badges = "\"badges\": [";
    challenges.insert(challenges.find(badges) + badges.size(),
                      R"({"args": [-1,3,"tagged",{"title":"Stunner","tagName":"enemyStun","targetAmount":99}], "new": "Challenge"},)");
    return files;
}

TEST(Walkers, AnOnionWalksOffALedgeAndTurnsBackAtAWall) {
    EnemyRoom room(kWalkerShelfRoom);
    Enemy1& onion = placed<Enemy1>(room, 1, 9, 2);
    EXPECT_EQ(onion.dirX, -1);
    EXPECT_EQ(onion.y, 2 * 32 + 16);

    std::vector<std::string> cycles;
    // -1 stands for "not seen yet"; real positions in the room are positive. The loop ends at the
    // first turn, so one pass covers the walk, the fall, the landing and the turn.
    double fellAtX = -1, landedY = -1, turnedAtX = -1;
    for (int step = 0; step < 150 && turnedAtX < 0; ++step) {
        // Taken before the step, so that leaving the floor, landing and turning show up as
        // differences once the step is done.
        const bool wasAirborne = onion.airborne;
        const double direction = onion.dirX;
        room.step();
        if (onion.airborne && !wasAirborne) fellAtX = onion.x;
        if (!onion.airborne && wasAirborne) landedY = onion.y;
        if (onion.dirX != direction) {
            turnedAtX = onion.x;
            EXPECT_TRUE(onion.turning);
        }
        if (cycles.empty() || cycles.back() != onion.cycleName) cycles.push_back(onion.cycleName);
    }
    // Off the shelf once both feet have left its last column, onto the floor.
    EXPECT_LT(fellAtX, 7 * 32 - 15 + 2);
    // The shelf's left edge is at 7 * 32 = 224 and the body reaches 15 to the right, so the last
    // foot leaves at x 209. The two limits, 205 and 211, allow for moving 2 pixels a step.
    EXPECT_GT(fellAtX, 7 * 32 - 15 - 4);
    EXPECT_EQ(landedY, standingY(3));
    // Against the left wall, facing and walking right.
    EXPECT_EQ(turnedAtX, 32 + 15);
    EXPECT_EQ(onion.dirX, 1);
    EXPECT_EQ(onion.facing, 1);
    EXPECT_EQ(onion.heading, 1);
    // Cycles are first recorded after a step, so the list starts with the walk on the shelf. The
    // second walk is the one along the floor.
    EXPECT_EQ(cycles, (std::vector<std::string>{"walk", "fall", "walk", "turn"}));
    room.steps(4);
    EXPECT_FALSE(onion.turning) << "one playing of the turn";
    EXPECT_EQ(onion.cycleName, "walk");
    EXPECT_GT(onion.x, turnedAtX);
    EXPECT_EQ(onion.anchorX, 32) << "the sprite anchor follows the facing";
}

TEST(Walkers, AStompedOnionStandsDizzyThenGetsUpWithAHop) {
    EnemyRoom room(kWalkerFlat, stunCountingFiles());
    Enemy1& onion = placed<Enemy1>(room, 1, 9, 3);
    // x is read after this step, so the later checks compare against where the onion really stood
    // when it was stomped.
    room.step();
    const double x = onion.x;
    onion.stun();
    EXPECT_TRUE(onion.stunned);
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);

    // The stars come once the stun cycle reaches its loop (its third frame).
    room.steps(2);
    EXPECT_EQ(onion.cycleName, "stun");
    EXPECT_EQ(onion.dizzyEffectId, -1);
    room.step();
    ASSERT_NE(onion.dizzyEffectId, -1);
    EXPECT_TRUE(testsupport::isLiveEffect(room.root, onion.dizzyEffectId, "DizzyEffect"));
    // The label follows the onion's direction: placed without arguments, it faces left.
    EXPECT_EQ(room.root.effectManager->getEffect(onion.dizzyEffectId)->label, "faceLeft");

    // A second stomp restarts the stun from its first frame; the tag went once.
    room.steps(30);
    // The effect's id is kept for two checks: that the second stomp leaves the same stars in
    // place, and that they are gone once the stun ends.
    const double stars = onion.dizzyEffectId;
    onion.stun();
    EXPECT_EQ(onion.listIndex, 0);
    EXPECT_EQ(onion.frame, 14);
    EXPECT_EQ(onion.stunTimer, 0);
    // Still 1: stomping an onion that is already stunned restarts the stun without sending the tag
    // again.
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);
    EXPECT_EQ(onion.dizzyEffectId, stars) << "the stars stay";

    // Counted from the second stomp, the stun holds for 89 steps and ends on the 90th. Had the
    // timer not been restarted, it would have run out 33 steps earlier.
    room.steps(89);
    EXPECT_TRUE(onion.stunned);
    EXPECT_EQ(onion.x, x) << "no walking while stunned";
    room.step();
    EXPECT_FALSE(onion.stunned);
    EXPECT_TRUE(onion.unstunning);
    EXPECT_EQ(onion.dizzyEffectId, -1);
    EXPECT_FALSE(testsupport::isLiveEffect(room.root, stars, "DizzyEffect"));

    // The get-up cycle, then the hop, then it walks again once landed.
    int steps = 0;
    while (!onion.airborne && steps++ < 10) room.step();
    // steps counts the calls to room.step() here: once the onion is airborne the loop stops before
    // adding another. Had it never hopped, the count would be 11.
    EXPECT_EQ(steps, 3) << "unstun shows its three frames, then the hop";
    EXPECT_TRUE(onion.unstunHopped);
    EXPECT_EQ(onion.x, x);
    while (onion.airborne && steps++ < 40) room.step();
    EXPECT_FALSE(onion.unstunning);
    EXPECT_FALSE(onion.unstunHopped);
    room.step();
    // Back to walking left at 2 pixels a step, from the very spot where it was stunned.
    EXPECT_EQ(onion.x, x - 2);
    EXPECT_EQ(onion.cycleName, "walk");
}

TEST(Walkers, AnOnionStunnedInTheAirLandsStunned) {
    EnemyRoom room(kWalkerFlat);
    Enemy1& onion = placed<Enemy1>(room, 1, 9, 0);
    // The onion starts three rows above the place where it will land. Without this check the test
    // could pass with a stun on the floor.
    ASSERT_TRUE(onion.airborne);
    onion.stun();
    for (int step = 0; step < 30 && onion.airborne; ++step) room.step();
    EXPECT_FALSE(onion.airborne);
    EXPECT_EQ(onion.y, standingY(3));
    EXPECT_TRUE(onion.stunned);
    EXPECT_EQ(onion.cycleName, "stun");
}

TEST(Walkers, AWalkerHopsInPlaceAfterHurtingThePlayer) {
    EnemyRoom room(kWalkerFlat);
    // The three kinds take turns in the same room, each removed at the end of its round so that it
    // is not there to meet the next.
    for (double type : {1.0, 2.0, 5.0}) {
        SCOPED_TRACE(type);
        Enemy& onion = *room.place(type, 9, 3);
        room.step();
        const double x = onion.x;
        onion.onHurtPlayer();
        // Both flags are set by onHurtPlayer() itself, before another step runs.
        EXPECT_TRUE(onion.hopping && onion.airborne);
        EXPECT_EQ(onion.vy, -10);
        int steps = 0;
        while (onion.airborne && steps++ < 30) room.step();
        EXPECT_EQ(onion.x, x) << "no walking during the hop";
        EXPECT_FALSE(onion.hopping);
        room.step();
        EXPECT_NE(onion.x, x);
        room.enemies().removeAllEnemies();
    }
}

TEST(Walkers, TheCycleFollowsTheWalkersState) {
    EnemyRoom room(kWalkerFlat);
    Enemy1& onion = placed<Enemy1>(room, 1, 3, 3);
    Enemy5& kaiser = placed<Enemy5>(room, 5, 9, 3);
    // From "turning" on, most cases also set the flag of a weaker state, so the table shows which
    // one wins: dead, stunned, airborne, getting up, turning, walking. The kaiser onion ignores
    // stunned and getting up, and shows "jump" when standing. A vy of 0 counts as falling.
    const struct {
        const char* what;
        void (*set)(Enemy&);
        const char* onion;
        const char* kaiser;
    } cases[] = {
        {"standing", [](Enemy&) {}, "stand", "jump"},
        {"walking", [](Enemy& e) { e.walking = true; }, "walk", "walk"},
        {"turning", [](Enemy& e) { e.walking = e.turning = true; }, "turn", "turn"},
        {"getting up", [](Enemy& e) { e.turning = e.unstunning = true; }, "unstun", "turn"},
        {"rising", [](Enemy& e) { e.unstunning = e.airborne = true; e.vy = -1; }, "jump", "jump"},
        {"falling", [](Enemy& e) { e.airborne = true; e.vy = 0; }, "fall", "fall"},
        {"stunned", [](Enemy& e) { e.airborne = e.stunned = true; }, "stun", "fall"},
        {"dead", [](Enemy& e) { e.stunned = e.dead = true; }, "die", "die"},
    };
    for (const auto& c : cases) {
        // The casts give both entries the same pointer type, without which the type of the braced
        // list could not be deduced.
        for (Enemy* e : {static_cast<Enemy*>(&onion), static_cast<Enemy*>(&kaiser)}) {
            // Clears the flags but not vy. The "stunned" case therefore keeps the 0 set by
            // "falling", and the kaiser onion's "fall" there depends on that order.
            e->walking = e->turning = e->unstunning = e->airborne = e->stunned = e->dead = false;
            c.set(*e);
        }
        EXPECT_EQ(onion.currentCycle().name, c.onion) << c.what;
        EXPECT_EQ(kaiser.currentCycle().name, c.kaiser) << c.what;
    }
}

TEST(Walkers, TheLevelArgumentsSetDirectionStayingDeadAndTheLink) {
    EnemyRoom room(kWalkerFlat);
    // The arguments are direction, staying dead (true when left out, otherwise only for 1) and the
    // linked number. The brown onion has its patrol end third and the link fourth. Numbers may
    // come as text: " 1 " reads as 1, and "x" is not 1.
    const struct {
        double type;
        PropRow arguments;
        double direction;
        bool staysDead;
        double linked;
        double patrolEnd;  // the brown onion's
    } cases[] = {
        {1, {}, -1, true, -1, 0},
        {1, numberRow({1}), 1, true, -1, 0},
        {1, numberRow({1, 0}), 1, false, -1, 0},
        {5, numberRow({-1, 2, 4}), -1, false, 4, 0},
        {1, numberRow({1, 1, 6, 9}), 1, true, 6, 0},
        {2, numberRow({1, 1, 12}), 1, true, -1, 12},
        {2, numberRow({-1, 0, 12, 5}), -1, false, 5, 12},
        {1, PropRow{PropValue(std::string(" 1 ")), PropValue(std::string("x"))}, 1, false, -1, 0},
    };
    for (const auto& c : cases) {
        Enemy& enemy = *room.place(c.type, 9, 3, c.arguments);
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.arguments.size() << " arguments");
        EXPECT_EQ(enemy.dirX, c.direction);
        // Without arguments only dirX is compared; facing and heading are checked when the row
        // gives something to set them from.
        if (!c.arguments.empty()) {
            EXPECT_EQ(enemy.facing, c.direction);
            EXPECT_EQ(enemy.heading, c.direction);
        }
        EXPECT_EQ(enemy.staysDead, c.staysDead);
        EXPECT_EQ(enemy.linkedNumber, c.linked);
        // The cast gives null for the other kinds, so the 0 in their patrolEnd column is never
        // compared.
        if (auto* brown = dynamic_cast<Enemy2*>(&enemy)) {
            EXPECT_EQ(brown->patrolEndColumn, c.patrolEnd);
        }
    }
}

TEST(Walkers, TheBrownOnionKeepsToItsPatrol) {
    // Each onion starts in column 4. The start and the patrol end are put in order, so 14 gives 4
    // to 14 and 2 gives 2 to 4. Without an end, or with -1, the bounds are -1 and 600, wider than
    // the room.
    const struct {
        PropRow arguments;
        double left, right;
    } bounds[] = {
        {numberRow({1}), -1, 600},
        {numberRow({1, 1, -1}), -1, 600},
        {numberRow({1, 1, 14}), 4, 14},
        {numberRow({1, 1, 2}), 2, 4},
        {numberRow({-1, 1, 4}), 4, 4},
    };
    for (const auto& b : bounds) {
        EnemyRoom room(kWalkerFlat);
        Enemy2& brown = placed<Enemy2>(room, 2, 4, 3, b.arguments);
        EXPECT_EQ(brown.leftColumn, b.left);
        EXPECT_EQ(brown.rightColumn, b.right);
    }

    // Between columns 4 and 7 it turns at the centres of the end columns.
    EnemyRoom room(kWalkerFlat);
    Enemy2& brown = placed<Enemy2>(room, 2, 4, 3, numberRow({1, 1, 7}));
    double furthest = 0;
    int turns = 0;
    for (int step = 0; step < 120; ++step) {
        const double direction = brown.dirX;
        room.step();
        furthest = std::max(furthest, brown.x);
        EXPECT_GE(brown.x, 4 * 32 + 16);
        EXPECT_LE(brown.x, 7 * 32 + 16);
        // The comparison adds 1 on each step that changed the direction, and 0 otherwise.
        turns += brown.dirX != direction;
    }
    // 7 * 32 + 16 = 240, the centre of column 7. Reaching it exactly shows that the onion does not
    // turn early, while the limits in the loop show that it never goes past.
    EXPECT_EQ(furthest, 7 * 32 + 16);
    EXPECT_GE(turns, 2);

    // A patrol of one column never moves, yet faces its way and can be stunned.
    Enemy2& still = placed<Enemy2>(room, 2, 12, 3, numberRow({-1, 1, 12}));
    room.steps(10);
    EXPECT_EQ(still.x, 12 * 32 + 16);
    EXPECT_EQ(still.facing, -1);
    still.stun();
    room.steps(3);
    EXPECT_EQ(still.cycleName, "stun");
}

TEST(Walkers, TheKaiserOnionIsNotStunnedByStomps) {
    EnemyRoom room(kWalkerFlat);
    Enemy5& kaiser = placed<Enemy5>(room, 5, 9, 3);
    // Placed for comparison: the same flag is true for the ordinary onion.
    Enemy1& onion = placed<Enemy1>(room, 1, 3, 3);
    EXPECT_FALSE(kaiser.stunnable);
    EXPECT_TRUE(onion.stunnable);
    EXPECT_EQ(kaiser.sheetName, "enemysheet_kaiseronion");
    EXPECT_EQ(kaiser.cellHeight, 76);
    room.step();
    EXPECT_EQ(kaiser.anchorX, 24) << "facing left";
}

// A knocked-out onion drifts at its walking speed through the floor, loses
// its stars, and leaves once below the visible rows, its kill recorded.
TEST(Walkers, AKnockedOutOnionDriftsDownAndLeaves) {
    EnemyRoom room(kWalkerFlat);
    Enemy1& onion = placed<Enemy1>(room, 1, 9, 3);
    onion.stun();
    // Three steps bring up the stars, so that the knock-out has something to remove.
    room.steps(3);
    ASSERT_NE(onion.dizzyEffectId, -1);
    const double stars = onion.dizzyEffectId;
    // Copied because the loop below looks the onion up by number, and a null answer is the sign
    // that it has been removed.
    const double id = onion.id;
    onion.hit(1, 1, false, "spatula");
    ASSERT_TRUE(onion.dead);
    EXPECT_EQ(onion.speed, 3) << "the knock-out speed";
    const double x = onion.x;
    room.step();
    // The hit sets speed to 3, yet the drift is 2 pixels a step, and to the right although the
    // onion was placed facing left.
    EXPECT_EQ(onion.x, x + 2) << "drifting at its base speed";
    EXPECT_EQ(onion.dizzyEffectId, -1);
    EXPECT_FALSE(testsupport::isLiveEffect(room.root, stars, "DizzyEffect"));
    EXPECT_EQ(onion.cycleName, "die");
    // Starts at 1 for the step already run above. The limit ends the loop if the onion never
    // leaves.
    int steps = 1;
    while (room.enemies().getEnemy(id) && steps++ < 100) room.step();
    EXPECT_EQ(room.enemies().getEnemy(id), nullptr);
    EXPECT_GT(onion.row, room.root.levelView->lastRow + 1);
    EXPECT_EQ(room.root.userData->levelKills, 1);
}

TEST(Walkers, AnOnionOffScreenFreezesUnlessLinked) {
    EnemyRoom room(kWalkerFlat);
    // Two onions side by side that differ in one thing: the second has 3 as its linked number.
    Enemy1& free = placed<Enemy1>(room, 1, 15, 3);
    Enemy1& linked = placed<Enemy1>(room, 1, 16, 3, numberRow({-1, 1, 3}));
    room.step();
    const double freeX = free.x, freeFrame = free.frame, linkedX = linked.x;
    // Narrows the view to columns 0 to 5 by hand, which leaves both onions outside it without
    // moving them or the player.
    room.root.levelView->firstCol = 0;
    room.root.levelView->lastCol = 5;
    room.steps(5);
    EXPECT_EQ(free.x, freeX);
    EXPECT_EQ(free.frame, freeFrame) << "not even animated";
    // Five steps at 2 pixels each to the left: the linked onion walks on as if it were in view.
    EXPECT_EQ(linked.x, linkedX - 10);
}

}  // namespace
