// The tile questions on small hand-written rooms: which cells exist, what
// kind of tile each holds, stamping by level objects, and the door links.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataManager.h"
#include "LoadedGame.h"
#include "MinimalGame.h"
#include "Room.h"
#include "SpecialTiles.h"
#include "TileManager.h"
#include "World.h"

namespace {

using dumoGame::TileManager;
using dumoGame::data::DataManager;
using dumoGame::data::NumberRows;
using dumoGame::data::Room;
using dumoGame::data::World;
using Stack = std::vector<double>;
using Grid = std::vector<std::vector<Stack>>;

using testsupport::kCollision, testsupport::kThru, testsupport::kGrab, testsupport::kLadder, testsupport::kSlope;
// These four numbers reach the data manager through its tile lists, while the 900s are single
// special numbers. Keeping the two ranges apart lets a test tell a cell that is solid by its drawn
// tile from one that was stamped.
constexpr double kSolid = 2, kThruTile = 10, kSlope45A = 20, kSolidSlope22C = 22;

// The kind names asked of each cell in the tests that sweep a room. Names that mean no kind, such
// as "wall", are left out here and tried in the tables below.
const char* const kKinds[] = {"collision", "naturalcollision", "grab",  "ladder",
                              "thrublock", "slope",            "solidslope", "ceilingslope",
                              "ceilingslopereverse"};

// Holds a loaded game whose tile numbers are overwritten in the constructor, so the expected
// answers depend on the constants above and not on the game's files. Tests build a room with
// enterRoom, then question or stamp it through tiles.
class TileManagerTest : public ::testing::Test {
protected:
    TileManagerTest() {
        data.collisionTile = kCollision;
        data.thrublockTile = kThru;
        data.grabTile = kGrab;
        data.ladderTile = kLadder;
        data.slopeTile = kSlope;
        // Number 22 stands in two lists on purpose: the 22C list gives the slope its value and the
        // solid list lets the same cell answer "solidslope" as well. Number 20 is in one slope
        // list, so its "solidslope" answer is 0.
        data.setTileLists({{"solidTileList", {kSolid}},
                           {"thruTileList", {kThruTile}},
                           {"slopeTileList_45A", {kSlope45A}},
                           {"slopeTileList_22C", {kSolidSlope22C}},
                           {"slopeTileList_solid", {kSolidSlope22C}}});
    }

    // Makes a room of that grid and doors the only room of the level, and current.
    Room& enterRoom(const Grid& grid, const NumberRows& doors = {}) {
        // The old rooms go first, so the new one gets index 0 and can be made current by that
        // number. A Room reference kept from an earlier call must not be used after this. The
        // world is made anew too, which drops door links set by a test.
        data.clearRooms();
        data.world = std::make_unique<World>(game.root.get(), nullptr);
        addRoom(grid, doors);
        data.setCurrentRoom(0);
        return *data.currentRoom;
    }

    // Appends a room without making it current. Its number is the count of rooms before it is
    // added, so it equals the room's index: the first gets 0, the second 1. The index is what a
    // test passes to setCurrentRoom.
    Room& addRoom(const Grid& grid, const NumberRows& doors) {
        auto room = std::make_unique<Room>(game.root.get(), nullptr, 0, double(data.rooms.size()));
        room->tileArray = grid;
        room->doorArray = doors;
        data.rooms.push_back(std::move(room));
        return *data.rooms.back();
    }

