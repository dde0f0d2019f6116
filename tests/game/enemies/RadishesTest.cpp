// The radishes in small rooms: the radish waiting planted out of reach,
// popping out with its dirt and walking back toward the player; the laddish
// climbing between the ends of its ladder, knocked off by a stomp and climbing
// again; the radishoot sinking, ending its flight, hopping toward the player
// and telling its maker when it is removed.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Radishes.h"

namespace {

using dumoGame::models::enemies::Enemy28;
using dumoGame::models::enemies::Enemy29;
using dumoGame::models::enemies::Enemy30;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// A ladder in column 6 from row 2 down to the floor.
const std::vector<std::string> kRadishRoom = {
    "####################",  //
    "#..................#",  //
    "#.....H............#",  //
    "#.....H............#",  //
    "#.....H............#",  //
    "#.....H............#",  //
    "#.....H............#",  //
    "####################",  //
};

// The labels of the live effects of a class, sorted.
std::vector<std::string> radishEffectLabels(const EnemyRoom& room, const std::string& className) {
    // The labels are copied, so the result stays valid after the effects have gone, and its size
    // doubles as the number of live effects of the class.
    std::vector<std::string> labels;
    for (const dumoGame::models::Effect* effect : room.root.effectManager->liveList)
        if (effect && effect->className == className) labels.push_back(effect->label);
    // Sorting frees the comparisons from the order in which the effects stand in the live list;
    // duplicates are kept.
    std::sort(labels.begin(), labels.end());
    return labels;
}

TEST(Radish, PlantedItIsOutOfReachUntilThePlayerComesThenPopsOutWithItsDirtOnce) {
    EnemyRoom room(kRadishRoom);
    // The player is at x 560 and the radish at column 10, x 336, which leaves the 224 pixels named
    // below.
    room.putPlayer(17 * 32 + 16, 6 * 32 + 17);
    // The third argument decides the start: 1 plants the radish, 0 has it out and walking. The
    // first is its direction, -1 for left.
    Enemy28& radish = room.placeAs<Enemy28>(28, 10, 6, numberRow({-1, 1, 1}));
    ASSERT_TRUE(radish.planted);
    // The box is parked at the lowest 32-bit integer, so far left that no rectangle in the room
    // can overlap it.
    EXPECT_EQ(radish.hitBox.x, -2147483648.0);
    EXPECT_FALSE(radish.hitTestRect({radish.x - 40, radish.y - 40, 80, 80})) << "nothing touches it";
    const double plantedX = radish.x;
    room.steps(30);
    EXPECT_EQ(radish.cycleName, "planted");
    EXPECT_EQ(radish.x, plantedX);
    EXPECT_FALSE(radish.poppingOut) << "the player is 224 pixels away";

    // Drains the sounds started so far, so the list taken after the next step holds only that
    // step's.
    room.game.audio.takeStartedNames();
    // 120 pixels is near enough to wake it where 224 was not.
    room.putPlayer(radish.x + 120, radish.y);
    room.step();
    EXPECT_TRUE(radish.poppingOut);
    EXPECT_TRUE(radish.stunned) << "a touch only pushes the player";
    const std::vector<std::string> sounds = room.game.audio.takeStartedNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "radish_popout.wav"), sounds.end());
    radish.stun();
    // A stun that took hold here would have started the timer, so the 0 shows that the call was
    // turned away.
    EXPECT_EQ(radish.stunTimer, 0);
    EXPECT_FALSE(radish.stunTagSent) << "no stun while it pops out";

    // One entry for each step on which the number of pieces changed, so a single entry of 7 means
    // one burst and no second one.
    std::vector<size_t> dirtCounts;
    int steps = 0;
    bool liveBoxWhilePopping = false;
    while (radish.poppingOut && steps++ < 50) {
        // Read before the step, because the dirt belongs to the frame showing when the step begins
        // and the step may already move on to the next.
        const double frameShown = radish.frame;
        const size_t before = radishEffectLabels(room, "RadishDirtEffect").size();
        room.step();
        const size_t after = radishEffectLabels(room, "RadishDirtEffect").size();
        if (after != before) {
            // The counts are unsigned: if pieces expired while it was still popping out, the
            // difference would wrap to a huge number and fail the check below.
            dirtCounts.push_back(after - before);
            EXPECT_EQ(frameShown, 3) << "the dirt comes on frame 3";
        }
        // The box counts as live once its x has left the parked value for that of the walk box;
        // poppingOut is tested again because the step may just have ended it.
        if (radish.poppingOut && radish.hitBox.x == radish.walkBox.x) liveBoxWhilePopping = true;
    }
    EXPECT_EQ(dirtCounts, std::vector<size_t>{7}) << "seven pieces, once";
    EXPECT_EQ(radishEffectLabels(room, "RadishDirtEffect"),
              (std::vector<std::string>{"piece1", "piece2", "piece2", "piece3", "piece3", "piece3", "piece3"}));
    EXPECT_TRUE(liveBoxWhilePopping) << "the box is live from frame 5";
    EXPECT_FALSE(radish.planted);
    EXPECT_FALSE(radish.stunned);
    EXPECT_TRUE(radish.walking);
    room.steps(3);
    EXPECT_NE(radish.x, plantedX) << "it walks once out";
}

