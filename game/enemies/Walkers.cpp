#include "Walkers.h"

#include <cmath>

#include "ActorTiles.h"
#include "PropValueToNumber.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;

// What the three onions' init constants differ in.
struct OnionLook {
    double type;
    const char* sheet;
    double cellHeight;
    double sheetColumns;
    double sheetRows;
    double mirrorOffset;  // the cells facing left lie this far down the sheet
    double originY;
    double anchorY;
    bool stompable;
};

constexpr OnionLook kOnion{1, "enemysheet_onion", 66, 26, 4, 132, 33, 46, true};
constexpr OnionLook kBrownOnion{2, "enemysheet_brownonion", 66, 26, 4, 132, 33, 46, true};
constexpr OnionLook kKaiserOnion{5, "enemysheet_kaiseronion", 76, 35, 2, 76, 38, 56, false};

void initOnion(Enemy& onion, const OnionLook& look) {
    onion.type = look.type;
    onion.sheetName = look.sheet;
    onion.kindName = "onion";
    onion.hitBox = {-15, -20, 30, 40};
    onion.cellWidth = 56;
    onion.cellHeight = look.cellHeight;
    onion.sheetColumns = look.sheetColumns;
    onion.sheetRows = look.sheetRows;
    onion.sheetOffsetY = look.mirrorOffset;
    onion.cellCenterX = 28;
    onion.cellCenterY = look.originY;
    onion.anchorX = 32;
    onion.anchorY = look.anchorY;
    onion.feetOffset = onion.halfWidth = onion.headHeight = 15;
    onion.heightInTiles = onion.widthInTiles = 1;
    onion.speed = onion.baseSpeed = 2;
    onion.vy = 0;
    onion.jumpSpeed = -12;
    onion.gravity = onion.baseGravity = 2;
    onion.health = onion.maxHealth = 1;
    onion.points = 10;
    onion.stunDuration = 90;
    onion.dirX = -1;
    onion.faceWalkDirection = true;
    onion.stunnable = look.stompable;
}

// What a walker keeps that the others lack: the stun's state for the onion
// and the brown onion, the patrol for the brown onion.
struct WalkerParts {
    bool* unstunHopped = nullptr;
    double* dizzyEffectId = nullptr;
    Enemy2* patroller = nullptr;
};

// The brown onion turns back at the centres of its patrol's end columns.
void keepToPatrol(Enemy2& brown) {
    if (brown.stunned || brown.unstunning || brown.patrolEndColumn == -1 || brown.leftColumn == brown.rightColumn)
        return;
    const double rightEnd = brown.rightColumn * kTile + kTile / 2;
    const double leftEnd = brown.leftColumn * kTile + kTile / 2;
    if (brown.dirX == 1 && brown.x > rightEnd) {
        brown.x = rightEnd;
        brown.col = std::floor(brown.x / kTile);
        brown.dirX = -1;
    } else if (brown.dirX == -1 && brown.x < leftEnd) {
        brown.x = leftEnd;
        brown.col = std::floor(brown.x / kTile);
        brown.dirX = 1;
    }
}

// The stun clock of a walker that can be stunned, then the end of a hop.
void countWalkerStun(Enemy& onion, const WalkerParts& parts) {
    if (parts.unstunHopped)
        countStun(onion, *parts.unstunHopped);
    else
        endHop(onion);
}

void walkerStep(Enemy& onion, const WalkerParts& parts) {
    onion.speed = onion.slopeSpeed(onion.baseSpeed);
    if (onion.dead) {
        // The knocked-out body drifts through everything at its walking speed.
        deadStep(onion, parts.dizzyEffectId);
    } else if (onion.isOnScreen() || onion.linkedNumber != -1) {
        const double direction = onion.dirX;
        const bool patrols = !parts.patroller || parts.patroller->leftColumn != parts.patroller->rightColumn;
        if (!onion.stunned && !onion.unstunning && !onion.hopping && patrols)
            onion.move(onion.dirX, 0, 0, true, parts.patroller != nullptr, true, actortiles::kNoSpeedOverride);
        onion.checkFall();
        if (onion.airborne) onion.applyGravity(true);
        if (parts.patroller) keepToPatrol(*parts.patroller);
        onion.facing = onion.heading = onion.dirX;
        if (onion.dirX != direction) onion.turning = true;
        countWalkerStun(onion, parts);
        onion.animate();
        if (parts.dizzyEffectId) showStars(onion, *parts.dizzyEffectId);
    }
    onion.anchorX = onion.facing == 1 ? 32 : 24;
}

}  // namespace

Enemy1::Enemy1(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy1::~Enemy1() = default;
void Enemy1::init() { initOnion(*this, kOnion); }
void Enemy1::update() { walkerStep(*this, {&unstunHopped, &dizzyEffectId, nullptr}); }
const AnimDef& Enemy1::currentCycle() { return walkerCycle(*this); }
void Enemy1::onCycleComplete() { walkerCycleComplete(*this, unstunHopped); }
void Enemy1::setParams(const data::PropRow& params) { readWalkerArguments(*this, params); }
void Enemy1::stun() { walkerStun(*this, unstunHopped); }
void Enemy1::onHurtPlayer() { hopInPlace(*this); }
void Enemy1::despawn() { despawnWithLinkedObject(*this); }

Enemy2::Enemy2(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy2::~Enemy2() = default;
void Enemy2::init() { initOnion(*this, kBrownOnion); }
void Enemy2::update() { walkerStep(*this, {&unstunHopped, &dizzyEffectId, this}); }
const AnimDef& Enemy2::currentCycle() { return walkerCycle(*this); }
void Enemy2::onCycleComplete() { walkerCycleComplete(*this, unstunHopped); }

void Enemy2::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                   double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    setPatrolBounds(*this, patrolEndColumn, leftColumn, rightColumn);
}

void Enemy2::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() >= 3) patrolEndColumn = managers::propValueToNumber(params[2]);
    if (params.size() >= 4) linkedNumber = managers::propValueToNumber(params[3]);
}

void Enemy2::stun() { walkerStun(*this, unstunHopped); }
void Enemy2::onHurtPlayer() { hopInPlace(*this); }
void Enemy2::despawn() { despawnWithLinkedObject(*this); }

Enemy5::Enemy5(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy5::~Enemy5() = default;
void Enemy5::init() { initOnion(*this, kKaiserOnion); }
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

void Enemy5::setParams(const data::PropRow& params) { readWalkerArguments(*this, params); }
void Enemy5::onHurtPlayer() { hopInPlace(*this); }

}  // namespace dumoGame::models::enemies
