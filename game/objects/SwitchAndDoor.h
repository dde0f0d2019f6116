#pragma once
// The Switch (type 17), a floor button that sinks under whatever lands on it
// and signals its targets, and the Door (type 18), a solid gate that opens
// and closes by the signals it receives.

#include <vector>

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject17 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    // The top's depth below the sprite top by frame, as the button sinks.
    std::vector<double> pressOffsets{0, 3, 6, 9, 12, 15, 18, 21, 26, 32};
};

class GameObject18 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    double frontEffectId = -1;  // the door's front drawn over the player; none yet
};

}  // namespace dumoGame::models::objects
