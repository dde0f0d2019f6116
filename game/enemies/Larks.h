#pragma once
// The larks: the brussel lark that flies in a circle, and the lettuce and
// leafy larks that fly a stretch up and down or to and fro, bob, and hop on
// the ground once knocked down. Until their own behaviour is built they act
// as plain enemies.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

// The brussel lark.
class Enemy13 : public Enemy {
public:
    explicit Enemy13(GameRoot* gameRoot);
    ~Enemy13() override;

    double radius = 2;      // radius of the circle in tiles (level argument)
    double spin = 1;        // factor of the angle step; -1 turns the other way (level argument)
    double angleStep = 0;   // steps flown so far; the angle follows from it
    double startAngle = 0;  // radians (the level argument is in degrees)
    double centerX = 0;     // centre of the circle: the position after placement
    double centerY = 0;
    double flapSound = 1;   // 1 or 2: which of the two flap sounds was played last
};

// The lettuce lark, flying up and down.
class Enemy14 : public Enemy {
public:
    explicit Enemy14(GameRoot* gameRoot);
    ~Enemy14() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;
    double flightStart = 0;   // the start row, set at spawn
    double flightEnd = 0;     // the other end row (level argument)
    double jumpDelay = 30;    // steps on the ground before each jump once grounded
    double jumpTimer = 0;     // steps counted on the ground
    bool knockedDown = false; // falling after the leaves were knocked off (hits are refused)
    bool landing = false;     // the "land" cycle is playing
    double flapSound = 1;
};

// The leafy lark, flying to and fro with a bob.
class Enemy15 : public Enemy {
public:
    explicit Enemy15(GameRoot* gameRoot);
    ~Enemy15() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;
    double flightStart = 0;  // the start column, set at spawn
    double flightEnd = 0;    // the other end column (level argument)
    double jumpDelay = 30;
    double jumpTimer = 0;
    bool knockedDown = false;
    bool landing = false;
    double baseY = 0;          // y of the bob's centre line, set at spawn
    double bobStep = 0;        // steps of the bob
    double bobPeriod = 8;      // divisor of bobStep in the sine
    double bobAmplitude = 10;  // height of the bob in pixels
    double flapSound = 2;
};

}  // namespace dumoGame::models::enemies