TEST(Radish, OutFromTheStartItTurnsBackTowardAPlayerItHasPassedOnlyWhenThePlayerCanBeHurt) {
    struct Case {
        bool playerHurt;
        double expectedDirection;
    };
    // Two runs in fresh rooms that differ only in whether the player is already hurt, and so
    // cannot be hurt again.
    for (const Case& c : {Case{false, 1}, Case{true, -1}}) {
        EnemyRoom room(kRadishRoom);
        Enemy28& radish = room.placeAs<Enemy28>(28, 10, 6, numberRow({-1, 1, 0}));
        EXPECT_FALSE(radish.planted);
        EXPECT_EQ(radish.hitBox.x, radish.walkBox.x);
        // The radish walks left, so a player on its right is one it has already passed.
        room.putPlayer(radish.x + 40, radish.y);
        // The qualified name picks the hurt member belonging to Character, whatever a derived
        // class may declare under that name.
        room.root.player->Character::hurt = c.playerHurt;
        const double startX = radish.x;
        room.steps(5);
        EXPECT_LT(radish.x, startX) << "walking left";
        EXPECT_EQ(radish.dirX, -1) << "the player is within 64 behind it";
        // Measured from where the radish is now: 65 is one pixel beyond the 64 within which it
        // walks on.
        room.putPlayer(radish.x + 65, radish.y);
        room.step();
        EXPECT_EQ(radish.dirX, c.expectedDirection) << "player hurt " << c.playerHurt;
        // Only the reversal plays the turn; with the player hurt it keeps walking left.
        if (c.expectedDirection == 1) {
            EXPECT_EQ(radish.cycleName, "turn");
        }
    }
}

TEST(Radish, AStompStunsItForNinetyStepsWithStarsThenItHopsUpAndWalksOn) {
    EnemyRoom room(kRadishRoom);
    // The player stands ahead of the radish, on the left, so turning back toward the player does
    // not disturb the walk checked at the end.
    room.putPlayer(2 * 32 + 16, 6 * 32 + 17);
    Enemy28& radish = room.placeAs<Enemy28>(28, 12, 6, numberRow({-1, 1, 0}));
    room.steps(2);
    radish.stun();
    const double stunnedX = radish.x;
    int stunSteps = 0;
    bool stars = false;
    // The cap of 200 ends the wait if the stun never does; the exact count of 90 below then fails.
    while (radish.stunned && stunSteps < 200) {
        room.step();
        ++stunSteps;
        // Once seen is enough, so the result is gathered with an or; the id is looked up anew on
        // each step because the effect may come later than the stun.
        stars = stars || testsupport::isLiveEffect(room.root, radish.dizzyEffectId, "DizzyEffect");
    }
    EXPECT_EQ(stunSteps, 90);
    EXPECT_TRUE(stars);
    EXPECT_EQ(radish.x, stunnedX) << "it stays put while stunned";
    // Counts through both loops below: up to 10 steps to leave the ground, and 60 in all until it
    // is down and up again.
    int getUp = 0;
    while (!radish.airborne && getUp++ < 10) room.step();
    EXPECT_TRUE(radish.unstunHopped) << "the get-up hop";
    while ((radish.airborne || radish.unstunning) && getUp++ < 60) room.step();
    EXPECT_FALSE(radish.unstunning);
    // -1 means that it holds no effect.
    EXPECT_EQ(radish.dizzyEffectId, -1) << "the stars went with the stun";
    const double upX = radish.x;
    room.steps(3);
    EXPECT_LT(radish.x, upX) << "walking again";
}

