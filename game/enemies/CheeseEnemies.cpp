/*
 * Runs three cheese enemies, each a set of state flags that update() changes and currentCycle()
 * maps to an animation cycle. The crusher takes the height of its hit box from the frame that
 * animate() leaves. The rope swinger works the other way round: it computes a pendulum angle,
 * derives the frame from it and only then animates, and it uses gravity and move() only once dead.
 * The chaser goes from noticing to running, skidding and turning. In the crusher and the chaser,
 * onCycleComplete() carries a state on when its cycle ends, so the cycle names are part of their
 * logic.
 */
#include "CheeseEnemies.h"

#include <cmath>
#include <numbers>

#include <SDL3/SDL_log.h>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "PlayState.h"
#include "PropValueToNumber.h"
#include "EnemyBodies.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;
constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180 / kPi;
// An idle spell without a delay ends with this chance on each step.
constexpr double kRandomIdleEnd = 0.98;

const EnemyLook kSwissZack{.type = 25,
                           .sheetName = "enemysheet_swisszack",
                           .kindName = "swisszack",
                           .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40},
                           .cellWidth = 64,
                           .cellHeight = 216,
                           .sheetColumns = 17,
                           .sheetRows = 1,
                           .sheetOffsetY = 0,
                           .cellCenterX = 32,
                           .cellCenterY = 108,
                           .anchorX = 32,
                           .anchorY = 10,
                           .speed = 2,
                           .jumpSpeed = -12,
                           .gravity = 2,
                           .stunnable = false,
                           .staysDead = false};
// The anchor is the sprite's; the rope's has the same names in Enemy26.
const EnemyLook kCheddarMack{.type = 26, .sheetName = "enemysheet_cheddarmack", .kindName = "cheese",
                             .hitBox = {.x = -15, .y = -20, .width = 26, .height = 26}, .cellWidth = 90,
                             .cellHeight = 60, .sheetColumns = 18, .sheetRows = 2, .sheetOffsetY = 0, .cellCenterX = 45,
                             .cellCenterY = 30, .anchorX = 45, .anchorY = 10, .speed = 2, .jumpSpeed = -12,
                             .gravity = 2, .stunnable = true};
const EnemyLook kPepperjack{.type = 27, .sheetName = "enemysheet_pepperjack", .kindName = "cheese",
                            .hitBox = {.x = -15, .y = -40, .width = 30, .height = 50}, .cellWidth = 63,
                            .cellHeight = 84, .sheetColumns = 28, .sheetRows = 4, .sheetOffsetY = 168,
                            .cellCenterX = 32, .cellCenterY = 42, .anchorX = 32, .anchorY = 64, .speed = 6,
                            .jumpSpeed = -18, .gravity = 2, .stunnable = true};

// Without a play state the time reads 0, so the swing sound's wait of more than 10 since the last
// sound is never over.
double levelTimeOf(const GameRoot* root) { return root && root->playState ? root->playState->levelTime : 0; }

// The idle spell of one end of the crusher's travel: true when it ends now.
bool idleEnds(double& idleCount, double delay) {
    // The count rises before the test, so a delay of 30 counted from 0 ends the spell on the 30th
    // call, and a starting count of 20 ends it on the 10th. The caller sets the count back to 0.
    idleCount += 1;
    // A delay of 0 ignores the count and ends the spell on a draw above kRandomIdleEnd.
    return delay == 0 ? gameRandom() > kRandomIdleEnd : idleCount >= delay;
}

// The sheet frame of the rope's angle in degrees: 16 hangs straight down.
double swingFrame(double degrees) {
    // The bands join without gaps and advance one frame per 4 degrees: 100 gives 15 - 2 = 13, and
    // 60 gives 7 + 16 = 23. Beyond them the end frames 0 and 31 hold.
    if (degrees >= 88 && degrees < 92) return 16;
    if (degrees >= 92 && degrees < 152) return 15 - std::floor((degrees - 92) / 4);
    if (degrees >= 152) return 0;
    if (degrees >= 32 && degrees < 88) return std::ceil((88 - degrees) / 4) + 16;
    if (degrees < 32) return 31;
    // The tests above cover every number, so only an angle that is not a number gets here.
    return 16;
}

std::string text(double value) { return engine::numberToString(value); }

}  // namespace

