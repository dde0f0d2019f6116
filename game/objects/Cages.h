#pragma once
// The Cage (type 19) and the Cage Flipped (type 20), its mirror image: the
// end of a level, holding a customer to rescue; its bars, spinner and caged
// customer are effects of its own. Its sources' signals open it: the
// customer is freed and the player finishes the level.

#include <string>

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject19 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // 0: the rescue number, which names the caged customer of the level.
    void setParams(const data::PropRow& params) override;
    // The bars, the customer (while still locked) and the spinner, then the
    // player's way out to the left.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    // Opens: the effects open, the customer is rescued and unlocked, and the
    // player finishes the level at the cage.
    void startDeactivating() override;
    // Its effects go with it.
    void onRemove() override;
    // Animates on screen or off.
    void update() override;
    // Its column within five of the view's; rows are not tested.
    bool isOnScreen() override;

    double rescueNumber = 1;     // the cage's rescue number within its level
    double customerIndex = -1;   // roster index of the caged customer; none yet
    double frontBarsId = -1;     // effect ids, none until spawned
    double backBarsId = -1;
    double customerEffectId = -1;
    double spinnerId = -1;
    std::string effectLabel;     // handed to the two bar effects
    double barsOffsetX = 0;      // extra x offset of both bar effects
    double spinnerOffsetX = 64;
    double exitX = 0;  // where the player walks to when the level ends here
};

class GameObject20 : public GameObject19 {
public:
    using GameObject19::GameObject19;
    void init() override;
    // As the cage's, with the way out to the right of the cage.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
};

}  // namespace dumoGame::models::objects
