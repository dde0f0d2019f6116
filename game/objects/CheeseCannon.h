#pragma once
// The Cheese Cannon, type 26: a turret that winds up on a fixed period and
// fires a cheese shot toward the player's side.

#include "AnimDef.h"
#include "GameObject.h"
#include "ObjectLook.h"

namespace dumoGame::models::objects {

class GameObject26 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // Argument 0 the interval; argument 1 the first timer value.
    void setParams(const data::PropRow& params) override;
    const AnimDef& currentCycle() override;
    // Counts toward the wind-up while idle, whatever its activation state.
    void update() override;
    // The end of "ready" fires; the end of "shoot" starts the count again.
    void onCycleComplete() override;
    // One column of margin around the visible window.
    bool isOnScreen() override;
    // Type, column, row, signal total, interval and phase.
    void saveState() override;
    void onRemove() override;

    double fireTimer = 0;       // steps toward the next wind-up
    double fireInterval = 120;  // steps from the end of one shot to the next wind-up
    double firePhase = 0;       // the timer's start from the level row
    AnimDef staticCycle = listCycle("static", 0, {0});
    AnimDef readyCycle = listCycle("ready", -1, {0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 4});
    AnimDef shootCycle = listCycle("shoot", -1, {2, 1, 0, 5, 6, 6, 6, 6, 5});
    bool readying = false;
    bool shooting = false;

private:
    // A cheese shot toward the player's side, when the cannon is in view.
    void fire();
};

}  // namespace dumoGame::models::objects
