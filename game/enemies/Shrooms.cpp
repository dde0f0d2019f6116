/*
 * Runs three rooted enemies that alternate between standing up and being ducked into the ground.
 * An active update picks the hit box, advances the idle count, may raise a flag such as ducking,
 * unducking or pullingBack, and ends in animate. currentCycle turns those flags into the cycle to
 * play, and onCycleComplete clears them when that cycle is over, which is also where down changes.
 * The template helpers rely on the classes having fields of the same names. Enemy21 has its own
 * update because drawing and reloading share the idle count with ducking.
 */
#include "Shrooms.h"

#include <cmath>

#include "BulletManager.h"
#include "CustomerChar.h"
#include "EnemyBodies.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

// With a delay of 0 a shroom ducks or rises on an idle step when the die is above this.
constexpr double kRandomAction = 0.98;
// The bow shroom aims at a player ahead of it within these distances.
constexpr double kAimRange = 300;
// Applies above and below alike. Both limits are exclusive: a player exactly 90 away vertically is
// not aimed at.
constexpr double kAimHeight = 90;
// The arrow leaves this far to the side the sprite faces.
constexpr double kArrowOffset = 10;

// The hitBox here is only a starting value, as each active update overwrites it with downBox or
// upBox.
const EnemyLook kBlueShroom{.type = 19, .sheetName = "enemysheet_blueshroom", .kindName = "shroom",
                            .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 52,
                            .cellHeight = 68, .sheetColumns = 30, .sheetRows = 2, .sheetOffsetY = 68, .cellCenterX = 26,
                            .cellCenterY = 34, .anchorX = 26, .anchorY = 52, .speed = 2, .jumpSpeed = -12, .gravity = 2,
                            .stunnable = true};
const EnemyLook kThornShroom{.type = 20, .sheetName = "enemysheet_thornshroom", .kindName = "shroom",
                             .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 86,
                             .cellHeight = 84, .sheetColumns = 22, .sheetRows = 2, .sheetOffsetY = 84,
                             .cellCenterX = 43, .cellCenterY = 42, .anchorX = 43, .anchorY = 68, .speed = 2,
                             .jumpSpeed = -12, .gravity = 2, .stunnable = false};
// sheetOffsetY is two cell heights here, 2 * 80 = 160, where the two-row sheets of the other
// shrooms use one.
const EnemyLook kBowShroom{.type = 21, .sheetName = "enemysheet_bowshroom", .kindName = "shroom",
                           .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 74, .cellHeight = 80,
                           .sheetColumns = 25, .sheetRows = 4, .sheetOffsetY = 160, .cellCenterX = 37,
                           .cellCenterY = 40, .anchorX = 37, .anchorY = 60, .speed = 2, .jumpSpeed = -12, .gravity = 2,
                           .stunnable = true};

// The names of a shroom's duck and rise sounds.
struct ShroomSounds {
    const char* duck;
    const char* rise;
};

constexpr ShroomSounds kMushroomSounds{.duck = "mushroom_drop.wav", .rise = "mushroom_rise.wav"};
constexpr ShroomSounds kThornSounds{.duck = "thornshroom_drop.wav", .rise = "thornshroom_rise.wav"};

// The three shrooms share these bodies; their fields have the same names.
template <typename Shroom>
void readShroomArguments(Shroom& shroom, const data::PropRow& params) {
    readDirectionArguments(shroom, params);
    // Each argument is read only if the row reaches that far, so a short row leaves the later
    // fields as they were: three entries set down and keep both delays.
    if (params.size() >= 3) shroom.down = managers::propValueToNumber(params[2]) != 1;
    if (params.size() >= 4) shroom.downDelay = managers::propValueToNumber(params[3]);
    if (params.size() >= 5) shroom.upDelay = managers::propValueToNumber(params[4]);
}

// The test is on down, not on ducking, so a shroom can be hit until its duck cycle has ended and
// is out of reach through the whole rise. Enemy::hit is named explicitly because a plain hit would
// dispatch back to the override and recurse without end.
template <typename Shroom>
bool shroomHit(Shroom& shroom, double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    if (shroom.down) return false;
    return shroom.Enemy::hit(hitDamage, direction, fromBullet, weapon);
}

// The timer, or a throw of the die when the delay is 0.
bool timeFor(double idleCount, double delay) { return delay == 0 ? gameRandom() > kRandomAction : idleCount >= delay; }

// Only starts the duck; down stays false until the duck cycle completes. The count restarts so
// that the wait underground does not include the time spent standing.
template <typename Shroom>
void duck(Shroom& shroom, const ShroomSounds& sounds) {
    shroom.ducking = true;
    shroom.idleCount = 0;
    playSoundInView(shroom, sounds.duck);
}

// down stays true, and with it the low hit box, until the unduck cycle completes.
template <typename Shroom>
void rise(Shroom& shroom, const ShroomSounds& sounds) {
    shroom.unducking = true;
    shroom.idleCount = 0;
    playSoundInView(shroom, sounds.rise);
}

