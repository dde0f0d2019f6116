#pragma once
// Creates, registers, updates and removes the enemies of the room, and carries
// the level-event signals and group messages to them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::data {
struct TableShape;
}

namespace dumoGame::managers {

class EnemyManager {
public:
    explicit EnemyManager(GameRoot* gameRoot);
    EnemyManager(const EnemyManager&) = delete;
    EnemyManager& operator=(const EnemyManager&) = delete;
    // Deletes the live and parked enemies without onRemove.
    ~EnemyManager();

    // The new id, also when the type names no class.
    double createEnemy(double col, double row, double type, double room, double placed, double number,
                       const data::PropRow& params);
    static std::unique_ptr<models::Enemy> makeEnemy(GameRoot* gameRoot, double type);
    // One enemy per row of the current room's enemy rows; ids follow the rows.
    void spawnRoomEnemies(double room);
    void queueEnemySheet(double type, const std::string& sheetName);
    void preloadSheets();
    void updateEnemies();
    models::Enemy* getEnemy(double id) const;
    models::Enemy* findEnemy(double number, double room) const;
    // Ids of the group's live enemies, last to first; the room is not used.
    std::vector<double> getGroupIds(double room, double group) const;
    void broadcastToGroup(double senderId, double group, const std::string& message);
    // Enemy::onSignal on the enemy of that id; the room is not used.
    void signalEnemy(double room, double id, bool flag, double amount, bool flag2);
    void setEnemyTargets(double room, double id, const data::NumberRows& targets, double a, double b);
    void setEnemyTriggerCount(double room, double id, double count, const data::NumberRows& sources);
    bool isTypeOnScreen(double type) const;
    bool anyOnScreen(const std::vector<double>& ids) const;
    void removeEnemy(double id, bool keepSlot);
    void removeEnemiesInRoom(double room, bool all, bool recount);
    void removeAllEnemies();
    // What its table holds, checked when it is read.
    static const data::TableShape kTableShape;
    // Cycle tables of "Enemy1" ... "Enemy39"; the "Enemy" entry gives the chase rectangles.
    bool loadConfig(const std::string& path);
    // The same from the table already read.
    bool loadConfig(const engine::JsonValue& table);

    GameRoot* root;
    double idCounter = 0;
    std::vector<models::Enemy*> liveList;
    std::vector<std::string> preloadNames;  // sheet names queued by queueEnemySheet
    std::vector<double> preloadTypes;       // their type numbers
    std::vector<double> sheetKeys;          // type numbers
    std::vector<engine::Sheet*> sheetList;
    std::map<double, std::unique_ptr<models::Enemy>> idMap;
    std::vector<std::unique_ptr<models::Enemy>> graveyard;
    std::map<std::string, models::CycleTable> configMap;
};

}  // namespace dumoGame::managers
