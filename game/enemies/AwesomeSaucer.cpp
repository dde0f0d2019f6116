/*
 * Flies a saucer back and forth between two columns while it bobs and drops bullets at a fixed
 * interval. spawn records the starting column and height and picks the direction from endColumn,
 * which must be known by then. Each live step moves sideways, lets keepToPatrol adjust speed and
 * direction for the next move, sets the height from the sine and counts toward the next shot. A
 * stun halts the sideways move and the count but not the bob, until the stun cycle ends.
 */
#include "AwesomeSaucer.h"

#include <algorithm>
#include <cmath>

#include "ActorTiles.h"
#include "BulletManager.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "PlayState.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;

const EnemyLook kSaucer{.type = 33, .sheetName = "enemysheet_awesomesaucer", .kindName = "saucer",
                        .hitBox = {.x = -15, .y = -20, .width = 30, .height = 30}, .cellWidth = 76, .cellHeight = 64,
                        .sheetColumns = 31, .sheetRows = 1, .sheetOffsetY = 0, .cellCenterX = 38, .cellCenterY = 32,
                        .anchorX = 38, .anchorY = 48, .speed = 4, .jumpSpeed = -16, .gravity = 2, .stunnable = true};

bool isEven(double steps) { return std::fmod(steps, 2) == 0; }

}  // namespace

Enemy33::Enemy33(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy33::~Enemy33() = default;

void Enemy33::init() {
    initEnemy(*this, kSaucer);
    // Its spawn alone gives it a direction, towards the other end of its patrol.
    dirX = 0;
    flying = true;
}

// A short row leaves the remaining fields at their defaults. Interval 90 with a first count of 60
// gives the first shot on the 30th counted step, which lets saucers be set to fire out of time
// with each other.
void Enemy33::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() >= 3) endColumn = managers::propValueToNumber(params[2]);
    if (params.size() >= 4) fireInterval = managers::propValueToNumber(params[3]);
    if (params.size() >= 5) fireCounter = managers::propValueToNumber(params[4]);
}

void Enemy33::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    baseY = y;
    startColumn = col;
    dirX = startColumn > endColumn ? -1 : 1;
}

// A second stun rewinds the cycle already playing, so the full stun runs again from that moment.
void Enemy33::stun() {
    if (stunned) {
        listIndex = 0;
        frame = findCycle("stunCycleFrames").frameAt(0);
    } else {
        stunned = true;
    }
    unstunning = false;
    stunTimer = 0;
    speed = 0;
}

void Enemy33::fire() {
    if (root && root->bulletManager)
        root->bulletManager->createBullet(x, y + 12, 0, 1, "SauceBullet", "", true, 1, true, "none");
    if (root && root->soundManager) root->soundManager->playSound("battle_bow1.wav", false, -1, 0);
}

// Inside an end column, speed drops by 1 on even level steps but not below 1, so the saucer still
// reaches the centre, where it is clamped, reversed and stopped. Elsewhere speed climbs back to
// baseSpeed at the same pace. With both ends on one column it comes to rest at that centre.
void Enemy33::keepToPatrol(double levelTime) {
    const double hi = std::max(startColumn, endColumn);
    const double lo = std::min(startColumn, endColumn);
    const bool intoRightEnd = dirX == 1 && col >= hi;
    const bool intoLeftEnd = dirX == -1 && lo >= col;
    if (intoRightEnd || intoLeftEnd) {
        const double centre = (intoRightEnd ? hi : lo) * kTile + kTile / 2;
        if (intoRightEnd ? x > centre : x < centre) {
            x = centre;
            col = std::floor(x / kTile);
            dirX = -dirX;
            speed = 0;
        } else if (speed > 1 && isEven(levelTime)) {
            speed -= 1;
        }
    } else if (speed < baseSpeed && isEven(levelTime)) {
        speed += 1;
    }
}

void Enemy33::update() {
    if (dead) {
        speed = baseSpeed;
        deadStep(*this);
        return;
    }
    if (!isOnScreen() && linkedNumber == -1) return;
    const double levelTime = root && root->playState ? root->playState->levelTime : 0;
    const bool wasStunned = stunned;
    if (!stunned) move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    keepToPatrol(levelTime);
    facing = heading = dirX;
    bobCounter += 1;
    // Computed from baseY and not from the last y, so the bob cannot drift. With period 8 and
    // amplitude 10, one full bob takes about 50 steps and stays within 10 pixels of baseY. row is
    // refreshed because y is set directly.
    y = std::sin(bobCounter / bobPeriod) * bobAmplitude + baseY;
    row = std::floor(y / kTile);
    // A stun ends inside animate, after this test, so the count resumes one step later from where
    // it stopped.
    if (!wasStunned) {
        fireCounter += 1;
        if (fireCounter >= fireInterval) {
            fire();
            fireCounter = 0;
        }
    }
    animate();
}

const AnimDef& Enemy33::currentCycle() {
    if (dead) return findCycle(dirX == 1 ? "dieRightCycleFrames" : "dieLeftCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    return findCycle("flyCycleFrames");
}

void Enemy33::onCycleComplete() {
    if (cycleName != "stun") return;
    stunned = false;
    // Must not stay 0: keepToPatrol does not raise speed inside the end column being entered, so a
    // saucer stunned there would hang still for good.
    speed = 1;
}

}  // namespace dumoGame::models::enemies