// Without a player the shroom's own x stands in, which makes turnToPlayer face right, as it also
// does when both share the same x.
double playerX(const Enemy& shroom) { return shroom.root && shroom.root->player ? shroom.root->player->x : shroom.x; }

// Faces the player; a change of side plays the turn.
void turnToPlayer(Enemy& shroom) {
    // Kept because the next line overwrites it. turning must be raised only on a real change of
    // side, or the turn would be started again on every standing step.
    const double direction = shroom.dirX;
    shroom.dirX = shroom.facing = shroom.heading = shroom.x > playerX(shroom) ? -1 : 1;
    if (shroom.dirX != direction) shroom.turning = true;
}

template <typename Shroom>
void shroomStep(Shroom& shroom, const ShroomSounds& sounds) {
    // Tested before the screen check, so a dead shroom goes on with deadStep even out of view.
    if (shroom.dead) {
        deadStep(shroom);
        return;
    }
    // Off screen, a shroom with linkedNumber -1 is frozen: its count and animation stop and later
    // go on from where they were. Any other number keeps it running.
    if (!shroom.isOnScreen() && shroom.linkedNumber == -1) return;
    shroom.hitBox = shroom.down ? shroom.downBox : shroom.upBox;
    if (!shroom.down && !shroom.unducking && !shroom.ducking && !shroom.stunned && !shroom.turning)
        turnToPlayer(shroom);
    // turning does not hold up the count, so a duck can fall due in mid-turn; duckingCycle then
    // shows the turn first and the duck after it.
    if (!shroom.ducking && !shroom.unducking && !shroom.stunned) {
        shroom.idleCount += 1;
        // The count was raised just before, so a delay of 30 acts on the 30th idle step.
        if (!shroom.down && timeFor(shroom.idleCount, shroom.downDelay))
            duck(shroom, sounds);
        else if (shroom.down && timeFor(shroom.idleCount, shroom.upDelay))
            rise(shroom, sounds);
    }
    shroom.animate();
}

// Null means plain standing and leaves the choice to the caller. unducking must be tested before
// down, since down is still true during a rise.
template <typename Shroom>
const AnimDef* duckingCycle(Shroom& shroom) {
    if (shroom.turning) return &shroom.findCycle("turnCycleFrames");
    if (shroom.ducking) return &shroom.findCycle("duckCycleFrames");
    if (shroom.unducking) return &shroom.findCycle("unduckCycleFrames");
    if (shroom.down) return &shroom.findCycle("downCycleFrames");
    return nullptr;
}

const AnimDef& bounceCycle(Enemy& shroom, bool down) {
    return shroom.findCycle(down ? "bouncedownCycleFrames" : "bounceCycleFrames");
}

// The end of turn, duck and rise; true when the cycle was one of them.
template <typename Shroom>
bool duckingCycleComplete(Shroom& shroom) {
    // Cycle names here are the findCycle names without their "CycleFrames" ending.
    if (shroom.cycleName == "turn") {
        shroom.turning = false;
    } else if (shroom.cycleName == "duck") {
        shroom.ducking = false;
        shroom.down = true;
    } else if (shroom.cycleName == "unduck") {
        shroom.unducking = false;
        shroom.down = false;
    } else if (shroom.cycleName == "bounce" || shroom.cycleName == "bouncedown") {
        shroom.stunned = false;
    } else {
        return false;
    }
    return true;
}

// The bounce restarts when it is already playing.
template <typename Shroom>
void bounceStun(Shroom& shroom) {
    // Raising stunned a second time would let the bounce simply play on, so its position and frame
    // are rewound by hand.
    if (shroom.stunned) {
        shroom.listIndex = 0;
        shroom.frame = bounceCycle(shroom, shroom.down).frameAt(0);
    } else {
        shroom.stunned = true;
    }
    shroom.unstunning = false;
    shroom.stunTimer = 0;
}

}  // namespace

Enemy19::Enemy19(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy19::~Enemy19() = default;
void Enemy19::init() { initEnemy(*this, kBlueShroom); }
void Enemy19::update() { shroomStep(*this, kMushroomSounds); }

const AnimDef& Enemy19::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    // The bounce outranks duck, rise and turn, but their flags survive it, so a duck cut short by
    // a stomp carries on afterwards.
    if (stunned) return bounceCycle(*this, down);
    if (const AnimDef* cycle = duckingCycle(*this)) return *cycle;
    return findCycle("standCycleFrames");
}

void Enemy19::onCycleComplete() { duckingCycleComplete(*this); }
void Enemy19::setParams(const data::PropRow& params) { readShroomArguments(*this, params); }
void Enemy19::stun() { bounceStun(*this); }

bool Enemy19::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    return shroomHit(*this, hitDamage, direction, fromBullet, weapon);
}

Enemy20::Enemy20(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy20::~Enemy20() = default;
void Enemy20::init() { initEnemy(*this, kThornShroom); }
void Enemy20::update() { shroomStep(*this, kThornSounds); }

const AnimDef& Enemy20::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (const AnimDef* cycle = duckingCycle(*this)) return *cycle;
    return findCycle("standCycleFrames");
}

