/*
 * Drives an enemy that crosses ground only in leaps, as a loop of flags shared by update() and the
 * cycle callbacks. On the ground update() counts steps and sets readyingJump; when that cycle
 * completes, onCycleComplete() gives the upward speed and sets airborne; the landing sets
 * squashing, and the end of its cycle lets the count go on. currentCycle() picks the picture from
 * the same flags. hit() breaks into the loop by clearing both waiting flags and launching the
 * body.
 */
#include "Zudododizer.h"

#include <algorithm>
#include <cmath>

#include "ActorTiles.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "EffectManager.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"
#include "UserData.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;
constexpr double kKnockBackSpeed = -12;
constexpr double kBossLaunchSpeed = -28;
constexpr double kScreenMargin = 2;

const EnemyLook kZudododizer{.type = 34,
                             .sheetName = "enemysheet_zudododizer",
                             .kindName = "zudododizer",
                             .hitBox = {.x = -25, .y = -35, .width = 50, .height = 50},
                             .cellWidth = 74,
                             .cellHeight = 106,
                             .sheetColumns = 31,
                             .sheetRows = 2,
                             .sheetOffsetY = 106,
                             .cellCenterX = 37,
                             .cellCenterY = 53,
                             .anchorX = 37,
                             .anchorY = 88,
                             .speed = 4,
                             .jumpSpeed = -20,
                             .gravity = 2,
                             .stunnable = true,
                             .health = 4,
                             .staysDead = false};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

Enemy34::Enemy34(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy34::~Enemy34() = default;

void Enemy34::init() { initEnemy(*this, kZudododizer); }

// Arguments are taken by count, so a shorter row leaves the later fields as they were. The fifth
// starts the leap just by being there, whatever its number.
void Enemy34::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() >= 3) patrolEndColumn = managers::propValueToNumber(params[2]);
    if (params.size() >= 4) chasePlayer = managers::propValueToNumber(params[3]) == 1;
    if (params.size() >= 5) {
        linkedNumber = managers::propValueToNumber(params[4]);
        vy = kBossLaunchSpeed;
        airborne = true;
    }
}

void Enemy34::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    startColumn = col;
    // Placed at column 10 with an end at 4 it gets -1; an end at its own column gives 1.
    if (patrolEndColumn != -1) dirX = startColumn > patrolEndColumn ? -1 : 1;
}

bool Enemy34::isOnScreen() {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    return view && col >= view->firstCol - kScreenMargin && col <= view->lastCol + kScreenMargin &&
           row >= view->firstRow - kScreenMargin && row <= view->lastRow + kScreenMargin;
}

void Enemy34::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this);
        return;
    }
    sizeLevel = std::max(health, 1.0);
    // A linked one goes on off screen; any other freezes here, with its flags and wait count kept.
    // The dead have already stepped above.
    if (!isOnScreen() && linkedNumber == -1) return;
    // Taken before the fall checks below, which may end the flight, so that a landing shows as
    // airborne before and not after.
    const bool wasAirborne = airborne;
    if (airborne && !squashing && !readyingJump)
        move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    checkFall();
    if (airborne) applyGravity(true);
    if (!airborne && !hurt) chooseDirection();
    if (!hurt) facing = dirX;
    heading = dirX;
    if (!airborne && !stunned && !hurt && !unstunning) {
        if (wasAirborne) {
            squashing = true;
            playSoundInView(*this, "zudododizer_land.wav");
        }
        if (!squashing && !readyingJump) {
            // With jumpWait at 8 the eighth free step on the ground starts the ready cycle. The
            // landing step does not count, since squashing was set just above.
            jumpWaitCounter += 1;
            if (jumpWaitCounter >= jumpWait) {
                jumpWaitCounter = 0;
                speed = baseSpeed;
                readyingJump = true;
            }
        }
    }
    endHop(*this);
    animate();
}

void Enemy34::chooseDirection() {
    if (chasePlayer) {
        const double playerX = root && root->player ? root->player->x : x;
        dirX = x > playerX ? -1 : 1;
        return;
    }
    if (patrolEndColumn == -1) return;
    const double rightEnd = std::max(startColumn, patrolEndColumn) * kTile + kTile / 2;
    const double leftEnd = std::min(startColumn, patrolEndColumn) * kTile + kTile / 2;
    // Columns 4 and 10 give the tile centres 144 and 336. It turns only when past an end and still
    // heading outwards, so it does not flip again on each step until it is back inside.
    if (dirX == 1 && x > rightEnd)
        dirX = -1;
    else if (dirX == -1 && x < leftEnd)
        dirX = 1;
}

const AnimDef& Enemy34::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (sizeLevel <= 0) return findCycle("stand1CycleFrames");
    const std::string size = engine::numberToString(sizeLevel);
    // The order of the tests is the priority: hurt hides a pending jump or squash. With 3 hit
    // points left it shows "jumphit3CycleFrames" in the air and "hit3CycleFrames" on the ground.
    if (hurt) return findCycle((airborne ? "jumphit" : "hit") + size + "CycleFrames");
    if (readyingJump) return findCycle("readyjump" + size + "CycleFrames");
    if (squashing) return findCycle("squash" + size + "CycleFrames");
    if (airborne) return findCycle("jump" + size + "CycleFrames");
    return findCycle("stand" + size + "CycleFrames");
}

void Enemy34::onCycleComplete() {
    if (startsWith(cycleName, "squash")) {
        squashing = false;
    } else if (startsWith(cycleName, "readyjump")) {
        readyingJump = false;
        vy = jumpSpeed;
        airborne = true;
        playSoundInView(*this, "zudododizer_jump.wav");
    } else if (startsWith(cycleName, "hit")) {
        // A name beginning "jumphit" does not match this branch, so hurt and stunned are not
        // cleared here until a cycle whose name begins with "hit" completes.
        hurt = false;
        stunned = false;
    }
}

bool Enemy34::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    const bool killed = Enemy::hit(hitDamage, direction, fromBullet, weapon);
    if (!hurt) return killed;
    if (!dead) {
        stunned = true;
        // Either flag stops the sideways move in update(), so leaving one set would hold back the
        // knock-back.
        squashing = readyingJump = false;
        vy = kKnockBackSpeed;
        airborne = true;
        dirX = direction;
    }
    if (dropsParts) {
        // Taken from the health left after the hit: 3 left throws piece4, 0 left throws piece1,
        // and a heavier blow still throws piece1.
        const double piece = std::max(std::min(health + 1, 4.0), 1.0);
        if (root && root->effectManager)
            root->effectManager->createEffect(x, y, "ZillaPartsEffect", "piece" + engine::numberToString(piece), false,
                                              0, 0);
        if (dead) dropsParts = false;
    }
    return killed;
}

void Enemy34::stun() {
    if (stunned) return;
    hit(1, 1, false, "stomp");
    stunned = true;
}

void Enemy34::die(double direction) {
    if (!dead && root) {
        if (root->userData) root->userData->addZillaDefeat(1);
        const data::CustomerDataFile* customer = root->player ? root->player->currentCustomer() : nullptr;
        if (customer && customer->name == "Marty" && root->challengeManager)
            root->challengeManager->recordTagged("martyzilla");
    }
    Enemy::die(direction);
}

void Enemy34::onHurtPlayer() { hopInPlace(*this); }

void Enemy34::despawn() { despawnToParent(*this); }

}  // namespace dumoGame::models::enemies
