#pragma once
// The registry and factory of the room's pick-up items, which it writes back
// into the room record when the player leaves.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "GameItem.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::data {
struct TableShape;
}

namespace dumoGame::managers {

class ItemManager {
public:
    explicit ItemManager(GameRoot* gameRoot);
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;
    // Deletes the live and parked items without onRemove.
    ~ItemManager();

    // What its table holds, checked when it is read.
    static const data::TableShape kTableShape;
    // Reads itemIDsToNames and the base cycles; true when names were read.
    bool loadConfig(const std::string& path);
    // The same from the table already read.
    bool loadConfig(const engine::JsonValue& table);
    // The item name a level value stands for.
    std::string itemName(const data::PropValue& value) const;
    std::unique_ptr<models::GameItem> makeItem(const std::string& name);
    // The new id; 0 for a hidden entry ("$..."), which uses up no id.
    double createItem(double col, double row, const data::PropValue& typeValue, double room,
                      const data::PropRow& params, bool startFalling);
    void spawnRoomItems(double room);
    // Collects every on-screen item that the rectangle (room pixels) touches.
    void touchItems(const models::Rect& rect);
    void updateItems();
    void removeItem(double id, bool keepSlot);
    // Takes the room's items (every item with all) out of the registry without
    // onRemove; items of other rooms keep their sheets.
    void removeItemsInRoom(double room, bool all, bool recount);
    // Writes the remaining items into the room record and empties the registry.
    void storeRoomItems();
    // Writes the same rows and keeps the items.
    void storeRoomItemsAtCheckpoint();

    GameRoot* root;
    double idCounter = 0;
    std::vector<std::string> itemIDsToNames;  // item names by type number
    std::vector<models::GameItem*> liveList;
    std::vector<std::string> sheetKeys;  // item names
    std::vector<engine::Sheet*> sheetList;
    std::map<double, std::unique_ptr<models::GameItem>> idMap;
    std::vector<std::unique_ptr<models::GameItem>> graveyard;

private:
    // The position of the item name's sheet, fetched under sheetName the first time.
    size_t sheetFor(const std::string& key, const std::string& sheetName);
    // The rows of the items written back, from the last live item to the first.
    std::vector<data::PropRow> roomRows() const;
    // Replaces the current room's item rows.
    void writeRoomRows(std::vector<data::PropRow> rows);
};

}  // namespace dumoGame::managers
