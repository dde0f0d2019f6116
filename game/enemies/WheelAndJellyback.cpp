/*
 * Runs a wheel that rolls along the floor and a walker that answers hits and stomps with a bounce
 * animation. Both updates take the same path: slope speed, the dead step, a wait while off screen
 * and unlinked, then movement, falling, facing and animation. The wheel works out its frame from
 * its direction, while the walker picks among named cycles and reuses the stunned flag to mean
 * that its bounce is playing.
 */
#include "WheelAndJellyback.h"

#include "ActorTiles.h"
#include "EnemyBodies.h"
#include "PropValueToNumber.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

const EnemyLook kCheeseWheel{.type = 31,
                             .sheetName = "enemysheet_cheesewheel",
                             .kindName = "cheese",
                             .hitBox = {.x = -15, .y = -30, .width = 30, .height = 40},
                             .cellWidth = 60,
                             .cellHeight = 60,
                             .sheetColumns = 30,
                             .sheetRows = 1,
                             .sheetOffsetY = 0,
                             .cellCenterX = 30,
                             .cellCenterY = 30,
                             .anchorX = 30,
                             .anchorY = 44,
                             .speed = 5,
                             .jumpSpeed = -12,
                             .gravity = 2,
                             .stunnable = true,
                             .staysDead = false,
                             .bouncesOffFloors = true,
                             .bounceElasticity = 0.5};
const EnemyLook kJellyback{.type = 32, .sheetName = "enemysheet_jellyback", .kindName = "",
                           .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 70, .cellHeight = 60,
                           .sheetColumns = 26, .sheetRows = 4, .sheetOffsetY = 120, .cellCenterX = 35,
                           .cellCenterY = 30, .anchorX = 35, .anchorY = 44, .speed = 2, .jumpSpeed = -12, .gravity = 2,
                           .stunnable = true};

// The updates test dead before asking this, so a knocked-out body keeps falling even off screen.
bool liveAndWatched(Enemy& enemy) { return enemy.isOnScreen() || enemy.linkedNumber != -1; }

}  // namespace

Enemy31::Enemy31(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy31::~Enemy31() = default;

void Enemy31::init() { initEnemy(*this, kCheeseWheel); }

void Enemy31::setParams(const data::PropRow& params) {
    if (!params.empty()) dirX = facing = heading = managers::propValueToNumber(params[0]);
    // The link sits at index 1 here, with no stays-dead value before it as in readWalkerArguments.
    if (params.size() >= 2) linkedNumber = managers::propValueToNumber(params[1]);
}

// Turns a stun into a hit whose direction is 1 whichever side the player is on, unlike
// hitAwayFromPlayer.
void Enemy31::stun() { hit(1, 1, false, "none"); }

void Enemy31::despawn() { despawnWithLinkedObject(*this); }

// Each call rolls the wheel on by one frame, so an extra call just to look at the cycle would also
// turn it. The one-frame list is itself the stored position. If rollFrames were 30, rolling right
// from 29 would give 30 and wrap to 0, and rolling left from 0 would give -1 and wrap to 29.
const AnimDef& Enemy31::currentCycle() {
    double rolled = rollCycle.frames.empty() ? 0 : rollCycle.frames.front();
    rolled += dirX == 1 ? 1 : -1;
    if (rolled >= rollFrames) rolled -= rollFrames;
    if (rolled < 0) rolled += rollFrames;
    rollCycle.frames = {rolled};
    return rollCycle;
}

void Enemy31::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this);
        return;
    }
    if (!liveAndWatched(*this)) return;
    move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    checkFall();
    if (airborne) applyGravity(true);
    // Set after the move, which may have turned the wheel at a wall.
    facing = heading = dirX;
    animate();
}

Enemy32::Enemy32(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy32::~Enemy32() = default;

void Enemy32::init() {
    initEnemy(*this, kJellyback);
    // These follow initEnemy so that the values set here are the ones that stand. The bounce speed
    // of -24 is twice the look's jumpSpeed of -12, negative being upward.
    hurtsOnTouch = false;
    stompBounceVy = -24;
    stompBounceGravity = 1;
}

void Enemy32::setParams(const data::PropRow& params) {
    if (!params.empty()) dirX = facing = heading = managers::propValueToNumber(params[0]);
    // Index 1 is the patrol's far end; neither a stays-dead value nor a link is read.
    if (params.size() >= 2) patrolEndColumn = managers::propValueToNumber(params[1]);
}

void Enemy32::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    // Needs the start column from the base spawn. Without a far end the bounds are wide open, so
    // leftColumn and rightColumn differ and it walks.
    setPatrolBounds(*this, patrolEndColumn, leftColumn, rightColumn);
}

void Enemy32::bounce() {
    // A bounce already under way keeps the same cycle, so it is rewound by hand to its first
    // frame.
    if (stunned) {
        listIndex = 0;
        frame = findCycle("bounceCycleFrames").frameAt(0);
    } else {
        stunned = true;
    }
}

// Ignores every argument and reports false: a hit clears hurt and plays the bounce, nothing more.
bool Enemy32::hit(double, double, bool, const std::string&) {
    hurt = false;
    bounce();
    return false;
}

void Enemy32::stun() {
    bounce();
    unstunning = false;
    stunTimer = 0;
    // Only the first stomp counts as a kill, though the enemy stays in play and bounces on each
    // later one.
    if (killRecorded) return;
    recordKill();
    killRecorded = true;
}

// Deliberately empty: a call to die changes nothing, so the enemy carries on.
void Enemy32::die(double) {}

void Enemy32::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this);
        return;
    }
    if (!liveAndWatched(*this)) return;
    const double direction = dirX;
    // Equal bounds mean it stands in place; currentCycle makes the same test to show the stand
    // cycle.
    const bool patrols = leftColumn != rightColumn;
    if (!stunned && !unstunning && !hopping && patrols)
        move(dirX, 0, 0, true, true, true, actortiles::kNoSpeedOverride);
    checkFall();
    if (airborne) applyGravity(true);
    // Runs after the move because it pulls back an enemy that has just passed the centre of an end
    // column, and before the facing is copied from dirX.
    keepToPatrol(*this, patrolEndColumn, leftColumn, rightColumn);
    facing = heading = dirX;
    if (dirX != direction) turning = true;
    animate();
}

const AnimDef& Enemy32::currentCycle() {
    // Tested first, so the bounce shows over standing, turning and walking alike.
    if (stunned) return findCycle("bounceCycleFrames");
    if (leftColumn == rightColumn) return findCycle("standCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    return findCycle("walkCycleFrames");
}

void Enemy32::onCycleComplete() {
    if (cycleName == "turn")
        turning = false;
    else if (cycleName == "bounce")
        stunned = false;
}

}  // namespace dumoGame::models::enemies
