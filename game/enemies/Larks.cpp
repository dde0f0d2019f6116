/*
 * Moves three flying enemies. The brussel lark's place is worked out afresh each step from a step
 * count around a fixed centre; the other two share LeafLark and hand larkUpdate a flight step of
 * their own, which flies them between the place they spawned and an end given by the level. The
 * flying flag picks the half of larkUpdate that runs: the first blow clears it in larkHit, and
 * groundStep then handles the fall, the landing and the jumps. Spawn has to come before update,
 * since it records the centre or the flight's start.
 */
#include "Larks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ActorTiles.h"
#include "EffectManager.h"
#include "EnemyBodies.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PlayState.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;

// The fly cycle's frames on which the wings sound.
constexpr double kFlapFrame = 4;
constexpr double kWingUpFrame = 13;

const EnemyLook kBrusselLark{.type = 13, .sheetName = "enemysheet_brussellark", .kindName = "lark",
                             .hitBox = {.x = -15, .y = -15, .width = 30, .height = 30}, .cellWidth = 68,
                             .cellHeight = 50, .sheetColumns = 22, .sheetRows = 1, .sheetOffsetY = 0, .cellCenterX = 34,
                             .cellCenterY = 25, .anchorX = 34, .anchorY = 25, .speed = 4, .jumpSpeed = -12,
                             .gravity = 2, .stunnable = true};
const EnemyLook kLettuceLark{.type = 14, .sheetName = "enemysheet_lettucelark", .kindName = "lark",
                             .hitBox = {.x = -15, .y = -20, .width = 30, .height = 30}, .cellWidth = 104,
                             .cellHeight = 68, .sheetColumns = 21, .sheetRows = 4, .sheetOffsetY = 136,
                             .cellCenterX = 52, .cellCenterY = 34, .anchorX = 52, .anchorY = 52, .speed = 4,
                             .jumpSpeed = -16, .gravity = 2, .stunnable = true};
const EnemyLook kLeafyLark{.type = 15, .sheetName = "enemysheet_leafylark", .kindName = "lark",
                           .hitBox = {.x = -15, .y = -20, .width = 30, .height = 30}, .cellWidth = 104,
                           .cellHeight = 68, .sheetColumns = 22, .sheetRows = 4, .sheetOffsetY = 136, .cellCenterX = 52,
                           .cellCenterY = 34, .anchorX = 52, .anchorY = 52, .speed = 4, .jumpSpeed = -16, .gravity = 2,
                           .stunnable = true};

void playLarkSound(const Enemy& lark, const std::string& name) {
    if (lark.root && lark.root->soundManager)
        lark.root->soundManager->playSound(name, false, lark.soundVolume(), lark.soundPan());
}

// The flap sounds take turns; the wings' upstroke has a sound of its own.
void wingSounds(const Enemy& lark, double& flapSound, const char* first, const char* second) {
    if (!lark.isInView()) return;
    if (lark.frame == kFlapFrame) {
        const bool playFirst = flapSound != 1;
        playLarkSound(lark, playFirst ? first : second);
        flapSound = playFirst ? 1 : 2;
    } else if (lark.frame == kWingUpFrame) {
        playLarkSound(lark, "wingupflap.wav");
    }
}

double levelTime(const Enemy& lark) { return lark.root && lark.root->playState ? lark.root->playState->levelTime : 0; }

// After each turn the flight eases back to full speed, one more every other step.
void rampSpeed(Enemy& lark) {
    // A turn sets speed to 0; with a base speed of 4 it takes four even steps of level time,
    // through 1, 2 and 3, to recover.
    if (lark.speed < lark.baseSpeed && std::fmod(levelTime(lark), 2) == 0) lark.speed += 1;
}

void readLarkArguments(LeafLark& lark, const data::PropRow& params) {
    readDirectionArguments(lark, params);
    if (params.size() >= 3) lark.flightEnd = managers::propValueToNumber(params[2]);
}

