#pragma once
// The two invisible objects that frame a boss fight: the Start Fight (type
// 29), which the player walks into, and the End Fight (type 30), which the
// boss's end deactivates and which may run the boss's escape scene.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject29 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    bool lockCamera = false;  // the camera locks on the tile below when it is touched
    double lockTileX = 0;
    double lockTileY = 0;
};

class GameObject30 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    bool unlockCamera = false;
    bool runsSequence = false;  // its deactivation runs the escape scene
    bool sequenceRunning = false;
    double step = 0;  // of the escape scene
    bool waiting = false;
    double escapeEffectId = -1;
};

}  // namespace dumoGame::models::objects
