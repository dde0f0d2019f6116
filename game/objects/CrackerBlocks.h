#pragma once
// The Cracker Blocks, types 21 to 25: breakable solid blocks in five sizes
// that a ground pound bursts.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject21 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

    bool removeForGood = true;  // a broken block also leaves the room's rows for good
};

class GameObject22 : public GameObject21 {
public:
    using GameObject21::GameObject21;
    void init() override;
};

class GameObject23 : public GameObject21 {
public:
    using GameObject21::GameObject21;
    void init() override;
};

class GameObject24 : public GameObject21 {
public:
    using GameObject21::GameObject21;
    void init() override;
};

class GameObject25 : public GameObject21 {
public:
    using GameObject21::GameObject21;
    void init() override;
};

}  // namespace dumoGame::models::objects
