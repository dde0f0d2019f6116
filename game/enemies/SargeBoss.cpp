/*
 * Runs a boss fight as a set of flags, which update turns into movement and currentCycle into
 * animation. onSignal starts the fall into the room, and the first land marks the fight as started
 * and sends him jumping. From then on onCycleComplete links the actions: a finished throw ends in
 * a jump, and a landing leads to a turn or another throw. A full hit leads through the hurt and
 * start-roll cycles into rollStep, which calls in the next blimps when it ends. At health 2 or
 * less he also looks for a blimp to leap at, and at 1 or less onions come in from the room's
 * edges.
 */
#include "SargeBoss.h"

#include <SDL3/SDL_log.h>

#include <cmath>

#include "ActorTiles.h"
#include "BulletManager.h"
#include "Camera.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "EnemyBodies.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;
constexpr double kForever = 2147483647;
// Shots take this much of a hit point, whatever their damage.
constexpr double kScratch = 0.25;
// The column in which a roll may end, and from which he leaps up.
constexpr double kMiddleColumn = 20;
// Only blimps sinking to this row stand where he can leap onto them.
constexpr double kLowBlimpRow = 23;
// Where the onions come in: the row, and the columns of both room edges.
constexpr double kOnionRow = 11;
constexpr double kOnionRightColumn = 41;
constexpr double kOnionLeftColumn = 0;
constexpr double kKaiserOnion = 5;
// Steps without an action before he throws by himself.
constexpr double kIdleSteps = 45;
// The list index of a throw cycle at which the pepper leaves his hand.
constexpr double kReleaseIndex = 6;
// A small pepper's power by the player's distance.
constexpr double kNearThrow = 120;
constexpr double kFarThrow = 360;

constexpr EnemyLook kSargeLook{.type = 35,
                               .sheetName = "enemysheet_sarge",
                               .kindName = "sarge",
                               .hitBox = {.x = -30, .y = -40, .width = 60, .height = 40},
                               .cellWidth = 192,
                               .cellHeight = 160,
                               .sheetColumns = 11,
                               .sheetRows = 16,
                               .sheetOffsetY = 1280,
                               .cellCenterX = 96,
                               .cellCenterY = 80,
                               .anchorX = 96,
                               .anchorY = 135,
                               .speed = 7,
                               .jumpSpeed = -12,
                               .gravity = 2,
                               .stunnable = true};

const char* yesNo(bool flag) { return flag ? "true" : "false"; }

}  // namespace

Enemy35::Enemy35(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy35::~Enemy35() = default;

void Enemy35::init() {
    initEnemy(*this, kSargeLook);
    health = maxHealth = 3;
    facing = heading = -1;
    staysDead = true;
    candleStun = false;
}

void Enemy35::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    if (!root) return;
    // The onion sheet and both pepper bullets are requested at spawn, ahead of the first throw or
    // onion that needs them.
    if (root->enemyManager) root->enemyManager->queueEnemySheet(kKaiserOnion, "enemysheet_kaiseronion");
    if (root->bulletManager) {
        root->bulletManager->preblitBullet("GiantPepper");
        root->bulletManager->preblitBullet("SargePepper");
    }
}

double Enemy35::levelTime() const { return root && root->playState ? root->playState->levelTime : 0; }

// Without a player this gives his own x, so he finds the player on neither side and does not turn
// round.
double Enemy35::playerX() const { return root && root->player ? root->player->x : x; }

void Enemy35::shakeWithPapow() {
    if (!root) return;
    if (root->camera) root->camera->startShake(10, 10);
    if (root->soundManager) root->soundManager->playSound("papow.wav", false, -1, 0);
}

// Until this signal update leaves a living boss untouched. Setting airborne with a downward speed
// puts him into the falling branch, and land ends the entrance.
void Enemy35::onSignal(double, bool, bool) {
    airborne = true;
    vy = 8;
    fightSignalled = true;
    if (root && root->soundManager) root->soundManager->playMusic("BossTrack", kForever, 0, "crossfade");
}

bool Enemy35::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    const bool killed = Enemy::hit(fromBullet ? kScratch : hitDamage, direction, fromBullet, weapon);
    // The test runs on the health left after the base hit and is true while a fraction remains.
    // From 3, shots leave 2.75, 2.5 and 2.25, each a minor hurt; the fourth leaves 2, a whole
    // number, and counts as a full hit that leads to the roll.
    if (hurt && fromBullet && std::floor(health + 0.5) != health) {
        minorHurt = true;
        airborne = true;
        vy = -8;
        isThrowingLarge = isThrowingSmall = turning = false;
    } else {
        minorHurt = false;
        airborne = true;
        vy = -16;
        if (hurt) isThrowingLarge = isThrowingSmall = turning = false;
    }
    if (dead) gravity = baseGravity = 1;
    return killed;
}

