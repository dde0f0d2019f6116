/*
 * Flies a rocket along a turning heading. setParams stores the launch angle, direction and target
 * id, spawn makes the first aim, and each update in flight moves by the velocity the previous aim
 * left, samples the tiles there and aims again. hit switches the behaviour through two flags:
 * knockedDown makes the rocket spin and fall, homing sends it after the enemy with targetId
 * instead of the player. Both kinds of rocket run this code; weaponName decides how a hit changes
 * them, which debris explode throws and which weapon name the enemies they strike receive.
 */
#include "Rockets.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include <SDL3/SDL_log.h>

#include "ActorTiles.h"
#include "Audio.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "EnemyBodies.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"

namespace dumoGame::models::enemies {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kUnsetHeading = 2147483647;
constexpr double kDegreesPerRadian = 57.29577951308232;
// The rocket's body reaches 12 past its centre, not the usual 15.
constexpr double kRocketBody = 12;

const EnemyLook kBarbecueRocket{.type = 38, .sheetName = "enemysheet_RocketBBQ", .kindName = "",
                                .hitBox = {.x = -20, .y = -20, .width = 40, .height = 40}, .cellWidth = 80,
                                .cellHeight = 80, .sheetColumns = 18, .sheetRows = 2, .sheetOffsetY = 0,
                                .cellCenterX = 40, .cellCenterY = 40, .anchorX = 40, .anchorY = 40, .speed = 7,
                                .jumpSpeed = -12, .gravity = 2, .stunnable = true};

// One turn back into [-pi, pi].
double wrapAngle(double angle) {
    // Only a single turn is added or taken off, so the input must lie within three pi of zero. A
    // difference of 3.0 - (-3.0) = 6.0 becomes about -0.28, which makes the rocket turn the short
    // way across the 180 degree seam.
    if (angle > kPi) return angle - 2 * kPi;
    if (angle < -kPi) return angle + 2 * kPi;
    return angle;
}

struct Puff {
    const char* className;
    const char* label;
    double dx;
    double dy;
};

void makeEffects(GameRoot* root, double x, double y, std::initializer_list<Puff> puffs) {
    if (!root || !root->effectManager) return;
    for (const Puff& puff : puffs)
        root->effectManager->createEffect(x + puff.dx, y + puff.dy, puff.className, puff.label, false, 0, 0);
}

}  // namespace

Enemy38::Enemy38(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy38::~Enemy38() = default;

void Enemy38::init() {
    initEnemy(*this, kBarbecueRocket);
    feetOffset = halfWidth = headHeight = kRocketBody;
    frame = 0;
    points = 0;
    inFront = true;
}

void Enemy38::setParams(const data::PropRow& params) {
    // With fewer than three values the heading keeps its unset mark, and the first aim then points
    // straight at the target.
    if (params.size() < 3) return;
    launchAngle = managers::propValueToNumber(params[0]);
    facing = dirX = managers::propValueToNumber(params[1]);
    targetId = managers::propValueToNumber(params[2]);
    heading = launchAngle;
}

void Enemy38::placeAt(double atCol, double atRow) {
    x = atCol;
    y = atRow;
    col = std::floor(x / actortiles::kTile);
    row = std::floor(y / actortiles::kTile);
}

void Enemy38::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    // aim works from the position, heading and target id, so it has to follow the base spawn. It
    // also gives the velocity that the first update moves by.
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    aim();
    frame = rocketCycle.start;
}

// Exact comparison works because aim passes whole multiples of 10. 0 degrees gives index 18, 90
// gives 27 and -170 gives 1; -180 matches nothing, which is why aim turns it into 180 first.
std::optional<double> Enemy38::headingFrame(double degrees) {
    // The sheet's headings: 180, then -170 up to 170 in steps of 10.
    for (int index = 0; index < 36; ++index)
        if (degrees == (index == 0 ? 180 : -180 + 10 * index)) return index;
    return std::nullopt;
}

