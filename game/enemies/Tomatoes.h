#pragma once
// The jumping tomatoes: the tomato jumps up and down on the spot and squashes
// on every landing, the roma tomato hops along the floor without pause, and
// the runt tomato waits, then jumps the other way. The tomato and the roma
// tomato keep jumping while stunned; a stomp kills the runt tomato.

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

class Enemy6 : public Enemy {
public:
    explicit Enemy6(GameRoot* gameRoot);
    ~Enemy6() override;

    void init() override;
    void update() override;
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // 0 direction, 1 stays dead, 2 and 3 the jump delays, 4 the linked level object.
    void setParams(const data::PropRow& params) override;
    void stun() override;
    void onHurtPlayer() override;
    void despawn() override;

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

    void init() override;
    void update() override;
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The walker arguments: 0 direction, 1 stays dead, 2 the linked level object.
    void setParams(const data::PropRow& params) override;
    void stun() override;
    void onHurtPlayer() override;
    void despawn() override;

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

    void init() override;
    void update() override;
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // 0 the direction reversed, 1 stays dead, 2 the linked level object.
    void setParams(const data::PropRow& params) override;
    // A stomp kills it.
    void stun() override;
    void despawn() override;

    bool landing = false;
    double jumpDelay = 30;  // steps on the ground before the next jump
    double jumpTimer = 0;   // steps counted on the ground while not landing
};

}  // namespace dumoGame::models::enemies
