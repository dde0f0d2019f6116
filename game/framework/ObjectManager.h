#pragma once
// The registry of the room's level objects, with landing on platforms,
// letting riders go, and finding an object by room and placement number.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "GameObject.h"
#include "PropValue.h"

namespace dumoGame::data {
struct TableShape;
}

namespace dumoGame::managers {

class ObjectManager {
public:
    explicit ObjectManager(GameRoot* gameRoot);
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;
    // Deletes the live and parked objects without onRemove.
    ~ObjectManager();

    // What its table holds, checked when it is read.
    static const data::TableShape kTableShape;
    // Reads the base cycles of the "GameObject" entry.
    bool loadConfig(const std::string& path);
    // The same from the table already read.
    bool loadConfig(const engine::JsonValue& table);
    // A new object of class GameObject<type> (the type truncated), null for a type outside 1 to 33.
    std::unique_ptr<models::GameObject> makeObject(double type);
    // The new id, also when the type names no class.
    double createObject(double col, double row, double type, double room, double number,
                        const data::PropRow& params);
    // One object per row of the current room's object rows; ids follow the rows.
    void spawnRoomObjects(double room);
    void updateObjects();
    void removeObject(double id, bool keepSlot);
    // The third argument is accepted for the callers' sake and not read.
    void removeObjectsInRoom(double room, bool all, bool recount);
    void removeAllObjects();
    models::GameObject* findObject(double number, double room) const;
    // GameObject::receiveSignal(delta, withPan, instant) on the object of that room and number.
    void signalObject(double room, double number, bool withPan, double delta, bool instant);
    void setObjectTargets(double room, double number, const data::NumberRows& targets, double a, double b);
    void setObjectTriggerCount(double room, double number, double count, const data::NumberRows& sources);
    // Lets the platforms land the character on their tops.
    void collidePlatforms(models::Character& character, bool onlyMoving);
    // Stops the player, every enemy and every object from riding the object,
    // and empties its rider lists; a player hanging from it drops.
    void detachRiders(models::GameObject* object);
    // saveState on every object flagged to save at a checkpoint.
    void saveFlaggedObjects();
    void resumeAll();

    GameRoot* root;
    double idCounter = 0;
    std::vector<models::GameObject*> liveList;
    std::vector<double> sheetKeys;  // type numbers
    std::vector<engine::Sheet*> sheetList;
    std::map<double, std::unique_ptr<models::GameObject>> idMap;
    std::vector<std::unique_ptr<models::GameObject>> graveyard;
};

}  // namespace dumoGame::managers
