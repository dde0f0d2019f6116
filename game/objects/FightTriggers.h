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
    // Active, lock camera, lock tile x and y, save flag.
    void setParams(const data::PropRow& params) override;
    void saveState() override;
    // The player walking into the zone starts the deactivation.
    void update() override;
    // Signals the boss and locks the camera when asked.
    void deactivate() override;
    bool isOnScreen() override;

    bool lockCamera = false;  // the camera locks on the tile below when it is touched
    double lockTileX = 0;
    double lockTileY = 0;
};

class GameObject30 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // Active, unlock camera, save flag, runs sequence.
    void setParams(const data::PropRow& params) override;
    void saveState() override;
    // One step of the escape scene while it runs.
    void update() override;
    // Unlocks the camera when asked; with the escape scene, the scene's end deactivates.
    void deactivate() override;
    bool isOnScreen() override;

    bool unlockCamera = false;
    bool runsSequence = false;  // its deactivation runs the escape scene
    bool sequenceRunning = false;
    double step = 0;  // of the escape scene
    bool waiting = false;
    double escapeEffectId = -1;

private:
    void sequenceStep();
    // The case of the scene's step number.
    void sequenceAction();
    // Waits for the player's walk, then for the escape effect, else counts on.
    void advanceStep();
    void finishSequence();
};

}  // namespace dumoGame::models::objects