TEST(Laddish, ItClimbsBetweenTheEndsOfItsLadderAndCountsAsOnScreenAtAnyHeight) {
    EnemyRoom room(kRadishRoom);
    room.putPlayer(17 * 32 + 16, 6 * 32 + 17);
    // Placed in the ladder's column, so it starts on the ladder; the argument -1 sends it up.
    Enemy29& laddish = room.placeAs<Enemy29>(29, 6, 4, numberRow({-1}));
    EXPECT_TRUE(laddish.onLadder);
    EXPECT_TRUE(laddish.inFront);
    EXPECT_FALSE(laddish.airborne);
    // The extremes of the climb, with top as the smallest y and bottom as the largest.
    double top = laddish.y;
    double bottom = laddish.y;
    int turns = 0;
    double direction = laddish.climbDir;
    for (int step = 0; step < 300; ++step) {
        const double before = laddish.y;
        room.step();
        EXPECT_EQ(laddish.x, 6 * 32 + 16);
        EXPECT_LE(std::abs(laddish.y - before), 2);
        top = std::min(top, laddish.y);
        bottom = std::max(bottom, laddish.y);
        // Turns are counted by comparing each step's direction with that of the step before.
        if (laddish.climbDir != direction) ++turns;
        direction = laddish.climbDir;
    }
    EXPECT_EQ(laddish.cycleName, "climb");
    // Its head turns it above the ladder's top row; its feet stop on the floor.
    EXPECT_GE(top, 2 * 32 + 15 - 2);
    // Together with the line above this leaves y 77 or more but under 79: it passes the mark by no
    // more than one step of 2 pixels before turning.
    EXPECT_LT(top, 2 * 32 + 15);
    // 209 is 15 pixels above the floor's top edge at 224, and is met exactly.
    EXPECT_EQ(bottom, 7 * 32 - 15);
    // From top to bottom is about 132 pixels, or 66 steps at 2 pixels each. From its start in row
    // 4 it reaches the top after about half that, so 300 steps hold at least four turns.
    EXPECT_GE(turns, 4);

    dumoGame::LevelView& view = *room.root.levelView;
    // Rows far below a room eight rows high, which would hide any enemy whose rows were tested.
    view.firstRow = 100;
    view.lastRow = 110;
    EXPECT_TRUE(laddish.isOnScreen()) << "rows are not tested";
    // The laddish is in column 6: one column outside the window still counts as on screen, two do
    // not.
    view.firstCol = 7;
    EXPECT_TRUE(laddish.isOnScreen());
    view.firstCol = 8;
    EXPECT_FALSE(laddish.isOnScreen());
}

