#pragma once
// The zudododizer, a big burger that moves only by jumping: it stands, readies
// a jump, leaps and squashes on landing, patrolling or jumping after the
// player. Each of its four hits knocks it back and throws a part of it off,
// and its cycles shrink with its hit points.

#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

class Enemy34 : public Enemy {
public:
    explicit Enemy34(GameRoot* gameRoot);
    ~Enemy34() override;

    void init() override;
    void update() override;
    // Counts the defeat once, and the "martyzilla" tag when Marty plays.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn; with a patrol it heads for the patrol's far end.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction, 1 stays dead, 2 the patrol's far end, 3 chase the player,
    // 4 the parent boss (and a starting leap).
    void setParams(const data::PropRow& params) override;
    // A stomp hits it towards the right.
    void stun() override;
    void onHurtPlayer() override;
    // The base hit, then the knock-back and a part thrown off.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // The view's tile window widened by 2 on every side.
    bool isOnScreen() override;
    void despawn() override;

    bool squashing = false;       // the landing squash cycle is playing
    bool readyingJump = false;    // the ready-to-jump cycle is playing
    double jumpWait = 8;          // steps on the ground before readying the next jump
    double jumpWaitCounter = 0;   // steps counted toward jumpWait
    double patrolEndColumn = -1;  // the other end of its patrol (level argument); -1 = no bounds
    bool chasePlayer = false;     // jumps toward the player instead of patrolling (level argument)
    double sizeLevel = 4;         // its hit points, at least 1: the digit in its cycle names
    double startColumn = 0;       // the tile column it was placed on (set by spawn)
    bool dropsParts = true;       // each hit throws off a part; cleared once it is dead

private:
    // On the ground and unhurt: towards the player, or back at the patrol's ends.
    void chooseDirection();
};

}  // namespace dumoGame::models::enemies
