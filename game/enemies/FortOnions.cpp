/*
 * Drives an armoured walker whose behaviour hangs on one lasting flag, stomped. stun raises
 * stunned and stomping, which halt the walk while the stomp cycle plays; when it ends,
 * onCycleComplete clears both and sets stomped. From then on update, currentCycle and onHurtPlayer
 * take their unarmoured branches. The second class inherits all of this and changes only its
 * identity and its death.
 */
#include "FortOnions.h"

#include <cmath>

#include "ActorTiles.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

// Dust rises from an unarmoured onion's feet every this many cycle entries.
constexpr double kDustEvery = 8;

}  // namespace

Enemy3::Enemy3(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy3::~Enemy3() = default;

void Enemy3::init() {
    initEnemy(*this, {.type = 3, .sheetName = "enemysheet_fortonion", .kindName = "onion",
                      .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 56, .cellHeight = 66,
                      .sheetColumns = 28, .sheetRows = 4, .sheetOffsetY = 132, .cellCenterX = 28, .cellCenterY = 33,
                      .anchorX = 32, .anchorY = 46, .speed = 2, .jumpSpeed = -12, .gravity = 2, .stunnable = true});
}

void Enemy3::update() {
    speed = slopeSpeed(stomped ? stompedSpeed : baseSpeed);
    if (dead) {
        deadStep(*this);
    } else if (isOnScreen() || linkedNumber != -1) {
        // Saved before move, which may reverse dirX; the comparison below detects the turn.
        const double direction = dirX;
        if (!stunned && !unstunning && !stomping && !hopping) {
            if (stomped) {
                move(dirX, 0, 0, true, true, true, actortiles::kNoSpeedOverride);
                // The index can be fractional, hence the floor: 8.5 counts as 8 and raises dust, 9
                // does not.
                if (std::fmod(std::floor(listIndex), kDustEvery) == 0 && root && root->effectManager)
                    root->effectManager->createEffect(x - facing * 6, y + 8, "DustEffect", "", false, 0, 0);
            } else {
                move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
            }
        }
        checkFall();
        if (airborne) applyGravity(true);
        facing = heading = dirX;
        // Without its armour it has no turning picture.
        if (dirX != direction && !stomped) turning = true;
        endHop(*this);
        animate();
    }
    // The cell is 56 wide, so the mirrored sprite has its anchor at 56 - 32 = 24.
    anchorX = facing == 1 ? 32 : 24;
}

const AnimDef& Enemy3::currentCycle() {
    if (dead) return findCycle(stomped ? "diestompedCycleFrames" : "dieCycleFrames");
    // Tested before the walk cycles, and stomped is still false during the first stomp, so that
    // one shows the full "stomp" and later ones the "restomp".
    if (stomping) return findCycle(stomped ? "restompCycleFrames" : "stompCycleFrames");
    if (stomped) return findCycle("walkstompedCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    if (walking) return findCycle("walkCycleFrames");
    return findCycle("jumpCycleFrames");
}

void Enemy3::onCycleComplete() {
    if (cycleName == "turn") {
        turning = false;
    } else if (cycleName == "stomp" || cycleName == "restomp") {
        stomped = true;
        stomping = false;
        stunned = false;
    }
}

void Enemy3::setParams(const data::PropRow& params) { readWalkerArguments(*this, params); }

void Enemy3::stun() {
    // stunned is cleared when the cycle ends, so this is a stomp arriving while the last one still
    // plays; it rewinds the animation.
    if (stunned) {
        listIndex = 0;
        frame = findCycle("restompCycleFrames").frameAt(0);
    }
    stunned = true;
    stomping = true;
    // Later stomps leave here, so the tag is recorded once.
    if (stunTagSent) return;
    if (root && root->challengeManager) root->challengeManager->recordTagged("enemyStun");
    stunTagSent = true;
}

void Enemy3::onHurtPlayer() {
    if (!stomped) {
        hopInPlace(*this);
        return;
    }
    const double playerX = root && root->player ? root->player->x : x;
    // An onion at 100 goes left from a player at 120. Equal positions, or no player, also give -1.
    dirX = facing = heading = x > playerX ? 1 : -1;
}

void Enemy3::despawn() { despawnWithLinkedObject(*this); }

Enemy4::Enemy4(GameRoot* gameRoot) : Enemy3(gameRoot) {}
Enemy4::~Enemy4() = default;

void Enemy4::init() {
    // Runs first, since it sets the type and sheet that the lines below replace.
    Enemy3::init();
    type = 4;
    sheetName = "enemysheet_goldonion";
    tallyType = 2;
    kindName = "onion";
}

void Enemy4::die(double direction) {
    // Checked before the base death, so a repeated call drops no second helmet.
    if (!dead && root && root->itemManager)
        root->itemManager->createItem(col, row, data::PropValue(std::string("GoldHelmet")), 1, {}, false);
    Enemy3::die(direction);
}

}  // namespace dumoGame::models::enemies