void Enemy35::stun() {
    bool unstunHopped = false;  // he gets up without the walkers' hop
    walkerStun(*this, unstunHopped);
    // startThrow refuses while a throw is under way, so a throw left set here would block the one
    // that the end of the stun cycle starts.
    isThrowingLarge = isThrowingSmall = turning = false;
}

void Enemy35::die(double direction) {
    if (riding) {
        if (root && root->objectManager) root->objectManager->collidePlatforms(*this, false);
        leaveRidingObject();
    }
    if (root && root->enemyManager)
        for (const double onion : onionIds) root->enemyManager->signalEnemy(room, onion, false, 1, false);
    if (root && root->player && root->challengeManager) {
        const data::CustomerDataFile* customer = root->player->currentCustomer();
        if (customer && customer->name == "Sarge Fan") root->challengeManager->recordTagged("sargeFan");
    }
    // dead is tested before the base die runs, so a call on a boss who is already dead does not
    // start the track again.
    if (!dead && root && root->soundManager) root->soundManager->playMusic("OnionTrack", kForever, 0, "crossfade");
    Enemy::die(direction);
}

// A direction of 1 or -1 is kept and anything else, such as the 0 passed after a throw, picks a
// side at random. Resetting lastActionTime restarts the idle count in update.
void Enemy35::jumpOff(double dir) {
    vy = -26;
    airborne = true;
    if (dir == 1 || dir == -1)
        dirX = dir;
    else
        dirX = gameRandom() > 0.5 ? 1 : -1;
    lastActionTime = levelTime();
}

void Enemy35::startThrow(bool large, double power) {
    if (throwing()) return;
    (large ? isThrowingLarge : isThrowingSmall) = true;
    lastThrowWasLarge = large;
    // A power of -1 means choose by distance: 100 pixels gives 1, 200 gives 0 and 400 gives 2,
    // while exactly 120 or 360 still gives 0.
    if (power == -1) {
        const double distance = std::abs(x - playerX());
        power = distance < kNearThrow ? 1 : distance > kFarThrow ? 2 : 0;
    }
    throwPower = power;
    dirX = heading = facing;
    lastActionTime = levelTime();
}

void Enemy35::throwPepper() {
    if (!root || !root->bulletManager) return;
    const bool large = isThrowingLarge;
    // The pepper starts 20 pixels in front of him and 110 above his y. A giant pepper ignores
    // throwPower and passes 0.
    root->bulletManager->createBullet(x + facing * 20, y - 110, facing, large ? 0 : throwPower,
                                      large ? "GiantPepper" : "SargePepper", "", true, 1, true, "none");
}

void Enemy35::createBlimps(const std::vector<BlimpCall>& blimpSet) {
    if (!root || !root->objectManager) return;
    managers::ObjectManager& objects = *root->objectManager;
    // The ids are kept so that the end of the next hurt cycle can remove these blimps again.
    for (const BlimpCall& call : blimpSet)
        blimpIds.push_back(objects.createObject(call.column, 0, call.objectType, room,
                                                double(objects.liveList.size()) + 1,
                                                {data::PropValue(1.0), data::PropValue(call.targetRow)}));
}

void Enemy35::sendOnions() {
    // The counter below stands still while he is hurt or rolling, so those steps do not bring the
    // next pair closer.
    if (health > 1 || dead || isRolling || hurt || isStartRolling) return;
    onionCounter += 1;
    if (std::fmod(onionCounter, onionInterval) != 0 || !root || !root->enemyManager) return;
    managers::EnemyManager& enemies = *root->enemyManager;
    // One pair per interval: the right edge's onion walks left, the left edge's right.
    for (const double side : {-1.0, 1.0}) {
        // Checked for each onion and not for each pair, so an odd limit stops after the right
        // edge's onion.
        if (onionsSent >= maxOnions) return;
        const double column = side == -1 ? kOnionRightColumn : kOnionLeftColumn;
        const double onion = enemies.createEnemy(column, kOnionRow, kKaiserOnion, room, 1, enemies.idCounter + 1,
                                                 {data::PropValue(side), data::PropValue(0.0), data::PropValue(1.0)});
        onionsSent += 1;
        // die signals every onion in this list.
        onionIds.push_back(onion);
    }
}

void Enemy35::traceState() const {
    if (!root || !root->playState || !root->playState->inputDown) return;
    SDL_Log("What's going on: isLanding=%s, isWalking=%s, jump=%s, isTurning=%s, isThrowingLarge=%s, "
            "isThrowingSmall=%s, isRolling=%s, isStartRolling=%s, isHit=%s, isStunned=%s, onMovingTile=%s",
            yesNo(isLanding), yesNo(walking), yesNo(airborne), yesNo(turning), yesNo(isThrowingLarge),
            yesNo(isThrowingSmall), yesNo(isRolling), yesNo(isStartRolling), yesNo(hurt), yesNo(stunned),
            yesNo(riding));
}

