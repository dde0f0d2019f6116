#include "BulletManager.h"

#include <SDL3/SDL_log.h>

#include "ActorRegistry.h"

namespace dumoGame::managers {

BulletManager::BulletManager(GameRoot* gameRoot) : root(gameRoot) {}

BulletManager::~BulletManager() = default;

void BulletManager::removeAllBullets() {
    buryAll(liveList, idMap, graveyard);
    idCounter = 0;
    liveList.clear();
    sheetList.clear();
    sheetKeys.clear();
    preblitQueue.clear();
}

void BulletManager::preblitSheets() {
    SDL_Log("Preblit %zu bullet sheets", preblitQueue.size());
    for (const std::string& name : preblitQueue) sheetList.push_back(fetchSheet(root, name));
    preblitQueue.clear();
}

bool BulletManager::loadConfig(const std::string& path) { return loadCycleTables(path, configMap); }

void BulletManager::updateBullets() { updateLiveActors(liveList, graveyard); }

}  // namespace dumoGame::managers