Enemy25::Enemy25(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy25::~Enemy25() = default;

void Enemy25::init() { initEnemy(*this, kSwissZack); }

void Enemy25::setParams(const data::PropRow& params) {
    if (!params.empty() && managers::propValueToNumber(params[0]) != 1) down = true;
    if (params.size() >= 2) dropDelay = managers::propValueToNumber(params[1]);
    if (params.size() >= 3) raiseDelay = managers::propValueToNumber(params[2]);
    // This shortens the first idle spell only, because update() sets the count back to 0 when a
    // spell ends.
    if (params.size() >= 4) idleCount = managers::propValueToNumber(params[3]);
}

bool Enemy25::hit(double, double, bool, const std::string&) { return false; }

void Enemy25::die(double) {}

bool Enemy25::isOnScreen() {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // row stays put while the crush box travels below it, so the last test reaches 7 rows further:
    // at row 10 with firstRow 18 it reads 17 > 16 and still counts.
    return view && col > view->firstCol - 2 && col < view->lastCol + 2 && row < view->lastRow + 2 &&
           row + 7 > view->firstRow - 2;
}

void Enemy25::update() {
    // Saved before crushBox overwrites it, so that a frame outside the table keeps the last height
    // instead of putting the box back at the top.
    const double previousY = hitBox.y;
    hitBox = crushBox;
    if (!dropping && !raising && !stunned) {
        // down decides which one idleEnds() call runs. That matters because each call advances the
        // idleCount that both spells share.
        if (down && idleEnds(idleCount, raiseDelay)) {
            raising = true;
            idleCount = 0;
        } else if (!down && idleEnds(idleCount, dropDelay)) {
            dropping = true;
            idleCount = 0;
        }
    }
    animate();
    // The frame comes from a cycle of the user's file: one outside the table keeps the box.
    const auto index = engine::toIndexInRange(frame, crushBoxY.size());
    // Has to follow animate(), which settles the frame. Frame 9, for example, puts the box at its
    // lowest, 142.
    hitBox.y = index ? crushBoxY[*index] : previousY;
    // A kill can never happen, so the first sight is tallied in its place, and the flag keeps it
    // to one entry.
    if (!tallied && isOnScreen()) {
        recordKill();
        tallied = true;
    }
}

const AnimDef& Enemy25::currentCycle() {
    // down stays true until the raise cycle has ended, so the two moving states must be tested
    // before it.
    if (dropping) return findCycle("dropCycleFrames");
    if (raising) return findCycle("raiseCycleFrames");
    if (down) return findCycle("downCycleFrames");
    return findCycle("upCycleFrames");
}

// The moving flags end only here, which holds back the next idle spell in update() until the whole
// cycle has played.
void Enemy25::onCycleComplete() {
    if (cycleName == "drop") {
        dropping = false;
        down = true;
        playSoundInView(*this, "swisszack_thump.wav");
    } else if (cycleName == "raise") {
        raising = false;
        down = false;
    }
}

Enemy26::Enemy26(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy26::~Enemy26() = default;

void Enemy26::init() { initEnemy(*this, kCheddarMack); }

void Enemy26::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    // The base spawn has to come first, since the centre and the ceiling search both read col and
    // row.
    x = col * kTile + kTile / 2;
    y = row * kTile + kTile / 2;
    // Searches from its own tile up to row 0 and stops at the nearest tile with collision value 1;
    // other values are passed over.
    for (double up = row; up >= 0; --up) {
        if (actortiles::tileAt(root, col, up, data::TileKind::collision) == 1) {
            anchored = true;
            anchorCol = col;
            anchorRow = up;
            break;
        }
    }
    // The rope hangs from the underside of the tile found: with a ceiling at row 2 and the enemy
    // at row 5 it runs from 3 to 5.5 tiles, a length of 2.5. With no ceiling it hangs from the top
    // of the level, straight above the enemy.
    anchorX = anchored ? anchorCol * kTile + kTile / 2 : x;
    anchorY = anchored ? (anchorRow + 1) * kTile : 0;
}

const AnimDef& Enemy26::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    // update() replaces the single frame of this cycle, so the pendulum decides what is shown, not
    // a timed sequence.
    return swingCycle;
}

void Enemy26::stun() { hitAwayFromPlayer(*this, "stomp"); }

bool Enemy26::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    // startSwing() works out a mid-swing time only for 1 and -1, so a hit without a side counts as
    // 1.
    if (direction == 0) direction = 1;
    // Comes before the base hit, which can kill. The first dead step detaches the rope only if
    // swinging is set, and a pendulum that has just come to rest has cleared it.
    if (!dead) startSwing(direction);
    return Enemy::hit(hitDamage, direction, fromBullet, weapon);
}