    // Must stay declared before data and tiles, because members are initialised in declaration
    // order and both references are taken from this game's root.
    testsupport::LoadedGame game{testsupport::minimalGameFiles(), false};
    DataManager& data = *game.root->dataManager;
    TileManager& tiles = *game.root->tileManager;
};

// Three cells wide (its first row), two high; the second row is one cell short.
const Grid kShortRowRoom = {{{0}, {kSolid}, {kSlope45A}}, {{kThruTile}, {kLadder}}};

// Fractions fall into the cell that holds them: 2.9, 0.5 is column 2 of the first row and inside,
// while 2.9, 1.9 is column 2 of the second row, which has two cells, so it is outside. A value of
// -0.5 must not be cut to 0, and NaN and 1e300 must be turned down before they become an index.
TEST_F(TileManagerTest, CellsOutsideTheRoomAnswerNothing) {
    enterRoom(kShortRowRoom, {{-5, -5, 20, 20}});
    const struct {
        double col, row;
        bool inside;
    } cells[] = {
        {0, 0, true},      {2, 0, true},       {2.9, 1.9, false}, {2.9, 0.5, true}, {1, 1, true},
        {-1, 0, false},    {-0.5, 0, false},   {3, 0, false},     {0, 2, false},    {2, 1, false},
        {NAN, 0, false},   {0, NAN, false},    {1e300, 0, false}, {0, -1e300, false},
    };
    // Cells inside stop after the first check. For the others each kind must answer 0 and the door
    // link must be empty, so callers may ask about any position without testing it first.
    for (const auto& c : cells) {
        EXPECT_EQ(tiles.isInside(c.col, c.row), c.inside) << c.col << "," << c.row;
        if (c.inside) continue;
        for (const char* kind : kKinds) EXPECT_EQ(tiles.getTile(c.col, c.row, kind), 0) << kind;
        EXPECT_TRUE(tiles.doorLinkAt(c.col, c.row).empty()) << c.col << "," << c.row;
    }

    // A room without tile rows has no cells, and without a current room nothing is inside.
    enterRoom({});
    EXPECT_FALSE(tiles.isInside(0, 0));
    enterRoom(kShortRowRoom);
    // The level has one room, so index 1 leaves no current room. The stamp below must then go
    // nowhere, which is read from data.rooms[0] because currentRoom no longer leads to the grid.
    data.setCurrentRoom(1);
    EXPECT_FALSE(tiles.isInside(0, 0));
    EXPECT_EQ(tiles.getTile(0, 0, "collision"), 0);
    tiles.addTileKind(0, 0, "collision");
    EXPECT_EQ(data.rooms[0]->tileArray[0][0], (Stack{0}));
}

// The value says more than yes or no for slopes: the 45A tile answers 1 as a slope and 2 as a
// reversed ceiling slope, and the 22C tile answers 5. A solid or collision number in the same
// stack turns the slope answer to 0, but a plain 0 beneath it does not. "naturalcollision" counts
// the solid list and leaves out the stamped 900. Names that mean no kind answer 0.
TEST_F(TileManagerTest, TileKindsOfACell) {
    enterRoom({{{0}, {kSolid}, {kCollision}, {kThru}, {kThruTile}, {kGrab}, {kLadder}},
               {{kSlope45A}, {kSlope45A, kCollision}, {kSlope45A, kSolid}, {kSolidSlope22C}, {kSlope}, {0, kSlope45A},
                {}}});
    const struct {
        double col, row;
        std::string kind;
        double value;
    } cases[] = {
        {0, 0, "collision", 0},          {1, 0, "collision", 1},          {1, 0, "naturalcollision", 1},
        {2, 0, "collision", 1},          {2, 0, "naturalcollision", 0},   {3, 0, "thrublock", 1},
        {4, 0, "thrublock", 1},          {4, 0, "collision", 0},          {5, 0, "grab", 1},
        {5, 0, "ladder", 0},             {6, 0, "ladder", 1},             {6.7, 0.2, "ladder", 1},
        {0, 1, "slope", 1},              {0, 1, "ceilingslopereverse", 2}, {0, 1, "solidslope", 0},
        {1, 1, "slope", 0},              {1, 1, "collision", 1},          {2, 1, "slope", 0},
        {3, 1, "slope", 5},              {3, 1, "solidslope", 5},         {3, 1, "ceilingslopereverse", 0},
        {3, 1, "ceilingslope", 0},       {4, 1, "slope", 0},              {5, 1, "slope", 1},
        {6, 1, "collision", 0},          {6, 1, "slope", 0},              {1, 0, "thru", 0},
        {4, 0, "thru", 0},               {1, 0, "wall", 0},               {0, 0, "", 0},
    };
    // Asked by name or by kind, each question is one probe and gets one answer.
    const std::uint64_t probesBefore = tiles.probes;
    // Counts the questions put by the loop below. A name without a kind, such as "wall", adds one
    // and a known name adds two, since it is asked again through its kind. The probe counter is
    // compared as a difference because it is not reset here.
    std::uint64_t asked = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(tiles.getTile(c.col, c.row, c.kind), c.value) << c.kind << " at " << c.col << "," << c.row;
        ++asked;
        if (const auto kind = dumoGame::data::tileKindNamed(c.kind)) {
            EXPECT_EQ(tiles.getTile(c.col, c.row, *kind), c.value) << c.kind << " at " << c.col << "," << c.row;
            ++asked;
        }
    }
    EXPECT_EQ(tiles.probes - probesBefore, asked);
}

