#pragma once
// The Checkpoint, type 28: a flag post that stores the level's progress the
// first time the player touches it: the rooms and the respawn tile above it,
// a full health, six stars round the player and its sound.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject28 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // 0: its number; 1: the save flag; 2: 1 stands it up active, anything else lowered.
    void setParams(const data::PropRow& params) override;
    // An active post that the player touches starts lowering; it animates on screen or off.
    void update() override;
    // Lowered: the checkpoint is stored and the player celebrated.
    void deactivate() override;
    // Its number, the save flag and whether it still stands.
    void saveState() override;

    double checkpointNumber = 1;  // its first level argument, written back with its row
};

}  // namespace dumoGame::models::objects
