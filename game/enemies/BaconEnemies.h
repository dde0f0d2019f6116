#pragma once
// The bacon enemies: the baco bar that a stomp crunches, the baco burn, and
// the bacobite that hops. Until their own behaviour is built they act as
// plain enemies.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

// The baco bar.
class Enemy22 : public Enemy {
public:
    explicit Enemy22(GameRoot* gameRoot);
    ~Enemy22() override;

    double startColumn = 0;      // tile column where it was placed (set by spawn)
    double patrolEndColumn = 0;  // the other end of its walk (level argument)
    bool crunching = false;      // the crunch cycle is playing
    bool crunched = false;       // crunched: short, fast, and can be killed
    double crunchedSpeed = 4;    // base speed after the crunch
    bool standing = false;       // it does not walk (level argument)
};

// The baco burn.
class Enemy23 : public Enemy {
public:
    explicit Enemy23(GameRoot* gameRoot);
    ~Enemy23() override;

    double startColumn = 0;
    double patrolEndColumn = 0;
};

// The bacobite.
class Enemy24 : public Enemy {
public:
    explicit Enemy24(GameRoot* gameRoot);
    ~Enemy24() override;

    double variant = 1;    // 1 to 3: picks its stand and die cycles
    double hopDelay = 15;  // grounded steps between hops
    double hopCount = 0;   // grounded steps counted
};

}  // namespace dumoGame::models::enemies
