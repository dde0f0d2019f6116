#pragma once
// The easy boss, who runs, blocks and throws beakers. Until its own behaviour
// is built it acts as a plain enemy.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

class Enemy36 : public Enemy {
public:
    explicit Enemy36(GameRoot* gameRoot);
    ~Enemy36() override;

    bool blocking = false;       // the block cycle is playing
    bool fightStarted = false;   // the linked object has signalled it
    bool attacking = false;      // the attack (throw) cycle is playing
    double attackCounter = 0;    // steps counted toward the next attack
    double attackInterval = 120; // steps between two attacks
    double dizzyEffectId = -1;   // its stars while stunned; -1 = none
};

}  // namespace dumoGame::models::enemies