TEST(Laddish, OnAOneTileLadderItTurnsEachTimeItLeavesTheTile) {
    // A copy, so the shared room keeps its ladder for the other tests. The whole ladder is erased,
    // then one tile is put back at row 3, column 6.
    std::vector<std::string> picture = kRadishRoom;
    for (std::string& row : picture) std::replace(row.begin(), row.end(), 'H', '.');
    picture[3][6] = 'H';
    EnemyRoom room(picture);
    room.putPlayer(17 * 32 + 16, 6 * 32 + 17);
    Enemy29& laddish = room.placeAs<Enemy29>(29, 6, 3, numberRow({}));
    EXPECT_EQ(laddish.climbDir, 1) << "down without an argument";
    const double startY = laddish.y;
    int turns = 0;
    double direction = laddish.climbDir;
    for (int step = 0; step < 60; ++step) {
        room.step();
        // It may leave its tile by up to a tile's height before turning, but must not drift
        // further.
        EXPECT_LE(std::abs(laddish.y - startY), 32) << "step " << step;
        if (laddish.climbDir != direction) ++turns;
        direction = laddish.climbDir;
    }
    // Ten turns in 60 steps is one every six steps or fewer, so it keeps swinging about the tile.
    EXPECT_GE(turns, 10);
    EXPECT_TRUE(laddish.onLadder);
}

TEST(Laddish, AStompKnocksItOffAndOnceUpOnTheGroundItClimbsFromThere) {
    EnemyRoom room(kRadishRoom);
    room.putPlayer(17 * 32 + 16, 6 * 32 + 17);
    Enemy29& laddish = room.placeAs<Enemy29>(29, 6, 3, numberRow({-1}));
    room.steps(3);
    laddish.stun();
    EXPECT_FALSE(laddish.onLadder);
    EXPECT_TRUE(laddish.airborne);
    // The fall starts from rest: none of the climbing speed is carried over.
    EXPECT_EQ(laddish.vy, 0);
    int steps = 0;
    while (laddish.airborne && steps++ < 60) room.step();
    EXPECT_EQ(laddish.y, 7 * 32 - 15) << "it fell to the floor";
    // The stun outlasts the fall, so it still has to be sat out on the ground.
    EXPECT_TRUE(laddish.stunned);
    EXPECT_EQ(laddish.cycleName, "stun");
    while ((laddish.stunned || laddish.unstunning) && steps++ < 300) room.step();
    EXPECT_FALSE(laddish.unstunning);
    // The ladder reaches down to the row above the floor, so it is within reach where the laddish
    // landed, and no walk is needed to get back on.
    EXPECT_TRUE(laddish.onLadder);
    EXPECT_EQ(laddish.climbDir, -1);
    const double groundY = laddish.y;
    room.steps(5);
    EXPECT_LT(laddish.y, groundY) << "climbing up again";
}

TEST(Radishoot, ItSinksLandsEndsItsFlightThenHopsTowardThePlayer) {
    EnemyRoom room(kRadishRoom);
    room.putPlayer(2 * 32 + 16, 6 * 32 + 17);
    // Row 1 is far above the floor in row 7: sinking about 160 pixels at 2 a step takes some 80
    // steps, well under the cap of 200.
    Enemy30& radishoot = room.placeAs<Enemy30>(30, 14, 1);
    ASSERT_TRUE(radishoot.airborne) << "dropped in the air";
    int steps = 0;
    while (radishoot.sinking && steps++ < 200) {
        const double before = radishoot.y;
        room.step();
        // Tested again after the step, because the one that lands ends the sinking and need not
        // move the full 2 pixels.
        if (radishoot.sinking) {
            EXPECT_EQ(radishoot.y - before, 2) << "step " << steps;
            EXPECT_EQ(radishoot.cycleName, "fly");
        }
    }
    EXPECT_EQ(radishoot.y, 7 * 32 - 15);
    EXPECT_TRUE(radishoot.endingFlight);
    // It counts as stunned while its flight ends, although no stomp has happened; the flag clears
    // when that ends.
    EXPECT_TRUE(radishoot.stunned);
    room.step();
    EXPECT_EQ(radishoot.cycleName, "endFlying");
    radishoot.stun();
    EXPECT_FALSE(radishoot.stunTagSent) << "no stun during the end of its flight";
    while (radishoot.endingFlight && steps++ < 300) room.step();
    EXPECT_FALSE(radishoot.stunned);

    // Grounded idle steps, then a hop toward the player on its left, then the landing.
    std::vector<std::string> cycles;
    // Taken after the flight has ended, so any change in x comes from the hops.
    const double landedX = radishoot.x;
    for (int step = 0; step < 80; ++step) {
        room.step();
        // Repeats are dropped, which leaves the order of the cycles and not their lengths.
        if (cycles.empty() || cycles.back() != radishoot.cycleName) cycles.push_back(radishoot.cycleName);
    }
    const std::vector<std::string> hop = {"stand", "jump", "fall", "land", "stand"};
    // The assertion keeps the copy of five entries within the vector; cycles of a later hop may
    // follow and are not compared.
    ASSERT_GE(cycles.size(), hop.size());
    EXPECT_EQ(std::vector<std::string>(cycles.begin(), cycles.begin() + 5), hop);
    EXPECT_LT(radishoot.x, landedX);
    EXPECT_EQ(radishoot.dirX, -1);
    EXPECT_EQ(radishoot.facing, -1);
}

