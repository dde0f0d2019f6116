#pragma once
// The Spike Bed, type 31: a wide bed of spikes that kills whatever touches
// it, and once deactivated wobbles and rises to a target row.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject31 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    double targetRow = 0;
    double riseSpeed = 2;  // pixels per step
    double riseCounter = 0;
    double shakeInterval = 30;  // steps between the camera's shakes while it rises
    bool topReached = false;
    double wobbleCounter = 0;
    double wobbleLength = 16;  // steps of wobble before it rises
};

}  // namespace dumoGame::models::objects
