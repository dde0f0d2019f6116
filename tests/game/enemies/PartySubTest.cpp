// The party sub: segments of a group walking as one while any of them is on
// screen, standing while a mate is stunned, the random start of their walk,
// and their kills counted as the front segment's.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimDef.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PartySub.h"
#include "UserData.h"

namespace {

using dumoGame::models::enemies::Enemy9;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// Thirty open columns above a floor in row 4, long enough for a sub walking 2 pixels a step to
// stay clear of the walls.
const std::vector<std::string> kLong = {
    "#..............................#",  //
    "#..............................#",  //
    "#..............................#",  //
    "#..............................#",  //
    "################################",  //
};

// Plain pointers to enemies living in the room: the struct frees nothing and must not be used
// after its room is gone.
struct Sub {
    Enemy9* back;
    Enemy9* middle;
    Enemy9* front;
    // Listed from back to front, the reverse of the order in which they are placed.
    std::vector<Enemy9*> all() const { return {back, middle, front}; }
};

// A sub of group 1 walking left, front first, from column `col`.
Sub placeSub(EnemyRoom& room, double col) {
    Sub sub{};
    // Types 11, 10 and 9 are the front, middle and back, all of one class. The third argument is
    // the group they share. A failed cast leaves a null pointer here instead of throwing.
    sub.front = dynamic_cast<Enemy9*>(room.place(11, col, 3, numberRow({-1, 1, 1})));
    sub.middle = dynamic_cast<Enemy9*>(room.place(10, col + 1, 3, numberRow({-1, 1, 1})));
    sub.back = dynamic_cast<Enemy9*>(room.place(9, col + 2, 3, numberRow({-1, 1, 1})));
    return sub;
}

TEST(PartySub, ASegmentsStunHoldsTheGroupUntilItIsUpAgain) {
    EnemyRoom room(kLong);
    const Sub sub = placeSub(room, 14);
    ASSERT_TRUE(sub.back && sub.middle && sub.front);
    EXPECT_EQ(sub.back->sheetName, "enemysheet_partysubback");
    EXPECT_EQ(sub.middle->sheetName, "enemysheet_partysubmiddle");
    EXPECT_EQ(sub.front->sheetName, "enemysheet_partysubfront");
    room.steps(3);
    // Three ids for three segments: a segment's own id is in its list too.
    for (Enemy9* segment : sub.all()) EXPECT_EQ(segment->groupIds.size(), 3u);
    const double frontX = sub.front->x, backX = sub.back->x;
    // The front is two columns left of the back, 2 * 32 = 64 pixels, and keeps that distance while
    // all walk at one pace.
    EXPECT_EQ(sub.front->x - sub.back->x, -64) << "walking in step";

    sub.middle->stun();
    // The mates are told within stun(), before any step runs. The stunned segment does not list
    // itself, as its own state already holds it.
    EXPECT_EQ(sub.front->stunnedMates, std::vector<double>{sub.middle->id});
    EXPECT_EQ(sub.back->stunnedMates, std::vector<double>{sub.middle->id});
    EXPECT_TRUE(sub.middle->stunnedMates.empty());
    // These steps would move the others 4 pixels each if they were not held.
    room.steps(2);
    EXPECT_EQ(sub.front->x, frontX);
    EXPECT_EQ(sub.back->x, backX);
    EXPECT_FALSE(sub.front->walking);
    EXPECT_EQ(sub.front->cycleName, "stand");
    EXPECT_EQ(sub.middle->cycleName, "stun");

    // Stunned again, it tells the group again; the mates hold its id once.
    sub.middle->stun();
    EXPECT_EQ(sub.front->stunnedMates.size(), 1u);

    // A second segment stunned later: the front stands until both are up.
    room.steps(20);
    sub.back->stun();
    EXPECT_EQ(sub.front->stunnedMates.size(), 2u);
    int steps = 0;
    // Getting up counts as being held, so the wait covers unstunning as well as stunned. The step
    // counter runs on through the second loop, which makes 200 the limit for both.
    while (sub.middle->stunned || sub.middle->unstunning) {
        room.step();
        ASSERT_LT(++steps, 200);
    }
    // Only the middle's id has gone; with the back's still in the list the front must not have
    // moved.
    EXPECT_EQ(sub.front->stunnedMates, std::vector<double>{sub.back->id});
    EXPECT_EQ(sub.front->x, frontX);
    while (sub.back->stunned || sub.back->unstunning) {
        room.step();
        ASSERT_LT(++steps, 200);
    }
    EXPECT_TRUE(sub.front->stunnedMates.empty());
    const double x = sub.front->x;
    room.step();
    // An empty list lets it walk at its usual 2 pixels a step.
    EXPECT_EQ(sub.front->x, x - 2) << "walking again";
}

TEST(PartySub, ASegmentKilledWhileStunnedReleasesItsMates) {
    EnemyRoom room(kLong);
    const Sub sub = placeSub(room, 14);
    room.step();
    sub.front->stun();
    // Confirms the back really is held, without which its release below would prove nothing.
    ASSERT_EQ(sub.back->stunnedMates.size(), 1u);
    sub.front->hit(1, 1, false, "spatula");
    room.step();
    // A killed segment never gets up, so its id must be cleared by the death; otherwise the mates
    // would stand for good.
    EXPECT_TRUE(sub.back->stunnedMates.empty());
    EXPECT_FALSE(sub.front->stunned);
    const double x = sub.back->x;
    room.step();
    EXPECT_EQ(sub.back->x, x - 2);
}

TEST(PartySub, TheGroupMovesWhileAnyOfItIsOnScreen) {
    EnemyRoom room(kLong);
    const Sub sub = placeSub(room, 14);
    // Far to the right with group 2, it serves as the control: nothing of its group is in the
    // window.
    Enemy9& loner = dynamic_cast<Enemy9&>(*room.place(9, 27, 3, numberRow({-1, 1, 2})));
    room.step();
    dumoGame::LevelView& view = *room.root.levelView;
    view.firstCol = 0;
    view.lastCol = 14;  // only the front segment is in the window
    const double backX = sub.back->x, lonerX = loner.x;
    room.steps(4);
    // Four steps of 2 pixels, made by a segment that is itself outside the window.
    EXPECT_EQ(sub.back->x, backX - 8) << "taken along by the front on screen";
    EXPECT_EQ(loner.x, lonerX) << "a group of its own, off screen";
}

TEST(PartySub, ASegmentsWalkStartsAtARandomEntryAndAfterATurnAtItsFirst) {
    EnemyRoom room(kLong);
    std::vector<double> entries;
    // Twelve segments with eight entries to start from: if the picks are even, all twelve agree
    // about once in 8^11, or 8.6 billion, runs.
    for (int i = 0; i < 12; ++i) {
        Enemy9& segment = dynamic_cast<Enemy9&>(*room.place(9, 5 + i, 3));
        EXPECT_EQ(segment.cycleName, "walk");
        ASSERT_GE(segment.listIndex, 0);
        ASSERT_LT(segment.listIndex, 8);
        EXPECT_EQ(segment.frame, segment.listIndex) << "walk lists frames 0 to 7";
        entries.push_back(segment.listIndex);
    }
    std::sort(entries.begin(), entries.end());
    // unique() only drops neighbouring duplicates, hence the sort before it; the distance to the
    // end it returns is the number of distinct entries.
    EXPECT_GT(std::unique(entries.begin(), entries.end()) - entries.begin(), 1) << "not all in step";

    // A range cycle has no entries to pick from: it starts at its first frame.
    const dumoGame::models::AnimDef range("stand", 1, 0, 0, 3, 6);
    Enemy9& ranged = dynamic_cast<Enemy9&>(*room.place(9, 20, 3));
    // The cycle is set directly, with frame 3 as the start, so no walking is needed to get there.
    ranged.setCycle(range, "walk", 3, range);
    EXPECT_EQ(ranged.frame, 3);
    EXPECT_EQ(ranged.listIndex, 0);

    Enemy9& turner = dynamic_cast<Enemy9&>(*room.place(9, 2, 3));
    // The name is set by hand to make it look as if a turn had just ended, the case in which the
    // walk begins at entry 0 and not at a random one.
    turner.cycleName = "turn";
    turner.setCycle(turner.findCycle("walkCycleFrames"), "turn", 0, turner.findCycle("walkCycleFrames"));
    EXPECT_EQ(turner.listIndex, 0);
    EXPECT_EQ(turner.frame, 0);
}

TEST(PartySub, EverySegmentsKillCountsAsTheFrontsAndASegmentWithoutAGroupHasGroupMinusOne) {
    EnemyRoom room(kLong);
    const Sub sub = placeSub(room, 14);
    // Each segment is killed and recorded by itself, so a sub is worth three kills and not one.
    for (Enemy9* segment : sub.all()) {
        segment->hit(1, 1, false, "spatula");
        segment->recordKill();
    }
    EXPECT_EQ(room.root.userData->levelKills, 3);
    Enemy9& single = dynamic_cast<Enemy9&>(*room.place(9, 3, 3, numberRow({-1})));
    // With a single argument there is no group number to read, and -1 stands for none.
    EXPECT_EQ(single.group, -1);
    // Placed as type 9, the back, yet tallied under 11, the type of the front.
    EXPECT_EQ(single.tallyType, 11);
    EXPECT_EQ(sub.middle->kindName, "partysub");
}

}  // namespace