void Enemy35::update() {
    traceState();
    if (dead) {
        deadStep(*this);
        return;
    }
    // land clears fightSignalled only as it sets fightStarted, so once he is signalled this return
    // is no longer taken.
    if (!fightSignalled && !fightStarted) return;
    // These copies are taken before anything moves him. land runs on the change from airborne to
    // grounded or from free to riding, and a turn starts on a change of facing.
    const bool wasAirborne = airborne;
    const bool wasRiding = riding;
    const double oldFacing = facing;

    if (isRolling) {
        rollStep(wasAirborne, oldFacing);
    } else {
        speed = slopeSpeed(baseSpeed);
        if (!airborne && !isLanding && !stunned && !hurt) {
            const double px = playerX();
            if (facing == 1 && x > px)
                facing = -1;
            else if (facing == -1 && px > x)
                facing = 1;
        }
    }
    // A throw flag can be set while another cycle is still shown, as airborne outranks the throws
    // in currentCycle. The name test keeps index 6 of such a cycle from releasing a pepper.
    if (throwing() && listIndex == kReleaseIndex && cycleName.rfind("throw", 0) == 0) throwPepper();

    checkFall();
    if (airborne) {
        // He falls straight down during the entrance and while hurt, and a roll has already made
        // its own move in rollStep.
        if (!fightSignalled && !hurt && !isRolling) move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
        applyGravity(true);
        // The entrance falls at double gravity.
        if (fightSignalled && airborne) applyGravity(true);
    }

    heading = dirX;
    if (facing != oldFacing && !isRolling && !stunned && !throwing() && !airborne && !isStartRolling) turning = true;
    if (riding) walking = false;

    sendOnions();
    if (health <= 2 && !riding && !airborne && !isLanding && !throwing() && !isRolling && !isStartRolling && !hurt &&
        !stunned)
        lookForBlimp();
    // Platforms are handled after his own movement and before the landing test, because riding may
    // change here.
    if (root && root->objectManager) root->objectManager->collidePlatforms(*this, false);
    if ((!airborne && wasAirborne) || (riding && !wasRiding)) land();

    if (levelTime() - lastActionTime > kIdleSteps && !isRolling && !isStartRolling && !hurt && !stunned &&
        !isLanding && !throwing() && !airborne) {
        SDL_Log("Haven't moved for a while!  Do something!");
        startThrow(false, -1);
    }
    animate();
}

void Enemy35::rollStep(bool wasAirborne, double oldFacing) {
    const double oldDirection = dirX;
    isThrowingLarge = isThrowingSmall = false;
    const double limit = wasAirborne ? rollMaxAirSpeed : rollMaxSpeed;
    const bool evenStep = std::fmod(levelTime(), 2) == 0;
    // Speed grows by 1 on every second step up to the limit, and stops growing once rollCounter
    // reaches rollDuration. The same even steps throw up the dust.
    if (speed < limit && evenStep && rollCounter < rollDuration) speed += 1;
    // A roll at health 2 or more stays a plain roll; below that it becomes the last roll, which
    // turns at the first wall and then leaps.
    if (health >= 2) {
        move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
        facing = dirX;
    } else {
        // A wall stops the last roll; on the ground he turns and goes on in leaps.
        if (dirX == 0 && !wasAirborne) {
            dirX = facing = oldFacing == 1 ? -1 : 1;
            if (!rollHopping) {
                rollHopping = true;
                // The count starts again at the first turn, so the leaping part gets a full
                // rollDuration of its own.
                rollCounter = 0;
            }
        }
        if (dirX != 0) {
            facing = dirX;
            move(dirX, 0, 0, false, false, true, actortiles::kNoSpeedOverride);
            // Each time he touches the ground he is thrown up again at the air limit, so the
            // leaping goes on until the roll ends.
            if (!airborne && rollHopping) {
                vy = -30;
                airborne = true;
                speed = rollMaxAirSpeed;
                shakeWithPapow();
            }
        }
    }
    if (evenStep && root && root->effectManager) root->effectManager->createEffect(x, y, "DustEffect", "anim", false, 0, 0);
    if (dirX != oldDirection) shakeWithPapow();

    rollCounter += 1;
    // Passing rollDuration is not enough: he keeps rolling until he is in the middle column, so a
    // roll may last longer than its duration.
    if (rollCounter > rollDuration && col == kMiddleColumn) {
        createBlimps(phaseBlimps());
        SDL_Log("Stop Rolling!");
        isRolling = isStartRolling = false;
        stunnable = true;
        airborne = true;
        vy = -28;
        walking = false;
        dirX = 0;
        // hurt has stayed set since the cycle that led into the roll. Left set, it would make
        // currentCycle fall back to the hurt cycle as soon as isRolling is cleared.
        hurt = false;
        lastActionTime = levelTime();
        // Centres him in the column, so the leap goes straight up from the same x after every
        // roll.
        x = kMiddleColumn * kTile + kTile / 2;
    }
}

