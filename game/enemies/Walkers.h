#pragma once
// The onion walkers, the pattern of most other enemies: they walk along the
// floor, turn back at walls, walk off ledges, hop in place when their touch
// has hurt the player and die from one hit. The onion and the brown onion are
// stunned by a stomp for 90 steps and get up with a hop; the brown onion may
// keep to a stretch of floor; the kaiser onion cannot be stunned.

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

// The onion.
class Enemy1 : public Enemy {
public:
    explicit Enemy1(GameRoot* gameRoot);
    ~Enemy1() override;

    void init() override;
    // The walker step.
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    void setParams(const data::PropRow& params) override;
    void stun() override;
    void onHurtPlayer() override;
    void despawn() override;

    bool unstunHopped = false;  // the get-up hop at the end of "unstun" has been made
    double dizzyEffectId = -1;  // the stars shown while stunned; -1 = none
};

// The brown onion: an onion that may patrol between its start column and a
// far end, turning at ledges too.
class Enemy2 : public Enemy {
public:
    explicit Enemy2(GameRoot* gameRoot);
    ~Enemy2() override;

    void init() override;
    // The walker step within the patrol.
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn, then the patrol bounds.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction, 1 stays dead, 2 the patrol's far end, 3 the linked level object.
    void setParams(const data::PropRow& params) override;
    void stun() override;
    void onHurtPlayer() override;
    void despawn() override;

    bool unstunHopped = false;
    double patrolEndColumn = -1;  // the far end of the patrol as a tile column; -1 = none
    double leftColumn = -1;       // patrol bounds, tile columns
    double rightColumn = -1;
    double dizzyEffectId = -1;
};

// The kaiser onion, which cannot be stunned; the Sarge boss sends it in too.
class Enemy5 : public Enemy {
public:
    explicit Enemy5(GameRoot* gameRoot);
    ~Enemy5() override;

    void init() override;
    // The walker step without a stun.
    void update() override;
    // As the walker's, without stun cycles; standing still shows the jump cycle.
    const AnimDef& currentCycle() override;
    // The end of "turn" only.
    void onCycleComplete() override;
    void setParams(const data::PropRow& params) override;
    void onHurtPlayer() override;
};

}  // namespace dumoGame::models::enemies
