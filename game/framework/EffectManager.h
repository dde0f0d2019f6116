#pragma once
// Creates, registers, updates and removes the visual effects of the room.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "Effect.h"
#include "EngineTypes.h"

namespace dumoGame::data {
struct TableShape;
}

namespace dumoGame::managers {

class EffectManager {
public:
    explicit EffectManager(GameRoot* gameRoot);
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;
    // Deletes the live and parked effects without onRemove.
    ~EffectManager();

    // The new effect's id, or -1 for an unlisted class.
    double createEffect(double x, double y, const std::string& className, const std::string& label,
                        bool followPlayer, double offsetX, double offsetY);
    static std::unique_ptr<models::Effect> makeEffect(GameRoot* gameRoot, const std::string& className);
    // The live effect of that id, or null; effects are looked up again each time.
    models::Effect* getEffect(double id) const;
    void updateEffects();
    void removeEffect(double id, bool keepSlot);
    void removeAllEffects();
    // What its table holds, checked when it is read.
    static const data::TableShape kTableShape;
    bool loadConfig(const std::string& path);
    // The same from the table already read.
    bool loadConfig(const engine::JsonValue& table);

    GameRoot* root;
    double idCounter = 0;
    std::vector<models::Effect*> liveList;
    std::vector<std::string> sheetKeys;  // class names
    std::vector<engine::Sheet*> sheetList;
    std::map<double, std::unique_ptr<models::Effect>> idMap;
    std::vector<std::unique_ptr<models::Effect>> graveyard;
    std::map<std::string, models::CycleTable> configMap;
};

}  // namespace dumoGame::managers
