#pragma once
// The slider: it rests, winds up facing the other way and slides along the
// floor at speed 8, slowing by one on every third step of the level clock
// until it stops, bouncing off walls and sliding off ledges. A stomp kills it.

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

class Enemy12 : public Enemy {
public:
    explicit Enemy12(GameRoot* gameRoot);
    ~Enemy12() override;

    void init() override;
    void update() override;
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    // The end of the wind-up starts the slide.
    void onCycleComplete() override;
    // 0 the direction reversed, 1 stays dead, 2 the linked level object.
    void setParams(const data::PropRow& params) override;
    // A stomp kills it.
    void stun() override;
    void despawn() override;

    bool windingUp = false;     // the "windup" cycle is playing
    double restTime = 18;       // steps of rest before the next wind-up
    double restTimer = 0;       // steps rested so far
    // Base speed at the start of a slide; the slider's own, apart from the
    // player's slide speed that Character keeps.
    double slideSpeed = 8;
    double slowDownPeriod = 3;  // the base speed drops by 1 on level steps that are multiples of this
};

}  // namespace dumoGame::models::enemies
