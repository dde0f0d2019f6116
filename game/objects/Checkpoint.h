#pragma once
// The Checkpoint, type 28: a flag post that stores the level's progress the
// first time the player touches it.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject28 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    double checkpointNumber = 1;  // its first level argument, written back with its row
};

}  // namespace dumoGame::models::objects
