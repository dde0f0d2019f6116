/*
 * Builds the current room's level objects from its rows and passes updates, signals, landings and
 * removals on to them. A row goes from spawnRoomObjects through createObject and makeObject to the
 * object's own spawn, and only then into the registry. idMap owns the registered objects, while
 * liveList holds plain pointers to them and may contain null slots, which its loops have to skip.
 * A removed object hears onRemove, loses its riders and is parked in graveyard instead of being
 * deleted on the spot.
 */
#include "ObjectManager.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cmath>

#include "ActorRegistry.h"
#include "Berries.h"
#include "Blimps.h"
#include "CagePulley.h"
#include "Cages.h"
#include "CheeseCannon.h"
#include "Checkpoint.h"
#include "CrackerBlocks.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EnemyManager.h"
#include "FightTriggers.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "Ladder.h"
#include "LevelView.h"
#include "Numbers.h"
#include "PropValueToNumber.h"
#include "PushableBoulder.h"
#include "Room.h"
#include "SaucePools.h"
#include "SpikeBed.h"
#include "SwitchAndDoor.h"
#include "TrainingSensor.h"

namespace dumoGame::managers {

namespace {

using namespace models::objects;

// Fixes the base type, so that the table below names only the concrete classes.
template <typename Object>
constexpr auto constructObject = constructActor<models::GameObject, Object>;

// The level-object classes by type number: entry i makes GameObject<i + 1>.
constexpr std::unique_ptr<models::GameObject> (*kObjectClasses[])(GameRoot*) = {
    constructObject<GameObject1>,  constructObject<GameObject2>,  constructObject<GameObject3>,
    constructObject<GameObject4>,  constructObject<GameObject5>,  constructObject<GameObject6>,
    constructObject<GameObject7>,  constructObject<GameObject8>,  constructObject<GameObject9>,
    constructObject<GameObject10>, constructObject<GameObject11>, constructObject<GameObject12>,
    constructObject<GameObject13>, constructObject<GameObject14>, constructObject<GameObject15>,
    constructObject<GameObject16>, constructObject<GameObject17>, constructObject<GameObject18>,
    constructObject<GameObject19>, constructObject<GameObject20>, constructObject<GameObject21>,
    constructObject<GameObject22>, constructObject<GameObject23>, constructObject<GameObject24>,
    constructObject<GameObject25>, constructObject<GameObject26>, constructObject<GameObject27>,
    constructObject<GameObject28>, constructObject<GameObject29>, constructObject<GameObject30>,
    constructObject<GameObject31>, constructObject<GameObject32>, constructObject<GameObject33>,
};

// The test leaves a character alone that rides something else, so detaching one object cannot end
// a ride on another.
void stopRiding(models::Character& character, const models::GameObject* object) {
    if (character.ridingObject != object) return;
    character.riding = false;
    character.ridingObject = nullptr;
}

}  // namespace

ObjectManager::ObjectManager(GameRoot* gameRoot) : root(gameRoot) {}

ObjectManager::~ObjectManager() = default;

const data::TableShape ObjectManager::kTableShape{{}, true};

bool ObjectManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    return data::loadGameTable(path, table, kTableShape) && loadConfig(table);
}

bool ObjectManager::loadConfig(const engine::JsonValue& table) {
    const engine::JsonValue* base = table.find("GameObject");
    if (!base) return false;
    models::GameObject::loadBaseCycles(*base);
    return true;
}

std::unique_ptr<models::GameObject> ObjectManager::makeObject(double type) {
    // Type 1 makes GameObject1; 0.5, 34 and NaN name no class.
    const auto index = engine::toIndex(type - 1, std::size(kObjectClasses));
    // Type 0.5 gives -0.5, which truncates to index 0, so the type itself is tested too. Written
    // as !(type >= 1), the test also turns NaN away.
    if (!index || !(type >= 1)) return nullptr;
    return kObjectClasses[*index](root);
}

double ObjectManager::createObject(double col, double row, double type, double room, double number,
                                   const data::PropRow& params) {
    // Counted before the class is looked up: a row with an unknown type still uses up its id, and
    // the rows after it keep theirs.
    const double id = ++idCounter;
    std::unique_ptr<models::GameObject> object = makeObject(type);
    if (!object) {
        SDL_Log("OBJECT DOESN'T EXIST: GameObject%s", engine::numberToString(type).c_str());
        return id;
    }
    // The object spawns before it is registered, so findObject cannot return it while its spawn
    // runs.
    object->spawn(col, row, id, room, number, params);
    // All objects of one class share the sheet of the class's first object.
    if (models::GameObject* live = registerActor(liveList, idMap, std::move(object)))
        live->sheetIndex = sheetIndexFor(sheetKeys, sheetList, std::trunc(type), root, live->sheetName);
    return id;
}

