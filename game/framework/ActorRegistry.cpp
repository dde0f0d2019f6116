/*
 * Fills a family's cycle tables from its parsed JSON object and finds sheets by name for the actor
 * managers.
 */
#include "ActorRegistry.h"

#include "BitmapManager.h"
#include "GameRoot.h"
#include "Json.h"
#include "SheetStore.h"

namespace dumoGame::managers {

void fillConfigMap(const engine::JsonValue& table, std::map<std::string, models::CycleTable>& configMap,
                   std::string_view skipMember) {
    configMap.clear();
    // configMap[name] makes the entry before parsing, so a member without cycles still gets an
    // empty table.
    for (const auto& [name, entry] : table.members)
        if (name != skipMember) models::parseCycleTable(entry, configMap[name]);
}

engine::Sheet* fetchSheet(const GameRoot* root, const std::string& name) {
    if (!root || !root->bitmapManager || !root->bitmapManager->sheets) return nullptr;
    return root->bitmapManager->sheets->get(name);
}

}  // namespace dumoGame::managers
