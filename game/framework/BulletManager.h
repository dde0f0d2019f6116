#pragma once
// Creates, registers, updates and removes the projectiles of the room.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "Bullet.h"
#include "EngineTypes.h"

namespace dumoGame::data {
struct TableShape;
}

namespace dumoGame::managers {

class BulletManager {
public:
    explicit BulletManager(GameRoot* gameRoot);
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;
    // Deletes the live and parked bullets without onRemove.
    ~BulletManager();

    // The new bullet (not owned by the caller), or null for an unlisted class.
    // The label and flag are accepted and not used.
    models::Bullet* createBullet(double x, double y, double p1, double p2, const std::string& className,
                                 const std::string& label, bool flag, double damage, bool hostile,
                                 const std::string& weaponName);
    static std::unique_ptr<models::Bullet> makeBullet(GameRoot* gameRoot, const std::string& className);
    // Reserves the class's sheet position now and queues its sheet.
    void preblitBullet(const std::string& className);
    // Fetches every queued sheet.
    void preblitSheets();
    void updateBullets();
    void removeBullet(double id, bool keepSlot);
    void removeAllBullets();
    // What its table holds, checked when it is read.
    static const data::TableShape kTableShape;
    bool loadConfig(const std::string& path);
    // The same from the table already read.
    bool loadConfig(const engine::JsonValue& table);

    GameRoot* root;
    double idCounter = 0;                       // the last id handed out
    std::vector<models::Bullet*> liveList;      // registration order; entries may be null
    std::vector<std::string> preblitQueue;      // sheet names to fetch at the next preblitSheets
    std::vector<std::string> sheetKeys;         // class names, parallel to sheetList
    std::vector<engine::Sheet*> sheetList;      // owned by the sheet store
    std::map<double, std::unique_ptr<models::Bullet>> idMap;
    std::vector<std::unique_ptr<models::Bullet>> graveyard;  // deleted at the next update
    std::map<std::string, models::CycleTable> configMap;
    bool outsideMarkLogged = false;  // a splat mark past its sheet has been reported
};

}  // namespace dumoGame::managers
