#pragma once
// The easy boss: it waits until the Start Fight object signals it, then runs
// back and forth across its arena and stops now and then to throw a beaker at
// the player. Hits only make it block; a stomp stuns it, and a hit while it is
// stunned is the end of it.

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

class Enemy36 : public Enemy {
public:
    explicit Enemy36(GameRoot* gameRoot);
    ~Enemy36() override;

    void init() override;
    void update() override;
    // The boss music stops and the fanfare plays as it is knocked out.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // A second stomp restarts the stun from its first frame.
    void stun() override;
    // Kills it while it is stunned; otherwise it only blocks.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // The fight begins.
    void onSignal(double amount, bool flag, bool flag2) override;
    // A beaker from its hand toward where it faces.
    void throwBeaker();

    bool blocking = false;       // the block cycle is playing
    bool fightStarted = false;   // the linked object has signalled it
    bool attacking = false;      // the attack (throw) cycle is playing
    double attackCounter = 0;    // steps counted toward the next attack
    double attackInterval = 120; // steps between two attacks
    double dizzyEffectId = -1;   // its stars while stunned; -1 = none

private:
    // Knocked out, it falls through everything and leaves three rows below the view.
    void deadStep();
    // Runs, or skids to a stop while blocking or throwing.
    void runStep(double remembered);
    void countStun();
    // Counts toward the next throw, or throws on its frame.
    void attackStep();
    // Its sprite's anchor follows its facing, fight or not.
    void alignAnchor();
};

}  // namespace dumoGame::models::enemies
