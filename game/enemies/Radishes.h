#pragma once
// The radishes: the radish that pops out of the ground, the laddish that
// climbs ladders, and the radishoot that the flying boss drops. Until their
// own behaviour is built they act as plain enemies.

#include "Enemy.h"
#include "EngineTypes.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// The radish.
class Enemy28 : public Enemy {
public:
    explicit Enemy28(GameRoot* gameRoot);
    ~Enemy28() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;
    bool planted = false;     // it waits in the ground
    bool poppingOut = false;  // the pop-out cycle is playing
    Rect walkBox{-15, -20, 30, 40};  // hit box once out
    // Hit box while planted: far outside any room, so nothing touches or hits it.
    Rect plantedBox{-2147483648.0, 0, 1, 1};
};

// The laddish.
class Enemy29 : public Enemy {
public:
    explicit Enemy29(GameRoot* gameRoot);
    ~Enemy29() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;
};

// The radishoot.
class Enemy30 : public Enemy {
public:
    explicit Enemy30(GameRoot* gameRoot);
    ~Enemy30() override;

    bool unstunHopped = false;
    bool landing = false;       // the landing cycle after a hop is playing
    double hopDelay = 4;        // grounded idle steps between hops
    double hopCount = 0;        // grounded idle steps counted
    bool sinking = true;        // still sinking from where it was dropped
    bool endingFlight = false;  // the end-of-flight cycle is playing
    double dizzyEffectId = -1;
};

}  // namespace dumoGame::models::enemies
