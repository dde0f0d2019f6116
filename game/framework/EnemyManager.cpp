#include "EnemyManager.h"

#include <algorithm>
#include <utility>

#include "ActorRegistry.h"
#include "GameTable.h"
#include "Json.h"

namespace dumoGame::managers {

namespace {

// Enemy classes that extend another one take the cycles they lack from it.
constexpr std::pair<const char*, const char*> kInheritedCycles[] = {
    {"Enemy4", "Enemy3"},
    {"Enemy10", "Enemy9"},
    {"Enemy11", "Enemy9"},
    {"Enemy39", "Enemy38"},
};

}  // namespace

EnemyManager::EnemyManager(GameRoot* gameRoot) : root(gameRoot) {}

EnemyManager::~EnemyManager() = default;

void EnemyManager::removeEnemiesInRoom(double room, bool all, bool recount) {
    buryRoom(liveList, idMap, graveyard, room, all, [](models::Enemy* enemy) { enemy->onRemove(); });
    if (recount) {
        idCounter = double(liveList.size());
    } else if (all) {
        idCounter = 0;
        liveList.clear();
    }
    sheetList.clear();
    sheetKeys.clear();
    preloadNames.clear();
    preloadTypes.clear();
}

models::Enemy* EnemyManager::getEnemy(double id) const {
    const auto entry = idMap.find(id);
    return entry == idMap.end() ? nullptr : entry->second.get();
}

// Level events name an enemy by its id; the room is not needed.
void EnemyManager::setEnemyTargets(double, double id, const data::NumberRows& targets, double a, double b) {
    if (models::Enemy* enemy = getEnemy(id)) enemy->setTargets(targets, a, b);
}

// Level events name an enemy by its id; the room is not needed.
void EnemyManager::signalEnemy(double, double id, bool flag, double amount, bool flag2) {
    if (models::Enemy* enemy = getEnemy(id)) enemy->onSignal(amount, flag, flag2);
}

void EnemyManager::setEnemyTriggerCount(double, double id, double count, const data::NumberRows& sources) {
    if (models::Enemy* enemy = getEnemy(id)) enemy->setTriggerCount(count, sources);
}

void EnemyManager::preloadSheets() {
    for (size_t i = 0; i < preloadTypes.size() && i < preloadNames.size(); ++i) {
        if (std::find(sheetKeys.begin(), sheetKeys.end(), preloadTypes[i]) != sheetKeys.end()) continue;
        sheetList.push_back(fetchSheet(root, preloadNames[i]));
        sheetKeys.push_back(preloadTypes[i]);
    }
    preloadNames.clear();
    preloadTypes.clear();
}

void EnemyManager::removeAllEnemies() { removeEnemiesInRoom(1, true, true); }

bool EnemyManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    if (!data::loadGameTable(path, table)) return false;
    if (const engine::JsonValue* enemy = table.find("Enemy")) models::Enemy::loadChaseRects(*enemy);
    fillConfigMap(table, configMap, "Enemy");
    for (const auto& [child, parent] : kInheritedCycles) {
        const models::CycleTable& inherited = configMap[parent];
        models::CycleTable& own = configMap[child];
        // std::map::insert keeps an entry the child already has.
        own.insert(inherited.begin(), inherited.end());
    }
    return true;
}

void EnemyManager::updateEnemies() { updateLiveActors(liveList, graveyard); }

}  // namespace dumoGame::managers
