// The item manager over small built rooms: item names from level values, the
// ids that rows, hidden entries and gaps take, the sheets, the touch walk,
// removals, and the rows written back into the room.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CheckpointData.h"
#include "DataManager.h"
#include "GameItem.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "ItemRoom.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "Numbers.h"
#include "Room.h"
#include "UserData.h"

namespace {

using dumoGame::data::PropRow;
using dumoGame::data::PropValue;
using dumoGame::managers::ItemManager;
using dumoGame::models::GameItem;
using testsupport::ItemRoom;
using testsupport::LogCapture;
using testsupport::rowText;

// Builds small rooms from a text of rows, with "|" between rows and commas between values, and
// checks how the item manager turns rows into live items and back into rows. Ids come from the
// places of the rows, so gaps and unknown items matter as much as the items that appear. The id
// map owns the items, while the live list points to them in order; removed items pass through a
// graveyard that the next update empties. The tests compare lists as text, which makes order, ids
// and null slots visible in one check.
std::vector<std::string> rowsText(const std::vector<PropRow>& rows) {
    std::vector<std::string> texts;
    for (const PropRow& row : rows) texts.push_back(rowText(row));
    return texts;
}

// Every live item, in live-list order, as "id:name".
std::vector<std::string> liveItems(const ItemManager& items) {
    // A removal may leave a null slot in the live list, so nulls are written out instead of
    // skipped; the tests count on seeing them.
    std::vector<std::string> texts;
    for (const GameItem* item : items.liveList)
        texts.push_back(item ? engine::numberToString(item->id) + ":" + item->name : "null");
    return texts;
}

TEST(ItemManager, NamesTheItemThatALevelValueStandsFor) {
    ItemRoom room("");
    ItemManager& items = room.items();
    // The cases below rest on this list. Index 0 holds an empty name, so type 0 stands for no
    // item.
    ASSERT_EQ(items.itemIDsToNames, (std::vector<std::string>{"", "Coin", "Heart", "Daisy"}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Text is taken as a name as it is, so "7" is not looked up. Numbers are cut toward zero and
    // used as an index: 2.7 gives 2, Heart, and -0.5 gives 0, the empty name. Past the end of the
    // list the number's own text comes back, with its fraction, as 12.5 shows.
    const struct {
        PropValue value;
        std::string name;
    } cases[] = {
        {PropValue(std::string("GoldHelmet")), "GoldHelmet"},
        {PropValue(std::string("7")), "7"},
        {PropValue(1.0), "Coin"},
        {PropValue(2.7), "Heart"},
        {PropValue(3.0), "Daisy"},
        {PropValue(4.0), "4"},
        {PropValue(12.5), "12.5"},
        {PropValue(-1.0), ""},
        {PropValue(-0.5), ""},
        {PropValue(nan), "NaN"},
        {PropValue(1e20), "1e+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(items.itemName(c.value), c.name) << rowText({c.value});
}

TEST(ItemManager, SpawnsTheRoomRowsWithIdsThatFollowTheRows) {
    // Must exist before the room, because the rows are spawned while the room is being built and
    // the message would be missed.
    const LogCapture log;
    // Level rows are numbers: a coin, a gap (type 0), an empty cell, a heart,
    // an unlisted type, a second coin, a daisy with its arguments.
    ItemRoom room("1,3,9|0,4,9||2,6,9|4,7,9|1,8,9|3,9,8,2,5");
    ItemManager& items = room.items();
    EXPECT_TRUE(log.contains("Item doesn't exist yet!  Type=4"));
    // An id is the row's place, counted from 1. The gap, the empty row and the unlisted type use
    // up 2, 3 and 5 without leaving an item.
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"1:_Coin", "4:_Heart", "6:_Coin", "7:_Daisy"}));
    EXPECT_EQ(items.idCounter, 7);

    const GameItem& coin = *room.item(1);
    EXPECT_EQ(coin.col, 3);
    EXPECT_EQ(coin.row, 9);
    // Column 3 starts at 3 * 32 = 96, and half a tile more gives 112.
    EXPECT_EQ(coin.x, 3 * 32 + 16) << "the centre of its tile";
    EXPECT_EQ(coin.y, 9 * 32 + 16);
    EXPECT_EQ(coin.prevX, coin.x);
    EXPECT_EQ(coin.prevY, coin.y);
    EXPECT_EQ(coin.room, 0);

    // One sheet per item name, in the order the names first came.
    EXPECT_EQ(items.sheetKeys, (std::vector<std::string>{"Coin", "Heart", "Daisy"}));
    EXPECT_EQ(items.sheetList.size(), 3u);
    // Items of one name share a sheet: both coins point to entry 0, although a heart came between
    // them.
    EXPECT_EQ(room.item(1)->sheetIndex, 0);
    EXPECT_EQ(room.item(4)->sheetIndex, 1);
    EXPECT_EQ(room.item(6)->sheetIndex, 0);
    EXPECT_EQ(room.item(7)->sheetIndex, 2);
    EXPECT_EQ(room.item(7)->param1, 2);
    EXPECT_EQ(room.item(7)->param2, 5);
    // An argument that the row does not give reads as -1.
    EXPECT_EQ(room.item(1)->param1, -1);
}

TEST(ItemManager, StoredRowsNameTheirItemsAndHiddenEntriesTakeNoId) {
    ItemRoom room("");
    ItemManager& items = room.items();
    const auto text = [](const char* t) { return PropValue(std::string(t)); };
    // Stored rows give names instead of numbers. "$secret" is passed over without an id, the empty
    // row takes 1, Heart 2, GummyWorm 3, the empty name 4 and Coin 5.
    room.root.dataManager->currentRoom->itemArray = {
        {text("$secret"), PropValue(1.0), PropValue(9.0)},
        {},
        {text("Heart"), PropValue(2.0), PropValue(9.0)},
        {text("GummyWorm"), text(" 4 "), text("9"), text("1")},
        {text("")},
        {text("Coin")},
    };
    const LogCapture log;
    // Empties the manager and sets the id counter back to 0, so that the ids checked below start
    // at 1.
    items.removeItemsInRoom(0, true, true);
    items.spawnRoomItems(0);
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"2:_Heart", "3:_GummyWorm", "5:_Coin"}));
    EXPECT_TRUE(log.contains("Item doesn't exist yet!  Type="));
    // Numbers stored as text are read with the blanks around them ignored.
    EXPECT_EQ(room.item(3)->col, 4);
    EXPECT_EQ(room.item(3)->param1, 1);
    EXPECT_EQ(room.item(5)->col, 0) << "a missing column and row read as 0";
    EXPECT_EQ(room.item(5)->row, 0);

    // A hidden name returns 0 and leaves the counter alone, whereas the unknown name after it
    // returns 6: its id is used up although no item joins the live list.
    EXPECT_EQ(items.createItem(1, 1, text("$x"), 0, {}, false), 0);
    EXPECT_EQ(items.idCounter, 5);
    EXPECT_EQ(items.createItem(1, 1, text("coin"), 0, {}, false), 6) << "names match whole and by case";
    EXPECT_EQ(items.liveList.size(), 3u);
}

