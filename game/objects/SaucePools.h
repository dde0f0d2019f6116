#pragma once
// The sauce pools: the BBQ Quicksauce (type 27) and the Rainbow Sauce (type
// 32), areas of thick sauce that kill enemies and hold the player.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject27 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    bool playerInSauce = false;   // the player overlapped the pool on the last step
    bool jumpSplashDone = false;  // the splash of the current jump out was thrown
    double effectId = -1;         // no effect of its own yet
};

class GameObject32 : public GameObject27 {
public:
    using GameObject27::GameObject27;
    void init() override;
};

}  // namespace dumoGame::models::objects
