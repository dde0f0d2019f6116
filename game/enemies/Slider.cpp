/*
 * Moves an enemy through a repeating round of rest, wind-up and slide. update counts the rest and
 * starts the wind-up, onCycleComplete turns the end of that cycle into a slide, and update then
 * wears baseSpeed down to 0, which brings back the rest. The walking and windingUp flags carry
 * this state, and currentCycle picks the animation from them.
 */
#include "Slider.h"

#include <cmath>

#include "ActorTiles.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "PlayState.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

// A knocked-out slider drifts at this speed.
constexpr double kDeadSpeed = 3;

}  // namespace

Enemy12::Enemy12(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy12::~Enemy12() = default;

void Enemy12::init() {
    initEnemy(*this, {.type = 12, .sheetName = "enemysheet_slider", .kindName = "slider",
                      .hitBox = {.x = -15, .y = -12, .width = 30, .height = 24}, .cellWidth = 46, .cellHeight = 46,
                      .sheetColumns = 12, .sheetRows = 2, .sheetOffsetY = 46, .cellCenterX = 23, .cellCenterY = 23,
                      .anchorX = 23, .anchorY = 30, .speed = 4, .jumpSpeed = -14, .gravity = 1, .stunnable = true});
}

void Enemy12::update() {
    // Taken before baseSpeed changes below, so a lowered base speed is felt from the next step on.
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        baseSpeed = kDeadSpeed;
        deadStep(*this);
        return;
    }
    if (!isOnScreen() && linkedNumber == -1) return;
    // The walking flag is the sliding flag.
    if (walking) {
        if (baseSpeed > 0) {
            const double levelTime = root && root->playState ? root->playState->levelTime : 0;
            // A slide from 8 needs eight drops to stop, about 24 steps. Without a play state
            // levelTime is 0, so the speed drops on every step.
            if (std::fmod(levelTime, slowDownPeriod) == 0) baseSpeed -= 1;
            if (!windingUp) move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
        }
        if (baseSpeed <= 0) walking = false;
    }
    checkFall();
    if (airborne) applyGravity(true);
    facing = heading = dirX;
    if (!walking && !windingUp) {
        restTimer += 1;
        if (restTimer >= restTime) {
            windingUp = true;
            dirX = facing = heading = -dirX;
        }
    }
    animate();
}

void Enemy12::die(double direction) { dieAndTagFor(*this, direction, "Rita", "ritaslider"); }

const AnimDef& Enemy12::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (windingUp) return findCycle("windupCycleFrames");
    if (walking) return findCycle("slideCycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy12::onCycleComplete() {
    if (cycleName != "windup") return;
    baseSpeed = slideSpeed;
    walking = true;
    windingUp = false;
    restTimer = 0;
    playSoundInView(*this, "slide_slider.wav");
}

// The direction is stored reversed, and the first wind-up from rest flips it back to the one the
// argument names.
void Enemy12::setParams(const data::PropRow& params) { readReversedDirectionArguments(*this, params); }
void Enemy12::stun() { stompKills(*this); }
void Enemy12::despawn() { despawnWithLinkedObject(*this); }

}  // namespace dumoGame::models::enemies
