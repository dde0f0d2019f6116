/*
 * Builds the items of a room from its rows, keeps them while they live and writes the ones marked
 * for saving back as rows. idMap owns the items by id, while liveList holds plain pointers for the
 * loops, so an item has to leave both. Owners taken from the map go to graveyard instead of being
 * destroyed on the spot, because an item can be removed from inside its own collect. loadConfig
 * has to come before the first item, since numeric types are resolved through its name list and
 * items copy their cycles when built.
 */
#include "ItemManager.h"

#include <SDL3/SDL_log.h>

#include "ActorRegistry.h"
#include "DataManager.h"
#include "GameItems.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "LevelView.h"
#include "Numbers.h"
#include "PropValueToNumber.h"
#include "Room.h"

namespace dumoGame::managers {

namespace {

using namespace models::items;

template <typename Item>
constexpr auto constructItem = constructActor<models::GameItem, Item>;

// The item classes by their type name, matched whole and case-sensitively.
constexpr ActorClass<models::GameItem> kItemClasses[] = {
    {"Coin", constructItem<GameItem_Coin>},
    {"DumoCoin", constructItem<GameItem_DumoCoin>},
    {"SargeCoin", constructItem<GameItem_SargeCoin>},
    {"RadishCoin", constructItem<GameItem_RadishCoin>},
    {"Heart", constructItem<GameItem_Heart>},
    {"Daisy", constructItem<GameItem_Daisy>},
    {"Balloon", constructItem<GameItem_Balloon>},
    {"FizzoCan", constructItem<GameItem_FizzoCan>},
    {"GummyWorm", constructItem<GameItem_GummyWorm>},
    {"GoldHelmet", constructItem<GameItem_GoldHelmet>},
};

// What the game takes from items.json besides the cycles.
constexpr data::KeyShape kItemManagerKeys[] = {{"itemIDsToNames", data::Held::List}};
constexpr data::KeyShape kItemTableKeys[] = {{"ItemManager", data::Held::Object, kItemManagerKeys}};

}  // namespace

ItemManager::ItemManager(GameRoot* gameRoot) : root(gameRoot) {}

ItemManager::~ItemManager() = default;

const data::TableShape ItemManager::kTableShape{kItemTableKeys, true};

bool ItemManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    return data::loadGameTable(path, table, kTableShape) && loadConfig(table);
}

// A table without an "ItemManager" entry leaves the earlier names in place, and the result tells
// only whether any names are held, not whether cycles were found.
bool ItemManager::loadConfig(const engine::JsonValue& table) {
    if (const engine::JsonValue* manager = table.find("ItemManager")) {
        itemIDsToNames.clear();
        if (const engine::JsonValue* names = manager->find("itemIDsToNames"))
            for (const engine::JsonValue& name : names->items) itemIDsToNames.push_back(name.text);
    }
    if (const engine::JsonValue* base = table.find("GameItem")) models::GameItem::loadBaseCycles(*base);
    return !itemIDsToNames.empty();
}

// A text value is already the name. A number indexes the list from 0: with ten names, 3 gives the
// fourth, -1 an empty name and 12 the text "12", which matches no class.
std::string ItemManager::itemName(const data::PropValue& value) const {
    if (value.type != 1) return value.text;
    const double n = value.number;
    if (n < double(itemIDsToNames.size())) {
        if (n < 0) return {};
        if (const auto index = engine::toIndex(n, itemIDsToNames.size())) return itemIDsToNames[*index];
    }
    return engine::numberToString(n);
}

std::unique_ptr<models::GameItem> ItemManager::makeItem(const std::string& name) {
    return makeActorByName(kItemClasses, name, root);
}

double ItemManager::createItem(double col, double row, const data::PropValue& typeValue, double room,
                               const data::PropRow& params, bool startFalling) {
    // A type text starting with "$" makes nothing and uses up no id; 0 is never the id of an item
    // made here, as the counter is raised before use.
    if (typeValue.type != 1 && !typeValue.text.empty() && typeValue.text.front() == '$') return 0;
    // Taken before the class lookup, so an unknown type still uses up its id and the items after
    // it keep their numbers.
    const double id = ++idCounter;
    const std::string name = itemName(typeValue);
    std::unique_ptr<models::GameItem> item = makeItem(name);
    if (!item) {
        SDL_Log("Item doesn't exist yet!  Type=%s", name.c_str());
        return id;
    }
    item->spawn(col, row, id, room, params, startFalling);

    item->sheetIndex = double(sheetFor(name, item->sheetName));

    // An item still registered under this id (a survivor of a removal by room
    // whose ids were recounted) leaves the live list before its owner goes.
    if (const auto held = idMap.find(id); held != idMap.end()) {
        // The pointer is erased first, because the move below leaves held->second empty.
        std::erase(liveList, held->second.get());
        graveyard.push_back(std::move(held->second));
    }
    models::GameItem* live = item.get();
    idMap[id] = std::move(item);
    liveList.push_back(live);
    return id;
}

size_t ItemManager::sheetFor(const std::string& key, const std::string& sheetName) {
    return size_t(sheetIndexFor(sheetKeys, sheetList, key, root, sheetName));
}

