#pragma once
// The rolling cheese wheel, which one hit or stomp kills, and the jellyback,
// which cannot be killed, does not hurt by touch and bounces the player high.

#include <string>
#include <vector>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

// The cheese wheel.
class Enemy31 : public Enemy {
public:
    explicit Enemy31(GameRoot* gameRoot);
    ~Enemy31() override;

    void init() override;
    void update() override;
    // Rolls the picture one frame the way it goes, alive or dead.
    const AnimDef& currentCycle() override;
    // 0 direction, 1 the linked level object.
    void setParams(const data::PropRow& params) override;
    // A stun is a killing hit.
    void stun() override;
    void despawn() override;

    // The one cycle it ever shows; its single frame is the rolling position.
    AnimDef rollCycle{"anim", 1, 0, 0, std::vector<double>{0}};
    double rollFrames = 30;  // frames in the rolling strip
};

// The jellyback.
class Enemy32 : public Enemy {
public:
    explicit Enemy32(GameRoot* gameRoot);
    ~Enemy32() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn, then the patrol bounds.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction, 1 the patrol's far end.
    void setParams(const data::PropRow& params) override;
    // A bounce; the first one counts as a kill.
    void stun() override;
    // A bounce, never damage.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // It never dies.
    void die(double direction) override;

    double patrolEndColumn = -1;  // level argument: the far end of the patrol; -1 = none
    double leftColumn = -1;       // patrol bounds, tile columns
    double rightColumn = -1;
    bool killRecorded = false;    // the first stun has been counted as a kill

private:
    // Starts the bounce, or plays it again from its start.
    void bounce();
};

}  // namespace dumoGame::models::enemies
