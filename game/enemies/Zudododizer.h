#pragma once
// The zudododizer, which jumps after the player and loses its parts when hit.
// Until its own behaviour is built it acts as a plain enemy.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

class Enemy34 : public Enemy {
public:
    explicit Enemy34(GameRoot* gameRoot);
    ~Enemy34() override;

    bool squashing = false;       // the landing squash cycle is playing
    bool readyingJump = false;    // the ready-to-jump cycle is playing
    double jumpWait = 8;          // steps on the ground before readying the next jump
    double jumpWaitCounter = 0;   // steps counted toward jumpWait
    double patrolEndColumn = -1;  // the other end of its patrol (level argument); -1 = no bounds
    bool chasePlayer = false;     // jumps toward the player instead of patrolling (level argument)
    double sizeLevel = 4;         // its hit points, at least 1: the digit in its cycle names
    double startColumn = 0;       // the tile column it was placed on (set by spawn)
    bool dropsParts = true;       // each hit throws off a part; cleared once it is dead
};

}  // namespace dumoGame::models::enemies
