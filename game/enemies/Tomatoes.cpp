/*
 * Runs three leaping enemies that share their take-off, stun and death helpers. Enemy6 leaps
 * without moving sideways itself, Enemy7 travels and takes off again once its land cycle is over,
 * and Enemy8 waits on the ground and reverses before each leap. Each update compares airborne
 * before and after the fall and gravity calls to notice a landing, then raises squashing or
 * landing. That flag holds back the next leap until onCycleComplete clears it, so a landing cycle
 * that did not complete would keep the enemy grounded.
 */
#include "Tomatoes.h"

#include <cmath>

#include "ActorTiles.h"
#include "EnemyBodies.h"
#include "Numbers.h"
#include "PropValueToNumber.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

const EnemyLook kTomato{.type = 6, .sheetName = "enemysheet_tomato", .kindName = "tomato",
                        .hitBox = {.x = -15, .y = -15, .width = 30, .height = 30}, .cellWidth = 50, .cellHeight = 54,
                        .sheetColumns = 35, .sheetRows = 2, .sheetOffsetY = 54, .cellCenterX = 25, .cellCenterY = 27,
                        .anchorX = 25, .anchorY = 32, .speed = 2, .jumpSpeed = -18, .gravity = 2, .stunnable = true};
const EnemyLook kRomaTomato{.type = 7, .sheetName = "enemysheet_romatomato", .kindName = "tomato",
                            .hitBox = {.x = -15, .y = -15, .width = 30, .height = 30}, .cellWidth = 46,
                            .cellHeight = 60, .sheetColumns = 34, .sheetRows = 2, .sheetOffsetY = 60, .cellCenterX = 23,
                            .cellCenterY = 30, .anchorX = 23, .anchorY = 37, .speed = 2, .jumpSpeed = -12, .gravity = 1,
                            .stunnable = true};
const EnemyLook kRuntTomato{.type = 8, .sheetName = "enemysheet_runttomato", .kindName = "tomato",
                            .hitBox = {.x = -15, .y = -12, .width = 30, .height = 24}, .cellWidth = 36,
                            .cellHeight = 42, .sheetColumns = 19, .sheetRows = 2, .sheetOffsetY = 42, .cellCenterX = 18,
                            .cellCenterY = 21, .anchorX = 18, .anchorY = 25, .speed = 4, .jumpSpeed = -14, .gravity = 1,
                            .stunnable = true};

// The walker stun; a stun also ends a rise at once.
void tomatoStun(Enemy& tomato, bool& unstunHopped) {
    walkerStun(tomato, unstunHopped);
    tomato.vy = 0;
}

void tomatoDie(Enemy& tomato, double direction) { dieAndTagFor(tomato, direction, "Viru", "gregtomato"); }

// Upward speeds are negative. Gravity has already had its turn when the updates call this, so the
// leap shows its jump cycle in this step and is moved by applyGravity from the next one.
void takeOff(Enemy& tomato) {
    tomato.airborne = true;
    tomato.vy = tomato.jumpSpeed;
}

// Any number other than 1 leads back to 1, so the result is 1 or 2, the numbers the cycle names
// are built with.
double otherJump(double jumpNumber) { return jumpNumber == 1 ? 2 : 1; }

// "jump1", "fall2" ...: the cycle of the jump in use.
const AnimDef& numberedCycle(Enemy& tomato, const char* name, double jumpNumber) {
    return tomato.findCycle(name + engine::numberToString(jumpNumber) + "CycleFrames");
}

// The end of the stun clock, the hop and the stars: the walker step's last steps.
void finishStep(Enemy& tomato, bool& unstunHopped, double& dizzyEffectId) {
    // Counted before animate, so that the cycle is chosen from the stun flags as they stand after
    // this step's count.
    countStun(tomato, unstunHopped);
    tomato.animate();
    showStars(tomato, dizzyEffectId);
}

// The updates test this after the dead branch, so a dead tomato goes on with deadStep out of view.
// A linkedNumber other than -1 keeps a living one active off screen.
bool frozen(Enemy& tomato) { return !tomato.isOnScreen() && tomato.linkedNumber == -1; }

}  // namespace

Enemy6::Enemy6(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy6::~Enemy6() = default;
void Enemy6::init() { initEnemy(*this, kTomato); }

void Enemy6::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this, &dizzyEffectId);
        return;
    }
    if (frozen(*this)) return;
    // Must be read before checkFall and applyGravity, which can change airborne; a landing shows
    // only as true here and false afterwards.
    const bool wasAirborne = airborne;
    checkFall();
    if (airborne) applyGravity(true);
    if (!airborne) {
        // Raised before the test below, so a tomato cannot leave the ground in the step in which
        // it lands.
        if (wasAirborne) squashing = true;
        if (!squashing) {
            jumpTimer += 1;
            if (jumpTimer >= (useSecondDelay ? secondJumpDelay : firstJumpDelay)) {
                takeOff(*this);
                // Switched at take-off, not at landing, so the rise and the fall of one leap use
                // the same number: from 1, the leap plays jump2 and then fall2.
                jumpNumber = otherJump(jumpNumber);
                // The choice hangs on the id, so a given tomato keeps one sound: id 14 plays the
                // first, id 15 the second.
                playSoundInView(*this, std::fmod(id, 2) == 0 ? "jump_tomato1.wav" : "jump_tomato2.wav");
            }
        }
    }
    finishStep(*this, unstunHopped, dizzyEffectId);
}

