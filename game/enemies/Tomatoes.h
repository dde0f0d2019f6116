#pragma once
// The jumping tomatoes: the tomato with its two jump delays, the roma tomato
// and the runt tomato. Until their own behaviour is built they act as plain
// enemies.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

class Enemy6 : public Enemy {
public:
    explicit Enemy6(GameRoot* gameRoot);
    ~Enemy6() override;

    bool unstunHopped = false;     // the get-up hop at the end of "unstun" has been made
    double jumpNumber = 1;         // 1 or 2: which of the two jump animations is used
    bool useSecondDelay = false;   // secondJumpDelay instead of firstJumpDelay
    bool squashing = false;        // the "squash" cycle after a landing is playing
    double firstJumpDelay = 0;     // level argument: steps on the ground before a jump
    double secondJumpDelay = 0;    // level argument: the other delay
    double jumpTimer = 0;          // steps counted on the ground while not squashing
    double dizzyEffectId = -1;     // stars while stunned; -1 = none
};

// The roma tomato.
class Enemy7 : public Enemy {
public:
    explicit Enemy7(GameRoot* gameRoot);
    ~Enemy7() override;

    bool unstunHopped = false;
    double jumpNumber = 1;
    bool landing = false;  // the "land" cycle after a landing is playing
    double dizzyEffectId = -1;
};

// The runt tomato.
class Enemy8 : public Enemy {
public:
    explicit Enemy8(GameRoot* gameRoot);
    ~Enemy8() override;

    bool landing = false;
    double jumpDelay = 30;  // steps on the ground before the next jump
    double jumpTimer = 0;   // steps counted on the ground while not landing
};

}  // namespace dumoGame::models::enemies
