#pragma once
// The Training Sensor, type 33: an invisible object that shows a training
// tip when the player reaches it and takes the tip away once left behind.

#include <string>

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject33 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    std::string tipId;
    std::string key1;  // key settings ("keyCodeDown") whose keys the tip shows
    std::string key2;
    std::string key3;
    double duration = -1;  // steps the tip shows; -1 until dismissed
    std::string mode;      // "overlaps" or "onscreen"
    std::string skill;     // the special move a customer needs for the tip
    bool tipClosed = false;
};

}  // namespace dumoGame::models::objects