void Enemy26::die(double direction) { dieAndTagFor(*this, direction, "Dumo Kesto", "dumomack"); }

bool Enemy26::isOnScreen() {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    if (!view) return false;
    if (view->isOnScreen(this)) return true;
    // Without a ceiling tile there is no anchor position to test, so then only the body counts.
    return anchored && anchorCol >= view->firstCol - 1 && anchorCol <= view->lastCol + 1 &&
           anchorRow >= view->firstRow - 1 && anchorRow <= view->lastRow + 1;
}

void Enemy26::drawExtras() {
    LevelView* view = root ? root->levelView.get() : nullptr;
    if (!ropeVisible || !view) return;
    // The enemy's end follows its interpolated position, while the anchor never moves and needs
    // only the scroll taken off.
    const double fromX = view->interpolatedX(this) - view->scrollX;
    const double fromY = view->interpolatedY(this) - view->scrollY;
    const double toX = anchorX - view->scrollX;
    const double toY = anchorY - view->scrollY;
    view->drawQuad(fromX, fromY, toX, toY, 4, 0xB17500);
    view->drawQuad(fromX, fromY, toX, toY, 2, 0xF3C200);
}

void Enemy26::update() {
    if (dead) {
        // Happens once: clearing swinging keeps the upward kick of -4 from being given again. From
        // here on gravity moves the body, not the pendulum.
        if (swinging) {
            SDL_Log("Detach and drop!");
            swinging = false;
            ropeVisible = false;
            vy = -4;
            airborne = true;
        }
        applyGravity(false);
        move(dirX, 0, 0, false, false, false, actortiles::kNoSpeedOverride);
        animate();
        followFrame();
        const LevelView* view = root ? root->levelView.get() : nullptr;
        if (view && row > view->lastRow + 1) despawn();
        return;
    }
    // Taken on the first live step, when the rope length and angles are still unset, and again on
    // the step after swingStep() has come to rest.
    if (!swinging) {
        const double direction = gameRandom() > 0.5 ? -1 : 1;
        startSwing(direction);
        dirX = direction;
    }
    if (swinging) swingStep();
    const double levelTime = levelTimeOf(root);
    const double wholeDegrees = std::floor(angle * kDegrees + 0.5);
    // Sounds near the bottom, at 86 to 94 whole degrees. The wait stops several steps inside that
    // band from each playing it.
    if (wholeDegrees > 85 && wholeDegrees < 95 && levelTime - lastSwingSound > 10) {
        playSoundInView(*this, "mackswing.wav");
        lastSwingSound = levelTime;
    }
    swingCycle.frames = {swingFrame(angle * kDegrees)};
    animate();
    followFrame();
}

void Enemy26::followFrame() {
    // The shorter table sets the limit, so one index is valid in both.
    const auto index = engine::toIndexInRange(frame, std::min(hitBoxX.size(), hitBoxY.size()));
    if (!index) return;
    hitBox.x = hitBoxX[*index];
    hitBox.y = hitBoxY[*index];
}

// Picks a time within the swing that lies near the current position, because a hit can restart the
// swing midway and not just at an extreme.
void Enemy26::startSwing(double direction) {
    SDL_Log("START SWINGING!");
    swingGravity = 1;
    swinging = true;
    ropeLength = std::hypot(x - anchorX, y - anchorY);
    // The period of a pendulum with a gravity of 1: a rope of 100 gives about 62.8 steps. The
    // quarter, rounded to 16, is where the cosine in swingStep() passes through straight down.
    const double period = 2 * kPi * std::sqrt(ropeLength);
    swingTime = std::floor(period / 4 + 0.5);
    startAngle = std::atan2(y - anchorY, x - anchorX);
    const double start = std::floor(startAngle * kDegrees + 0.5);
    if (start == 90) {
        SDL_Log("AT 90.  START IT AT 1/4 PERIOD!");
    } else {
        // Puts the start angle on a scale where 50 degrees is 0 and 130 degrees is 50, half a
        // period. For 110 degrees and a rope of 100, across is 37: direction -1 starts at step 23,
        // and direction 1, counting from the other end, at step 8.
        const double across = std::floor((start - 50) / 80 * 50);
        if (direction == -1) swingTime = std::floor(across / 100 * period + 0.5);
        if (direction == 1) swingTime = std::floor((50 - across) / 100 * period + 0.5);
        SDL_Log("MID-SWING -- %s - %s%% ACROSS. - TIME: %s / %s", text(start).c_str(), text(across).c_str(),
                text(swingTime).c_str(), text(period).c_str());
    }
    // With the default base this is 1.01, so the amplitude grows by 1 percent a step: from 40
    // degrees it meets the limit of 60 on the 41st step.
    damping = baseDamping + 0.03;
    // 130 degrees for direction 1 and otherwise 50, the two extremes, which make the amplitude 40
    // or -40 degrees from straight down. Direction 1 therefore starts on the left and heads right.
    angle = direction == 1 ? 2.2689280275926285 : 0.8726646259971648;
    amplitude = angle - kPi / 2;
    if (amplitude < -kPi) amplitude += 2 * kPi;
    targetAngle = kPi - angle;
    SDL_Log("FINAL: INITIAL ANGLE: %s, WORKING ANGLE: %s, TARGET ANGLE: %s", text(startAngle * kDegrees).c_str(),
            text(amplitude * kDegrees).c_str(), text(targetAngle * kDegrees).c_str());
}

