#pragma once
// The radishes: the radish that pops out of the ground, the laddish that
// climbs ladders, and the radishoot that the flying boss drops. All three are
// stunned for a while by a stomp, get up with a hop and die from one hit.

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// The radish: waits planted out of reach until the player comes close, pops
// out throwing up dirt, then walks, turning back toward the player.
class Enemy28 : public Enemy {
public:
    explicit Enemy28(GameRoot* gameRoot);
    ~Enemy28() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // 0 direction, 1 stays dead, 2 planted when 1.
    void setParams(const data::PropRow& params) override;
    // Nothing while it pops out.
    void stun() override;
    // A hop away from the player.
    void onHurtPlayer() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;
    bool planted = false;     // it waits in the ground
    bool poppingOut = false;  // the pop-out cycle is playing
    Rect walkBox{.x = -15, .y = -20, .width = 30, .height = 40};  // hit box once out
    // Hit box while planted: far outside any room, so nothing touches or hits it.
    Rect plantedBox{.x = -2147483648.0, .y = 0, .width = 1, .height = 1};

private:
    // Pops out when the player comes within reach.
    void watchFromTheGround();
    // Turns back toward a player it has passed.
    void followPlayer();
    // The dirt and the live hit box on their frames of the pop-out.
    void popOutStep();
};

// The laddish: climbs up and down its ladder for ever, drawn in front of it.
class Enemy29 : public Enemy {
public:
    explicit Enemy29(GameRoot* gameRoot);
    ~Enemy29() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn, then on the ladder rather than falling.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 the climb direction (-1 up, 1 down; down without it).
    void setParams(const data::PropRow& params) override;
    // Knocks it off the ladder.
    void stun() override;
    // While its column is in view, two columns of margin; at any height.
    bool isOnScreen() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;

private:
    // One climbing step, turning where the ladder ends.
    void climbStep();
};

// The radishoot: sinks from where the flying boss dropped it, then hops
// toward the player; its maker is told when it is removed.
class Enemy30 : public Enemy {
public:
    explicit Enemy30(GameRoot* gameRoot);
    ~Enemy30() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // 0 the maker's placement number.
    void setParams(const data::PropRow& params) override;
    // Nothing during the end of its flight; a stomp while sinking ends the flight.
    void stun() override;
    // The hop in place.
    void onHurtPlayer() override;
    // Its column within one of the view's, its row from five above to two below.
    bool isOnScreen() override;
    // Tells the maker, then leaves.
    void despawn() override;

    bool unstunHopped = false;
    bool landing = false;       // the landing cycle after a hop is playing
    double hopDelay = 4;        // grounded idle steps between hops
    double hopCount = 0;        // grounded idle steps counted
    bool sinking = true;        // still sinking from where it was dropped
    bool endingFlight = false;  // the end-of-flight cycle is playing
    double dizzyEffectId = -1;

private:
    // Counts the grounded steps and hops toward the player.
    void hopStep(bool wasAirborne);
};

}  // namespace dumoGame::models::enemies