TEST(ItemManager, WritesEachItemAsItsTypeNameTileAndArguments) {
    // Negative arguments count as not given. If the first is absent but the second is there,
    // 'undefined' keeps the place, so 4 can't be read back as the first argument. A third argument
    // is not saved, nor is text that is no number, such as x.
    const struct {
        const char* params;
        const char* saved;
    } cases[] = {
        {"", "'Coin',2,9"},
        {",-1,4", "'Coin',2,9,'undefined',4"},
        {",0,7", "'Coin',2,9,0,7"},
        {",6", "'Coin',2,9,6"},
        {",6,-1", "'Coin',2,9,6"},
        {",-3,-1,9", "'Coin',2,9"},
        {", 2.5 ,x", "'Coin',2,9,2.5"},
    };
    for (const auto& c : cases) {
        ItemRoom room(std::string("1,2,9") + c.params);
        ASSERT_EQ(room.items().liveList.size(), 1u) << c.params;
        EXPECT_EQ(rowText(room.items().liveList[0]->getSaveArgs()), c.saved) << c.params;
    }
}

TEST(ItemManager, TheRoomKeepsTheItemsLeftWhenThePlayerLeavesIt) {
    // A coin, a daisy, a heart and a coin with an argument.
    ItemRoom room("1,2,9|3,4,9|2,5,9|1,6,9,3");
    ItemManager& items = room.items();
    dumoGame::data::DataManager& data = *room.root.dataManager;
    // Kept because currentRoom points elsewhere after the change of room, while the rows to check
    // are in the first one.
    dumoGame::data::Room* first = data.currentRoom;

    room.item(2)->collect();
    room.item(3)->collect();
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"1:_Coin", "3:_Heart", "4:_Coin"}))
        << "a collected heart stays";
    // Leaving has to write the live items back before it clears them; the collected daisy is no
    // longer live and so has no row.
    room.root.changeRoom(1, 0, 0, 0, 0, 0);
    // From the last live item to the first.
    EXPECT_EQ(rowsText(first->itemArray), (std::vector<std::string>{"'Coin',6,9,3", "'Heart',5,9", "'Coin',2,9"}));
    EXPECT_TRUE(items.liveList.empty());
    EXPECT_TRUE(items.idMap.empty());
    EXPECT_TRUE(items.sheetKeys.empty());
    EXPECT_EQ(items.idCounter, 0);

    room.root.changeRoom(0, 0, 0, 0, 0, 0);
    // Ids are given out anew from the stored rows. Those were written last to first, so the coin
    // at column 6, once item 4, comes back as item 1.
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"1:_Coin", "2:_Heart", "3:_Coin"}));
    EXPECT_EQ(room.item(1)->col, 6);
    // The argument survives the way into the row and back.
    EXPECT_EQ(room.item(1)->param1, 3);
    EXPECT_EQ(room.item(3)->col, 2);
}

