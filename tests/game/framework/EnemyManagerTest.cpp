// The enemy manager over small rooms: the enemies of a room's rows with ids
// that follow the rows, unlisted types, the cycle tables four classes take
// from their parents, lookups, groups, signals, removals, and a killed enemy
// that stays dead when its room is set up again.
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "DataManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "Room.h"
#include "UserData.h"
#include "Walkers.h"

namespace {

using dumoGame::data::PropRow;
using dumoGame::data::PropValue;
using dumoGame::managers::EnemyManager;
using dumoGame::models::Enemy;
using testsupport::EnemyRoom;
using testsupport::LogCapture;
using testsupport::numberRow;

// Seven open rows above a solid row 7. Tiles are 32 pixels wide, and the tests place their enemies
// in row 6, right above the floor.
const std::vector<std::string> kFloor = {
    "....................",  //
    "....................",  //
    "....................",  //
    "....................",  //
    "....................",  //
    "....................",  //
    "....................",  //
    "####################",  //
};

// An enemy that answers the messages and signals it gets with a note.
class NoteTaker : public Enemy {
public:
    // The vector is the caller's, so several takers write to one list and the order of the notes
    // shows the order of delivery.
    explicit NoteTaker(dumoGame::GameRoot* root, std::vector<std::string>& notes) : Enemy(root), notes_(notes) {}
    // A note reads receiver, message, sender: "1 stun from 4" means that enemy 1 heard it from
    // enemy 4. Ids are doubles, and without the casts to int they would print as "1.000000".
    void onGroupMessage(const std::string& message, double senderId) override {
        notes_.push_back(std::to_string(int(id)) + " " + message + " from " + std::to_string(int(senderId)));
    }

private:
    std::vector<std::string>& notes_;
};

// Registers a note taker under the next id, as createEnemy registers an enemy.
NoteTaker& addNoteTaker(EnemyManager& enemies, std::vector<std::string>& notes, double group) {
    // The id map owns the enemy and the live list holds a plain pointer to it, so both must be
    // filled. The taker is never spawned: its id and group are what the message test needs.
    auto taker = std::make_unique<NoteTaker>(enemies.root, notes);
    // Taken before the move below empties the unique_ptr. The object itself stays where it is on
    // the heap, so the reference remains good for the caller.
    NoteTaker& live = *taker;
    live.id = ++enemies.idCounter;
    live.group = group;
    enemies.liveList.push_back(&live);
    enemies.idMap[live.id] = std::move(taker);
    return live;
}

// A row's id is its index plus one, whether or not it makes an enemy. The empty row uses up id 1
// and the type 0 row id 2, so the onion in the third row gets id 3.
TEST(EnemyManager, SpawnsARoomsRowsWithIdsThatFollowTheRows) {
    EnemyRoom room(kFloor);
    // A row starts with type, column and row: {1, 5, 6} is an enemy of type 1 in column 5, row 6.
    room.setRows({PropRow{}, numberRow({0, 3, 4}), numberRow({1, 5, 6})});
    EnemyManager& enemies = room.enemies();
    enemies.spawnRoomEnemies(0);

    ASSERT_EQ(enemies.liveList.size(), 1u);
    Enemy* onion = enemies.liveList.front();
    EXPECT_EQ(typeid(*onion), typeid(dumoGame::models::enemies::Enemy1));
    EXPECT_EQ(onion->id, 3);
    EXPECT_EQ(onion->number, 3);
    EXPECT_EQ(onion->room, 0);
    EXPECT_EQ(onion->col, 5);
    EXPECT_EQ(onion->row, 6);
    // On the centre of its tile, a pixel above the floor of row 7: it drops onto it.
    EXPECT_EQ(onion->x, 5 * 32 + 16);
    EXPECT_EQ(onion->y, 6 * 32 + 16);
    EXPECT_TRUE(onion->airborne);
    EXPECT_EQ(onion->prevX, onion->x);
    EXPECT_EQ(enemies.getEnemy(1), nullptr);
    EXPECT_EQ(enemies.getEnemy(2), nullptr);
    EXPECT_EQ(enemies.findEnemy(3, 0), onion);
    // The same id asked for in room 1 finds nothing, since findEnemy also compares the room, while
    // getEnemy goes by the id alone.
    EXPECT_EQ(enemies.findEnemy(3, 1), nullptr);
    EXPECT_EQ(enemies.findEnemy(1, 0), nullptr);
    // Its class's cycles and its sheet.
    ASSERT_NE(onion->cycleTable, nullptr);
    // Compares addresses: the enemy points into the manager's map and has no table of its own, so
    // the map's entry must outlive it.
    EXPECT_EQ(onion->cycleTable, &enemies.configMap.at("Enemy1"));
    // The index is a position in sheetKeys, which lists enemy types. Type 1 was the first to be
    // met, so it sits at 0.
    EXPECT_EQ(onion->sheetIndex, 0);
    EXPECT_EQ(enemies.sheetKeys, std::vector<double>{1});
    // An enemy brought in later takes the id after the rows.
    EXPECT_EQ(enemies.createEnemy(2, 6, 1, 0, 0, -1, {}), 4);
    EXPECT_EQ(enemies.getEnemy(4)->sheetIndex, 0) << "the type's sheet is shared";
}

// Types are read as numbers first. 4294967297 is 2^32 + 1, which cut down to 32 bits would become
// 1 and wrongly make an Enemy1. 5.9 drops its fraction and makes an Enemy5, and the text " 1 "
// counts as 1. Text that is no number is logged as NaN. A row with a type alone lands in column 0,
// row 0.
TEST(EnemyManager, ARowOfAnUnlistedTypeUsesItsIdAndLogsIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        PropRow enemyRow;
        const char* logged;         // null: nothing logged
        const std::type_info* made;  // null: nothing made
        double col, row;
    } cases[] = {
        {"type 40", numberRow({40, 1, 1}), "ENEMY DOESN'T EXIST: Enemy40", nullptr, 0, 0},
        {"a text type", PropRow{PropValue(std::string("abc")), PropValue(1.0), PropValue(1.0)},
         "ENEMY DOESN'T EXIST: EnemyNaN", nullptr, 0, 0},
        {"beyond 32 bits", numberRow({4294967297.0, 1, 1}), "ENEMY DOESN'T EXIST: Enemy4294967297", nullptr, 0, 0},
        {"NaN", numberRow({nan, 1, 1}), "ENEMY DOESN'T EXIST: EnemyNaN", nullptr, 0, 0},
        {"a type alone", numberRow({2}), nullptr, &typeid(dumoGame::models::enemies::Enemy2), 0, 0},
        {"a fraction", numberRow({5.9, 3, 2}), nullptr, &typeid(dumoGame::models::enemies::Enemy5), 3, 2},
        {"a text type of blanks and digits", PropRow{PropValue(std::string(" 1 ")), PropValue(4.0), PropValue(2.0)},
         nullptr, &typeid(dumoGame::models::enemies::Enemy1), 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new room for each case, so that the single row always has id 1.
        EnemyRoom room(kFloor);
        room.setRows({c.enemyRow});
        const LogCapture log;
        room.enemies().spawnRoomEnemies(0);
        // The id is used up even when the type is unlisted, which keeps the ids of later rows in
        // step with their positions.
        EXPECT_EQ(room.enemies().idCounter, 1);
        Enemy* made = room.enemies().getEnemy(1);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << testing::PrintToString(log.lines());
            EXPECT_EQ(made, nullptr);
            EXPECT_TRUE(room.enemies().liveList.empty());
        } else {
            EXPECT_FALSE(log.contains("DOESN'T EXIST"));
            ASSERT_NE(made, nullptr);
            // Enemy has virtual methods, so typeid of the dereferenced pointer gives the class
            // that was really made, not the base.
            EXPECT_EQ(typeid(*made), *c.made);
            EXPECT_EQ(made->col, c.col);
            EXPECT_EQ(made->row, c.row);
        }
    }
}

