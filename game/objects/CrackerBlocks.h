#pragma once
// The Cracker Blocks, types 21 to 25: breakable solid blocks in five sizes
// that a ground pound bursts.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject21 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // Argument 0: whether a broken block leaves the room for good (1, or no argument).
    void setParams(const data::PropRow& params) override;
    // Takes the damage; at no health left it bursts, frees its tiles and goes.
    void takeHit(double hitDamage) override;
    // Frame 0 in every state; a change of state still takes its one step.
    const AnimDef& currentCycle() override;
    // Animates every step unless hurt.
    void update() override;
    // Three columns of margin around the visible window.
    bool isOnScreen() override;
    // Type, column, row, signal total, removeForGood and health.
    void saveState() override;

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
