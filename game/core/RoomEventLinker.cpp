/*
 * Goes through the events of the data manager's current room, sending each trigger row and then
 * each target row to the object or enemy manager by its kind. currentRoom must already be the room
 * to link; when it is null, nothing is linked.
 */
#include "RoomEventLinker.h"

#include "DataManager.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "ObjectManager.h"
#include "Room.h"

namespace dumoGame::data {

namespace {

// The kinds of actor an event row names.
constexpr double kLevelObject = 1;
constexpr double kEnemy = 2;

}  // namespace

RoomEventLinker::RoomEventLinker(GameRoot* gameRoot) : root(gameRoot) {}

void RoomEventLinker::linkEvents(double roomSlot) {
    const Room* room = root->dataManager->currentRoom;
    if (!room) return;
    for (const RoomEvent& event : room->eventArray) {
        const double p1 = event.number1;
        // The event "3-1,4-2,5" has three parts, so p2 is 1 rather than number2's initial NaN; p1
        // has no such fallback.
        const double p2 = event.partCount > 3 ? event.number2 : 1;
        const double triggerCount = double(event.triggers.size());
        for (const std::vector<double>& trigger : event.triggers) {
            // The kind is read from position 1, so a shorter row is skipped.
            if (trigger.size() < 2) continue;
            if (trigger[1] == kLevelObject)
                root->objectManager->setObjectTargets(roomSlot, trigger[0], event.targets, p1, p2);
            else if (trigger[1] == kEnemy)
                root->enemyManager->setEnemyTargets(roomSlot, trigger[0], event.targets, p1, p2);
        }
        for (const std::vector<double>& target : event.targets) {
            if (target.size() < 2) continue;
            if (target[1] == kLevelObject)
                root->objectManager->setObjectTriggerCount(roomSlot, target[0], triggerCount, event.triggers);
            else if (target[1] == kEnemy)
                root->enemyManager->setEnemyTriggerCount(roomSlot, target[0], triggerCount, event.triggers);
        }
    }
}

}  // namespace dumoGame::data
