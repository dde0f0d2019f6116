#pragma once
// The bacon enemies: the baco bar, a wall that weapons only make wobble until
// a stomp crunches it into a short walker that can be killed; the baco burn,
// a wall for its whole life that a ground pound, slide or stomp breaks into
// three bacobites; and the bacobite, which hops back and forth.

#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

// The baco bar.
class Enemy22 : public Enemy {
public:
    explicit Enemy22(GameRoot* gameRoot);
    ~Enemy22() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn; a walking bar heads for the far end of its patrol.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction, 1 stays dead, 2 standing, 3 the patrol's far end, 4 crunched.
    void setParams(const data::PropRow& params) override;
    // The tall bar crunches; the crunched walker is killed.
    void stun() override;
    void onHurtPlayer() override;
    // Only the crunched walker takes damage; the tall bar wobbles.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    void despawn() override;

    double startColumn = 0;      // tile column where it was placed (set by spawn)
    double patrolEndColumn = 0;  // the other end of its walk (level argument)
    bool crunching = false;      // the crunch cycle is playing
    bool crunched = false;       // crunched: short, fast, and can be killed
    double crunchedSpeed = 4;    // base speed after the crunch
    bool standing = false;       // it does not walk (level argument)

private:
    // Short and stompless, as a crunched bar is.
    void takeCrunchedShape();
    // The room's row of this bar now places a crunched bar where it stands.
    void rewriteRowAsCrunched() const;
};

// The baco burn.
class Enemy23 : public Enemy {
public:
    explicit Enemy23(GameRoot* gameRoot);
    ~Enemy23() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn, then it heads for the far end of its patrol.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction, 1 stays dead, 2 the patrol's far end.
    void setParams(const data::PropRow& params) override;
    // A stomp kills it.
    void stun() override;
    void onHurtPlayer() override;
    // Ground pounds, slides and stomps kill it and break it up; any other weapon makes it wobble.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    void despawn() override;

    double startColumn = 0;
    double patrolEndColumn = 0;

private:
    // Three bacobites stacked on its column, bottom first.
    void split();
};

// The bacobite.
class Enemy24 : public Enemy {
public:
    explicit Enemy24(GameRoot* gameRoot);
    ~Enemy24() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    // The base spawn, then a random look, side and upward throw.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 the direction, negated.
    void setParams(const data::PropRow& params) override;
    // A stun kills it.
    void stun() override;

    double variant = 1;    // 1 to 3: picks its stand and die cycles
    double hopDelay = 15;  // grounded steps between hops
    double hopCount = 0;   // grounded steps counted
};

}  // namespace dumoGame::models::enemies
