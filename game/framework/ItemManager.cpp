#include "ItemManager.h"

#include "ActorRegistry.h"
#include "GameTable.h"
#include "Json.h"

namespace dumoGame::managers {

ItemManager::ItemManager(GameRoot* gameRoot) : root(gameRoot) {}

ItemManager::~ItemManager() = default;

bool ItemManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    if (!data::loadGameTable(path, table)) return false;
    if (const engine::JsonValue* manager = table.find("ItemManager")) {
        itemIDsToNames.clear();
        if (const engine::JsonValue* names = manager->find("itemIDsToNames"))
            for (const engine::JsonValue& name : names->items) itemIDsToNames.push_back(name.text);
    }
    if (const engine::JsonValue* base = table.find("GameItem")) models::GameItem::loadBaseCycles(*base);
    return !itemIDsToNames.empty();
}

void ItemManager::removeItemsInRoom(double room, bool all, bool recount) {
    // Leaving a room is no removal: items get no onRemove here.
    buryRoom(liveList, idMap, graveyard, room, all, [](models::GameItem*) {});
    if (recount) idCounter = double(liveList.size());
    if (all) {
        idCounter = 0;
        liveList.clear();
    }
    sheetKeys.clear();
    sheetList.clear();
}

void ItemManager::updateItems() { updateLiveActors(liveList, graveyard); }

}  // namespace dumoGame::managers