// Enemy4 takes its cycles from Enemy3, Enemy10 and Enemy11 from Enemy9, and Enemy39 from Enemy38.
// A cycle that the class defines itself wins: Enemy10 keeps "ownwalk" and takes "stun" alone.
// Enemy11 shows "walk", not "ownwalk", so its source is Enemy9 and not Enemy10.
TEST(EnemyManager, FourClassesTakeTheCyclesTheyLackFromTheirParents) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "enemies.json").string();
    // The first element of each array is the cycle's name and may differ from its key. That is how
    // the test tells Enemy10's own walk from the inherited one.
    testsupport::writeText(path, R"({
        "Enemy": {"lookForPlayerRect": [-10, -20, 30, 40]},
        "Enemy3": {"walkCycleFrames": ["walk",1,1,0,0,0,3], "dieCycleFrames": ["die",2,1,0,-1,[5]]},
        "Enemy9": {"walkCycleFrames": ["walk",1,1,0,0,0,5], "stunCycleFrames": ["stun",2,1,0,0,[6]]},
        "Enemy10": {"walkCycleFrames": ["ownwalk",1,1,0,0,10,12]},
        "Enemy38": {"animCycleFrames": ["anim",1,1,0,0,0,17]}})");
    EnemyRoom room(kFloor);
    EnemyManager& enemies = room.enemies();
    ASSERT_TRUE(enemies.loadConfig(path));

    const struct {
        double type;
        std::vector<std::string> names;  // the cycle names of its table, by key order
    } cases[] = {
        {4, {"die", "walk"}},
        {10, {"stun", "ownwalk"}},
        {11, {"stun", "walk"}},
        {39, {"anim"}},
        {9, {"stun", "walk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Enemy* enemy = room.place(c.type, 2, 6);
        ASSERT_NE(enemy, nullptr);
        ASSERT_NE(enemy->cycleTable, nullptr);
        std::vector<std::string> names;
        // The table is walked in key order, so "stunCycleFrames" comes before "walkCycleFrames"
        // and the expected names follow that order.
        for (const auto& [key, cycle] : *enemy->cycleTable) names.push_back(cycle.name);
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(enemies.configMap.count("Enemy"), 0u) << "the base entry holds the chase rectangles";
    // The rectangle is given as x, y, width, height, so [-10, -20, 30, 40] has width 30 and height
    // 40. It is a static member of Enemy, shared by the whole class and not kept per manager.
    EXPECT_EQ(Enemy::sharedLookForPlayerRect.width, 30);
    EXPECT_EQ(room.place(4, 3, 6)->lookForPlayerRect.height, 40);
}

// The queue is two parallel lists, types and names. The first name queued for a type stays:
// "enemysheet_other" for type 5 changes neither list.
TEST(EnemyManager, QueuesASheetOncePerTypeAndLoadsItAtTheEndOfTheRoomSetUp) {
    EnemyRoom room(kFloor);
    EnemyManager& enemies = room.enemies();
    enemies.queueEnemySheet(5, "enemysheet_kaiseronion");
    enemies.queueEnemySheet(5, "enemysheet_other");
    enemies.queueEnemySheet(30, "enemysheet_radishoot");
    EXPECT_EQ(enemies.preloadTypes, (std::vector<double>{5, 30}));
    EXPECT_EQ(enemies.preloadNames, (std::vector<std::string>{"enemysheet_kaiseronion", "enemysheet_radishoot"}));

    // The room's own onion is spawned before the queue is loaded, and keeps its sheet.
    room.setRows({numberRow({1, 2, 6})});
    // A room marked as initialized would not be set up again, so the flag is cleared before
    // initRoom.
    room.root.dataManager->currentRoom->initialized = false;
    enemies.queueEnemySheet(1, "enemysheet_other");
    room.root.dataManager->initRoom(0);
    // Types 5 and 30 were still queued when the set-up began and have no sheet now. The single
    // key, 1, comes from the onion in the room's row.
    EXPECT_EQ(enemies.sheetKeys, (std::vector<double>{1})) << "the room set-up empties the queue first";
    // Type 1 already has a sheet, so loading the queue adds no second key for it and type 5 goes
    // to index 1.
    enemies.queueEnemySheet(1, "enemysheet_other");
    enemies.queueEnemySheet(5, "enemysheet_kaiseronion");
    enemies.preloadSheets();
    EXPECT_EQ(enemies.sheetKeys, (std::vector<double>{1, 5}));
    EXPECT_TRUE(enemies.preloadTypes.empty());
    // A kaiser onion brought in later finds its type's sheet.
    EXPECT_EQ(room.place(5, 3, 6)->sheetIndex, 1);
}

// The takers get ids 1 to 4 in the order they are added: 1, 3 and 4 are in group 7, and 2 is in
// group 8.
TEST(EnemyManager, GroupMessagesGoToEveryOtherMemberOfTheGroup) {
    EnemyRoom room(kFloor);
    EnemyManager& enemies = room.enemies();
    std::vector<std::string> notes;
    addNoteTaker(enemies, notes, 7);
    addNoteTaker(enemies, notes, 8);
    addNoteTaker(enemies, notes, 7);
    addNoteTaker(enemies, notes, 7);
    // Leaves a hole in the middle of the live list, which the group walk has to step over.
    enemies.removeEnemy(3, true);  // a kept null entry

    // The list is walked from its end, so the newest member comes first.
    EXPECT_EQ(enemies.getGroupIds(0, 7), (std::vector<double>{4, 1}));
    enemies.broadcastToGroup(4, 7, "stun");
    EXPECT_EQ(notes, std::vector<std::string>{"1 stun from 4"});
    notes.clear();
    // The sender need not belong to the group. Enemy 2 is in group 8, so nobody in group 7 is left
    // out this time.
    enemies.broadcastToGroup(2, 7, "unstun");
    EXPECT_EQ(notes, (std::vector<std::string>{"4 unstun from 2", "1 unstun from 2"}));
}

// The onion gets id 1 in column 2, the kaiser onion id 2 in column 9. The columns matter for the
// view checks at the end.
TEST(EnemyManager, SignalsKillAPlacedEnemyAndLookupsSkipTheGone) {
    EnemyRoom room(kFloor);
    EnemyManager& enemies = room.enemies();
    Enemy* onion = room.place(1, 2, 6);
    Enemy* kaiser = room.place(5, 9, 6);
    ASSERT_TRUE(onion && kaiser);
    enemies.signalEnemy(0, 99, true, 1, false);
    EXPECT_FALSE(onion->dead || kaiser->dead) << "an id of no enemy";
    // The first argument is a room, and 5 is not the kaiser onion's. The id alone decides who gets
    // the signal.
    enemies.signalEnemy(5, kaiser->id, false, 3, true);
    EXPECT_TRUE(kaiser->dead) << "the room is not looked at";
    EXPECT_EQ(kaiser->dirX, 1);
    EXPECT_EQ(room.root.userData->levelScore, 10);

    EXPECT_TRUE(enemies.isTypeOnScreen(1));
    EXPECT_FALSE(enemies.isTypeOnScreen(2));
    // One match is enough: 42 belongs to no enemy, but the onion is in view.
    EXPECT_TRUE(enemies.anyOnScreen({42, onion->id}));
    EXPECT_FALSE(enemies.anyOnScreen({42, 43}));
    // Out of the view's window, by more than its margin of 2 tiles.
    room.root.levelView->lastCol = 0;
    // The window now ends at column 0 and its margin reaches column 2. The kaiser onion in column
    // 9 is outside, while the onion in column 2 is still just inside.
    EXPECT_FALSE(enemies.isTypeOnScreen(5));
    EXPECT_TRUE(enemies.anyOnScreen({onion->id}));
}

// The second argument of removeEnemy says whether the slot stays in the live list as null or is
// closed up. Keeping it leaves the positions of the others unchanged.
TEST(EnemyManager, RemovalsRecordTheKillsOfTheDeadOnly) {
    EnemyRoom room(kFloor);
    EnemyManager& enemies = room.enemies();
    dumoGame::data::UserData& user = *room.root.userData;
    Enemy* dead = room.place(1, 2, 6);
    Enemy* living = room.place(2, 5, 6);
    room.place(5, 8, 6);
    dead->hit(1, 1, false, "spatula");
    ASSERT_TRUE(dead->dead);

    enemies.removeEnemy(dead->id, true);
    EXPECT_EQ(enemies.liveList.size(), 3u) << "the slot is kept";
    EXPECT_EQ(enemies.liveList.front(), nullptr);
    EXPECT_EQ(user.levelKills, 1);
    EXPECT_EQ(user.enemyKills.at(1), 1);
    enemies.removeEnemy(1, false);
    EXPECT_EQ(user.levelKills, 1) << "a second removal does nothing";
    enemies.removeEnemy(living->id, false);
    EXPECT_EQ(user.levelKills, 1) << "a living enemy records no kill";
    // Three entries less the living enemy's, which was closed up: the null slot and the kaiser
    // onion are left.
    EXPECT_EQ(enemies.liveList.size(), 2u);

    enemies.removeAllEnemies();
    // Ids start again after the number of null slots that were in the list. There was one, so the
    // next enemy gets id 2. With the list emptied by hand first, the same call starts them from 1.
    EXPECT_EQ(enemies.idCounter, 1) << "the kept null entry is counted";
    EXPECT_EQ(room.place(1, 2, 6)->id, 2);
    enemies.liveList.clear();
    enemies.removeAllEnemies();
    EXPECT_EQ(room.place(1, 2, 6)->id, 1);
}

// A killed onion that stays dead strikes its row: the room's next set-up
// places nothing there, and the other rows keep their ids.
TEST(EnemyManager, AKilledEnemyThatStaysDeadDoesNotComeBack) {
    // The row {1, 5, 6, -1, 0} switches staying dead off with its fifth value. The shorter rows
    // leave it out, and the first one shows that staying dead is then on.
    EnemyRoom room(kFloor);
    dumoGame::data::DataManager& data = *room.root.dataManager;
    room.setRows({numberRow({1, 2, 6}), numberRow({1, 5, 6, -1, 0}), numberRow({2, 8, 6})});
    // Enters the room as if anew: without clearing the flag, initRoom would keep the enemies that
    // are already there.
    const auto enter = [&] {
        data.currentRoom->initialized = false;
        data.initRoom(0);
    };
    enter();
    EnemyManager& enemies = room.enemies();
    ASSERT_EQ(enemies.liveList.size(), 3u);
    enemies.getEnemy(1)->die(1);
    enemies.getEnemy(2)->die(1);  // its row clears stays dead
    enemies.getEnemy(1)->die(1);  // a juggle strikes nothing more

    const std::vector<PropRow>& rows = data.currentRoom->enemyArray;
    ASSERT_EQ(rows.size(), 3u);
    // The struck row is not erased but cut down to a single type 0. It makes no enemy yet still
    // uses up an id, so the rows behind it keep theirs.
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].number, 0);
    EXPECT_EQ(rows[1].size(), 5u);
    EXPECT_EQ(rows[2].size(), 3u);

    enter();
    ASSERT_EQ(enemies.liveList.size(), 2u);
    EXPECT_EQ(enemies.getEnemy(1), nullptr);
    EXPECT_NE(enemies.getEnemy(2), nullptr);
    EXPECT_NE(enemies.getEnemy(3), nullptr);

    // Enemies brought in later have ids beyond the rows and strike nothing.
    Enemy* later = room.place(1, 9, 6);
    // The three rows take ids 1 to 3, so id 4 has no row behind it and its death must leave the
    // array alone.
    ASSERT_EQ(later->id, 4);
    later->die(-1);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].size(), 3u);
}

}  // namespace
