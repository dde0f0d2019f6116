#pragma once
// The Ladder, type 3: a column of "ladder" tiles placed as a level object,
// drawn by the level view as a column of ladder pieces.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject3 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
};

}  // namespace dumoGame::models::objects
