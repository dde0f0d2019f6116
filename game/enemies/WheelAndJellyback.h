#pragma once
// The rolling cheese wheel, and the jellyback that cannot be killed and
// bounces the player high. Until their own behaviour is built they act as
// plain enemies.

#include <vector>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

// The cheese wheel.
class Enemy31 : public Enemy {
public:
    explicit Enemy31(GameRoot* gameRoot);
    ~Enemy31() override;

    // The one cycle it ever shows; its single frame is the rolling position.
    AnimDef rollCycle{"anim", 1, 0, 0, std::vector<double>{0}};
    double rollFrames = 30;  // frames in the rolling strip
};

// The jellyback.
class Enemy32 : public Enemy {
public:
    explicit Enemy32(GameRoot* gameRoot);
    ~Enemy32() override;

    double patrolEndColumn = -1;  // level argument: the far end of the patrol; -1 = none
    double leftColumn = -1;       // patrol bounds, tile columns
    double rightColumn = -1;
    bool killRecorded = false;    // the first stun has been counted as a kill
};

}  // namespace dumoGame::models::enemies