// The first blow on a flying lark knocks its leaves off in feathers and does no harm.
bool larkHit(LeafLark& lark, double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    // The qualified call goes straight to the base class; a plain hit would come back here through
    // LeafLark::hit and never end. While knockedDown is set the blow is refused, so the fall
    // itself costs the lark nothing.
    if (!lark.flying) return lark.knockedDown ? false : lark.Enemy::hit(hitDamage, direction, fromBullet, weapon);
    lark.flying = false;
    lark.knockedDown = true;
    // airborne with vy 0 makes groundStep drop it from rest. The speed is restored because the
    // blow may come while rampSpeed is still bringing it up after a turn.
    lark.airborne = true;
    lark.vy = 0;
    lark.speed = lark.baseSpeed;
    static constexpr struct {
        const char* label;
        double dx, dy;
    } kFeathers[] = {{"piece1", 0, 0}, {"piece2", -4, -3}, {"piece3", 4, -2},
                     {"piece4", 6, 4},  {"piece2", -2, 5}, {"piece1", 5, -6}};
    if (lark.root && lark.root->effectManager)
        for (const auto& feather : kFeathers)
            lark.root->effectManager->createEffect(lark.x + feather.dx, lark.y + feather.dy, "FeatherEffect",
                                                   feather.label, false, 0, 0);
    if (lark.root && lark.root->soundManager) lark.root->soundManager->playSound("hitenemy.wav", false, -1, 0);
    return false;
}

// A stun in flight goes through the virtual hit, so that the leafy lark's override can end its
// turn first.
void larkStun(LeafLark& lark) {
    if (lark.flying)
        lark.hit(1, 1, false, "none");
    else
        walkerStun(lark, lark.unstunHopped);
}

void larkHop(LeafLark& lark) {
    if (!lark.flying) hopInPlace(lark);
}

void larkCycleComplete(LeafLark& lark) {
    if (lark.cycleName == "land")
        lark.landing = false;
    else
        walkerCycleComplete(lark, lark.unstunHopped);
}