void ItemManager::spawnRoomItems(double room) {
    if (!root || !root->dataManager || !root->dataManager->currentRoom) return;
    // The rows are walked from a copy: a spawn may write rows back.
    const std::vector<data::PropRow> rows = root->dataManager->currentRoom->itemArray;
    const double visibleCols = root->levelView ? root->levelView->visibleCols : 23;
    const double offset = room * visibleCols;
    for (const data::PropRow& itemRow : rows) {
        const data::PropValue typeValue = itemRow.empty() ? data::PropValue(0.0) : itemRow[0];
        if (typeValue.type == 1 && typeValue.number == 0) {
            // An empty slot still takes an id: counting from 0, the row after two empty slots gets
            // id 3.
            ++idCounter;
            continue;
        }
        // Room columns become level columns: column 4 of room 2, with 23 visible columns, is 4 +
        // 46 = 50.
        const double col = (itemRow.size() >= 2 ? propValueToNumber(itemRow[1]) : 0) + offset;
        const double row = itemRow.size() >= 3 ? propValueToNumber(itemRow[2]) : 0;
        // A row of three values or fewer gives an empty range, so the item keeps its default
        // arguments.
        const data::PropRow params(itemRow.size() > 3 ? itemRow.begin() + 3 : itemRow.end(), itemRow.end());
        createItem(col, row, typeValue, room, params, false);
    }
}

void ItemManager::touchItems(const models::Rect& rect) {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    if (!view) return;
    // A collected item may remove itself: the length is read again each step,
    // and the item that moves into a freed index waits for the next call.
    for (size_t i = 0; i < liveList.size(); ++i) {
        // Entries can be null, since removeItem with keepSlot leaves a gap in the list.
        models::GameItem* item = liveList[i];
        if (item && view->isOnScreen(item) && item->canCollect() && item->hitTestRect(rect)) item->collect();
    }
}

void ItemManager::updateItems() { updateLiveActors(liveList, graveyard); }

// With keepSlot the entry is only nulled, so the other items keep their indices; otherwise the
// later ones move down by one. An id that is not live does nothing.
void ItemManager::removeItem(double id, bool keepSlot) {
    for (size_t i = 0; i < liveList.size(); ++i) {
        models::GameItem* item = liveList[i];
        if (!item || item->id != id) continue;
        item->onRemove();
        // From here on the pointer is only compared, never followed.
        buryActor(idMap, graveyard, item);
        // onRemove may have changed the list: the entry is found again.
        for (size_t j = 0; j < liveList.size(); ++j) {
            if (liveList[j] != item) continue;
            liveList[j] = nullptr;
            if (!keepSlot) liveList.erase(liveList.begin() + std::ptrdiff_t(j));
            break;
        }
        return;
    }
}

void ItemManager::removeItemsInRoom(double room, bool all, bool recount) {
    // Leaving a room is no removal: items get no onRemove here.
    buryRoom(liveList, idMap, graveyard, room, all, [](models::GameItem*) {});
    // The counter restarts from the list length, not the highest id: if ids 4, 5 and 6 stay, it
    // becomes 3 and the next item asks for 4 again. createItem then retires the old holder.
    if (recount) idCounter = double(liveList.size());
    if (all) {
        idCounter = 0;
        liveList.clear();
    }
    sheetKeys.clear();
    sheetList.clear();
    // The items of other rooms stay drawable: their sheets are listed again.
    for (models::GameItem* item : liveList)
        if (item && !item->name.empty()) item->sheetIndex = double(sheetFor(item->name.substr(1), item->sheetName));
}

// Walks from the end, so the rows come out in reverse: a live Coin followed by a Heart gives
// Heart, Coin. Only items with saveWithRoom are written.
std::vector<data::PropRow> ItemManager::roomRows() const {
    std::vector<data::PropRow> rows;
    for (size_t i = liveList.size(); i-- > 0;) {
        const models::GameItem* item = liveList[i];
        if (item && !item->name.empty() && item->saveWithRoom) rows.push_back(item->getSaveArgs());
    }
    return rows;
}

// Replaces the whole item list of the room, so empty slots and items that are not saved drop out
// of it. Without a current room the rows are discarded.
void ItemManager::writeRoomRows(std::vector<data::PropRow> rows) {
    if (root && root->dataManager && root->dataManager->currentRoom)
        root->dataManager->currentRoom->itemArray = std::move(rows);
}

void ItemManager::storeRoomItems() {
    // Collected first, while liveList still holds the items; the steps below empty it.
    std::vector<data::PropRow> rows = roomRows();
    for (auto& [id, owner] : idMap) graveyard.push_back(std::move(owner));
    idMap.clear();
    idCounter = 0;
    liveList.clear();
    writeRoomRows(std::move(rows));
    sheetKeys.clear();
    sheetList.clear();
}

// Writes the same rows as storeRoomItems but leaves the items, their ids and their sheets in play.
void ItemManager::storeRoomItemsAtCheckpoint() { writeRoomRows(roomRows()); }

}  // namespace dumoGame::managers
