#pragma once
// The sauce pools: the BBQ Quicksauce (type 27) and the Rainbow Sauce (type
// 32), areas of thick sauce that kill enemies and hold the player.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject27 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // The area's width and height in tiles; each reaches to the room's edge when not given.
    void setParams(const data::PropRow& params) override;
    // Holds and sinks the player, kills the enemies that get in.
    void update() override;
    bool isOnScreen() override;

    bool playerInSauce = false;   // the player overlapped the pool on the last step
    bool jumpSplashDone = false;  // the splash of the current jump out was thrown
    double effectId = -1;         // no effect of its own yet

protected:
    // The bits thrown up at x, at the pool's height.
    virtual void splash(double atX);

private:
    // From the top-left corner of the pool's tile.
    Rect sauceArea() const;
    void holdPlayer();
    void drownEnemies();
};

class GameObject32 : public GameObject27 {
public:
    using GameObject27::GameObject27;
    void init() override;

protected:
    void splash(double atX) override;
};

}  // namespace dumoGame::models::objects