// A lark without its leaves: it waits, jumps, moves sideways only in the air, lands.
void groundStep(LeafLark& lark) {
    // Taken before checkFall and applyGravity can change airborne, so that the step of touching
    // down shows as wasAirborne with airborne now false.
    const bool wasAirborne = lark.airborne;
    if (wasAirborne && !lark.landing && !lark.stunned && !lark.unstunning && !lark.hopping && !lark.knockedDown)
        lark.move(lark.dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    lark.checkFall();
    if (lark.airborne) lark.applyGravity(true);
    lark.facing = lark.heading = lark.dirX;
    if (!lark.airborne && !lark.stunned) {
        if (wasAirborne) lark.landing = true;
        if (!lark.landing) {
            lark.jumpTimer += 1;
            if (lark.jumpTimer >= lark.jumpDelay) {
                lark.airborne = true;
                lark.vy = lark.jumpSpeed;
                lark.jumpTimer = 0;
                playLarkSound(lark, "jump_roma.wav");
            }
        }
    }
    if (lark.knockedDown && !lark.airborne) {
        // The fall after losing its leaves is over.
        lark.knockedDown = false;
        lark.stunned = false;
    }
    countStun(lark, lark.unstunHopped);
    lark.animate();
}

// The order of the tests decides which state shows when several hold. turning comes before flying
// because a leafy lark turns in flight, and knockedDown rules out the stun cycle so that the drop
// after the first blow shows as a fall.
const AnimDef& larkCycle(LeafLark& lark) {
    if (lark.dead) return lark.findCycle("dieCycleFrames");
    if (lark.turning) return lark.findCycle("turnCycleFrames");
    if (lark.flying) return lark.findCycle("flyCycleFrames");
    if (lark.stunned && !lark.knockedDown) return lark.findCycle("stunCycleFrames");
    if (lark.landing) return lark.findCycle("landCycleFrames");
    if (lark.airborne) return lark.findCycle(lark.vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (lark.unstunning) return lark.findCycle("unstunCycleFrames");
    return lark.findCycle("standCycleFrames");
}

// The update of a lettuce or leafy lark around its flight step.
template <typename Lark, typename FlightStep>
void larkUpdate(Lark& lark, FlightStep flightStep) {
    if (lark.dead) {
        deadStep(lark, &lark.dizzyEffectId);
    } else if (lark.isOnScreen() || lark.linkedNumber != -1) {
        if (lark.flying) {
            flightStep();
            wingSounds(lark, lark.flapSound, "wingflap1.wav", "wingflap2.wav");
            lark.animate();
        } else {
            groundStep(lark);
        }
        showStars(lark, lark.dizzyEffectId);
    }
    // Six pixels either side of 52, the middle of the 104 pixel cell, so the anchor swaps sides
    // when the lark faces the other way.
    lark.anchorX = lark.facing == 1 ? 58 : 46;
}

// The centre of a tile, along one axis.
double centreOf(double tile) { return tile * kTile + kTile / 2; }

}  // namespace

Enemy13::Enemy13(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy13::~Enemy13() = default;

void Enemy13::init() {
    initEnemy(*this, kBrusselLark);
}

void Enemy13::update() {
    if (dead) {
        deadStep(*this);
        return;
    }
    if (!isOnScreen() && linkedNumber == -1) return;
    angleStep += 1;
    const double e = kTile * radius;
    // Arc length over radius: the lark covers spin times baseSpeed pixels of the circle each step,
    // whatever its size. With e at 64 pixels and a speed of 4 that is 4 / 64 = 0.0625 radians,
    // about 100 steps a round. y grows downward, so a positive spin turns clockwise on screen.
    const double angle = angleStep * spin * baseSpeed / e;
    // Adding 0.5 before the floor rounds to the nearest whole pixel. With a radius of 0 the angle
    // is not finite and its cosine is NaN, which the test below catches.
    double nextX = std::floor(std::cos(angle) * e + centerX + 0.5);
    double nextY = std::floor(std::sin(angle) * e + centerY + 0.5);
    // A circle of no radius gives no place: the lark stays where it is.
    if (std::isfinite(nextX) && std::isfinite(nextY)) {
        if (const auto size = actortiles::currentRoomSize(root)) {
            // A circle that reaches past the room is flattened along its edge; the angle runs on,
            // so the lark leaves the edge where the circle comes back in.
            nextX = std::clamp(nextX, 0.0, size->width);
            nextY = std::clamp(nextY, 0.0, size->height);
        }
        x = nextX;
        y = nextY;
        col = std::floor(x / kTile);
        row = std::floor(y / kTile);
    }
    animate();
    wingSounds(*this, flapSound, "tinywingflap1.wav", "tinywingflap2.wav");
}

const AnimDef& Enemy13::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    return findCycle("flyCycleFrames");
}

void Enemy13::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    centerX = x;
    centerY = y;
}

void Enemy13::setParams(const data::PropRow& params) {
    if (!params.empty()) staysDead = managers::propNumberAt(params, 0) == 1;
    radius = managers::propNumberAt(params, 1);
    spin = managers::propNumberAt(params, 2);
    startAngle = managers::propNumberAt(params, 3) * std::numbers::pi / 180;
    // Turns the start angle into the count of steps that reaches it, the reverse of update's
    // formula for a spin of 1: 90 degrees is 1.571 radians, and at 0.0625 radians a step that is
    // about 25 steps. baseSpeed must be set by now.
    angleStep = startAngle / (baseSpeed / (kTile * radius));
}

void Enemy13::stun() { stompKills(*this); }

bool Enemy13::isOnScreen() {
    if (!std::isfinite(radius) || !std::isfinite(spin) || !std::isfinite(angleStep)) return false;
    const LevelView* view = root ? root->levelView.get() : nullptr;
    if (!view) return false;
    // A circle of radius 2 around column 10 covers columns 8 to 12: it counts as on screen with
    // lastCol 7, as 9 > 8, and no longer with lastCol 6. Testing the whole circle keeps the lark
    // flying while it is itself out of view; judged by its own place it would stop there.
    const double a = std::floor(centerX / kTile), b = std::floor(centerY / kTile), r = radius;
    return r + a > view->firstCol - 2 && view->lastCol + 2 > a - r && r + b > view->firstRow - 2 &&
           view->lastRow + 2 > b - r;
}