// Its stun is the base's: it shows no bounce, and nothing of its own ends the stun.
void Enemy20::onCycleComplete() { duckingCycleComplete(*this); }

void Enemy20::setParams(const data::PropRow& params) { readShroomArguments(*this, params); }

bool Enemy20::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    return shroomHit(*this, hitDamage, direction, fromBullet, weapon);
}

Enemy21::Enemy21(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy21::~Enemy21() = default;
void Enemy21::init() { initEnemy(*this, kBowShroom); }

void Enemy21::update() {
    if (dead) {
        deadStep(*this);
        return;
    }
    if (!isOnScreen() && linkedNumber == -1) return;
    hitBox = down ? downBox : upBox;
    // turning is left out on purpose of this flag's tests below: it blocks only another turn,
    // while the idle count goes on.
    const bool busy = ducking || unducking || stunned || shooting || pullingBack;
    if (!down && !busy && !turning && loaded && facePlayer) turnToPlayer(*this);
    // An empty bow stops the count while standing, so neither a shot nor a duck can start until
    // the reload cycle has set loaded.
    if (!down && !busy && loaded) {
        idleCount += 1;
        // A shot does not reset the count. With shotsPerRise 2, shotDelay 10 and no aiming, the
        // first draw starts at count 10 and the second at 11, right after the reload.
        if (shotsFired < shotsPerRise && idleCount >= shotDelay) {
            if (!aimAtPlayer) {
                pullingBack = true;
            } else if (root && root->player) {
                const double ahead = x - root->player->x;
                // ahead is positive when the player is to the left. For a shroom at 500 facing
                // left, a player at 250 gives 250 and is in front, while one at 600 gives -100 and
                // is not. An equal x counts as neither side.
                const bool inFront = facing == -1 ? ahead > 0 && ahead < kAimRange : ahead < 0 && ahead > -kAimRange;
                pullingBack = std::abs(y - root->player->y) < kAimHeight && inFront;
            }
        }
        // A draw that begins in this step puts off the duck, even if downDelay has been reached
        // too.
        if (!pullingBack && timeFor(idleCount, downDelay)) {
            duck(*this, kMushroomSounds);
            shotsFired = 0;
        }
    } else if (down && !busy) {
        idleCount += 1;
        if (timeFor(idleCount, upDelay)) {
            rise(*this, kMushroomSounds);
            // The rise restocks the bow, so an arrow lost to a stomp underground needs no reload
            // cycle.
            loaded = true;
        }
    }
    animate();
}

const AnimDef& Enemy21::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return bounceCycle(*this, down);
    // Tested before the reload because shoot() clears loaded at once, and the reload would
    // otherwise hide the shoot cycle.
    if (shooting) return findCycle("shootCycleFrames");
    if (!loaded && !down) return findCycle("reloadCycleFrames");
    if (pullingBack) return findCycle("pullbackCycleFrames");
    if (const AnimDef* cycle = duckingCycle(*this)) return *cycle;
    return findCycle("standCycleFrames");
}

// A shot is a chain of cycles: pullback ends in shoot(), the end of shoot uncovers the empty bow
// and so the reload, and reload sets loaded again.
void Enemy21::onCycleComplete() {
    if (duckingCycleComplete(*this)) return;
    if (cycleName == "pullback") {
        pullingBack = false;
        shoot();
    } else if (cycleName == "shoot") {
        shooting = false;
    } else if (cycleName == "reload") {
        loaded = true;
    }
}

void Enemy21::setParams(const data::PropRow& params) {
    readShroomArguments(*this, params);
    if (params.size() >= 6) shotsPerRise = managers::propValueToNumber(params[5]);
    if (params.size() >= 7) shotDelay = managers::propValueToNumber(params[6]);
    if (params.size() >= 8) aimAtPlayer = managers::propValueToNumber(params[7]) == 1;
    if (params.size() >= 9) facePlayer = managers::propValueToNumber(params[8]) == 1;
}

void Enemy21::stun() {
    bounceStun(*this);
    // pullingBack is not cleared, so a draw cut short while standing is shown again after the
    // bounce and the reload.
    loaded = false;
}

bool Enemy21::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    return shroomHit(*this, hitDamage, direction, fromBullet, weapon);
}

// The flags and the count change even without a bullet manager, so the chain of cycles still runs
// on. At x 200 facing left, the arrow starts at 190.
void Enemy21::shoot() {
    shooting = true;
    loaded = false;
    if (root && root->bulletManager)
        root->bulletManager->createBullet(x + kArrowOffset * facing, y, facing, 0, "ShroomArrow", "", true, 1, true,
                                          "none");
    if (root && root->soundManager) root->soundManager->playSound("battle_bow1.wav", false, -1, 0);
    shotsFired += 1;
}

}  // namespace dumoGame::models::enemies
