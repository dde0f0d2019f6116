/*
 * Drives a DataManager through small JSON and XML files written to a temporary folder, then checks
 * what it holds and what it logs. A JSON table supplies tile numbers, tile lists, prices and enemy
 * names, which the lookups answer from. A levels document supplies elements from which
 * setupLevelScreens builds a world and its rooms, so loading has to come before setting up. Saved
 * checkpoints take precedence over the document when their own level is set up again. Refused
 * input matters as much as good input: a bad table leaves the old one in place, while a bad levels
 * document clears the level data.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CheckpointData.h"
#include "DataManager.h"
#include "Fixtures.h"
#include "LevelsXml.h"
#include "LogCapture.h"
#include "Room.h"
#include "SpecialTiles.h"
#include "World.h"

namespace {

using dumoGame::data::DataManager;
using dumoGame::data::NumberRows;
using dumoGame::data::Room;
using testsupport::LevelsXml;
using testsupport::LogCapture;
using testsupport::TempDir;
using testsupport::XmlRecord;

using testsupport::kCollision, testsupport::kThru, testsupport::kGrab, testsupport::kLadder, testsupport::kSlope;

// Mixes good entries with ones of the wrong type, since the tests depend on how each is treated.
// Enemy id 7 appears twice to show which entry wins, and tile 22 stands in several lists at once.
// The bare word nan is not standard JSON, yet the loader has to accept it. Many expected values
// below come from this text, so a change here reaches several tests.
const char* const kTable = R"({
"COLLISION_TILE_NUMBER": 900, "THRUBLOCK_TILE_NUMBER": 901, "GRAB_TILE_NUMBER": 902,
"LADDER_TILE_NUMBER": 903, "SLOPE_TILE_NUMBER": 904,
"outfitPrices": [[0, 100, 200, 300, 400], [0, 50], 7, [true, "x", null, 9]],
"coinsToUnlockWorld": [0, 5, true, "x", 12],
"enemyKey": [{"id": 7, "title": "Onion", "clip": "onion"}, {"id": 7, "title": "Leek", "clip": "leek"},
             {"id": 3, "title": 5}, "stray", {"id": 9, "title": "Pepper", "clip": "pepper"}],
"solidTileList": [1, 2, 3, 22, 70000, 2.5, -3], "thruTileList": [10, 11, 1e6],
"slopeTileList_45A": [20], "slopeTileList_45B": [21], "slopeTileList_22C": [22, 23],
"slopeTileList_22E": [30], "slopeTileList_67D": [31], "slopeTileList_solid": [22],
"standardCollisionArray": [[1, 2], [3]], "lonelyTileList": 5, "nanTileList": [nan, 4, nan],
"notAList": [1]
})";

// GoogleTest makes a new fixture object for each test, so every test starts with an empty folder
// and a DataManager that has loaded nothing.
class DataManagerTest : public ::testing::Test {
protected:
    // Returns the full path so that the result can go straight into a load call. Writing under a
    // name already used puts the new text in place of the old, which the tests that load twice
    // rely on.
    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        testsupport::writeText(path, text);
        return path.string();
    }

    bool loadTable(const std::string& text) { return data.loadDataJson(write("datamanager.json", text)); }
    bool loadLevels(const LevelsXml& levels) { return data.loadLevels(write("levels.xml", levels.text())); }

    // Declared before the manager, so it is destroyed after it and the folder outlasts the object
    // that read from it.
    TempDir dir;
    DataManager data{nullptr};
};

TEST_F(DataManagerTest, ReadsTheTableWithEveryElementRule) {
    ASSERT_TRUE(loadTable(kTable));
    EXPECT_EQ(data.collisionTile, kCollision);
    EXPECT_EQ(data.thrublockTile, kThru);
    EXPECT_EQ(data.grabTile, kGrab);
    EXPECT_EQ(data.ladderTile, kLadder);
    EXPECT_EQ(data.slopeTile, kSlope);
    // Wrong elements become 0 and a row that is no list becomes an empty row, instead of being
    // left out. Positions therefore hold: the 9 in the last row is still found at outfit 3 of
    // customer 3.
    EXPECT_EQ(data.outfitPrices, (NumberRows{{0, 100, 200, 300, 400}, {0, 50}, {}, {0, 0, 0, 9}}));
    // Only numbers count as numbers here: true becomes 0, not 1.
    EXPECT_EQ(data.coinsToUnlockWorld, (std::vector<double>{0, 5, 0, 0, 12}));
    // The text "stray" still takes a place in the key, as an entry with id 0, so Pepper keeps
    // index 4.
    ASSERT_EQ(data.enemyKey.size(), 5u);
    EXPECT_EQ(data.enemyKey[1].title, "Leek");
    EXPECT_EQ(data.enemyKey[2].id, 3);
    EXPECT_EQ(data.enemyKey[2].title, "");
    EXPECT_EQ(data.enemyKey[2].clip, "");
    EXPECT_EQ(data.enemyKey[3].id, 0);
    EXPECT_EQ(data.enemyKey[4].clip, "pepper");

    // Nine are kept: the solid, thru and nan lists and the six whose names begin with
    // slopeTileList. A matching name is not enough, as lonelyTileList holds a plain number and is
    // passed over without failing the load.
    EXPECT_EQ(data.tileLists().size(), 9u);  // the arrays under names holding "TileList"
    EXPECT_FALSE(data.tileLists().contains("lonelyTileList"));
    EXPECT_FALSE(data.tileLists().contains("standardCollisionArray"));
    // Both NaN entries are gone and only the 4 remains.
    EXPECT_EQ(data.tileLists().at("nanTileList").size(), 1u);
    EXPECT_TRUE(data.isInTileList("thruTileList", 11));
    EXPECT_FALSE(data.isInTileList("thruTileList", 12));
    EXPECT_FALSE(data.isInTileList("noSuchTileList", 11));
    // NaN equals nothing, itself included, so it can't be a member even of the list that named it.
    EXPECT_FALSE(data.isInTileList("nanTileList", NAN));
}

TEST_F(DataManagerTest, ASecondTableReplacesTheFirst) {
    ASSERT_TRUE(loadTable(kTable));
    // A table with a single key is valid. Everything it doesn't mention goes back to zero or empty
    // and is not carried over from the first table.
    ASSERT_TRUE(loadTable(R"({"coinsToUnlockWorld": [4]})"));
    EXPECT_EQ(data.collisionTile, 0);
    EXPECT_EQ(data.grabTile, 0);
    EXPECT_TRUE(data.outfitPrices.empty());
    EXPECT_TRUE(data.enemyKey.empty());
    EXPECT_TRUE(data.tileLists().empty());
    // Tile 2 was solid and tile 21 a slope under the first table, so whatever tileIs answers from
    // must be replaced along with the lists.
    EXPECT_EQ(data.tileIs("collision", {2}), 0) << "the first table's tiles are forgotten";
    EXPECT_EQ(data.tileIs("slope", {21}), 0);
    EXPECT_EQ(data.coinsToUnlockWorld, (std::vector<double>{4}));
}

TEST_F(DataManagerTest, AMissingOrBrokenTableChangesNothing) {
    ASSERT_TRUE(loadTable(kTable));
    {
        const LogCapture log;
        // The text breaks off inside a list, after a complete collision number. Getting 5
        // afterwards would mean that values were taken over before the whole text had been parsed.
        EXPECT_FALSE(loadTable(R"({"COLLISION_TILE_NUMBER": 5, "solidTileList": [1,)"));
        EXPECT_EQ(log.count("datamanager.json: not valid JSON (import the game again)"), 1u);
    }
    EXPECT_EQ(data.collisionTile, kCollision);
    EXPECT_EQ(data.tileLists().size(), 9u);
    {
        // Of another shape: refused whole, none of its keys taken.
        const LogCapture log;
        // This text parses, but solidTileList must be a list when it is present. The message names
        // the key and the type found, and the collision number ahead of it is not taken either.
        EXPECT_FALSE(loadTable(R"({"COLLISION_TILE_NUMBER": 5, "solidTileList": 1})"));
        EXPECT_EQ(log.count(R"(datamanager.json: "solidTileList" is a number, not a list (import the game again))"), 1u);
    }
    EXPECT_EQ(data.collisionTile, kCollision);
    EXPECT_EQ(data.tileLists().size(), 9u);

    DataManager fresh(nullptr);
    const std::string missing = (dir.path() / "nothing.json").string();
    const LogCapture log;
    EXPECT_FALSE(fresh.loadDataJson(missing));
    EXPECT_TRUE(log.contains("Cannot read " + missing + ": No such file or directory (import the game again)"));
    EXPECT_EQ(fresh.getOutfitPrice(0, 0), 999999);
    EXPECT_EQ(fresh.getEnemyTitle(-1, 7), "???");
    EXPECT_EQ(fresh.getEnemyClip(0, 7), "???");
    EXPECT_EQ(fresh.getEnemyId(0), -1);
}

TEST_F(DataManagerTest, TileKindsOfAStack) {
    ASSERT_TRUE(loadTable(kTable));
    using Stack = std::vector<double>;
    // A cell is a stack of tiles, and one matching tile is enough: [0, 1] is solid because of the
    // 1. "collision" accepts the table's collision number as well as solidTileList, while
    // "naturalcollision" accepts the list alone; "thru" and "thrublock" differ the other way, as
    // "thrublock" wants the number itself. Slope kinds answer with a shape number, not just 1:
    // tile 21 from list 45B gives 2 as a slope and 1 as a reversed ceiling slope. Tile 22 is also
    // in the solid lists and gives 0 there, where tile 23 gives 3.
    const struct {
        Stack stack;
        std::string kind;
        double value;
    } cases[] = {
        {{}, "collision", 0},           {{}, "slope", 0},
        {{kCollision}, "collision", 1}, {{kCollision}, "naturalcollision", 0},
        {{kCollision}, "thru", 0},      {{kThru}, "thru", 1},
        {{kThru}, "thrublock", 1},      {{kThru}, "collision", 0},
        {{kGrab}, "grab", 1},           {{kGrab}, "ladder", 0},
        {{kLadder}, "ladder", 1},       {{2}, "collision", 1},
        {{2}, "naturalcollision", 1},   {{2}, "grab", 0},
        {{10}, "thru", 1},              {{10}, "thrublock", 0},
        {{kCollision, 10}, "thru", 1},  {{0, 1}, "collision", 1},
        {{21}, "slope", 2},             {{21}, "ceilingslopereverse", 1},
        {{21}, "solidslope", 0},        {{21}, "ceilingslope", 0},
        {{23}, "slope", 5},             {{23}, "ceilingslopereverse", 3},
        {{22}, "slope", 5},             {{22}, "ceilingslopereverse", 0},
        {{22}, "solidslope", 5},        {{20}, "ceilingslopereverse", 2},
        {{30}, "ceilingslope", 3},      {{30}, "ceilingslopereverse", 3},
        {{31}, "slope", 10},            {{31}, "ceilingslopereverse", 8},
        {{0, 31}, "slope", 10},         {{kSlope}, "slope", 0},
        {{2}, "wall", 0},               {{NAN}, "collision", 0},
        // Numbers other than small whole ones.
        {{70000}, "collision", 1},      {{69999}, "collision", 0},
        {{2.5}, "collision", 1},        {{2.5}, "thru", 0},
        {{-3}, "collision", 1},         {{-2}, "collision", 0},
        {{1e6}, "thru", 1},             {{1e6}, "collision", 0},
        {{-0.0}, "collision", 0},       {{32}, "slope", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.tileIs(c.kind, c.stack), c.value) << c.kind << " of " << testing::PrintToString(c.stack);

    // With no collision number in the table, every empty cell (the stack [0]) is solid.
    DataManager bare(nullptr);
    // An empty object is a valid table. The collision number is then 0, the same as the tile in an
    // empty cell, which is why the match counts as "collision" but not as "naturalcollision".
    ASSERT_TRUE(bare.loadDataJson(write("bare.json", "{}")));
    EXPECT_EQ(bare.tileIs("collision", {0}), 1);
    EXPECT_EQ(bare.tileIs("naturalcollision", {0}), 0);
    EXPECT_EQ(bare.tileIs("thru", {0}), 0);
}

TEST_F(DataManagerTest, KeyNamesByFlashKeyCode) {
    // The codes below index the vector without a bounds check, the highest being 222, so a shorter
    // one has to stop the test here.
    ASSERT_EQ(data.keyNames.size(), 223u);
    const struct {
        size_t code;
        std::string name;
    } cases[] = {
        {65, "A"},  {90, "Z"},     {48, "0"},  {57, "9"},  {38, "Up"}, {32, "Space"}, {220, "|"}, {222, "'"},
        {187, "+="}, {111, "Num /"}, {108, ""}, {0, ""},    {64, ""},   {91, ""},     {221, "]"},
    };
    // Codes without a key name, such as 0, 64 and 108, hold an empty text, so the vector can be
    // indexed by key code directly.
    for (const auto& c : cases) EXPECT_EQ(data.keyNames[c.code], c.name) << c.code;
    // Without the user data's bindings every action has code 0, which has no name.
    EXPECT_EQ(data.getKeyName("keyCodeJump"), "???");
}

TEST_F(DataManagerTest, OutfitPricesAndTheEnemyKeyFallBackOutsideTheirLists) {
    ASSERT_TRUE(loadTable(kTable));
    // Fractions are dropped, so outfit 1.9 costs the same as outfit 1, but a negative number is
    // refused even when dropping its fraction would give 0. Customer 2 has an empty row, because
    // the table holds a 7 there, and so has no price at all.
    const struct {
        double customer, outfit, price;
    } prices[] = {
        {0, 4, 400},     {0, 5, 999999},   {1, 1, 50},     {1, 1.9, 50},    {2, 0, 999999}, {3, 3, 9},
        {-0.5, 0, 999999}, {0, -0.5, 999999}, {NAN, 0, 999999}, {0, NAN, 999999}, {4, 0, 999999}, {1e300, 0, 999999},
    };
    for (const auto& c : prices)
        EXPECT_EQ(data.getOutfitPrice(c.customer, c.outfit), c.price) << c.customer << "/" << c.outfit;

    // Unlike the prices, this lookup drops the fraction first: -0.5 becomes 0 and finds the id 7.
    const struct {
        double index, id;
    } ids[] = {{0, 7}, {-0.5, 7}, {4.5, 9}, {-1, -1}, {5, -1}, {NAN, -1}, {1e300, -1}};
    for (const auto& c : ids) EXPECT_EQ(data.getEnemyId(c.index), c.id) << c.index;

    // A usable index wins and the id is then ignored, so (1, 99) gives Leek, and (2, 7) gives the
    // empty title of entry 2 and not Onion. Otherwise the first entry with that id is taken, which
    // is Onion for 7. Here -0.5 is no usable index: with id 9 it gives Pepper, not entry 0.
    const struct {
        double index, id;
        std::string title, clip;
    } names[] = {
        {-1, 7, "Onion", "onion"}, {1, 99, "Leek", "leek"}, {-1, 99, "???", "???"}, {2, 7, "", ""},
        {4, 7, "Pepper", "pepper"}, {5, 9, "Pepper", "pepper"}, {-0.5, 9, "Pepper", "pepper"},
        {NAN, 3, "", ""},           {-1, 0, "", ""},
    };
    for (const auto& c : names) {
        EXPECT_EQ(data.getEnemyTitle(c.index, c.id), c.title) << c.index << "/" << c.id;
        EXPECT_EQ(data.getEnemyClip(c.index, c.id), c.clip) << c.index << "/" << c.id;
    }
}

// The tileset text doubles as the level number by which a world is found, and ids lists the rooms
// in playing order.
XmlRecord world(const std::string& tileset, const std::string& startRoom, const std::vector<int>& ids) {
    XmlRecord record;
    record.set("tileset", tileset).set("worldTitle", "Land " + tileset).set("roomArray", testsupport::roomArrayText(ids));
    // An empty start room leaves the attribute out altogether, so a test can have a world that
    // names none.
    if (!startRoom.empty()) record.set("startRoom", startRoom);
    return record;
}

// The tiles are given as text, with | between rows and commas between cells.
XmlRecord room(int id, const std::string& tiles) {
    return XmlRecord().set("roomID", std::to_string(id)).set("tileArray", tiles);
}

TEST_F(DataManagerTest, LevelDocumentsAreFoundByElementName) {
    LevelsXml levels;
    levels.rooms = {room(1, "1"), room(2, "2")};
    // Three worlds for three cases: a complete one, one whose number has a space before it, and
    // one without title or rooms.
    levels.worlds = {world("0", "1", {1}), world(" 3", "1", {2}), XmlRecord().set("tileset", "4")};
    ASSERT_TRUE(loadLevels(levels));
    EXPECT_EQ(data.levelNodes.size(), 2u);
    EXPECT_EQ(data.worldNodes.size(), 3u);
    // The node returned is the very element in the list, compared by address.
    EXPECT_EQ(data.findWorldNode(0), data.worldNodes[0]);
    EXPECT_EQ(data.findWorldNode(3), nullptr);  // the text " 3" is not the level 3
    EXPECT_EQ(data.getWorldTitle(0), "Land 0");
    // World 4 exists but has no title, which gives an empty text. The placeholder title below is
    // for levels that have no world element.
    EXPECT_EQ(data.getWorldTitle(4), "");
    EXPECT_EQ(data.getWorldTitle(7), "Doesn't Exist Yet!");

    // Elements count only as direct children of the first "levels" and "worlds".
    ASSERT_TRUE(data.loadLevels(write("nested.xml",
                                      "<data><levels><group><level/></group><level/></levels><levels><level/></levels>"
                                      "<other><world/></other><worlds><world/><w><world/></w></worlds></data>")));
    // The text holds three level and three world elements, but only one of each stands where it
    // counts.
    EXPECT_EQ(data.levelNodes.size(), 1u);
    EXPECT_EQ(data.worldNodes.size(), 1u);
}

// Levels of another shape hold no game: the document is refused with the
// reason, as one that does not parse is, and no level data stays.
TEST_F(DataManagerTest, LevelsOfAnotherShapeAreRefused) {
    // Good and bad documents are written to this same path, so the message can be compared in
    // full.
    const std::string path = (dir.path() / "levels.xml").string();
    for (const auto& [text, why] :
         {std::pair{"<notlevels/>", "it holds no levels and worlds elements"},
          std::pair{"<data><levels><level/></levels></data>", "it holds no levels and worlds elements"},
          std::pair{"<data><worlds><world/></worlds></data>", "it holds no levels and worlds elements"},
          std::pair{"<data><levels><group><level/></group></levels><worlds><world/></worlds></data>",
                    "its levels element holds no level"},
          std::pair{"<data><levels><level/></levels><worlds><other/></worlds></data>",
                    "its worlds element holds no world"},
          std::pair{"<data><levels>", "not valid XML"}}) {
        SCOPED_TRACE(text);
        LevelsXml levels;
        levels.rooms = {room(1, "1")};
        levels.worlds = {world("0", "1", {1})};
        // Every case starts from a document that loads, so the empty lists checked below show that
        // something was cleared and not merely never filled.
        ASSERT_TRUE(loadLevels(levels));
        const LogCapture log;
        EXPECT_FALSE(data.loadLevels(write("levels.xml", text)));
        EXPECT_TRUE(log.contains("Cannot read " + path + ": " + why + " (import the game again)"));
        // This differs from the JSON table, whose earlier values outlive a failed load. Here the
        // document and both node lists go together, and looking up a world finds nothing.
        EXPECT_FALSE(data.levelsDocument);
        EXPECT_TRUE(data.levelNodes.empty() && data.worldNodes.empty());
        EXPECT_EQ(data.findWorldNode(0), nullptr);
    }
}

TEST_F(DataManagerTest, UnreadableLevelsFailTheLoad) {
    const std::string missing = (dir.path() / "levels.xml").string();
    {
        const LogCapture log;
        EXPECT_FALSE(data.loadLevels(missing));
        // Only the start of the message is compared, which leaves the system's own reason open.
        EXPECT_TRUE(log.contains("Cannot read " + missing + ": "));
    }
    LevelsXml levels;
    levels.rooms = {room(1, "1")};
    levels.worlds = {world("0", "1", {1})};
    // A good document goes in first, so that the failed load after it has level data to drop.
    ASSERT_TRUE(loadLevels(levels));
    const LogCapture log;
    EXPECT_FALSE(data.loadLevels(write("broken.xml", "<data><levels></levels>")));
    EXPECT_TRUE(log.contains("XML: "));
    EXPECT_FALSE(data.levelsDocument);
    EXPECT_TRUE(data.levelNodes.empty() && data.worldNodes.empty());
    EXPECT_EQ(data.findWorldNode(0), nullptr);
}

TEST_F(DataManagerTest, SettingUpALevelBuildsItsRoomsFromTheFirstMatchingElements) {
    LevelsXml levels;
    // Two elements carry the id 12. The door is put on the first of them, so both the tiles and
    // the door show which one was used.
    levels.rooms = {room(11, "1,2,3|4,5,6"), room(12, "7"), room(12, "8"), room(13, "")};
    levels.rooms[1].set("doorArray", "0,0,1,1");
    levels.worlds = {world("0", "2", {11, 12}), world("1", "1", {13}), world("2", "1", {11, 14})};
    ASSERT_TRUE(loadLevels(levels));

    const LogCapture log;
    data.setupLevelScreens(0);
    EXPECT_TRUE(log.contains(">>>>> Setup Level Screens: 0"));
    EXPECT_TRUE(log.contains(">>>>> Normal Loading"));
    EXPECT_EQ(data.levelNumber, 0);
    EXPECT_EQ(data.tileset, 0);
    ASSERT_TRUE(data.world);
    // Start rooms count from 1 in the document and from 0 in the manager, so "2" is stored as 1.
    EXPECT_EQ(data.world->startRoom, 1);
    ASSERT_EQ(data.rooms.size(), 2u);
    EXPECT_EQ(data.currentRoomIndex, 1);
    EXPECT_EQ(data.currentRoom, data.rooms[1].get());
    EXPECT_EQ(data.rooms[0]->tileArray.size(), 2u);
    // Tiles nest as row, cell and stack, so the text "7" becomes one row with one cell holding one
    // tile. Room 11 has two rows, from its single | sign.
    EXPECT_EQ(data.rooms[1]->tileArray, (std::vector<std::vector<std::vector<double>>>{{{7}}}));
    EXPECT_EQ(data.rooms[1]->doorArray.size(), 1u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(data.rooms[i]->index, double(i));
        EXPECT_EQ(data.rooms[i]->level, 0);
        EXPECT_FALSE(data.rooms[i]->initialized);
    }

    // Room 14 has no element: the level would be half made, and is refused.
    {
        const LogCapture refused;
        // Room 11 exists, so the failure comes at the second room, which the message counts from
        // 1. The rooms of level 0, set up just before, are gone as well.
        data.setupLevelScreens(2);
        EXPECT_TRUE(refused.contains("Level 2 refused: room 2: levels.xml holds no level with roomID 14"));
        EXPECT_EQ(data.currentRoom, nullptr);
        EXPECT_TRUE(data.rooms.empty());
    }

    // A refusal doesn't block later set-ups. Room 13 has an empty tile text and is accepted all
    // the same.
    data.setupLevelScreens(1);
    ASSERT_EQ(data.rooms.size(), 1u);
    EXPECT_EQ(data.currentRoom, data.rooms[0].get());
    EXPECT_EQ(data.rooms[0]->roomID, 13);
    EXPECT_EQ(data.levelNumber, 1);
}

TEST_F(DataManagerTest, AMissingWorldFallsBackToLevelOne) {
    LevelsXml levels;
    levels.rooms = {room(1, "1"), room(2, "2")};
    levels.worlds = {world("1", "1", {1}), world("2", "1", {2, 2})};
    ASSERT_TRUE(loadLevels(levels));
    {
        const LogCapture log;
        // The log counts worlds from 1 while the code counts levels from 0, so "World 2" in the
        // message and level 1 below are the same one.
        data.setupLevelScreens(5);
        EXPECT_TRUE(log.contains("WORLD DOESN'T EXIST YET! Fixer -- Default to World 2."));
    }
    EXPECT_EQ(data.levelNumber, 1);
    // The tiles are those of the world played.
    EXPECT_EQ(data.tileset, 1);
    ASSERT_EQ(data.rooms.size(), 1u);
    // Level number, tileset and rooms must all come from the world used instead. None of them may
    // keep the 5 that was asked for.
    EXPECT_EQ(data.rooms[0]->roomID, 1);
    EXPECT_EQ(data.rooms[0]->level, 1);

    // Without a world for level 1 either, the level in place stays.
    data.setupLevelScreens(2);
    ASSERT_EQ(data.rooms.size(), 2u);
    // Loading a new document doesn't touch the rooms already built; those change only when a level
    // is set up.
    levels.worlds = {world("2", "1", {2})};
    ASSERT_TRUE(loadLevels(levels));
    data.setupLevelScreens(6);
    EXPECT_EQ(data.tileset, 2);
    EXPECT_EQ(data.levelNumber, 2);
    // The new document gives level 2 a single room, so finding two proves that the old rooms were
    // kept and not built again.
    EXPECT_EQ(data.rooms.size(), 2u);
    EXPECT_EQ(data.currentRoom, data.rooms[0].get());
}

// A start room that is none of the world's rooms leaves no room current: the
// level is refused with the reason, as one whose rooms cannot be played.
TEST_F(DataManagerTest, AStartRoomOutsideTheWorldLeavesNoRoomCurrent) {
    // With three rooms, 1, 2 and 3 are the valid starts. A missing attribute reads as NaN, 0 would
    // mean index -1, and 1.5 is refused instead of being cut to 1. The second text of each pair is
    // the number as the message prints it, with 1e12 written out and -1e300 in exponent form.
    for (const auto& [start, named] : {std::pair{"", "NaN"}, std::pair{"0", "0"}, std::pair{"4", "4"},
                                       std::pair{"1e12", "1000000000000"}, std::pair{"-1e300", "-1e+300"},
                                       std::pair{"nan", "NaN"}, std::pair{"1.5", "1.5"}}) {
        LevelsXml levels;
        levels.rooms = {room(1, "1")};
        levels.worlds = {world("0", start, {1, 1, 1})};
        ASSERT_TRUE(loadLevels(levels));
        const LogCapture log;
        data.setupLevelScreens(0);
        EXPECT_TRUE(log.contains(std::string("Level 0 refused: its start room ") + named + " is none of its 3 rooms"))
            << start;
        EXPECT_TRUE(data.rooms.empty()) << start;
        // The rooms are dropped too, so no level remains with rooms but no current one.
        EXPECT_EQ(data.currentRoom, nullptr) << start;
    }
}

TEST_F(DataManagerTest, ChangingRoomsTakesAnyIndexAndSelectsOnlyRoomsThatExist) {
    LevelsXml levels;
    levels.rooms = {room(1, "1")};
    levels.worlds = {world("0", "1", {1, 1, 1})};
    ASSERT_TRUE(loadLevels(levels));
    data.setupLevelScreens(0);
    const struct {
        double index;
        int room;  // -1: none
    } cases[] = {{2, 2}, {-1, -1}, {3, -1}, {1.7, 1}, {-0.5, -1}, {NAN, -1}, {1e300, -1}, {0, 0}};
    for (const auto& c : cases) {
        // Taken before the change, because the manager drops its own pointer; the room itself
        // stays alive in the rooms list.
        Room* left = data.currentRoom;
        // Set by hand so that its being reset is visible: leaving a room must make it count as not
        // yet initialized, even when no room follows.
        if (left) left->initialized = true;
        data.setCurrentRoom(c.index);
        if (left) {
            EXPECT_FALSE(left->initialized) << c.index;
        }
        EXPECT_EQ(data.currentRoom, c.room < 0 ? nullptr : data.rooms[size_t(c.room)].get()) << c.index;
        // The index is kept as given, 1.7 included, although room 1 is selected. NaN needs its own
        // test because it never equals itself.
        if (std::isnan(c.index))
            EXPECT_TRUE(std::isnan(data.currentRoomIndex));
        else
            EXPECT_EQ(data.currentRoomIndex, c.index);
    }

    data.clearRooms();
    EXPECT_EQ(data.currentRoom, nullptr);
    EXPECT_FALSE(data.world);
    EXPECT_TRUE(data.rooms.empty());
    const LogCapture log;
    // Nothing was saved in this test, so this also shows that clearing without a checkpoint is
    // allowed and still logged.
    data.clearCheckpoint();
    EXPECT_TRUE(log.contains("Clearing Checkpoint"));
    EXPECT_FALSE(data.checkpoint);
}

TEST_F(DataManagerTest, LevelNineIsKnownByItsNumber) {
    LevelsXml levels;
    levels.rooms = {room(1, "1")};
    levels.worlds = {world("9", "1", {1}), world("1", "1", {1})};
    ASSERT_TRUE(loadLevels(levels));
    // False before any level has been set up, too.
    EXPECT_FALSE(data.isLevel9());
    data.setupLevelScreens(9);
    EXPECT_TRUE(data.isLevel9());
    // What counts is the level actually played, not the one asked for.
    data.setupLevelScreens(19);  // falls back to level 1
    EXPECT_FALSE(data.isLevel9());
}

// Starts each test on level 0 with three rooms and room index 1 current. The rooms differ in their
// start points: the first has none, the second a full one with a start tile, the third only two
// numbers. Level 1 is there as another level to switch to.
class CheckpointTest : public DataManagerTest {
protected:
    void SetUp() override {
        LevelsXml levels;
        // Room 2 is four tiles wide and five high, so that its start tile lies in it.
        levels.rooms = {room(1, "1,1"), room(2, "2,2,2,2|0|0|0|0").set("startPoint", "0,3,4"),
                        room(3, "3").set("startPoint", "0,5")};
        levels.worlds = {world("0", "2", {1, 2, 3}), world("1", "1", {1})};
        ASSERT_TRUE(loadLevels(levels));
        data.setupLevelScreens(0);
        ASSERT_EQ(data.currentRoomIndex, 1);
    }

    // What the player changes in a room: a stamped tile.
    void stamp(size_t roomIndex, double tile) { data.rooms[roomIndex]->tileArray[0][0].push_back(tile); }
    // Returns a copy, so the result doesn't depend on rooms that a later set-up replaces.
    std::vector<double> cell(size_t roomIndex) const { return data.rooms[roomIndex]->tileArray[0][0]; }
};

TEST_F(CheckpointTest, ALevelSetUpAgainResumesFromTheSnapshot) {
    stamp(0, 50);
    {
        const LogCapture log;
        data.saveCheckpoint(14, 6);
        EXPECT_TRUE(log.contains("Saving Checkpoint..."));
        EXPECT_TRUE(log.contains("(Set startpoint to checkpoint coords)"));
        // The world is counted from 1 here and the room from 0: level 0 is World 1, and Room 1 is
        // the second room.
        EXPECT_TRUE(log.contains("New Checkpoint Data created (World 1, Checkpoint Room 1 (at 14,6), 3 room states saved)"));
    }
    ASSERT_TRUE(data.checkpoint);
    EXPECT_EQ(data.checkpoint->level, 0);
    // The checkpoint's coordinates go into the snapshot's copy of the room, and that start point
    // takes effect once the level is set up again.
    EXPECT_EQ(data.rooms[1]->startPoint, (std::vector<double>{0, 3, 4}));  // the live room keeps its own

    // Restarted twice, with changes in between: both times the snapshot's rooms.
    for (int restart = 0; restart < 2; ++restart) {
        // Made after the save, so it must be lost. If the rooms in play were the snapshot's own,
        // this stamp would go into the snapshot and the second pass would find a 60 in the cell.
        stamp(0, 60);
        data.setCurrentRoom(2);
        const LogCapture log;
        data.setupLevelScreens(0);
        EXPECT_TRUE(log.contains(">>>>>  Use Checkpoint Data"));
        EXPECT_FALSE(log.contains(">>>>> Normal Loading"));
        ASSERT_EQ(data.rooms.size(), 3u);
        // The snapshot remembers the room that was current when it was saved, not the one entered
        // since.
        EXPECT_EQ(data.currentRoomIndex, 1);
        EXPECT_EQ(data.currentRoom, data.rooms[1].get());
        EXPECT_EQ(cell(0), (std::vector<double>{1, 50}));
        EXPECT_EQ(data.rooms[1]->startPoint, (std::vector<double>{0, 14, 6}));
        for (size_t i = 0; i < 3; ++i) {
            // Each set-up hands out new copies, which is what lets one snapshot serve any number
            // of restarts.
            EXPECT_NE(data.rooms[i].get(), data.checkpoint->rooms[i].get());
            EXPECT_EQ(data.rooms[i]->index, double(i));
            EXPECT_FALSE(data.rooms[i]->initialized);
        }
    }

    // Another level sets up normally and leaves the snapshot for its own level.
    {
        const LogCapture log;
        // The snapshot belongs to level 0, so level 1 is built from the document and the snapshot
        // is neither used nor dropped.
        data.setupLevelScreens(1);
        EXPECT_TRUE(log.contains(">>>>> Normal Loading"));
    }
    ASSERT_TRUE(data.checkpoint);
    data.setupLevelScreens(0);
    EXPECT_EQ(cell(0), (std::vector<double>{1, 50}));

    // A second checkpoint replaces the first; clearing it brings back the level file.
    stamp(0, 70);
    data.setCurrentRoom(0);
    // Saved from rooms that came out of the first snapshot, so changes add up: the 1 from the
    // document, the 50 saved earlier and the new 70.
    data.saveCheckpoint(1, 1);
    data.setupLevelScreens(0);
    EXPECT_EQ(data.currentRoomIndex, 0);
    EXPECT_EQ(cell(0), (std::vector<double>{1, 50, 70}));
    data.clearCheckpoint();
    EXPECT_FALSE(data.checkpoint);
    const LogCapture log;
    data.setupLevelScreens(0);
    EXPECT_TRUE(log.contains(">>>>> Normal Loading"));
    // With no snapshot left, the document decides again: the stamps are gone and the start room is
    // index 1.
    EXPECT_EQ(cell(0), (std::vector<double>{1}));
    EXPECT_EQ(data.currentRoomIndex, 1);
}

TEST_F(CheckpointTest, ARoomWithoutAStartTileKeepsItsStartPoint) {
    // Index 2 is the room whose start point has only two numbers, and the others select no room at
    // all. NAN is a float, so it needs the conversion: a braced list in a loop must hold a single
    // type.
    for (const double roomIndex : {2.0, -1.0, 3.0, double(NAN)}) {
        data.setCurrentRoom(roomIndex);
        const LogCapture log;
        data.saveCheckpoint(9, 9);
        EXPECT_TRUE(log.contains("Error setting the starting room's startpoint to the checkpoint coords.")) << roomIndex;
        EXPECT_FALSE(log.contains("(Set startpoint to checkpoint coords)")) << roomIndex;
        // The error concerns the start point alone. The snapshot is made regardless, with the
        // rooms' own start points unchanged.
        ASSERT_TRUE(data.checkpoint);
        EXPECT_EQ(data.checkpoint->rooms[1]->startPoint, (std::vector<double>{0, 3, 4}));
        EXPECT_EQ(data.checkpoint->rooms[2]->startPoint, (std::vector<double>{0, 5}));
    }
    // A snapshot without a current room leaves none when it is used.
    data.setupLevelScreens(0);
    // The last pass saved with NaN as the room index. Unlike a document with a bad start room,
    // which is refused and loses its rooms, the snapshot still brings back all three.
    EXPECT_EQ(data.currentRoom, nullptr);
    EXPECT_EQ(data.rooms.size(), 3u);
}

}  // namespace
