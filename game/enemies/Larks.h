#pragma once
// The larks: the brussel lark that flies in a circle about its place, and the
// lettuce and leafy larks that fly a stretch up and down or to and fro (the
// leafy lark bobbing on a sine wave). The first blow on a flying lettuce or
// leafy lark knocks its leaves off in a shower of feathers; it falls without
// harm and lives on as a hopping ground enemy that can be stunned and killed.

#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

// The brussel lark.
class Enemy13 : public Enemy {
public:
    explicit Enemy13(GameRoot* gameRoot);
    ~Enemy13() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    // The base spawn; the circle's centre is where it was placed.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 stays dead, 1 radius in tiles, 2 spin, 3 start angle in degrees.
    void setParams(const data::PropRow& params) override;
    // A stomp kills it.
    void stun() override;
    // The whole circle's tiles against the visible window widened by 2; a
    // lark whose row lacks a circle argument has no place and is never on screen.
    bool isOnScreen() override;
    void despawn() override;

    double radius = 2;      // radius of the circle in tiles (level argument)
    double spin = 1;        // factor of the angle step; -1 turns the other way (level argument)
    double angleStep = 0;   // steps flown so far; the angle follows from it
    double startAngle = 0;  // radians (the level argument is in degrees)
    double centerX = 0;     // centre of the circle: the position after placement
    double centerY = 0;
    double flapSound = 1;   // 1 or 2: which of the two flap sounds was played last
};

// What the lettuce and leafy larks share: the flight between the start and
// the end given by the level (rows or columns), the leaves knocked off by the
// first blow and the hopping ground life after it.
class LeafLark : public Enemy {
public:
    // firstFlapSound: the flap sound counted as played last at the start, 1 or 2.
    LeafLark(GameRoot* gameRoot, double firstFlapSound);
    ~LeafLark() override;

    const AnimDef& currentCycle() override;
    // 0 direction, 1 stays dead, 2 the flight's end row or column.
    void setParams(const data::PropRow& params) override;
    void onCycleComplete() override;
    // Flying: knocks the leaves off; on the ground: the walker stun.
    void stun() override;
    // Flying: knocks the leaves off without harm; falling without them: refused.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // On the ground it hops in place.
    void onHurtPlayer() override;
    void despawn() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;
    double flightStart = 0;    // the start row or column, set at spawn
    double flightEnd = 0;      // the other end row or column (level argument)
    double jumpDelay = 30;     // steps on the ground before each jump once grounded
    double jumpTimer = 0;      // steps counted on the ground
    bool knockedDown = false;  // falling after the leaves were knocked off (hits are refused)
    bool landing = false;      // the "land" cycle is playing
    double flapSound;          // 1 or 2: which of the two flap sounds was played last
};

// The lettuce lark, flying up and down between rows.
class Enemy14 : public LeafLark {
public:
    explicit Enemy14(GameRoot* gameRoot);
    ~Enemy14() override;

    void init() override;
    void update() override;
    // The base spawn; its row is the start of the flight, flown toward the end row.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
};

// The leafy lark, flying to and fro between columns with a bob.
class Enemy15 : public LeafLark {
public:
    explicit Enemy15(GameRoot* gameRoot);
    ~Enemy15() override;

    void init() override;
    void update() override;
    // The base spawn; its column is the start of the flight, its y the bob's centre.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // A blow ends a turn in flight before the leaves come off.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;

    double baseY = 0;          // y of the bob's centre line, set at spawn
    double bobStep = 0;        // steps of the bob
    double bobPeriod = 8;      // divisor of bobStep in the sine
    double bobAmplitude = 10;  // height of the bob in pixels
};

}  // namespace dumoGame::models::enemies