// Chooses a target point, turns the heading towards it by at most turnRate, then derives frame and
// velocity from the result. Only the picture is rounded to 10 degrees; the heading itself keeps
// its full precision for the next step.
void Enemy38::aim() {
    double targetX = x;
    double targetY = 0;  // straight up, when the enemy to home on is gone
    if (homing) {
        const Enemy* target = root && root->enemyManager ? root->enemyManager->getEnemy(targetId) : nullptr;
        if (target) {
            targetX = target->x;
            targetY = target->y - 20;
        }
    } else if (const characters::CustomerChar* player = root ? root->player.get() : nullptr) {
        targetX = player->x;
        // A player one tile high is aimed at in its own y, one three tiles high a full feetOffset
        // above it.
        targetY = player->y - (player->heightInTiles - 1) * 0.5 * player->feetOffset;
    }
    double desired = std::atan2(targetY - y, targetX - x);
    // The wanted heading stays 0.3 ahead of the current one, so a falling rocket spins. This needs
    // the huge turnRate set in hit, or the limit below would cut the spin to 0.06 a step.
    if (knockedDown) desired = heading + 0.3;
    if (heading == kUnsetHeading) heading = desired;

    const double diff = wrapAngle(desired - heading);
    double next = desired;
    // With heading 0, a wanted heading of 1 and a turnRate of 0.06, the next heading is 0.06; once
    // the difference is within turnRate the rocket takes the wanted heading exactly.
    if (std::fabs(diff) > turnRate) next = heading + (diff > 0 ? turnRate : -turnRate);
    next = wrapAngle(next);

    double degrees = std::round(next * kDegreesPerRadian / 10) * 10;
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    if (degrees == -180) degrees = 180;
    const std::optional<double> found = headingFrame(degrees);
    if (!found) SDL_Log("ERROR: Couldn't find %s in Array!!!!", engine::numberToString(degrees).c_str());
    frame = found.value_or(0);
    rocketCycle.loopTo = rocketCycle.start = rocketCycle.end = frame;

    heading = next;
    // Both steps are whole pixels: at speed 7 and heading 0.5 they are 6 across and 3 down.
    speed = std::round(std::cos(heading) * rocketSpeed);
    rocketVy = std::round(std::sin(heading) * rocketSpeed);
}

const AnimDef& Enemy38::currentCycle() { return rocketCycle; }

// Reads the probes filled by sampleTiles, so update samples first. Side probes count only in the
// direction of travel, so a wall behind the rocket does not set it off.
bool Enemy38::isBlocked() const {
    const bool right = solidHeadRight || solidUpperMidRight || solidLowerMidRight || solidFeetRight;
    const bool left = solidHeadLeft || solidUpperMidLeft || solidLowerMidLeft || solidFeetLeft;
    if (speed > 0 && right) return true;
    if (speed < 0 && left) return true;
    if (rocketVy > 0 && (solidFeetLeft || solidFeetRight)) return true;
    return rocketVy < 0 && (solidHeadLeft || solidHeadRight);
}

void Enemy38::update() {
    if (std::fmod(dustCounter, dustInterval) == 0) makeEffects(root, x, y, {{"DustEffect", "", 0, 0}});
    dustCounter += 1;
    if (root && root->soundManager) {
        if (!rocketSound) rocketSound = root->soundManager->playSound("barrelrocket.wav", true, soundVolume(), soundPan());
        if (rocketSound) rocketSound->setVolumeAndPan(soundVolume() * 0.5, soundPan());
    }
    // A falling rocket returns before the wall and explosion checks. It leaves once its row is
    // more than one past the last row in view: with lastRow 14, at row 16.
    if (knockedDown) {
        applyGravity(false);
        move(dirX, 0, 0, false, false, false, actortiles::kNoSpeedOverride);
        aim();
        animate();
        const LevelView* view = root ? root->levelView.get() : nullptr;
        if (view && row > view->lastRow + 1) despawn();
        return;
    }
    y += rocketVy;
    x += speed;
    sampleTiles(x, y);
    // A rocket launched inside a wall flies out of it first.
    bool blocked = isBlocked();
    if (!wasClear) {
        if (!blocked) wasClear = true;
        blocked = false;
    }
    col = std::floor(x / actortiles::kTile);
    row = std::floor(y / actortiles::kTile);
    aim();
    animate();
    // A turned-back rocket ignores walls and explodes on touching an enemy; one still flying at
    // the player does the reverse and tests only walls here.
    if ((!armed && homing && hitEnemies()) || (blocked && !homing)) explode();
}

