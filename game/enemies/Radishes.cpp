/*
 * Drives three ground enemies built on the shared walker steps: a radish that may start planted
 * and pops out near the player, one that climbs up and down a ladder, and one that waits, then
 * hops toward the player. Each update moves or climbs, falls, settles its state, counts a stun and
 * then animates. States tied to an animation, such as popping out or landing, end in
 * onCycleComplete. stunned is also set for phases that are no real stun, and countStun is skipped
 * in those so that the walker's clock doesn't run.
 */
#include "Radishes.h"

#include <cmath>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PropValueToNumber.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kNoSpeedOverride;
using characters::CustomerChar;

const EnemyLook kRadish{.type = 28, .sheetName = "enemysheet_radish", .kindName = "radish",
                        .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 64, .cellHeight = 74,
                        .sheetColumns = 24, .sheetRows = 4, .sheetOffsetY = 148, .cellCenterX = 32, .cellCenterY = 37,
                        .anchorX = 32, .anchorY = 54, .speed = 2, .jumpSpeed = -12, .gravity = 2, .stunnable = true};
const EnemyLook kLaddish{.type = 29, .sheetName = "enemysheet_laddish", .kindName = "radish",
                         .hitBox = {.x = -15, .y = -25, .width = 30, .height = 30}, .cellWidth = 64, .cellHeight = 74,
                         .sheetColumns = 21, .sheetRows = 2, .sheetOffsetY = 0, .cellCenterX = 32, .cellCenterY = 37,
                         .anchorX = 32, .anchorY = 54, .speed = 2, .jumpSpeed = -12, .gravity = 2, .stunnable = true};
const EnemyLook kRadishoot{.type = 30, .sheetName = "enemysheet_radishoot", .kindName = "radish",
                           .hitBox = {.x = -11, .y = -10, .width = 22, .height = 20}, .cellWidth = 64,
                           .cellHeight = 115, .sheetColumns = 25, .sheetRows = 2, .sheetOffsetY = 0, .cellCenterX = 32,
                           .cellCenterY = 57, .anchorX = 32, .anchorY = 80, .speed = 2, .jumpSpeed = -10, .gravity = 1,
                           .stunnable = true};

// Neither in view nor linked to a maker: it waits.
bool idle(Enemy& radish) { return !radish.isOnScreen() && radish.linkedNumber == -1; }

const CustomerChar* playerOf(const Enemy& enemy) { return enemy.root ? enemy.root->player.get() : nullptr; }

}  // namespace

Enemy28::Enemy28(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy28::~Enemy28() = default;

void Enemy28::init() { initEnemy(*this, kRadish); }

void Enemy28::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() < 3) return;
    planted = managers::propValueToNumber(params[2]) == 1;
    // The box goes with the planted state; popOutStep brings in the walking box as the radish
    // comes up.
    hitBox = planted ? plantedBox : walkBox;
}

void Enemy28::stun() {
    // stunned is already set while it pops out, and a walker stun on top would be mixed up with
    // it, as onCycleComplete clears the flag when the cycle ends.
    if (!poppingOut) walkerStun(*this, unstunHopped);
}

void Enemy28::onHurtPlayer() { hopAwayFromPlayer(*this); }

void Enemy28::watchFromTheGround() {
    const CustomerChar* player = playerOf(*this);
    if (!player) return;
    // For a radish at x 500, y 400 the player must be between x 372 and 628 and between y 336 and
    // 430, so further above it than below.
    if (std::fabs(player->y - y) <= 64 && player->y <= y + 30 && std::fabs(player->x - x) <= 128) {
        poppingOut = true;
        // Counts as stunned, so that a touch only pushes the player.
        stunned = true;
        playSoundInView(*this, "radish_popout.wav");
    }
}

void Enemy28::followPlayer() {
    const CustomerChar* player = playerOf(*this);
    if (!player || !player->canBeHurt() || stunned) return;
    // The 64 pixels either side keep it from flipping to and fro on top of the player: at x 300 it
    // turns left for a player below 236 and right for one above 364, and keeps its way in between.
    if (dirX == 1 && player->x < x - 64) {
        dirX = -1;
    } else if (dirX == -1 && player->x > x + 64) {
        dirX = 1;
    }
}