TEST(ItemManager, ACheckpointTakesTheRowsAndLeavesTheItemsAlone) {
    ItemRoom room("1,2,9|1,4,9|3,6,9");
    ItemManager& items = room.items();
    dumoGame::data::DataManager& data = *room.root.dataManager;
    room.item(1)->collect();
    // Taken after the coin is collected, so the comparison below shows what the checkpoint itself
    // changes.
    const std::vector<std::string> before = liveItems(items);
    const std::vector<std::string> sheets = items.sheetKeys;

    // The live items are first written into the current room, and the checkpoint then copies that
    // room. In the other order the copy would still hold the collected coin.
    data.saveCheckpoint(4, 9);
    const std::vector<std::string> rows{"'Daisy',6,9", "'Coin',4,9"};
    EXPECT_EQ(rowsText(data.currentRoom->itemArray), rows);
    ASSERT_TRUE(data.checkpoint);
    EXPECT_EQ(rowsText(data.checkpoint->rooms[0]->itemArray), rows) << "the copy carries the rows";
    EXPECT_EQ(liveItems(items), before);
    EXPECT_EQ(items.sheetKeys, sheets);
    // The live items keep their ids 2 and 3, so the counter must stay at 3 as well.
    EXPECT_EQ(items.idCounter, 3);
}

TEST(ItemManager, ACollectedItemLetsTheNextOneWaitForTheNextTouch) {
    ItemRoom room("1,3,9|1,3,9|1,10,9");
    ItemManager& items = room.items();
    dumoGame::data::UserData& user = *room.root.userData;
    const dumoGame::models::Rect overTile3{3 * 32, 9 * 32, 32, 32};

    // The two coins lie on the same tile. Collecting the first takes it out of the live list, the
    // second slides into its index, and the walk goes on to the next index.
    items.touchItems(overTile3);
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"2:_Coin", "3:_Coin"}))
        << "the second coin moved into the first one's index and was not tested";
    EXPECT_EQ(user.levelCoins, 1);
    items.touchItems(overTile3);
    EXPECT_EQ(liveItems(items), std::vector<std::string>{"3:_Coin"});
    items.touchItems({0, 0, 32, 32});
    items.touchItems({3 * 32 + 24, 9 * 32, 8, 8});
    EXPECT_EQ(user.levelCoins, 2) << "beside the coin's box, and touching its edge, collect nothing";
}

TEST(ItemManager, OnlyItemsOnScreenAreCollected) {
    ItemRoom room("1,3,9");
    dumoGame::LevelView& view = *room.root.levelView;
    view.firstCol = 10;
    view.lastCol = 32;
    // The rectangle covers the coin's whole tile in both calls, so the window of visible columns
    // alone decides.
    room.items().touchItems({3 * 32, 9 * 32, 32, 32});
    EXPECT_EQ(room.items().liveList.size(), 1u) << "three columns left of the widened window";
    // 5 - 2 = 3 is the coin's own column, so the edge of the margin still counts as on screen.
    view.firstCol = 5;
    room.items().touchItems({3 * 32, 9 * 32, 32, 32});
    EXPECT_TRUE(room.items().liveList.empty()) << "within the two-tile margin";
}

