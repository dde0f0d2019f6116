#include "ObjectManager.h"

#include "ActorRegistry.h"
#include "CustomerChar.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"

namespace dumoGame::managers {

namespace {

void stopRiding(models::Character& character, const models::GameObject* object) {
    if (character.ridingObject != object) return;
    character.riding = false;
    character.ridingObject = nullptr;
}

}  // namespace

ObjectManager::ObjectManager(GameRoot* gameRoot) : root(gameRoot) {}

ObjectManager::~ObjectManager() = default;

bool ObjectManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    if (!loadGameTable(path, table)) return false;
    const engine::JsonValue* base = table.find("GameObject");
    if (!base) return false;
    models::GameObject::loadBaseCycles(*base);
    return true;
}

void ObjectManager::removeObjectsInRoom(double room, bool all, bool) {
    buryRoom(liveList, idMap, graveyard, room, all, [this](models::GameObject* object) {
        object->onRemove();
        detachRiders(object);
    });
    if (all) {
        idCounter = 0;
        liveList.clear();
    }
    sheetKeys.clear();
    sheetList.clear();
}

void ObjectManager::removeAllObjects() { removeObjectsInRoom(1, true, true); }

void ObjectManager::detachRiders(const models::GameObject* object) {
    if (root->player) stopRiding(*root->player, object);
    if (root->enemyManager)
        for (models::Enemy* enemy : root->enemyManager->liveList)
            if (enemy) stopRiding(*enemy, object);
    for (models::GameObject* other : liveList)
        if (other) stopRiding(*other, object);
}

}  // namespace dumoGame::managers
