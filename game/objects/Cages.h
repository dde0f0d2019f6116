#pragma once
// The Cage (type 19) and the Cage Flipped (type 20), its mirror image: the
// end of a level, holding a customer to rescue; its bars, spinner and caged
// customer are effects of its own.

#include <string>

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject19 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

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
};

}  // namespace dumoGame::models::objects
