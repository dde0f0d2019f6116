#include "ActorRegistry.h"

#include "GameTable.h"
#include "Json.h"

namespace dumoGame::managers {

void fillConfigMap(const engine::JsonValue& table, std::map<std::string, models::CycleTable>& configMap,
                   std::string_view skipMember) {
    configMap.clear();
    for (const auto& [name, entry] : table.members)
        if (name != skipMember) models::parseCycleTable(entry, configMap[name]);
}

bool loadCycleTables(const std::string& path, std::map<std::string, models::CycleTable>& configMap) {
    engine::JsonValue table;
    if (!data::loadGameTable(path, table)) return false;
    fillConfigMap(table, configMap);
    return true;
}

}  // namespace dumoGame::managers