void Enemy13::despawn() { despawnWithLinkedObject(*this); }

LeafLark::LeafLark(GameRoot* gameRoot, double firstFlapSound) : Enemy(gameRoot), flapSound(firstFlapSound) {}
LeafLark::~LeafLark() = default;

const AnimDef& LeafLark::currentCycle() { return larkCycle(*this); }
void LeafLark::setParams(const data::PropRow& params) { readLarkArguments(*this, params); }
void LeafLark::onCycleComplete() { larkCycleComplete(*this); }
void LeafLark::stun() { larkStun(*this); }

bool LeafLark::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    return larkHit(*this, hitDamage, direction, fromBullet, weapon);
}

void LeafLark::onHurtPlayer() { larkHop(*this); }
void LeafLark::despawn() { despawnWithLinkedObject(*this); }

Enemy14::Enemy14(GameRoot* gameRoot) : LeafLark(gameRoot, 1) {}
Enemy14::~Enemy14() = default;

void Enemy14::init() {
    initEnemy(*this, kLettuceLark);
    dirX = 0;
    flying = true;
}

void Enemy14::update() {
    larkUpdate(*this, [this] {
        rampSpeed(*this);
        move(0, dirY, 0, true, false, true, actortiles::kNoSpeedOverride);
        // The level may put the end on either side of the start: from row 10 to an end of 4, low
        // is 4 and high 10, and the lark first rises.
        const double low = std::min(flightStart, flightEnd), high = std::max(flightStart, flightEnd);
        // Only the end ahead is tested. An overshoot is put back on the tile's centre, so the
        // stretch stays the same on each pass, and row is worked out again from the corrected y.
        if (dirY == 1 && y > centreOf(high)) {
            y = centreOf(high);
            dirY = -1;
            speed = 0;
            row = std::floor(y / kTile);
        } else if (dirY == -1 && y < centreOf(low)) {
            y = centreOf(low);
            dirY = 1;
            speed = 0;
            row = std::floor(y / kTile);
        }
    });
}

void Enemy14::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    flightStart = row;
    // flightEnd must have been read from the level by now, so the base spawn, which is given the
    // params, comes first. Equal rows start downward.
    dirY = row > flightEnd ? -1 : 1;
}

Enemy15::Enemy15(GameRoot* gameRoot) : LeafLark(gameRoot, 2) {}
Enemy15::~Enemy15() = default;

void Enemy15::init() {
    initEnemy(*this, kLeafyLark);
    dirY = 0;
    flying = true;
}

void Enemy15::update() {
    larkUpdate(*this, [this] {
        const double direction = dirX;
        rampSpeed(*this);
        move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
        const double low = std::min(flightStart, flightEnd), high = std::max(flightStart, flightEnd);
        if (dirX == 1 && x > centreOf(high)) {
            x = centreOf(high);
            dirX = -1;
            speed = 0;
            col = std::floor(x / kTile);
        } else if (dirX == -1 && x < centreOf(low)) {
            x = centreOf(low);
            dirX = 1;
            speed = 0;
            col = std::floor(x / kTile);
        }
        facing = heading = dirX;
        if (dirX != direction) turning = true;
        bobStep += 1;
        // y is set outright, so the bob replaces any height change the move made. One full wave
        // takes 2 pi times 8, about 50 steps, and stays within 10 pixels of baseY.
        y = std::sin(bobStep / bobPeriod) * bobAmplitude + baseY;
        row = std::floor(y / kTile);
    });
}

void Enemy15::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    baseY = y;
    flightStart = col;
    dirX = col > flightEnd ? -1 : 1;
}

bool Enemy15::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    // larkCycle tests turning before flying, so a turn left set would go on showing the turn cycle
    // while the lark falls.
    if (flying) turning = false;
    return LeafLark::hit(hitDamage, direction, fromBullet, weapon);
}

}  // namespace dumoGame::models::enemies
