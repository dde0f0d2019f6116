#pragma once
// The Cage Pulley, type 1: a grip on a solid beam that a jumping player hangs
// from; the handle runs down its rope with the player and lets go at the
// bottom, and its run signals the objects linked to it.

#include <array>

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject1 : public GameObject {
public:
    using GameObject::GameObject;
    // Lets go of the character still hanging on it.
    ~GameObject1() override;
    void init() override;
    // Hangs the character on the handle, which starts its run at once.
    void grab(Character* character) override;
    // The character hanging on it drops.
    void release() override;
    // The player neither turns nor is thrown when it lets go.
    double grabFactor() override;
    // Runs the handle, lets go at the bottom, and carries the hanging character.
    void update() override;
    // Its column within five of the view's; rows are not tested.
    bool isOnScreen() override;
    // Type, column, row and signal total, growing the room's rows when needed.
    void saveState() override;

    // How far below the grab point the rider hangs, by sheet frame.
    static constexpr std::array<double, 30> pulleyDropOffsets{0,  1,  2,  4,  6,  9,  12, 16, 20, 25,
                                                              31, 37, 43, 50, 57, 63, 69, 74, 79, 84,
                                                              88, 91, 94, 97, 99, 101, 102, 103, 103, 103};
    Character* rider = nullptr;  // the character hanging on it, not owned
};

}  // namespace dumoGame::models::objects
