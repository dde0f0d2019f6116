#pragma once
// The slider, which winds up and slides. Until its own behaviour is built it
// acts as a plain enemy.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

class Enemy12 : public Enemy {
public:
    explicit Enemy12(GameRoot* gameRoot);
    ~Enemy12() override;

    bool windingUp = false;     // the "windup" cycle is playing
    double restTime = 18;       // steps of rest before the next wind-up
    double restTimer = 0;       // steps rested so far
    // Base speed at the start of a slide; the slider's own, apart from the
    // player's slide speed that Character keeps.
    double slideSpeed = 8;
    double slowDownPeriod = 3;  // the base speed drops by 1 on level steps that are multiples of this
};

}  // namespace dumoGame::models::enemies