void Enemy26::swingStep() {
    amplitude *= damping;
    // Limits both signs; at 60 degrees the angle stays between 30 and 150.
    if (amplitude * kDegrees > maxSwingAngle) amplitude = maxSwingAngle / kDegrees;
    if (amplitude * kDegrees < -maxSwingAngle) amplitude = -maxSwingAngle / kDegrees;
    const double omega = std::sqrt(swingGravity / ropeLength);
    // At time 0 with a rope of 100, an amplitude that has just grown from 40 to 40.4 gives 130.4
    // degrees, which places the enemy 65 left of the anchor and 76 below it.
    double reach = std::cos(omega * swingTime) * amplitude + kPi / 2;
    if (reach * kDegrees > 180) reach -= 2 * kPi;
    const double delta = reach - angle;
    // Rest needs a tiny step as well as a position straight down. A rope of 100 at an amplitude of
    // 60 passes the bottom at about 6 degrees a step and swings on.
    if (std::fabs(delta * kDegrees) < 0.2 && std::floor(reach * kDegrees + 0.5) == 90) {
        angle = kPi / 2;
        amplitude = 0;
        swinging = false;
        damping = baseDamping;
        SDL_Log("STOP SWINGING.");
    } else {
        angle = reach;
    }
    lastStep = delta * kDegrees;
    swingTime += 1;
    // Computed afresh from the anchor each step, so the rounding to whole pixels does not add up.
    x = std::floor(std::cos(angle) * ropeLength + 0.5) + anchorX - ropeOffsetX;
    y = std::floor(std::sin(angle) * ropeLength + 0.5) + anchorY - ropeOffsetY;
    // move() is not called while it swings, so the tile position has to be kept in step with the
    // pixels here.
    col = std::floor(x / kTile);
    row = std::floor(y / kTile);
}

