#include "EffectManager.h"

#include "ActorRegistry.h"

namespace dumoGame::managers {

EffectManager::EffectManager(GameRoot* gameRoot) : root(gameRoot) {}

EffectManager::~EffectManager() = default;

void EffectManager::removeAllEffects() {
    buryAll(liveList, idMap, graveyard);
    idCounter = 0;
    liveList.clear();
    sheetList.clear();
    sheetKeys.clear();
}

bool EffectManager::loadConfig(const std::string& path) { return loadCycleTables(path, configMap); }

void EffectManager::updateEffects() { updateLiveActors(liveList, graveyard); }

}  // namespace dumoGame::managers