// Stamps are not counted. Two adds leave one copy, so a single remove takes the collision away
// again. A collision number that the room had from the start is not told apart from a stamp: add
// then remove empties {900}. With two copies in the stack, the first is the one removed.
TEST_F(TileManagerTest, StampingAddsOneCopyAndRemovesOne) {
    enum Op { Add, Remove };
    const struct {
        Stack before;
        std::vector<std::pair<Op, std::string>> steps;
        Stack after;
        double thrublockTile;
    } cases[] = {
        {{0}, {{Add, "collision"}, {Add, "collision"}}, {0, kCollision}, kThru},
        {{0}, {{Add, "collision"}, {Add, "collision"}, {Remove, "collision"}}, {0}, kThru},
        {{kCollision}, {{Add, "collision"}}, {kCollision}, kThru},
        {{kCollision}, {{Add, "collision"}, {Remove, "collision"}}, {}, kThru},
        {{kCollision, 0, kCollision}, {{Remove, "collision"}}, {0, kCollision}, kThru},
        {{0}, {{Add, "grab"}, {Add, "ladder"}, {Add, "thrublock"}, {Add, "slope"}},
         {0, kGrab, kLadder, kThru, kSlope}, kThru},
        {{kGrab, kLadder, kThru, kSlope}, {{Remove, "ladder"}, {Remove, "slope"}}, {kGrab, kThru}, kThru},
        {{0}, {{Add, "naturalcollision"}, {Add, "solidslope"}, {Add, "ceilingslope"}, {Add, "wall"}}, {0}, kThru},
        {{kSolid}, {{Remove, "naturalcollision"}, {Remove, "collision"}, {Remove, "wall"}}, {kSolid}, kThru},
        // Without a thru-block number the stamp is 0: added where missing, never
        // removed.
        {{5}, {{Add, "thrublock"}}, {5, 0}, 0},
        {{0}, {{Add, "thrublock"}}, {0}, 0},
        {{0, 5}, {{Remove, "thrublock"}}, {0, 5}, 0},
    };
    // The thru-block number is set for each case before stamping, since addTileKind and
    // removeTileKind take their number from the data manager. The second cell, holding 7, is there
    // to show that a stamp stays in its own cell.
    for (const auto& c : cases) {
        data.thrublockTile = c.thrublockTile;
        Room& room = enterRoom({{c.before, {7}}});
        for (const auto& [op, kind] : c.steps) {
            if (op == Add)
                tiles.addTileKind(0, 0, kind);
            else
                tiles.removeTileKind(0, 0, kind);
            // Cells outside are never touched.
            tiles.addTileKind(2, 0, kind);
            // Column 2 is the first one past this two-cell row and column -1 the last one before
            // it, so both edges are tried with each kind.
            tiles.removeTileKind(-1, 0, kind);
        }
        EXPECT_EQ(room.tileArray[0][0], c.after) << testing::PrintToString(c.before);
        EXPECT_EQ(room.tileArray[0][1], (Stack{7}));
    }
}

// Stamping adds to the stack and leaves the slope number in place, so the slope is hidden only
// while the collision number is there. Taking the stamp away brings back the same answer, 1.
TEST_F(TileManagerTest, StampedCollisionTurnsASlopeSolid) {
    enterRoom({{{kSlope45A}}});
    EXPECT_EQ(tiles.getTile(0, 0, "slope"), 1);
    tiles.addTileKind(0, 0, "collision");
    EXPECT_EQ(tiles.getTile(0, 0, "slope"), 0);
    EXPECT_EQ(tiles.getTile(0, 0, "collision"), 1);
    tiles.removeTileKind(0, 0, "collision");
    EXPECT_EQ(tiles.getTile(0, 0, "slope"), 1);
}

