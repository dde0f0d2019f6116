#pragma once
// The base of the pick-up items: a name, score and counter values, two level
// arguments, a fall from the spawn point, and the row written back into the
// room record.

#include <string>

#include "AnimDef.h"
#include "Character.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models {

class GameItem : public Character {
public:
    // Copies animCycle and flickerCycle from the base cycles.
    explicit GameItem(GameRoot* gameRoot);
    ~GameItem() override;

    // Animates; an item that falls from its spawn also falls and drifts.
    void update() override;
    const AnimDef& currentCycle() override;

    // init, level arguments, the centre of the tile; startFalling changes nothing.
    virtual void spawn(double atCol, double atRow, double itemId, double itemRoom, const data::PropRow& params,
                       bool startFalling);
    virtual void setParams(const data::PropRow& params);
    // The player touched the item; the base only removes it.
    virtual void collect();

    bool canCollect() const;
    // The item's row for the room record: type name, column, row, arguments.
    data::PropRow getSaveArgs() const;
    // Fills baseCycles from the "GameItem" entry of the item table.
    static void loadBaseCycles(const engine::JsonValue& entry);

    static CycleTable baseCycles;

    std::string name;  // "_" + the type name ("_Coin")
    double room = -1;
    double points = 100;
    double value = 1;
    double param1 = -1;  // -1 = none
    double param2 = -1;
    AnimDef animCycle;
    bool fallsFromSpawn = false;
    bool saveWithRoom = false;
    bool inFront = false;  // no item class sets it: items are drawn in the back pass
    bool flickering = false;
    AnimDef flickerCycle;
};

}  // namespace dumoGame::models
