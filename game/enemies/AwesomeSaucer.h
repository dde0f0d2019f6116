#pragma once
// The awesome saucer, which patrols in the air, bobs and drops sauce. Until
// its own behaviour is built it acts as a plain enemy.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

class Enemy33 : public Enemy {
public:
    explicit Enemy33(GameRoot* gameRoot);
    ~Enemy33() override;

    double startColumn = 0;    // the tile column it was placed on (set by spawn)
    double endColumn = 0;      // the other end of its patrol (level argument)
    double fireInterval = 90;  // logic steps between two shots (level argument)
    double fireCounter = 0;    // steps counted toward the next shot (a level argument starts it)
    double baseY = 0;          // the height it bobs around (its y at spawn)
    double bobCounter = 0;     // steps of bobbing so far
    double bobPeriod = 8;      // divisor of the sine argument
    double bobAmplitude = 10;  // height of the bob, in pixels
};

}  // namespace dumoGame::models::enemies