TEST(ItemManager, RemovedItemsLiveUntilTheNextUpdate) {
    ItemRoom room("1,2,9|1,4,9|1,6,9");
    ItemManager& items = room.items();
    GameItem* middle = room.item(2);
    // With true the slot stays in the list as null, so the indexes of the items behind it don't
    // move; with false the entry is taken out and the list gets shorter.
    items.removeItem(2, true);
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"1:_Coin", "null", "3:_Coin"}));
    ASSERT_EQ(items.graveyard.size(), 1u);
    // The graveyard owns the item now, so the pointer taken before the removal is good until
    // updateItems() and must not be used after it.
    EXPECT_EQ(items.graveyard[0].get(), middle);
    EXPECT_EQ(middle->col, 4) << "still a valid item";
    // Id 2 is no longer in use. The call finds nothing and leaves the null slot where it is.
    items.removeItem(2, false);
    items.removeItem(99, false);
    EXPECT_EQ(items.liveList.size(), 3u) << "ids of no live item are ignored";

    items.updateItems();
    EXPECT_TRUE(items.graveyard.empty());
    items.removeItem(1, false);
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"null", "3:_Coin"}));

    // Clearing every item empties the list, null entries too.
    items.removeItemsInRoom(0, true, true);
    EXPECT_TRUE(items.liveList.empty());
    EXPECT_TRUE(items.idMap.empty());
    EXPECT_EQ(items.idCounter, 0);
}

TEST(ItemManager, ARemovalByRoomKeepsTheOtherRoomsItemsDrawable) {
    ItemRoom room("1,2,9|3,4,9");
    ItemManager& items = room.items();
    // The two new items are in room 1 and take ids 3 and 4 after the rows of room 0.
    items.createItem(5, 9, PropValue(3.0), 1, {}, false);
    items.createItem(6, 9, PropValue(1.0), 1, {}, false);
    // With false as the second argument only the items of room 0 go; true takes the items of the
    // other rooms as well.
    items.removeItemsInRoom(0, false, true);
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"3:_Daisy", "4:_Coin"}));
    // The sheets are built again from the items that are left, in live-list order. The daisy's
    // sheet moves from 1 to 0, so the items' indexes have to be set again too, or they would draw
    // from the wrong sheet.
    EXPECT_EQ(items.sheetKeys, (std::vector<std::string>{"Daisy", "Coin"}));
    EXPECT_EQ(room.item(3)->sheetIndex, 0);
    EXPECT_EQ(room.item(4)->sheetIndex, 1);
    // The counter becomes the number of items left, not their highest id, which is 4. The next id
    // is therefore 3, which the daisy still has.
    EXPECT_EQ(items.idCounter, 2);

    // Recounted ids meet the survivors' ids: the new item replaces the old
    // one, which leaves the live list at once.
    const double id = items.createItem(7, 9, PropValue(1.0), 0, {}, false);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(liveItems(items), (std::vector<std::string>{"4:_Coin", "3:_Coin"}));
    EXPECT_EQ(items.idMap.size(), 2u);
    items.updateItems();
    // After the update, id 3 must still lead to the new coin at column 7.
    EXPECT_EQ(room.item(3)->col, 7);
}

TEST(ItemManager, TheBaseItemOnlyRemovesItselfWhenCollected) {
    ItemRoom room("");
    ItemManager& items = room.items();
    auto base = std::make_unique<GameItem>(&room.root);
    // Taken before the move below, which leaves the unique_ptr empty.
    GameItem* item = base.get();
    item->id = 5;
    // createItem() is bypassed, so both places are filled by hand: the map owns the item, the live
    // list points to it. The key must equal the item's id for collect() to find it.
    items.idMap[5] = std::move(base);
    items.liveList.push_back(item);
    EXPECT_TRUE(item->canCollect());
    item->collect();
    EXPECT_TRUE(items.liveList.empty());
    EXPECT_EQ(room.root.userData->levelScore, 0);
    EXPECT_EQ(room.root.userData->levelCoins, 0);
}

}  // namespace
