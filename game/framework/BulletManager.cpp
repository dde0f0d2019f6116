/*
 * Builds bullets from a class name, gives each an id and a sheet position, and keeps them until
 * they are removed. The id map owns the live bullets, while the live list holds plain pointers to
 * them for the update pass. Removal takes a bullet out of the live list and buries it in the
 * graveyard, so code still running inside that bullet can finish. Sheet keys and sheets are
 * matched by position, so preblitBullet queues names in the same order in which it adds keys, and
 * preblitSheets then appends the sheets in that order.
 */
#include "BulletManager.h"

#include <algorithm>

#include <SDL3/SDL_log.h>

#include "ActorRegistry.h"
#include "GameTable.h"
#include "Json.h"
#include "Numbers.h"

namespace dumoGame::managers {

BulletManager::BulletManager(GameRoot* gameRoot) : root(gameRoot) {}

BulletManager::~BulletManager() = default;

models::Bullet* BulletManager::createBullet(double x, double y, double p1, double p2, const std::string& className,
                                            const std::string&, bool, double damage, bool hostile,
                                            const std::string& weaponName) {
    // The id is used up even when the class turns out to be unknown.
    const double id = ++idCounter;
    std::unique_ptr<models::Bullet> bullet = makeBullet(root, className);
    if (!bullet) {
        SDL_Log("ERROR: bullet %s does not exist", className.c_str());
        return nullptr;
    }
    // A class without a table gets an empty entry here. Map entries stay in place when others are
    // added, so the pointer stays valid. It is set before spawn, which runs init.
    bullet->cycleTable = &configMap[className];
    bullet->spawn(x, y, p1, p2, className, id, damage, hostile, weaponName);
    // The first drawn frame must not interpolate from the origin.
    bullet->prevX = bullet->x;
    bullet->prevY = bullet->y;
    // Ownership moves into the registry here, so the code below must use live and no longer
    // bullet.
    models::Bullet* live = registerActor(liveList, idMap, std::move(bullet));
    if (!live) return nullptr;
    if (std::find(sheetKeys.begin(), sheetKeys.end(), className) == sheetKeys.end())
        SDL_Log("Bullet sheet didn't exist!  Made a new one (%s)", className.c_str());
    live->sheetIndex = sheetIndexFor(sheetKeys, sheetList, className, root, live->sheetName);
    return live;
}

void BulletManager::preblitBullet(const std::string& className) {
    SDL_Log("Add %s to preblit bullets", className.c_str());
    // A repeated call stops here, so a class is neither keyed nor queued twice.
    if (std::find(sheetKeys.begin(), sheetKeys.end(), className) != sheetKeys.end()) return;
    // The key's position is taken now; its sheet arrives with preblitSheets.
    sheetKeys.push_back(className);
    preblitQueue.push_back("bullet_" + className);
}

void BulletManager::removeBullet(double id, bool keepSlot) {
    const auto entry = idMap.find(id);
    if (entry == idMap.end()) {
        SDL_Log("ERROR: Error removing bullet! Could not find Bullet%s", engine::numberToString(id).c_str());
        return;
    }
    models::Bullet* bullet = entry->second.get();
    const auto slot = std::find(liveList.begin(), liveList.end(), bullet);
    if (slot != liveList.end()) {
        *slot = nullptr;
        // With keepSlot the null stays and later bullets keep their positions; without it they
        // move down by one.
        if (!keepSlot) liveList.erase(slot);
    }
    bullet->onRemove();
    buryActor(idMap, graveyard, bullet);
}

void BulletManager::removeAllBullets() {
    buryAll(liveList, idMap, graveyard);
    // Numbering starts over, so the next bullet gets id 1. The cycle tables in configMap are kept.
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

const data::TableShape BulletManager::kTableShape{{}, true};

bool BulletManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    // A table that fails to load leaves configMap as it was.
    return data::loadGameTable(path, table, kTableShape) && loadConfig(table);
}

bool BulletManager::loadConfig(const engine::JsonValue& table) {
    fillConfigMap(table, configMap);
    return true;
}

void BulletManager::updateBullets() { updateLiveActors(liveList, graveyard); }

}  // namespace dumoGame::managers
