/*
 * Drives two dill enemies. One hangs until the player passes below, drops and then crawls after
 * them; the other stays in place and bites in three directions in turn. In both, update() sets
 * state flags, currentCycle() turns them into a cycle and onCycleComplete() moves the state on by
 * the name of the cycle that ended, so renaming a cycle affects both methods. The first leaves its
 * stun and hop to the shared walker helpers, while the second handles its own stun.
 */
#include "DillEnemies.h"

#include <cmath>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

// The worm notices a player below it closer than this, sideways.
constexpr double kNoticeDistance = 32;
// The crawling worm turns when the player is this far behind it.
constexpr double kChaseSlack = 30;
// From this entry of a bite cycle on, the bite's box is live.
constexpr double kBiteLiveFrom = 6;
// The entry of a bite cycle at which it sounds.
constexpr double kBiteSoundAt = 10;

void dillDie(Enemy& dill, double direction) { dieAndTagFor(dill, direction, "Prudence", "prupickle"); }

}  // namespace

Enemy17::Enemy17(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy17::~Enemy17() = default;

void Enemy17::init() {
    initEnemy(*this, {.type = 17, .sheetName = "enemysheet_dillworm", .kindName = "dill",
                      .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 90, .cellHeight = 56,
                      .sheetColumns = 28, .sheetRows = 2, .sheetOffsetY = 56, .cellCenterX = 45, .cellCenterY = 28,
                      .anchorX = 45, .anchorY = 30, .speed = 2, .jumpSpeed = -12, .gravity = 2, .stunnable = true});
}

void Enemy17::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this, &dizzyEffectId);
        return;
    }
    // The dead case is dealt with above, so a body goes on moving off screen while a live worm
    // pauses there unless it is linked.
    if (!isOnScreen() && linkedNumber == -1) return;
    // Kept to detect a turn further down, whichever call or test changed dirX in between.
    const double direction = dirX;
    if (!hanging && !dropping && !landing && !stunned && !unstunning && !hopping)
        move(dirX, 0, 0, false, false, true, actortiles::kNoSpeedOverride);
    const Character* player = root ? root->player.get() : nullptr;
    if (hanging) {
        // y grows downwards, so the player must be lower than the worm; 31 pixels to the side sets
        // it off and 32 does not.
        if (!noticing && player && player->y > y && std::abs(player->x - x) < kNoticeDistance) {
            noticing = true;
            playSoundInView(*this, "dillworm_notice.wav");
        }
    } else {
        checkFall();
        if (airborne) applyGravity(true);
        if (!dropping && !landing && !stunned && !unstunning && player) {
            // The slack keeps it from turning back and forth right at the player: with the player
            // at 100 it turns beyond 130 when going right and below 70 when going left.
            if (dirX == 1 && x > player->x + kChaseSlack)
                dirX = -1;
            else if (dirX == -1 && x < player->x - kChaseSlack)
                dirX = 1;
        }
        facing = heading = dirX;
        if (dirX != direction) turning = true;
        // Tested after checkFall() and applyGravity() have settled airborne, so the landing starts
        // in the step in which it touches down.
        if (dropping && !airborne) {
            dropping = false;
            landing = true;
            playSoundInView(*this, "dillworm_land.wav");
        }
    }
    countStun(*this, unstunHopped);
    animate();
    showStars(*this, dizzyEffectId);
}

void Enemy17::die(double direction) { dillDie(*this, direction); }

const AnimDef& Enemy17::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    // A dropping worm is airborne too, so this test comes first; other falls show the crawl.
    // walking ranks above noticing and hanging, which therefore show only while it is false.
    if (dropping) return findCycle("fallCycleFrames");
    if (airborne) return findCycle("crawlCycleFrames");
    if (landing) return findCycle("landCycleFrames");
    if (unstunning) return findCycle("unstunCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    if (walking) return findCycle("crawlCycleFrames");
    if (noticing) return findCycle("noticeCycleFrames");
    if (hanging) return findCycle("hangCycleFrames");
    return findCycle("crawlCycleFrames");
}

void Enemy17::onCycleComplete() {
    if (cycleName == "land") {
        landing = false;
    } else if (cycleName == "notice") {
        // airborne has to be set together with dropping, because update() takes dropping without
        // airborne as a landing. The fall starts from rest.
        noticing = false;
        hanging = false;
        dropping = true;
        airborne = true;
        vy = 0;
        if (root && root->soundManager) root->soundManager->playSound("dillworm_drop.wav", false, 1.0, soundPan());
    } else {
        walkerCycleComplete(*this, unstunHopped);
    }
}