void Enemy35::lookForBlimp() {
    if (!lookingForBlimp) dirX = heading = facing;
    lookingForBlimp = walking = true;
    // dirX is 0 here when his last move was stopped, and he then sets off again the way he is
    // facing.
    if (dirX == 0) {
        SDL_Log("(Look for blimp, start moving..)");
        dirX = heading = facing;
    }
    move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    for (const BlimpCall& call : phaseBlimps()) {
        // The test uses the phase's planned columns and rows, not the live blimps. Standing in a
        // column whose blimp sinks to row 23 makes him leap straight up.
        if (call.column != col || call.targetRow != kLowBlimpRow) continue;
        SDL_Log("Found a blimp!");
        lookingForBlimp = walking = false;
        vy = -28;
        airborne = true;
        dirX = 0;
        break;
    }
}

void Enemy35::land() {
    walking = false;
    // After a shot's small hop there is no landing cycle; the minor hurt cycle plays on, and its
    // end makes him jump off.
    if (minorHurt) return;
    isLanding = true;
    if (fightStarted) return;
    fightSignalled = false;
    fightStarted = true;
    shakeWithPapow();
    jumpOff(1);
}

// The order of the tests is the priority. A roll outranks airborne, so he keeps the roll picture
// during its leaps, and airborne outranks a throw, whose cycle waits until he is down.
const AnimDef& Enemy35::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (hurt && !isStartRolling && !isRolling) return findCycle(minorHurt ? "minorhurtCycleFrames" : "hurtCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (isRolling) return findCycle("rollCycleFrames");
    if (isStartRolling) return findCycle("startRollCycleFrames");
    if (airborne) return findCycle(vy < 0 ? "jumpCycleFrames" : "fallCycleFrames");
    if (isLanding) return findCycle("landCycleFrames");
    if (isThrowingLarge) return findCycle("throwLargeCycleFrames");
    if (isThrowingSmall) return findCycle("throwSmallCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    // He faces the player while heading follows his movement, so walking away from the player
    // shows the backwards cycle.
    if (walking) return findCycle(facing != heading ? "walkBackwardsCycleFrames" : "walkCycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy35::onCycleComplete() {
    const double px = playerX();
    if (cycleName == "turn") {
        turning = false;
        if (!throwing()) startThrow(false, -1);
    } else if (cycleName == "land") {
        isLanding = false;
        const bool playerInFront = (facing == 1 && px > x) || (facing == -1 && x > px);
        if (!playerInFront) {
            turning = true;
        } else if (!isRolling && !hurt && !stunned && !isStartRolling && !airborne && !lookingForBlimp &&
                   !throwing()) {
            // Above health 2 he throws only small peppers here; from 2 down, large and small take
            // turns through lastThrowWasLarge.
            startThrow(health > 2 ? false : !lastThrowWasLarge, -1);
        }
    } else if (cycleName == "stun") {
        stunned = false;
        startThrow(false, -1);
    } else if (cycleName == "startRoll") {
        isRolling = true;
        isStartRolling = isThrowingSmall = isThrowingLarge = false;
    } else if (cycleName == "throwLarge" || cycleName == "throwSmall") {
        (cycleName == "throwLarge" ? isThrowingLarge : isThrowingSmall) = false;
        if (health > 0) jumpOff(0);
    } else if (cycleName == "hurt") {
        speed = 4;
        vy = -8;
        isStartRolling = true;
        isThrowingSmall = isThrowingLarge = false;
        rollCounter = 0;
        airborne = true;
        // He cannot be stunned from here until rollStep ends the roll and sets this back.
        stunnable = false;
        // The roll starts towards the player: at x 500 with the player at 300 the direction is -1.
        dirX = facing = heading = x > px ? -1 : 1;
        lastActionTime = levelTime();
        if (root && root->objectManager)
            for (auto blimp = blimpIds.rbegin(); blimp != blimpIds.rend(); ++blimp)
                root->objectManager->removeObject(*blimp, false);
        // Emptied so that the list holds only the blimps called in at the end of the coming roll.
        blimpIds.clear();
    } else if (cycleName == "minorhurt") {
        hurt = minorHurt = false;
        jumpOff(0);
    }
}

}  // namespace dumoGame::models::enemies