void Enemy28::popOutStep() {
    // The burst and the change of box hang on exact frames. This runs before animate, so frame is
    // the one the last step left.
    if (frame == 3 && root && root->effectManager) {
        struct Piece {
            double dx;
            double dy;
            const char* label;
        };
        static constexpr Piece kDirt[] = {{0, 0, "piece1"},  {-3, -1, "piece2"}, {3, -1, "piece2"}, {-4, 0, "piece3"},
                                          {4, 0, "piece3"}, {0, 0, "piece3"},   {0, 0, "piece3"}};
        for (const Piece& piece : kDirt)
            root->effectManager->createEffect(x + piece.dx, y + piece.dy, "RadishDirtEffect", piece.label, false, 0, 0);
    } else if (frame == 5) {
        hitBox = walkBox;
    }
}

void Enemy28::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this, &dizzyEffectId);
        return;
    }
    if (idle(*this)) return;
    const double direction = dirX;
    if (!planted && !poppingOut && !stunned && !unstunning && !hopping)
        move(dirX, 0, 0, true, false, true, kNoSpeedOverride);
    checkFall();
    if (airborne) applyGravity(true);
    // A radish that notices the player here sets poppingOut, so popOutStep runs in the same step,
    // while followPlayer is left out until it is up.
    if (planted && !poppingOut) watchFromTheGround();
    if (!planted && !poppingOut) followPlayer();
    if (poppingOut) popOutStep();
    facing = heading = dirX;
    if (dirX != direction) turning = true;
    // Popping out counts as stunned without a stun's clock or stars.
    if (!poppingOut) countStun(*this, unstunHopped);
    endHop(*this);
    animate();
    if (!poppingOut) showStars(*this, dizzyEffectId);
}

const AnimDef& Enemy28::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    // Tested before stunned, which is also set while popping out and would show the stun cycle.
    if (poppingOut) return findCycle("popoutCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (unstunning) return findCycle("unstunCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    if (walking) return findCycle("walkCycleFrames");
    if (planted) return findCycle("plantedCycleFrames");
    return findCycle("walkCycleFrames");
}

void Enemy28::onCycleComplete() {
    walkerCycleComplete(*this, unstunHopped);
    if (cycleName == "popout") {
        // stunned has to go together with poppingOut: left set, countStun would take it for a real
        // stun on the next step.
        planted = poppingOut = stunned = false;
        walking = true;
    }
}

Enemy29::Enemy29(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy29::~Enemy29() = default;

void Enemy29::init() {
    initEnemy(*this, kLaddish);
    staysDead = false;
    inFront = true;
    onLadder = true;
}

void Enemy29::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    // On a ladder nothing runs gravity to end a fall, so airborne left set would keep the fall
    // cycle showing.
    airborne = false;
    onLadder = true;
}

void Enemy29::setParams(const data::PropRow& params) {
    // 1 climbs down, -1 up; climbStep turns round for these two values alone. An empty row starts
    // downward.
    climbDir = params.empty() ? 1 : managers::propValueToNumber(params[0]);
}

void Enemy29::stun() {
    walkerStun(*this, unstunHopped);
    // It drops off the ladder.
    onLadder = false;
    airborne = true;
    // Set after walkerStun, so the drop starts from rest whatever speed that left.
    vy = 0;
}

bool Enemy29::isOnScreen() { return inColumnWindow(2); }

void Enemy29::climbStep() {
    move(0, climbDir, 0, false, false, true, kNoSpeedOverride);
    // The move's last sample is of the body where it now is.
    if (climbDir == -1 && actortiles::tileAt(root, col, topRow, data::TileKind::ladder) != 1) {
        climbDir = 1;
    } else if (climbDir == 1 && actortiles::tileAt(root, col, bottomRow, data::TileKind::ladder) != 1) {
        climbDir = -1;
    }
}

