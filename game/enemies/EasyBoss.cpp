/*
 * Runs a boss through a fight that starts with a signal, using flags that both steer its movement
 * and select its animation. Each step of the fight moves it, applies gravity, counts down a stun
 * or toward the next throw, and then animates. The flags for turning, blocking, attacking and
 * recovering are cleared in onCycleComplete, so each lasts until its own cycle has played through.
 * Once dead it skips all this and only falls until it is below the view.
 */
#include "EasyBoss.h"

#include <cmath>

#include "ActorTiles.h"
#include "BulletManager.h"
#include "EffectManager.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

constexpr double kForever = 2147483647;
// The list index of the attack cycle at which the beaker leaves its hand.
constexpr double kThrowIndex = 3;
// Offsets from the boss's position to the beaker's start: at x 500, y 300 and facing -1 it appears
// at 470, 270.
constexpr double kThrowReach = 30;
constexpr double kThrowHeight = 30;
// Knocked out, it leaves this many rows below the view, later than other enemies.
constexpr double kRowsBelowView = 3;
constexpr double kDeadGravity = 1;
constexpr double kDeadFallSpeed = 12;
// The two anchors mirror each other in a cell 145 wide: 70 + 75 = 145.
constexpr double kAnchorFacingRight = 70;
constexpr double kAnchorFacingLeft = 75;

}  // namespace

Enemy36::Enemy36(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy36::~Enemy36() = default;

void Enemy36::init() {
    // The sheet offset of 825 is five cell heights of 165.
    initEnemy(*this, {.type = 36, .sheetName = "enemysheet_easyboss", .kindName = "",
                      .hitBox = {.x = -22, .y = -55, .width = 44, .height = 75}, .cellWidth = 145, .cellHeight = 165,
                      .sheetColumns = 10, .sheetRows = 10, .sheetOffsetY = 825, .cellCenterX = 72, .cellCenterY = 82,
                      .anchorX = 72, .anchorY = 130, .speed = 6, .jumpSpeed = -12, .gravity = 2, .stunnable = true});
    facing = heading = -1;
    staysDead = true;
}

void Enemy36::onSignal(double, bool, bool) {
    // Until this is set, update only aligns the anchor: no movement, gravity or animation.
    fightStarted = true;
    if (root && root->soundManager) root->soundManager->playMusic("BossTrack", kForever, 0, "crossfade");
}

bool Enemy36::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    // Only a stunned boss passes the hit on to the base class. Otherwise the damage is dropped,
    // and false is returned.
    if (stunned) return Enemy::hit(hitDamage, direction, fromBullet, weapon);
    blocking = true;
    return false;
}

void Enemy36::stun() {
    bool unstunHopped = false;
    walkerStun(*this, unstunHopped);
}

void Enemy36::die(double direction) {
    // Caps the fall that deadStep drives from the next update on.
    maxFallSpeed = kDeadFallSpeed;
    if (root && root->soundManager) {
        root->soundManager->playMusic("", kForever, 0, "outin");
        root->soundManager->playSound("dumokesto2_fanfare.wav", false, -1, 0);
    }
    Enemy::die(direction);
}

void Enemy36::throwBeaker() {
    if (!root || !root->bulletManager) return;
    root->bulletManager->createBullet(x + facing * kThrowReach, y - kThrowHeight, facing, 0, "Beaker", "", true, 1,
                                      true, "none");
}

void Enemy36::update() {
    if (!fightStarted) {
        alignAnchor();
        return;
    }
    if (dead) {
        deadStep();
        alignAnchor();
        return;
    }
    // Taken before the move, which can reverse dirX at a wall; the comparison further down uses it
    // to start the turn cycle.
    const double remembered = dirX;
    runStep(remembered);
    checkFall();
    if (airborne) applyGravity(true);
    facing = heading = dirX;
    if (dirX != remembered && !stunned && !unstunning && !blocking && !attacking) turning = true;
    // Runs before animate, so a flag changed here already selects the cycle in this step.
    countStun();
    animate();
    showStars(*this, dizzyEffectId);
    alignAnchor();
}

void Enemy36::deadStep() {
    // Set again on each step, replacing the heavier gravity of 2 used in the fight.
    gravity = baseGravity = kDeadGravity;
    applyGravity(false);
    move(dirX, 0, 0, false, false, false, actortiles::kNoSpeedOverride);
    if (dizzyEffectId != -1) removeStars(*this, dizzyEffectId);
    animate();
    const LevelView* view = root ? root->levelView.get() : nullptr;
    if (view && row > view->lastRow + kRowsBelowView) despawn();
}

void Enemy36::runStep(double remembered) {
    if (!stunned && !unstunning && !blocking && !attacking && !airborne) {
        speed = slopeSpeed(baseSpeed);
        move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    } else if (blocking || attacking) {
        // It skids to a stop, one unit slower every other level step.
        if (speed > 0) {
            // Without a play state the time counts as 0, which is even, so it slows on every step.
            // Normally a skid from speed 6 that begins on an even step covers 5 + 5 + 4 + 4 and so
            // on down to 1 + 1, 30 in all.
            const double levelTime = root && root->playState ? root->playState->levelTime : 0;
            if (std::fmod(levelTime, 2) == 0) speed -= 1;
            move(remembered, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
        }
    }
}

void Enemy36::countStun() {
    if (stunned) {
        stunTimer += 1;
        // While the stun lasts attackStep is not reached, so the count toward the next throw
        // stands still.
        if (stunTimer < stunDuration) return;
        stunned = false;
        unstunning = true;
    }
    attackStep();
}

void Enemy36::attackStep() {
    if (unstunning || blocking || airborne) return;
    if (!attacking) {
        attackCounter += 1;
        // The test is strict: with an interval of 120 the attack begins on the 121st counted step.
        if (attackCounter > attackInterval) {
            attacking = true;
            attackCounter = 0;
        }
    } else if (listIndex == kThrowIndex) {
        throwBeaker();
    }
}

void Enemy36::alignAnchor() { anchorX = facing == 1 ? kAnchorFacingRight : kAnchorFacingLeft; }

// The order is a priority. A block during an attack hides the attack cycle, and attacking stays
// set until that cycle can play to its end.
const AnimDef& Enemy36::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (unstunning) return findCycle("unstunCycleFrames");
    if (blocking) return findCycle("blockCycleFrames");
    if (attacking) return findCycle("attackCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    if (airborne) return findCycle("jumpCycleFrames");
    return findCycle("runCycleFrames");
}

void Enemy36::onCycleComplete() {
    if (cycleName == "turn") {
        turning = false;
    } else if (cycleName == "unstun") {
        stunned = unstunning = false;
        walking = true;
    } else if (cycleName == "attack") {
        attacking = false;
        walking = true;
    } else if (cycleName == "block") {
        blocking = false;
        walking = true;
    }
}

}  // namespace dumoGame::models::enemies
