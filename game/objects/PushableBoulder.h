#pragma once
// The Pushable Boulder, type 2: a rock that a customer with the push skill
// rolls along the ground. Characters can stand on it, and it is saved where
// it lies when a checkpoint is taken.

#include <memory>
#include <vector>

#include "AnimDef.h"
#include "EngineTypes.h"
#include "GameObject.h"
#include "ObjectLook.h"

namespace dumoGame::models::objects {

class GameObject2 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // Type, column, row and signal total, growing the room's rows when needed.
    void saveState() override;

    // Its only cycle; rolling advances the one frame through the sheet.
    AnimDef movingCycle = listCycle("moving", 0, {0});
    std::vector<double> riderOffsets = std::vector<double>(33, 24);  // the top's depth by frame
    double pushSpeed = 0;   // signed, pixels per step
    double maxPushSpeed = 6;
    double accelPeriod = 6;       // steps between speed steps while pushed
    double slowDecelPeriod = 12;  // steps between speed steps while it rolls out
    double pushTimer = 0;
    double fastDecelPeriod = 10;  // while faster than its top speed
    double rideDecelPeriod = 60;  // while the player rides it
    bool rolling = false;
    double pushDirection = 1;
    std::shared_ptr<engine::SoundChannel> rollingSound;  // the rolling loop while it plays
    bool pushTipDone = false;  // the push tip was dismissed by this boulder
};

}  // namespace dumoGame::models::objects
