/*
 * Runs three walking enemies through one step function, walkerStep. Each update passes it a
 * WalkerParts holding pointers to the class's own fields, and a null pointer switches the matching
 * feature off: Enemy1 has the stun and stars, Enemy2 adds a patrol, Enemy5 has neither. A live
 * step moves first, then handles falling and the patrol, then settles the facing and the stun
 * clock, and animates near the end, so the cycle is chosen from finished state.
 */
#include "Walkers.h"

#include "ActorTiles.h"
#include "EnemyBodies.h"
#include "PropValueToNumber.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

const EnemyLook kOnion{.type = 1, .sheetName = "enemysheet_onion", .kindName = "onion",
                       .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 56, .cellHeight = 66,
                       .sheetColumns = 26, .sheetRows = 4, .sheetOffsetY = 132, .cellCenterX = 28, .cellCenterY = 33,
                       .anchorX = 32, .anchorY = 46, .speed = 2, .jumpSpeed = -12, .gravity = 2, .stunnable = true};
const EnemyLook kBrownOnion{.type = 2, .sheetName = "enemysheet_brownonion", .kindName = "onion",
                            .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 56,
                            .cellHeight = 66, .sheetColumns = 26, .sheetRows = 4, .sheetOffsetY = 132,
                            .cellCenterX = 28, .cellCenterY = 33, .anchorX = 32, .anchorY = 46, .speed = 2,
                            .jumpSpeed = -12, .gravity = 2, .stunnable = true};
// Its cells are 10 taller than those of the other two, 76 against 66, and anchorY is 10 larger to
// match. The sheet has two rows instead of four, so the offset to its second half is one row, 76,
// rather than two, 132.
const EnemyLook kKaiserOnion{.type = 5, .sheetName = "enemysheet_kaiseronion", .kindName = "onion",
                             .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 56,
                             .cellHeight = 76, .sheetColumns = 35, .sheetRows = 2, .sheetOffsetY = 76,
                             .cellCenterX = 28, .cellCenterY = 38, .anchorX = 32, .anchorY = 56, .speed = 2,
                             .jumpSpeed = -12, .gravity = 2, .stunnable = false};

// What a walker keeps that the others lack: the stun's state for the onion
// and the brown onion, the patrol for the brown onion.
struct WalkerParts {
    // These point into the enemy being stepped and are used only during that one call.
    bool* unstunHopped = nullptr;
    double* dizzyEffectId = nullptr;
    // The same object as the onion passed alongside, typed so that its patrol columns can be
    // reached.
    Enemy2* patroller = nullptr;
};

// The stun clock of a walker that can be stunned, then the end of a hop.
void countWalkerStun(Enemy& onion, const WalkerParts& parts) {
    // countStun ends a hop itself, so endHop is called directly only for a walker without a stun.
    if (parts.unstunHopped)
        countStun(onion, *parts.unstunHopped);
    else
        endHop(onion);
}

