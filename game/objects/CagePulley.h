#pragma once
// The Cage Pulley, type 1: a grip on a solid beam that a jumping player hangs
// from; the handle runs down its rope with the player and lets go at the
// bottom, and its run signals the objects linked to it.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject1 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // Type, column, row and signal total, growing the room's rows when needed.
    void saveState() override;

    Character* rider = nullptr;  // the character hanging on it, not owned
};

}  // namespace dumoGame::models::objects