Enemy27::Enemy27(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy27::~Enemy27() = default;

void Enemy27::init() { initEnemy(*this, kPepperjack); }

void Enemy27::setParams(const data::PropRow& params) { readDirectionArguments(*this, params); }

// The walker stun, standing.
void Enemy27::stun() {
    walkerStun(*this, unstunHopped);
    // chasing is left as it is, so an interrupted chase resumes after the stun and builds its
    // speed up from 0.
    baseSpeed = 0;
}

void Enemy27::onHurtPlayer() { hopAwayFromPlayer(*this); }

void Enemy27::die(double direction) { dieAndTagFor(*this, direction, "Didida", "ninjoypepperjack"); }

void Enemy27::turnAtLedge(double, double dir) {
    sampleTiles(x, y + 1);
    if (!walking || airborne) return;
    // Ground under the leading foot means there is no ledge yet: with dir 1, solidFeetRight alone
    // ends the check.
    if ((solidFeetLeft && dir != 1) || (solidFeetRight && dir != -1)) return;
    if (isBlockedByThruBlock(dir) || checkStandingObject(1)) return;
    if (slopeKind != 0 || actortiles::tileAt(root, col + dir, row + 1, data::TileKind::slope) != 0 ||
        actortiles::tileAt(root, col + dir, row, data::TileKind::slope) != 0)
        return;
    const Character* player = root ? root->player.get() : nullptr;
    if (!player) return;
    const bool ahead = (dir == 1 && player->x > x) || (dir == -1 && player->x < x);
    // y grows downwards, so this accepts a player level with it or higher.
    if (ahead && y >= player->y) {
        vy = jumpSpeed;
        airborne = true;
        if (baseSpeed > 7) baseSpeed = 7;
    }
}

void Enemy27::puffDust() {
    if (root && root->effectManager)
        root->effectManager->createEffect(x - facing * 6, y + 13, "DustEffect", "", false, 0, 0);
}

void Enemy27::act() {
    const Character* player = root ? root->player.get() : nullptr;
    const double playerX = player ? player->x : x;
    const double playerY = player ? player->y : y;
    stepCount += 1;
    // True on every third step it is free to act, so gaining speed from 2 to 10 takes about 24
    // such steps and braking from 10 to 0 about 30.
    const bool speedStep = std::fmod(stepCount, speedStepPeriod) == 0;
    if (chasing && !skidding) {
        move(dirX, 0, 0, false, true, true, actortiles::kNoSpeedOverride);
        if (speedStep && baseSpeed < maxRunSpeed) baseSpeed += 1;
        // Only running past the player by 64 pixels starts the skid; a player still ahead never
        // does.
        if ((dirX == 1 && x - playerX >= 64) || (dirX == -1 && playerX - x >= 64)) skidding = true;
        if (!airborne && (frame == 15 || frame == 25)) puffDust();
    } else if (skidding) {
        move(dirX, 0, 0, false, true, true, actortiles::kNoSpeedOverride);
        if (speedStep) {
            baseSpeed -= 1;
            if (!airborne) puffDust();
        }
        if (baseSpeed <= 0) {
            baseSpeed = 0;
            skidding = false;
            turning = true;
            // chasing stays set through the skid, so the next step already runs back the other
            // way, starting from speed 0.
            dirX = -facing;
        }
    } else if (!noticing && std::fabs(playerX - x) < 160 && std::fabs(playerY - y) < 96) {
        // Sets only the direction and a first speed. The run waits until the notice cycle ends and
        // onCycleComplete() sets chasing.
        dirX = facing = heading = playerX > x ? 1 : -1;
        noticing = true;
        baseSpeed = 2;
    }
}

void Enemy27::unblock() {
    const double playerX = root && root->player ? root->player->x : x;
    if (airborne) {
        walking = true;
        dirX = facing;
    } else if ((playerX < x && facing == -1) || (playerX > x && facing == 1)) {
        // Blocked on the ground while facing the player, it jumps to get over the obstacle; with
        // the player behind it or exactly level in x, it turns round instead.
        vy = jumpSpeed;
        airborne = true;
        walking = true;
        dirX = facing;
    } else {
        skidding = false;
        turning = true;
        walking = true;
        dirX = -facing;
    }
    baseSpeed = 4;
}

void Enemy27::update() {
    // Taken before act() changes baseSpeed, so a change there reaches speed on the next step.
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        baseSpeed = 2;
        deadStep(*this, &dizzyEffectId);
    } else if (isOnScreen() || linkedNumber != -1 || chasing || noticing) {
        if (!stunned && !unstunning && !hopping) act();
        checkFall();
        if (airborne) applyGravity(true);
        // Has to run before facing is overwritten: dirX may be 0 by now, and unblock() takes the
        // direction of the run from facing.
        if (chasing && (dirX == 0 || !walking)) unblock();
        facing = heading = dirX;
        countStun(*this, unstunHopped);
        animate();
        const double playerX = root && root->player ? root->player->x : x;
        // A chase keeps it active off screen, so distance has to end it, though not before it has
        // landed.
        if (!airborne && chasing && std::fabs(playerX - x) > 900) chasing = noticing = false;
        showStars(*this, dizzyEffectId);
    }
    anchorX = facing == 1 ? 28 : 36;
}

const AnimDef& Enemy27::currentCycle() {
    // Several flags can be set at once, so the order decides: airborne hides a skid, and a skid
    // hides a turn.
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (unstunning) return findCycle("unstunCycleFrames");
    if (skidding) return findCycle("skidCycleFrames");
    if (noticing) return findCycle("noticeCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    if (walking) return findCycle("walkCycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy27::onCycleComplete() {
    if (cycleName == "notice") {
        noticing = false;
        chasing = true;
    } else {
        walkerCycleComplete(*this, unstunHopped);
    }
}

}  // namespace dumoGame::models::enemies
