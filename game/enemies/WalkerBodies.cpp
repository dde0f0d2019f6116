/*
 * Supplies the steps that enemy classes string together in their own overrides. State lives in the
 * Enemy passed in and in a few class fields handed over by reference. A stun passes through
 * several of these functions: walkerStun sets stunned, countStun swaps it for unstunning once the
 * time is up, walkerCycleComplete launches the get-up hop, and countStun clears unstunning on
 * landing. The despawn helpers notify a linked object or parent first and then run the base
 * despawn.
 */
#include "WalkerBodies.h"

#include <algorithm>
#include <cmath>

#include "ActorTiles.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "ObjectManager.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"

namespace dumoGame::models::enemies {

namespace {

// Without a far end the patrol reaches past any room's columns.
constexpr double kOpenPatrolLeft = -1;
constexpr double kOpenPatrolRight = 600;
// Negative is upward: walkerCycle shows the jump cycle while vy is below 0 and the fall cycle from
// 0 on.
constexpr double kHopSpeed = -10;

}  // namespace

const AnimDef& walkerCycle(Enemy& enemy) {
    if (enemy.dead) return enemy.findCycle("dieCycleFrames");
    if (enemy.stunned) return enemy.findCycle("stunCycleFrames");
    // Airborne outranks unstunning, so the get-up hop shows the jump and fall frames although
    // unstunning stays set until the landing.
    if (enemy.airborne) return enemy.findCycle(enemy.vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (enemy.unstunning) return enemy.findCycle("unstunCycleFrames");
    if (enemy.turning) return enemy.findCycle("turnCycleFrames");
    if (enemy.walking) return enemy.findCycle("walkCycleFrames");
    return enemy.findCycle("standCycleFrames");
}

void walkerCycleComplete(Enemy& enemy, bool& unstunHopped) {
    if (enemy.cycleName == "turn") {
        enemy.turning = false;
    } else if (enemy.cycleName == "unstun") {
        enemy.airborne = true;
        enemy.vy = kHopSpeed;
        // Lets countStun tell the landing after the hop from the grounded steps before it, when
        // the unstun cycle is still playing.
        unstunHopped = true;
    }
}

void hopInPlace(Enemy& enemy) {
    enemy.hopping = true;
    enemy.vy = kHopSpeed;
    // Set together with hopping, because endHop would otherwise see a grounded enemy and end the
    // hop at once.
    enemy.airborne = true;
}

void despawnWithLinkedObject(Enemy& enemy) {
    GameRoot* root = enemy.root;
    if (enemy.linkedNumber != -1 && root && root->objectManager)
        if (GameObject* object = root->objectManager->findObject(enemy.linkedNumber, enemy.room))
            object->onLinkedEnemyGone();
    // The qualified call goes straight to the base. A virtual call would re-enter the override
    // that called this function and recurse without end.
    enemy.Enemy::despawn();
}

void readDirectionArguments(Enemy& enemy, const data::PropRow& params) {
    if (!params.empty()) enemy.dirX = enemy.facing = enemy.heading = managers::propValueToNumber(params[0]);
    if (params.size() >= 2) enemy.staysDead = managers::propValueToNumber(params[1]) == 1;
}

void readWalkerArguments(Enemy& enemy, const data::PropRow& params) {
    readDirectionArguments(enemy, params);
    if (params.size() >= 3) enemy.linkedNumber = managers::propValueToNumber(params[2]);
}

void walkerStun(Enemy& enemy, bool& unstunHopped) {
    if (enemy.stunned) {
        // walkerCycle's choice stays the same for an enemy already stunned, so the list position
        // and the shown frame are rewound by hand.
        enemy.listIndex = 0;
        enemy.frame = enemy.findCycle("stunCycleFrames").frameAt(0);
    } else {
        enemy.stunned = true;
    }
    enemy.unstunning = false;
    // If this stayed true after a stomp during the get-up, countStun would end the next get-up on
    // its first grounded step, before the new hop.
    unstunHopped = false;
    enemy.stunTimer = 0;
    if (enemy.stunTagSent) return;
    if (enemy.root && enemy.root->challengeManager) enemy.root->challengeManager->recordTagged("enemyStun");
    enemy.stunTagSent = true;
}

void removeStars(Enemy& enemy, double& dizzyEffectId) {
    if (enemy.root && enemy.root->effectManager) enemy.root->effectManager->removeEffect(dizzyEffectId, false);
    dizzyEffectId = -1;
}

void countStun(Enemy& enemy, bool& unstunHopped) {
    if (enemy.stunned) {
        enemy.stunTimer += 1;
        // With a stunDuration of 90, the 90th call after walkerStun reset the timer ends the stun.
        if (enemy.stunTimer >= enemy.stunDuration) {
            enemy.stunned = false;
            enemy.unstunning = true;
        }
    } else if (enemy.unstunning && unstunHopped && !enemy.airborne) {
        // Landed from the get-up hop: it walks again.
        enemy.unstunning = false;
        unstunHopped = false;
    }
    // Runs on stunned steps too, so a hop cut short by a stun still ends on landing.
    endHop(enemy);
}

void endHop(Enemy& enemy) {
    if (enemy.hopping && !enemy.airborne) enemy.hopping = false;
}

void showStars(Enemy& enemy, double& dizzyEffectId) {
    // The -1 test keeps it to one effect per stun; the id is stored so the other branch can remove
    // it later.
    if (enemy.stunned && dizzyEffectId == -1 && enemy.listIndex == enemy.findCycle("stunCycleFrames").loopTo) {
        if (enemy.root && enemy.root->effectManager)
            dizzyEffectId = enemy.root->effectManager->createEffect(
                enemy.x, enemy.y - 30, "DizzyEffect", enemy.facing == 1 ? "faceRight" : "faceLeft", false, 0, 0);
    } else if (!enemy.stunned && dizzyEffectId != -1) {
        removeStars(enemy, dizzyEffectId);
    }
}

void deadStep(Enemy& enemy, double* dizzyEffectId) {
    enemy.applyGravity(false);
    enemy.move(enemy.dirX, 0, 0, false, false, false, actortiles::kNoSpeedOverride);
    if (dizzyEffectId && *dizzyEffectId != -1) removeStars(enemy, *dizzyEffectId);
    enemy.animate();
    const LevelView* view = enemy.root ? enemy.root->levelView.get() : nullptr;
    // With lastRow 12, row 13 is still kept and row 14 leaves. The call is virtual, so an override
    // that notifies a linked object still runs.
    if (view && enemy.row > view->lastRow + 1) enemy.despawn();
}

void setPatrolBounds(const Enemy& enemy, double patrolEndColumn, double& leftColumn, double& rightColumn) {
    if (patrolEndColumn == -1) {
        leftColumn = kOpenPatrolLeft;
        rightColumn = kOpenPatrolRight;
        return;
    }
    // Needs enemy.col already set. Starting at column 12 with a far end of 5 gives 5 to 12; a far
    // end equal to the start gives equal bounds, which callers treat as standing still.
    leftColumn = std::min(enemy.col, patrolEndColumn);
    rightColumn = std::max(enemy.col, patrolEndColumn);
}

void keepToPatrol(Enemy& enemy, double patrolEndColumn, double leftColumn, double rightColumn) {
    if (enemy.stunned || enemy.unstunning || patrolEndColumn == -1 || leftColumn == rightColumn) return;
    // The centre of a column: column 5 gives 5.5 tile widths.
    const double rightEnd = rightColumn * actortiles::kTile + actortiles::kTile / 2;
    const double leftEnd = leftColumn * actortiles::kTile + actortiles::kTile / 2;
    // Only an enemy heading outward is pulled back, so one outside its bounds but walking inward
    // is left alone. The column is recomputed because x has changed.
    if (enemy.dirX == 1 && enemy.x > rightEnd) {
        enemy.x = rightEnd;
        enemy.col = std::floor(enemy.x / actortiles::kTile);
        enemy.dirX = -1;
    } else if (enemy.dirX == -1 && enemy.x < leftEnd) {
        enemy.x = leftEnd;
        enemy.col = std::floor(enemy.x / actortiles::kTile);
        enemy.dirX = 1;
    }
}

void hopAwayFromPlayer(Enemy& enemy) {
    hopInPlace(enemy);
    // Without a player the enemy's own x stands in; the comparison below is then false and it hops
    // left, as it does on an exact tie.
    const double playerX = enemy.root && enemy.root->player ? enemy.root->player->x : enemy.x;
    enemy.dirX = enemy.x > playerX ? 1 : -1;
}

void despawnToParent(Enemy& enemy) {
    GameRoot* root = enemy.root;
    if (enemy.linkedNumber != -1 && root && root->enemyManager)
        if (Enemy* parent = root->enemyManager->findEnemy(enemy.linkedNumber, enemy.room))
            parent->onChildRemoved(enemy.type, enemy.id);
    enemy.Enemy::despawn();
}

bool hitAwayFromPlayer(Enemy& enemy, const std::string& weapon) {
    // Without a player this is false, so the hit direction is 1.
    const bool playerToRight = enemy.root && enemy.root->player && enemy.root->player->x > enemy.x;
    return enemy.hit(1, playerToRight ? -1 : 1, false, weapon);
}

}  // namespace dumoGame::models::enemies