TEST(Radishoot, StompedWhileSinkingItStopsFlyingAndFalls) {
    EnemyRoom room(kRadishRoom);
    room.putPlayer(2 * 32 + 16, 6 * 32 + 17);
    Enemy30& radishoot = room.placeAs<Enemy30>(30, 14, 1);
    room.steps(3);
    radishoot.stun();
    EXPECT_FALSE(radishoot.sinking);
    // A stomp in the air skips the end of the flight that a normal landing plays.
    EXPECT_FALSE(radishoot.endingFlight);
    EXPECT_TRUE(radishoot.stunned);
    // Starting at 0, it makes the first step a real drop, and each later one has to be larger.
    // Sinking, at an even 2 pixels a step, would fail on the second.
    double lastDrop = 0;
    for (int step = 0; step < 6; ++step) {
        const double before = radishoot.y;
        room.step();
        EXPECT_GT(radishoot.y - before, lastDrop) << "falling faster every step";
        lastDrop = radishoot.y - before;
    }
    EXPECT_EQ(radishoot.cycleName, "stun");
}

// An enemy that notes the children it is told of.
class RadishMaker : public dumoGame::models::Enemy {
public:
    using Enemy::Enemy;
    // Type and id are stored in the order of the calls, so the test can check both the values and
    // how often it was told.
    void onChildRemoved(double childType, double childId) override { removed.emplace_back(childType, childId); }
    std::vector<std::pair<double, double>> removed;
};

TEST(Radishoot, OnRemovalItTellsItsMakerWhenTheMakerIsStillThere) {
    EnemyRoom room(kRadishRoom);
    room.putPlayer(2 * 32 + 16, 6 * 32 + 17);
    // The maker lives on the test's stack and not in the room, so it has to be put in the live
    // list and taken out again by hand.
    RadishMaker maker(&room.root);
    maker.number = 7;
    // The argument 7 is the maker's number, by which the radishoot finds it.
    Enemy30& told = room.placeAs<Enemy30>(30, 14, 1, numberRow({7}));
    // Given the same room as the radishoot, since it was not placed through the room helper.
    maker.room = told.room;
    std::vector<dumoGame::models::Enemy*>& live = room.enemies().liveList;
    live.push_back(&maker);
    // Saved first, because the radishoot is no longer live once despawn() has run.
    const double toldId = told.id;
    told.despawn();
    EXPECT_FALSE(room.isLive(&told));
    EXPECT_EQ(maker.removed, (std::vector<std::pair<double, double>>{{30, toldId}}));

    // The maker is still in the live list here, so this also shows that it is matched by number
    // and not simply taken as the first one found.
    Enemy30& orphan = room.placeAs<Enemy30>(30, 12, 1, numberRow({9}));
    orphan.despawn();
    EXPECT_FALSE(room.isLive(&orphan));
    EXPECT_EQ(maker.removed.size(), 1u) << "no enemy of number 9: it only leaves";
    // The maker is destroyed before the room, as locals go in reverse order, so leaving it listed
    // would give the room a dangling pointer. An ASSERT added between the push and this line could
    // return early and skip the removal.
    live.erase(std::find(live.begin(), live.end(), &maker));
}

}  // namespace