// Does not call the base hit, so health plays no part. It returns true only when the rocket
// changes mode; a further hit on one already knocked down or turned back returns false.
bool Enemy38::hit(double, double direction, bool, const std::string&) {
    hurtsOnTouch = false;
    stunnable = false;
    if (weaponName == "RocketBBQ" && !knockedDown) {
        knockedDown = true;
        armed = false;
        turnRate = 999999;
        dead = true;
        speed = 5;
        dirX = direction;
        airborne = true;
        vy = -8;
        heading = wrapAngle(heading - kPi);
        makeEffects(root, x, y,
                    {{"StarburstEffect", "", 0, 0}, {"BBQBitEffect", "piece1", 0, 0}, {"BBQBitEffect", "piece2", 0, 0}});
        playSoundOnce(root, "hitenemy_alt.wav");
        stopSound();
        return true;
    }
    if (weaponName == "RocketMustard" && !homing) {
        knockedDown = false;
        armed = false;
        homing = true;
        turnRate = 0.3;
        rocketSpeed = 8;
        // Reversing the heading sends it back at once, and the larger turnRate lets aim bring it
        // round to the enemy faster than it followed the player.
        heading = wrapAngle(heading - kPi);
        makeEffects(root, x, y,
                    {{"StarburstEffect", "", 0, 0}, {"SauceBitEffect", "piece1", 0, 0}, {"SauceBitEffect", "piece2", 0, 0}});
        playSoundOnce(root, "hitenemy_alt.wav");
        return true;
    }
    return false;
}

void Enemy38::stun() {
    if (!homing) hit(1, 1, false, "none");
}

void Enemy38::onHurtPlayer() { explode(); }

void Enemy38::die(double direction) {
    SDL_Log("HHEEEEEY, ROCKET KILLME");
    Enemy::die(direction);
}

void Enemy38::onRemove() {
    stopSound();
    Enemy::onRemove();
}

void Enemy38::stopSound() {
    if (rocketSound) rocketSound->stop();
    rocketSound.reset();
}

void Enemy38::explode() {
    // The box is enlarged before hitEnemies runs, so that the enemies are tested against the blast
    // and not the smaller body.
    hitBox = blastBox;
    if (homing && !knockedDown) hitEnemies();
    if (weaponName == "RocketBBQ") {
        makeEffects(root, x, y,
                    {{"ChiliBitEffect", "piece1", 0, 0},
                     {"ChiliBitEffect", "piece2", -2, -2},
                     {"ChiliBitEffect", "piece3", 2, -1},
                     {"BBQBitEffect", "piece1", 0, 0},
                     {"BBQBitEffect", "piece2", 0, -6},
                     {"ChiliSplatEffect", "", 0, 0}});
    } else {
        makeEffects(root, x, y,
                    {{"SauceBitEffect", "piece1", 0, 0},
                     {"SauceBitEffect", "piece2", -2, -2},
                     {"SauceBitEffect", "piece3", 2, -1},
                     {"SauceBitEffect", "piece1", 0, 0},
                     {"SauceBitEffect", "piece2", 0, -6},
                     {"SauceSplatEffect", "", 0, 0}});
    }
    playSoundOnce(root, "watersplash.wav");
    if (root && root->camera) root->camera->startShake(8, 10);
    stopSound();
    despawn();
}

bool Enemy38::hitEnemies() {
    if (!root || !root->enemyManager) return false;
    // A hit may bring enemies in or take them out: the list is walked from a copy.
    const std::vector<Enemy*> enemies = root->enemyManager->liveList;
    const Rect blast = getWorldRect();
    bool hitOne = false;
    for (Enemy* enemy : enemies) {
        if (!enemy || enemy == this || !enemy->hitTestRect(blast)) continue;
        // explode calls this again right after the contact that set it off; an enemy left hurt by
        // the first pass is skipped in the second.
        if (!enemy->dead && enemy->hurt) continue;
        enemy->hit(1, dirX, true, weaponName);
        hitOne = true;
    }
    return hitOne;
}

Enemy39::Enemy39(GameRoot* gameRoot) : Enemy38(gameRoot) {}
Enemy39::~Enemy39() = default;

void Enemy39::init() {
    // The barrel rocket's setup runs first, and its type, sheet and weapon name are then replaced;
    // the rest stays shared.
    Enemy38::init();
    type = 39;
    sheetName = "enemysheet_RocketMustard";
    weaponName = "RocketMustard";
}

}  // namespace dumoGame::models::enemies
