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
    if (!data::loadGameTable(path, table)) return false;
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

models::GameObject* ObjectManager::findObject(double number, double room) const {
    for (models::GameObject* object : liveList)
        if (object && object->number == number && object->room == room) return object;
    return nullptr;
}

void ObjectManager::setObjectTargets(double room, double number, const data::NumberRows& targets, double a,
                                     double b) {
    if (models::GameObject* object = findObject(number, room)) object->setTargets(targets, a, b);
}

void ObjectManager::setObjectTriggerCount(double room, double number, double count,
                                          const data::NumberRows& sources) {
    if (models::GameObject* object = findObject(number, room)) object->setTriggerCount(count, sources);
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

void ObjectManager::updateObjects() { updateLiveActors(liveList, graveyard); }

void ObjectManager::resumeAll() {
    for (size_t i = 0; i < liveList.size(); ++i)
        if (models::GameObject* object = liveList[i]) object->onResume();
}

}  // namespace dumoGame::managers
