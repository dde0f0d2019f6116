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

    double fireTimer = 0;       // steps toward the next wind-up
    double fireInterval = 120;  // steps from the end of one shot to the next wind-up
    double firePhase = 0;       // the timer's start from the level row
    AnimDef staticCycle = listCycle("static", 0, {0});
    AnimDef readyCycle = listCycle("ready", -1, {0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 4});
    AnimDef shootCycle = listCycle("shoot", -1, {2, 1, 0, 5, 6, 6, 6, 6, 5});
    bool readying = false;
    bool shooting = false;
};

}  // namespace dumoGame::models::objects
