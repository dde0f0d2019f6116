#pragma once
// The awesome saucer, which patrols in the air between two columns, slowing
// at the ends, bobs on a sine wave and drops sauce on the player below.

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

class Enemy33 : public Enemy {
public:
    explicit Enemy33(GameRoot* gameRoot);
    ~Enemy33() override;

    void init() override;
    void update() override;
    // The die cycle of its direction, the stun, or flying.
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn; it sets off towards its other end.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction, 1 stays dead, 2 the patrol's other end, 3 the fire interval, 4 the first count.
    void setParams(const data::PropRow& params) override;
    // Stopped for one playing of its stun cycle.
    void stun() override;
    // Drops a sauce bullet.
    void fire();

    double startColumn = 0;    // the tile column it was placed on (set by spawn)
    double endColumn = 0;      // the other end of its patrol (level argument)
    double fireInterval = 90;  // logic steps between two shots (level argument)
    double fireCounter = 0;    // steps counted toward the next shot (a level argument starts it)
    double baseY = 0;          // the height it bobs around (its y at spawn)
    double bobCounter = 0;     // steps of bobbing so far
    double bobPeriod = 8;      // divisor of the sine argument
    double bobAmplitude = 10;  // height of the bob, in pixels

private:
    // Slows into the patrol's ends, turns on their centres, speeds up between.
    void keepToPatrol(double levelTime);
};

}  // namespace dumoGame::models::enemies