void walkerStep(Enemy& onion, const WalkerParts& parts) {
    // Worked out from baseSpeed each time, so slope changes do not pile up from step to step.
    onion.speed = onion.slopeSpeed(onion.baseSpeed);
    if (onion.dead) {
        // The knocked-out body drifts through everything at its walking speed.
        deadStep(onion, parts.dizzyEffectId);
    } else if (onion.isOnScreen() || onion.linkedNumber != -1) {
        // Kept from before the move, since both the move and keepToPatrol can reverse dirX; the
        // comparison further down starts the turn cycle. An enemy with a link gets here even when
        // off screen.
        const double direction = onion.dirX;
        const bool patrols = !parts.patroller || parts.patroller->leftColumn != parts.patroller->rightColumn;
        // Only walking is held back while stunned, getting up, hopping or standing on a one-column
        // patrol; falling and gravity below still run. The flag that depends on the patroller
        // makes it turn at ledges.
        if (!onion.stunned && !onion.unstunning && !onion.hopping && patrols)
            onion.move(onion.dirX, 0, 0, true, parts.patroller != nullptr, true, actortiles::kNoSpeedOverride);
        onion.checkFall();
        if (onion.airborne) onion.applyGravity(true);
        if (parts.patroller)
            keepToPatrol(*parts.patroller, parts.patroller->patrolEndColumn, parts.patroller->leftColumn,
                         parts.patroller->rightColumn);
        onion.facing = onion.heading = onion.dirX;
        if (onion.dirX != direction) onion.turning = true;
        // Comes before animate so that an enemy landing from its get-up hop has unstunning cleared
        // before a cycle is shown, rather than starting the unstun cycle again.
        countWalkerStun(onion, parts);
        onion.animate();
        // Follows animate because it compares listIndex with the stun cycle's loop start.
        if (parts.dizzyEffectId) showStars(onion, *parts.dizzyEffectId);
    }
    // The anchor is mirrored within the 56-wide cell: 32 from one edge is 56 - 32 = 24 from the
    // other. This replaces the look's anchorX on every step, even for a dead or waiting enemy.
    onion.anchorX = onion.facing == 1 ? 32 : 24;
}

}  // namespace

Enemy1::Enemy1(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy1::~Enemy1() = default;
void Enemy1::init() { initEnemy(*this, kOnion); }
void Enemy1::update() { walkerStep(*this, {&unstunHopped, &dizzyEffectId, nullptr}); }
const AnimDef& Enemy1::currentCycle() { return walkerCycle(*this); }
void Enemy1::onCycleComplete() { walkerCycleComplete(*this, unstunHopped); }
void Enemy1::setParams(const data::PropRow& params) { readWalkerArguments(*this, params); }
void Enemy1::stun() { walkerStun(*this, unstunHopped); }
void Enemy1::onHurtPlayer() { hopInPlace(*this); }
void Enemy1::despawn() { despawnWithLinkedObject(*this); }

Enemy2::Enemy2(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy2::~Enemy2() = default;
void Enemy2::init() { initEnemy(*this, kBrownOnion); }
void Enemy2::update() { walkerStep(*this, {&unstunHopped, &dizzyEffectId, this}); }
const AnimDef& Enemy2::currentCycle() { return walkerCycle(*this); }
void Enemy2::onCycleComplete() { walkerCycleComplete(*this, unstunHopped); }

void Enemy2::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                   double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    // Must follow the base spawn, because the bounds are built from the start column and
    // patrolEndColumn. Starting at column 10 with a far end of 4 gives 4 to 10.
    setPatrolBounds(*this, patrolEndColumn, leftColumn, rightColumn);
}

void Enemy2::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    // The patrol end takes the place the link has in readWalkerArguments, which moves the link to
    // index 3. A row of three values therefore sets a patrol and no link.
    if (params.size() >= 3) patrolEndColumn = managers::propValueToNumber(params[2]);
    if (params.size() >= 4) linkedNumber = managers::propValueToNumber(params[3]);
}

void Enemy2::stun() { walkerStun(*this, unstunHopped); }
void Enemy2::onHurtPlayer() { hopInPlace(*this); }
void Enemy2::despawn() { despawnWithLinkedObject(*this); }

Enemy5::Enemy5(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy5::~Enemy5() = default;
void Enemy5::init() { initEnemy(*this, kKaiserOnion); }
// Empty parts leave all three pointers null: no stun clock, no stars and no patrol.
void Enemy5::update() { walkerStep(*this, {}); }

const AnimDef& Enemy5::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    if (walking) return findCycle("walkCycleFrames");
    return findCycle("jumpCycleFrames");
}

void Enemy5::onCycleComplete() {
    if (cycleName == "turn") turning = false;
}

// A link read here also keeps it moving off screen, because walkerStep runs any enemy whose
// linkedNumber is not -1.
void Enemy5::setParams(const data::PropRow& params) { readWalkerArguments(*this, params); }
void Enemy5::onHurtPlayer() { hopInPlace(*this); }

}  // namespace dumoGame::models::enemies