void Enemy17::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    airborne = false;
    // It hangs if the tile above is solid or its own tile is a thru block. Otherwise checkFall()
    // decides whether it starts out falling.
    hanging = actortiles::isSolid(root, col, row - 1) || actortiles::isThruBlock(root, col, row);
    if (!hanging) checkFall();
}

void Enemy17::setParams(const data::PropRow& params) { readWalkerArguments(*this, params); }

void Enemy17::stun() {
    // Ignored until the drop is over, so the stun's flags do not mix with those of hanging and
    // falling; from the landing on it can be stunned.
    if (!hanging && !dropping) walkerStun(*this, unstunHopped);
}

void Enemy17::onHurtPlayer() {
    if (!hanging && !dropping) hopInPlace(*this);
}

void Enemy17::despawn() { despawnWithLinkedObject(*this); }

Enemy18::Enemy18(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy18::~Enemy18() = default;

void Enemy18::init() {
    initEnemy(*this, {.type = 18, .sheetName = "enemysheet_dillweed", .kindName = "dill",
                      .hitBox = {.x = -15, .y = -15, .width = 30, .height = 30}, .cellWidth = 108, .cellHeight = 76,
                      .sheetColumns = 13, .sheetRows = 6, .sheetOffsetY = 0, .cellCenterX = 54, .cellCenterY = 38,
                      .anchorX = 54, .anchorY = 20, .speed = 2, .jumpSpeed = -12, .gravity = 2, .stunnable = true});
}

void Enemy18::update() {
    if (dead) {
        deadStep(*this);
        return;
    }
    if (!isOnScreen() && linkedNumber == -1) return;
    // The box is chosen afresh each step, so the reach of a bite ends by itself once its cycle
    // completes or a stun clears chomping. Entries 0 to 5 still use the resting box.
    if (chomping && listIndex >= kBiteLiveFrom) {
        hitBox = headFacing == "Forward" ? chompBoxForward : headFacing == "Left" ? chompBoxLeft : chompBoxRight;
    } else {
        hitBox = restBox;
        // The head may turn only after both the bite and its return, since currentCycle() builds
        // both names from headFacing. The next bite then starts in the same step, without a pause.
        if (!chomping && !unchomping && !stunned) {
            // The head turns right, forward, left, right ... and bites each way.
            if (headFacing == "Right")
                headFacing = "Forward";
            else if (headFacing == "Forward")
                headFacing = "Left";
            else if (headFacing == "Left")
                headFacing = "Right";
            chomping = true;
        }
    }
    if (chomping && listIndex == kBiteSoundAt)
        playSoundInView(*this, headFacing == "Forward" ? "dillweed_chomp.wav" : "dillweed_chomp2.wav");
    animate();
}

void Enemy18::die(double direction) { dillDie(*this, direction); }

const AnimDef& Enemy18::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    // The name is put together here, so headFacing must be exactly Left, Right or Forward: Left
    // gives chompLeftCycleFrames.
    if (chomping) return findCycle("chomp" + headFacing + "CycleFrames");
    if (unchomping) return findCycle("unchomp" + headFacing + "CycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy18::onCycleComplete() {
    if (cycleName == "chompLeft" || cycleName == "chompRight" || cycleName == "chompForward") {
        chomping = false;
        unchomping = true;
    } else if (cycleName == "unchompLeft" || cycleName == "unchompRight" || cycleName == "unchompForward") {
        unchomping = false;
    } else if (cycleName == "stun") {
        // There is no separate unstun cycle, so the next live step on screen turns the head one
        // further and bites again.
        stunned = false;
    }
}

void Enemy18::setParams(const data::PropRow& params) {
    if (!params.empty()) staysDead = managers::propValueToNumber(params[0]) == 1;
}

void Enemy18::stun() {
    // The stun cycle is already playing, so it is rewound by hand to its first entry; otherwise
    // the new stun would end when the first one does.
    if (stunned) {
        listIndex = 0;
        frame = findCycle("stunCycleFrames").frameAt(0);
    } else {
        stunned = true;
    }
    // Cancels a bite midway. If chomping stayed set, update() could keep the bite's box live
    // during the stun.
    chomping = unchomping = unstunning = false;
    stunTimer = 0;
}

}  // namespace dumoGame::models::enemies