void Enemy6::die(double direction) { tomatoDie(*this, direction); }

const AnimDef& Enemy6::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    // Being in the air outranks unstunning and squashing, whose flags wait until it is down. A vy
    // of exactly 0 already counts as falling.
    if (airborne) return numberedCycle(*this, vy < 0 ? "jump" : "fall", jumpNumber);
    if (unstunning) return findCycle("unstunCycleFrames");
    if (squashing) return findCycle("squashCycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy6::onCycleComplete() {
    if (cycleName == "squash")
        squashing = false;
    else
        walkerCycleComplete(*this, unstunHopped);
}

void Enemy6::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() >= 3) firstJumpDelay = managers::propValueToNumber(params[2]);
    if (params.size() >= 4) secondJumpDelay = managers::propValueToNumber(params[3]);
    // Setting a link here also exempts the tomato from the off-screen freeze.
    if (params.size() >= 5) linkedNumber = managers::propValueToNumber(params[4]);
}

void Enemy6::stun() { tomatoStun(*this, unstunHopped); }
void Enemy6::onHurtPlayer() { hopInPlace(*this); }
void Enemy6::despawn() { despawnWithLinkedObject(*this); }

Enemy7::Enemy7(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy7::~Enemy7() = default;
void Enemy7::init() { initEnemy(*this, kRomaTomato); }

void Enemy7::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this, &dizzyEffectId);
        return;
    }
    if (frozen(*this)) return;
    const bool wasAirborne = airborne;
    // No sideways movement while the land cycle plays; the travel resumes in the step that takes
    // off again.
    if (!landing) move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    checkFall();
    if (airborne) applyGravity(true);
    facing = heading = dirX;
    if (!airborne) {
        if (wasAirborne) landing = true;
        if (!landing) {
            takeOff(*this);
            jumpNumber = otherJump(jumpNumber);
            playSoundInView(*this, "jump_roma.wav");
        }
    }
    finishStep(*this, unstunHopped, dizzyEffectId);
}

void Enemy7::die(double direction) { tomatoDie(*this, direction); }

const AnimDef& Enemy7::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (airborne) return numberedCycle(*this, vy < 0 ? "jump" : "fall", jumpNumber);
    if (unstunning) return findCycle("unstunCycleFrames");
    // jumpNumber has not changed since take-off, so the landing matches the leap: jump2 and fall2
    // are followed by land2.
    if (landing) return numberedCycle(*this, "land", jumpNumber);
    // Reached on the ground with no landing, stun or recovery under way, for instance before the
    // first leap.
    return findCycle("jump1CycleFrames");
}

void Enemy7::onCycleComplete() {
    // Both numbered landings must be caught here; one left to walkerCycleComplete would not clear
    // landing through this branch, and the leaps would stop.
    if (cycleName == "land1" || cycleName == "land2")
        landing = false;
    else
        walkerCycleComplete(*this, unstunHopped);
}

void Enemy7::setParams(const data::PropRow& params) { readWalkerArguments(*this, params); }
void Enemy7::stun() { tomatoStun(*this, unstunHopped); }
void Enemy7::onHurtPlayer() { hopInPlace(*this); }
void Enemy7::despawn() { despawnWithLinkedObject(*this); }

Enemy8::Enemy8(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy8::~Enemy8() = default;
void Enemy8::init() { initEnemy(*this, kRuntTomato); }

void Enemy8::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        // No stars id is passed and finishStep is not used, since a stomp kills this one instead
        // of stunning it.
        deadStep(*this);
        return;
    }
    if (frozen(*this)) return;
    const bool wasAirborne = airborne;
    // Tests the state from before this step, so it moves sideways only in flight and stands still
    // while it waits.
    if (wasAirborne && !landing) move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    checkFall();
    if (airborne) applyGravity(true);
    facing = heading = dirX;
    if (!airborne) {
        if (wasAirborne) landing = true;
        if (!landing) {
            jumpTimer += 1;
            if (jumpTimer >= jumpDelay) {
                // Turned before take-off, so the whole leap goes the new way and successive leaps
                // run back and forth unless a wall turns it in flight.
                dirX = facing = heading = -dirX;
                takeOff(*this);
                // Cleared so that the next leap waits the full jumpDelay again, counted only on
                // the ground after the land cycle has ended.
                jumpTimer = 0;
                playSoundInView(*this, "jump_bacobite.wav");
            }
        }
    }
    animate();
}

void Enemy8::die(double direction) { tomatoDie(*this, direction); }

const AnimDef& Enemy8::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (landing) return findCycle("landCycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy8::onCycleComplete() {
    if (cycleName == "land") landing = false;
}

// The direction is read reversed, and the flip before the first leap undoes that.
void Enemy8::setParams(const data::PropRow& params) { readReversedDirectionArguments(*this, params); }
void Enemy8::stun() { stompKills(*this); }
void Enemy8::despawn() { despawnWithLinkedObject(*this); }

}  // namespace dumoGame::models::enemies