void Enemy29::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this, &dizzyEffectId);
        return;
    }
    if (idle(*this)) return;
    if (onLadder) {
        climbStep();
    } else {
        // Off the ladder alone: a climbing body may have no floor under it, and a fall check could
        // drop it.
        checkFall();
        if (airborne) applyGravity(true);
    }
    countStun(*this, unstunHopped);
    endHop(*this);
    // Checked after countStun and endHop, so a stun or hop that ends on this step lets it climb
    // from the next.
    if (!stunned && !unstunning && !airborne && !onLadder) {
        // Up again after a stun: it climbs from where it landed.
        onLadder = true;
        climbDir = -1;
    }
    animate();
    // Its facing never leaves the left, so its stars face left.
    showStars(*this, dizzyEffectId);
}

const AnimDef& Enemy29::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (unstunning) return findCycle("unstunCycleFrames");
    return findCycle("climbCycleFrames");
}

void Enemy29::onCycleComplete() { walkerCycleComplete(*this, unstunHopped); }

Enemy30::Enemy30(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy30::~Enemy30() = default;

void Enemy30::init() {
    initEnemy(*this, kRadishoot);
    staysDead = false;
}

void Enemy30::setParams(const data::PropRow& params) {
    if (!params.empty()) linkedNumber = managers::propValueToNumber(params[0]);
}

void Enemy30::stun() {
    if (endingFlight) return;
    walkerStun(*this, unstunHopped);
    // A stun cuts the slow descent short; from the next step gravity takes over in update.
    if (sinking) sinking = endingFlight = false;
}

void Enemy30::onHurtPlayer() { hopInPlace(*this); }

bool Enemy30::isOnScreen() {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // Rows reach further up than down: with firstRow 10 and lastRow 20, rows 6 to 21 count.
    return inColumnWindow(1) && view && row > view->firstRow - 5 && row < view->lastRow + 2;
}

void Enemy30::despawn() { despawnToParent(*this); }

void Enemy30::hopStep(bool wasAirborne) {
    // Touching down starts the land cycle, and hopCount stands still until onCycleComplete clears
    // landing.
    if (wasAirborne) landing = true;
    if (landing) return;
    hopCount += 1;
    if (hopCount < hopDelay) return;
    const CustomerChar* player = playerOf(*this);
    // Without a player it aims at its own x, and as x > x is false it hops right, as it does when
    // the player's x equals its own.
    const double playerX = player ? player->x : x;
    dirX = facing = heading = x > playerX ? -1 : 1;
    airborne = true;
    vy = jumpSpeed;
    hopCount = 0;
    speed = baseSpeed;
}

void Enemy30::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this, &dizzyEffectId);
        return;
    }
    if (idle(*this)) return;
    const bool wasAirborne = airborne;
    if (!sinking && !endingFlight) {
        if (!landing && wasAirborne) move(dirX, 0, 0, true, false, true, kNoSpeedOverride);
        checkFall();
        if (airborne) applyGravity(true);
    }
    facing = heading = dirX;
    if (sinking) {
        // It sinks at a steady two pixels a step, without gravity.
        speed = 2;
        move(0, 1, 0, false, false, true, kNoSpeedOverride);
        if (!airborne) {
            sinking = false;
            // stunned is set along with endingFlight, and the end of the endFlying cycle clears
            // both, after which hopStep begins to count.
            endingFlight = stunned = true;
        }
    } else if (!endingFlight && !airborne && !stunned && !unstunning) {
        hopStep(wasAirborne);
    }
    // The end of its flight counts as stunned without a stun's clock.
    if (!sinking && !endingFlight) countStun(*this, unstunHopped);
    endHop(*this);
    animate();
    showStars(*this, dizzyEffectId);
}

const AnimDef& Enemy30::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (sinking) return findCycle("flyCycleFrames");
    if (endingFlight) return findCycle("endFlyingCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (landing) return findCycle("landCycleFrames");
    if (unstunning) return findCycle("unstunCycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy30::onCycleComplete() {
    walkerCycleComplete(*this, unstunHopped);
    if (cycleName == "land") {
        landing = false;
    } else if (cycleName == "endFlying") {
        sinking = endingFlight = stunned = false;
    }
}

}  // namespace dumoGame::models::enemies