// Within a level step each cell's lookups are cached; they must be the
// values looked up afresh, for every kind, inside the room and out.
TEST_F(TileManagerTest, LookupsCachedWithinAStepAreTheFreshOnes) {
    // The rows have 7, 5 and 2 cells, so columns that exist in the first row are missing further
    // down. A cache laid out by the first row still has to answer 0 for those.
    const Grid grid = {{{0}, {kSolid}, {kCollision}, {kThru}, {kThruTile}, {kGrab}, {kLadder}},
                       {{kSlope45A}, {kSlope45A, kCollision}, {kSlope45A, kSolid}, {kSolidSlope22C}, {kSlope}},
                       {{0, kSlope45A}, {}}};
    enterRoom(grid);
    struct Question {
        double col, row;
        const char* kind;
        double fresh;
    };
    // The expected answers are collected before beginStep, so they come from the grid itself.
    // There are 13 places for rows and for columns and 9 kinds, which makes 1521 questions.
    std::vector<Question> questions;
    const double places[] = {-1, -0.5, 0, 0.5, 1, 2, 3.7, 4, 5, 6, 6.99, 7, NAN};
    for (const double row : places)
        for (const double col : places)
            for (const char* kind : kKinds) questions.push_back({col, row, kind, tiles.getTile(col, row, kind)});
    // Without this the comparisons below would also pass if each answer were 0.
    ASSERT_TRUE(std::ranges::any_of(questions, [](const Question& q) { return q.fresh != 0; }));
    // Asked twice in one step, the second time the other way round.
    tiles.beginStep();
    for (const auto& q : questions)
        EXPECT_EQ(tiles.getTile(q.col, q.row, q.kind), q.fresh) << q.kind << " at " << q.col << "," << q.row;
    // Going backwards changes which kind of a cell is asked first and which cell came just before,
    // so a cached answer that depended on the order would show.
    for (auto q = questions.rbegin(); q != questions.rend(); ++q)
        EXPECT_EQ(tiles.getTile(q->col, q->row, q->kind), q->fresh) << q->kind << " at " << q->col << "," << q->row;
    tiles.endStep();
}

TEST_F(TileManagerTest, StampsWithinAStepAreSeenAtOnce) {
    enterRoom({{{kSlope45A}, {0}}});
    tiles.beginStep();
    // These two questions come before the stamps on purpose: they put both cells in the cache, and
    // the answers after the stamps are right only if stamping also renews what was cached. Without
    // them the later lookups could simply be the first ones.
    EXPECT_EQ(tiles.getTile(0, 0, "slope"), 1);
    EXPECT_EQ(tiles.getTile(1, 0, "ladder"), 0);
    tiles.addTileKind(0, 0, "collision");
    tiles.addTileKind(1, 0, "ladder");
    EXPECT_EQ(tiles.getTile(0, 0, "slope"), 0);
    EXPECT_EQ(tiles.getTile(0, 0, "collision"), 1);
    EXPECT_EQ(tiles.getTile(1, 0, "ladder"), 1);
    tiles.removeTileKind(0, 0, "collision");
    EXPECT_EQ(tiles.getTile(0, 0, "slope"), 1);
    EXPECT_EQ(tiles.getTile(0, 0, "collision"), 0);
    tiles.endStep();
}

// A step may change the room (a door, a restart from a checkpoint) or what
// its tile numbers mean; the grid may be written from outside between steps.
TEST_F(TileManagerTest, CachedLookupsFollowTheRoomItsMeaningsAndWritesBetweenSteps) {
    const Grid solid = {{{kSolid}, {kSolid}}}, open = {{{0}, {0}}};
    enterRoom(solid);
    addRoom(open, {});
    tiles.beginStep();
    EXPECT_EQ(tiles.getTile(1, 0, "collision"), 1);
    // The cell asked is the same in both rooms, so an answer kept by column and row alone would
    // still be 1 here. Going back to room 0 must likewise bring back its own answer.
    data.setCurrentRoom(1);
    EXPECT_EQ(tiles.getTile(1, 0, "collision"), 0);
    data.setCurrentRoom(0);
    EXPECT_EQ(tiles.getTile(1, 0, "collision"), 1);
    // With empty lists the number 2 is no longer solid, though the grid has not changed. Cached
    // answers therefore depend on the tile lists as well as on the stacks.
    data.setTileLists({});
    EXPECT_EQ(tiles.getTile(1, 0, "collision"), 0);
    data.setTileLists({{"solidTileList", {kSolid}}});
    EXPECT_EQ(tiles.getTile(1, 0, "collision"), 1);
    // Every room made anew, the current one perhaps where the last one was.
    enterRoom(open);
    EXPECT_EQ(tiles.getTile(1, 0, "collision"), 0);
    // Now the step goes on with no current room at all, and the lookup must answer 0 without
    // reaching into a room that is gone.
    data.clearRooms();
    EXPECT_EQ(tiles.getTile(1, 0, "collision"), 0);
    tiles.endStep();

    Room& room = enterRoom(open);
    tiles.beginStep();
    EXPECT_EQ(tiles.getTile(0, 0, "collision"), 0);
    tiles.endStep();
    // This write goes past addTileKind, so the tile manager is not told of it. That is allowed
    // because no step is running: the lookup outside a step reads the grid, and the next step must
    // not reuse the 0 that the last one found.
    room.tileArray[0][0] = {kSolid};
    EXPECT_EQ(tiles.getTile(0, 0, "collision"), 1);
    tiles.beginStep();
    EXPECT_EQ(tiles.getTile(0, 0, "collision"), 1);
    tiles.endStep();
}