// The ids match the rows only when idCounter is 0 on entry, which removeObjectsInRoom sees to when
// called with all.
void ObjectManager::spawnRoomObjects(double room) {
    const data::Room* current = root && root->dataManager ? root->dataManager->currentRoom : nullptr;
    if (!current) return;
    // The rows are walked from a copy: an object may write its row back while it spawns.
    const std::vector<data::PropRow> rows = current->objectArray;
    const double visibleCols = root->levelView ? root->levelView->visibleCols : 23;
    // Rows store columns relative to their room. With 23 visible columns, column 5 of room 2
    // becomes 46 + 5 = 51.
    const double offset = room * visibleCols;
    // Every row uses up one id, so that an object's id is its row + 1.
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row holds type, column, row, signal total and then the class's own arguments: {7, 3,
        // 4, 0, 1, 50} passes on {1, 50}. Shorter rows are allowed; a missing column or row counts
        // as 0.
        const data::PropRow& objectRow = rows[i];
        const double type = objectRow.empty() ? 0 : propValueToNumber(objectRow[0]);
        // An empty row or a type of 0 is a gap: it makes no object and logs nothing.
        if (type == 0) {
            ++idCounter;
            continue;
        }
        const double col = (objectRow.size() >= 2 ? propValueToNumber(objectRow[1]) : 0) + offset;
        const double row = objectRow.size() >= 3 ? propValueToNumber(objectRow[2]) : 0;
        // The fourth value, the saved signal total, is not read back.
        const data::PropRow params(objectRow.size() > 4 ? objectRow.begin() + 4 : objectRow.end(), objectRow.end());
        // Placement numbers start at 1 in each room, so the first row is number 1.
        createObject(col, row, type, room, double(i + 1), params);
    }
}

// An unknown id, or an object no longer in liveList, changes nothing.
void ObjectManager::removeObject(double id, bool keepSlot) {
    const auto entry = idMap.find(id);
    if (entry == idMap.end()) return;
    models::GameObject* object = entry->second.get();
    const auto live = std::find(liveList.begin(), liveList.end(), object);
    if (live == liveList.end()) return;
    *live = nullptr;
    // With keepSlot the null stays in place, so the other entries do not shift under a loop that
    // is walking the list by index.
    if (!keepSlot) liveList.erase(live);
    // The object has left liveList by now but is still owned by idMap, so onRemove and
    // detachRiders work on a living object. buryActor has to come last.
    object->onRemove();
    detachRiders(object);
    buryActor(idMap, graveyard, object);
}

void ObjectManager::removeObjectsInRoom(double room, bool all, bool) {
    buryRoom(liveList, idMap, graveyard, room, all, [this](models::GameObject* object) {
        object->onRemove();
        detachRiders(object);
    });
    if (all) {
        // The next room's rows must get ids from 1 again.
        idCounter = 0;
        liveList.clear();
    }
    // Clearing the lists makes the sheetIndex of the remaining objects stale, so each one needs a
    // new index before it is drawn.
    sheetKeys.clear();
    sheetList.clear();
    // The objects of other rooms stay drawable: their sheets are listed again.
    for (models::GameObject* object : liveList)
        if (object) object->sheetIndex = sheetIndexFor(sheetKeys, sheetList, object->type, root, object->sheetName);
}

// Both values are needed, because placement numbers repeat from room to room. The first match in
// liveList wins.
models::GameObject* ObjectManager::findObject(double number, double room) const {
    for (models::GameObject* object : liveList)
        if (object && object->number == number && object->room == room) return object;
    return nullptr;
}

// A signal to an object that is not registered is dropped silently; setObjectTargets and
// setObjectTriggerCount do the same.
void ObjectManager::signalObject(double room, double number, bool withPan, double delta, bool instant) {
    if (models::GameObject* object = findObject(number, room)) object->receiveSignal(delta, withPan, instant);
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

// Player, enemies and objects can all ride, so all three are searched for pointers to this object.
// It has to run before the object is deleted.
void ObjectManager::detachRiders(models::GameObject* object) {
    if (models::characters::CustomerChar* player = root->player.get()) {
        stopRiding(*player, object);
        // A player hanging from the object drops: it would keep a pointer to it.
        if (player->grabbedObject == object) {
            object->release();
            player->hanging = false;
            player->grabbedObject = nullptr;
        }
    }
    if (root->enemyManager)
        for (models::Enemy* enemy : root->enemyManager->liveList)
            if (enemy) stopRiding(*enemy, object);
    for (models::GameObject* other : liveList)
        if (other) stopRiding(*other, object);
    // Nothing rides the object any more; its lists would only keep pointers to
    // characters that may be deleted before it is.
    object->riders.clear();
    object->riderLandX.clear();
}

void ObjectManager::collidePlatforms(models::Character& character, bool onlyMoving) {
    bool wasRiding = false;
    // wasRiding records that the character rode something on entry, whatever checkStandingObject
    // leaves behind, and checkLanding is told so.
    if (character.riding) {
        character.checkStandingObject(0);
        wasRiding = true;
    }
    // The length is read again at each step: a landing may run a class's own code.
    for (size_t i = 0; i < liveList.size(); ++i) {
        models::GameObject* object = liveList[i];
        // A level object is a character too and may be the one passed in; it must not land on
        // itself.
        if (!object || object == &character || !object->isPlatform) continue;
        if (onlyMoving && !object->isMovingPlatform) continue;
        object->checkLanding(&character, wasRiding);
    }
}

void ObjectManager::saveFlaggedObjects() {
    for (size_t i = liveList.size(); i-- > 0;) {
        // saveState may shorten the list. If it shrinks from 5 entries to 3 while i is 4, the next
        // index, 3, is skipped instead of read past the end.
        if (i >= liveList.size()) continue;
        if (models::GameObject* object = liveList[i]; object && object->saveAtCheckpoint) object->saveState();
    }
}

void ObjectManager::updateObjects() { updateLiveActors(liveList, graveyard); }

void ObjectManager::resumeAll() {
    // Walked by index with the size read each time, so an onResume that adds objects cannot
    // invalidate the loop.
    for (size_t i = 0; i < liveList.size(); ++i)
        if (models::GameObject* object = liveList[i]) object->onResume();
}

}  // namespace dumoGame::managers
