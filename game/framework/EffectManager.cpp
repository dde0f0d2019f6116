/*
 * Owns the room's effects and finds them by id. createEffect makes one by class name, spawns it
 * and registers it, after which idMap owns it and liveList holds a plain pointer to it. Removal
 * parks the effect in the graveyard, which updateEffects hands on together with the live list.
 * sheetKeys and sheetList belong together, so they are cleared together.
 */
#include "EffectManager.h"

#include <algorithm>

#include <SDL3/SDL_log.h>

#include "ActorRegistry.h"
#include "GameTable.h"
#include "Json.h"

namespace dumoGame::managers {

EffectManager::EffectManager(GameRoot* gameRoot) : root(gameRoot) {}

EffectManager::~EffectManager() = default;

double EffectManager::createEffect(double x, double y, const std::string& className, const std::string& label,
                                   bool followPlayer, double offsetX, double offsetY) {
    // The id is used up even when the class is unknown, so ids can have gaps.
    const double id = ++idCounter;
    std::unique_ptr<models::Effect> effect = makeEffect(root, className);
    if (!effect) {
        SDL_Log("ERROR: effect %s does not exist", className.c_str());
        return -1;
    }
    // Set before spawn, which can then rely on it. A class without an entry gets an empty table,
    // and the pointer stays good because std::map does not move its entries.
    effect->cycleTable = &configMap[className];
    // An effect that makes another in its spawn gets that one registered first.
    effect->spawn(x, y, id, label, followPlayer, offsetX, offsetY);
    models::Effect* live = registerActor(liveList, idMap, std::move(effect));
    if (live) live->sheetIndex = sheetIndexFor(sheetKeys, sheetList, className, root, live->sheetName);
    return id;
}

models::Effect* EffectManager::getEffect(double id) const {
    for (models::Effect* effect : liveList)
        if (effect && effect->id == id) return effect;
    return nullptr;
}

void EffectManager::removeEffect(double id, bool keepSlot) {
    models::Effect* effect = getEffect(id);
    if (!effect) return;
    effect->onRemove();
    buryActor(idMap, graveyard, effect);
    // onRemove may have removed other effects, so the entry is looked up again.
    const auto entry = std::find(liveList.begin(), liveList.end(), effect);
    if (entry == liveList.end()) return;
    *entry = nullptr;
    // With keepSlot the null entry stays, so later effects keep their list positions; getEffect
    // skips it.
    if (!keepSlot) liveList.erase(entry);
}

void EffectManager::removeAllEffects() {
    buryAll(liveList, idMap, graveyard);
    // Numbering restarts at 1, so an id kept from before may now name another effect.
    idCounter = 0;
    liveList.clear();
    sheetList.clear();
    sheetKeys.clear();
}

const data::TableShape EffectManager::kTableShape{{}, true};

bool EffectManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    return data::loadGameTable(path, table, kTableShape) && loadConfig(table);
}

bool EffectManager::loadConfig(const engine::JsonValue& table) {
    fillConfigMap(table, configMap);
    return true;
}

void EffectManager::updateEffects() { updateLiveActors(liveList, graveyard); }

}  // namespace dumoGame::managers