// A first row 65536 cells long over 65536 rows of one cell: its lookups
// are not cached for every cell the first row spans.
TEST_F(TileManagerTest, AHugeSparseRoomIsAnsweredWithinAStep) {
    // A table for the full width and height would need 65536 times 65536 entries, which is 2 to
    // the 32nd and wraps to 0 in a 32-bit count. The resize fills the first row with open cells
    // from column 1 on, and cell 0 keeps its solid tile.
    Grid grid(65536, std::vector<Stack>(1, Stack{kSolid}));
    grid.front().resize(65536, Stack{0});
    enterRoom(grid);
    tiles.beginStep();
    // The second round repeats the questions within the same step, so answers that were kept and
    // answers that were not must agree. Column 1 of the last row lies within the first row's width
    // but does not exist.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(tiles.getTile(0, 65535, "collision"), 1);
        EXPECT_EQ(tiles.getTile(1, 65535, "collision"), 0);
        EXPECT_EQ(tiles.getTile(65535, 0, "collision"), 0);
        EXPECT_EQ(tiles.getTile(0, 0, "collision"), 1);
    }
    tiles.endStep();
}

TEST_F(TileManagerTest, DoorLinksLeadToTheOtherEnd) {
    const Grid open(10, std::vector<Stack>(10, Stack{0}));
    // A door row starts with column, row, width and height, and the far edges are outside: door 0
    // covers columns 4 and 5 and rows 6 to 8, so 5.9, 8.9 is in and 6, 8 is not. Door 1 has a
    // rectangle but no link in the world, and door 2 has too few numbers for a rectangle.
    enterRoom(open, {{4, 6, 2, 3, 7, 8}, {0, 0, 1, 1}, {1, 1, 1}, {8, 8, 1, 1}});
    addRoom(open, {{0, 0, 1, 1, -2, 5}});
    // Each row joins a room and door to another room and door, with rooms counted from 1 and doors
    // from 0. The first row is followed both ways: room 1 leads to 2 and room 2 back to 1. Door 7
    // does not exist in the second room, yet the link still names it.
    data.world->doorArray = {{1, 0, 2, 0}, {1, 3, 2, 7}};
    // The other end's room (counted from 1) and door, then the numbers 2 to 5
    // of the door the cell lies in.
    const std::vector<double> toSecond = {2, 0, 2, 3, 7, 8};
    // The last four numbers belong to the door being entered, here the second room's own, and not
    // to the door at the other end.
    const std::vector<double> toFirst = {1, 0, 1, 1, -2, 5};
    const struct {
        double room, col, row;
        std::vector<double> link;  // empty: none
    } cases[] = {
        {0, 4, 6, toSecond},  {0, 5, 8, toSecond}, {0, 5.9, 8.9, toSecond}, {0, 6, 8, {}},
        {0, 4, 9, {}},        {0, 0, 0, {}},       {0, 1, 1, {}},           {0, NAN, 6, {}},
        {1, 0, 0, toFirst},   {1, 1, 0, {}},
    };
    for (const auto& c : cases) {
        data.setCurrentRoom(c.room);
        const std::vector<double> link = tiles.doorLinkAt(c.col, c.row);
        EXPECT_EQ(link, c.link) << "room " << c.room << " at " << c.col << "," << c.row;
    }

    // Door 3 of the first room is a bare rectangle: the link has NaN where
    // the door row ends.
    data.setCurrentRoom(0);
    const std::vector<double> link = tiles.doorLinkAt(8, 8);
    // An assertion that stops the test, because the lines after it index the list. The NaN entries
    // are checked one by one since NaN never equals itself and a comparison of whole lists would
    // fail.
    ASSERT_EQ(link.size(), 6u);
    EXPECT_EQ(link[0], 2);
    EXPECT_EQ(link[1], 7);
    EXPECT_EQ(link[2], 1);
    EXPECT_EQ(link[3], 1);
    EXPECT_TRUE(std::isnan(link[4]) && std::isnan(link[5]));
}

}  // namespace
