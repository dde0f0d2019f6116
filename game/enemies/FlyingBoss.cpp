/*
 * Runs the boss's fight as a set of flags that stand for states. Once a signal has started it,
 * each update takes one path: dead, flying or ground. The steps raise a flag such as
 * grabbingRocket, currentCycle picks the animation for it, and onCycleComplete clears it and
 * raises the next, so finished animations drive the loading, firing, landing and take-off. A
 * mustard hit moves the boss from flying to the ground, and the end of the readyJump cycle moves
 * it back. callMinions, onChildRemoved and die share the minion counts and id lists.
 */
#include "FlyingBoss.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ActorTiles.h"
#include "Audio.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "EffectManager.h"
#include "EnemyBodies.h"
#include "EnemyManager.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "SoundManager.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;

constexpr EnemyLook kFlyingBossLook{.type = 37, .sheetName = "enemysheet_flyingboss", .kindName = "boss",
                                    .hitBox = {.x = -22, .y = -55, .width = 44, .height = 75}, .cellWidth = 170,
                                    .cellHeight = 170, .sheetColumns = 16, .sheetRows = 18, .sheetOffsetY = 1530,
                                    .cellCenterX = 85, .cellCenterY = 85, .anchorX = 85, .anchorY = 130,
                                    .speed = 6, .jumpSpeed = -12, .gravity = 2, .stunnable = true};

// The minions and rockets it brings in, drawn from sheets loaded with its own.
constexpr struct {
    double type;
    const char* sheet;
} kCalledSheets[] = {
    {30, "enemysheet_radishoot"},
    {34, "enemysheet_zudododizer"},
    {38, "enemysheet_RocketBBQ"},
    {39, "enemysheet_RocketMustard"},
};

// These must match the types in kCalledSheets, whose sheets spawn queues; onChildRemoved also
// tells the minions apart by the first two.
constexpr double kRadishootType = 30;
constexpr double kZudododizer = 34;
constexpr double kBarrelRocket = 38;
constexpr double kMustardRocket = 39;

// The rows and columns of its arena where the minions drop in.
constexpr double kRadishootRow = 7;
constexpr double kZillaRow = 25;
constexpr double kZillaRightColumn = 32;
constexpr double kZillaLeftColumn = 3;

// Higher above a player in the air, so that a jump does not meet it.
constexpr double kAirborneExtraHeight = 80;
constexpr double kFollowDivisor = 24;
// The lift covers an eighth of the remaining height per step: 80 pixels short gives a step of 10,
// then 70 short gives 8.75. At 8 pixels or less the step is no more than 1 and the boss snaps to
// its target.
constexpr double kLiftRate = 0.125;
constexpr double kMuzzleOffset = 50;
// The rocket clock starts from here after a lift-off, not from 0. With 2 hit points and an
// interval of 70, the first rocket is grabbed after 20 counted steps; with 1 hit point and 120,
// after 70.
constexpr double kFirstRocketAfterLift = 50;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Zero stays zero, so an axis already on target gets no direction in followPlayer.
double sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

}  // namespace

Enemy37::Enemy37(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy37::~Enemy37() = default;

void Enemy37::init() {
    initEnemy(*this, kFlyingBossLook);
    knockOutVy = -28;
    // Replaces the look's default of 1. The fight compares health with 3, 2 and 1 directly: a boss
    // with 4 would call no minions and fire at the interval meant for 1, so a new maximum needs
    // changes in flyingStep and callMinions too.
    health = maxHealth = 3;
    facing = heading = -1;
    staysDead = true;
    flying = true;
}

void Enemy37::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
                    const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    // Has to follow the base spawn, which places the boss; the bobbing and the lift both work from
    // baseY.
    baseY = y;
    if (root && root->enemyManager)
        for (const auto& called : kCalledSheets) root->enemyManager->queueEnemySheet(called.type, called.sheet);
}

// Any signal counts, whatever its arguments, and nothing here clears the flag again. Until then
// update only sets the anchor, so the boss neither moves nor animates.
void Enemy37::onSignal(double, bool, bool) { fightStarted = true; }

void Enemy37::update() {
    if (fightStarted) {
        if (dead)
            deadStep();
        else if (flying)
            flyingStep();
        else
            groundStep();
    }
    // The sprite's body lies off the centre of its cell, toward its back.
    anchorX = facing == 1 ? 67 : 105;
}

void Enemy37::deadStep() {
    // Half the usual gravity of 2, which together with the fall limit set in die makes the body
    // sink slowly.
    gravity = baseGravity = 1;
    applyGravity(false);
    removePropeller();
    if (dizzyEffectId != -1) removeStars(*this, dizzyEffectId);
    starburstCounter += 1;
    if (starburstCounter >= starburstInterval) {
        const double r1 = gameRandom();
        const double r2 = gameRandom();
        // The bursts scatter around the body, up to 50 pixels to either side and from 80 above to
        // 20 below its y, for random values from 0 to 1.
        if (root && root->effectManager)
            root->effectManager->createEffect(x - 50 + std::round(100 * r2), y - 80 + std::round(100 * r1),
                                              "StarburstEffect", "", false, 0, 0);
        starburstCounter = 0;
    }
    animate();
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // The body is removed only once it is more than three rows below the view, so it does not
    // vanish in sight. Without a view it stays.
    if (view && row > view->lastRow + 3) despawn();
}

void Enemy37::flyingStep() {
    rocketInterval = health == 3 ? 150 : health == 2 ? 70 : 120;
    // An id of -1 means no propeller. It is created here rather than in spawn, so that a boss
    // taking off again gets a new one after groundStep removed the old.
    if (propellerEffectId == -1 && root && root->effectManager)
        propellerEffectId =
            root->effectManager->createEffect(x, y, "BossPropellerEffect", engine::numberToString(id), true, 0, -100);
    if (!propellerSound) {
        if (root && root->soundManager)
            propellerSound = root->soundManager->playSound("fitzcopter.wav", true, soundVolume(), soundPan());
    } else {
        // Maps the distance volume into the upper half, so the propeller stays audible from afar:
        // 0 becomes 0.5, 0.2 becomes 0.6 and 1 stays 1.
        propellerSound->setVolumeAndPan(soundVolume() * 0.5 + 0.5, soundPan());
    }

    if (liftingOff) {
        const double liftSpeed = std::fabs(liftTarget - baseY) * kLiftRate;
        // Kept to notice a blocked rise: if move leaves y unchanged, something above stopped the
        // boss.
        const double before = y;
        move(0, -1, 0, false, false, true, liftSpeed);
        // A ceiling short of the target height ends the rise where it stops,
        // or the boss would hang there, neither rising nor fighting.
        if (liftSpeed <= 1 || y == before) {
            if (liftSpeed <= 1) y = liftTarget;
            row = std::floor(y / kTile);
            liftingOff = false;
            rocketTimer = kFirstRocketAfterLift;
        }
        baseY = y;
    } else {
        followPlayer();
        bobCounter += 1;
        // The bob is added to baseY afresh each step and never written back, so it cannot pile up
        // into a drift.
        y = std::sin(bobCounter / bobPeriod) * bobAmplitude + baseY;
        row = std::floor(y / kTile);
    }

    // Turning and the rocket clock both wait while a rocket is grabbed, loaded or fired, so the
    // interval counts only the steps between those actions.
    if (flying && !grabbingRocket && !loadingBBQ && !loadingMustard && !shooting && !falling && !liftingOff) {
        const double playerX = root && root->player ? root->player->x : x;
        if (playerX > x && facing != 1) {
            facing = 1;
            turning = true;
        } else if (playerX < x && facing != -1) {
            facing = -1;
            turning = true;
        }
        rocketTimer += 1;
        if (rocketTimer >= rocketInterval) {
            grabbingRocket = true;
            const double everyNth = health == 2 ? 6 : 3;
            // The count is tested one ahead, as it is raised on the next line. With 3 or 1 hit
            // points the third, sixth and ninth rockets are mustard; with 2 only every sixth is.
            // Since only mustard can bring the boss down, this sets how often the player gets a
            // chance.
            rocketKind = std::fmod(rocketsLoaded + 1, everyNth) == 0 ? "Mustard" : "BBQ";
            rocketsLoaded += 1;
            rocketTimer = 0;
        }
    }
    callMinions();
    animate();
}

void Enemy37::followPlayer() {
    const characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (!player) return;
    const std::optional<actortiles::RoomSize> size = actortiles::currentRoomSize(root);
    // The boss keeps to the side nearer the middle of the room. In a room 1000 wide, a player at
    // 700 puts the target at 520 and a player at 300 puts it at 480. An unknown room size counts
    // as the player being on the left.
    const bool playerOnRight = size && player->x > size->width / 2;
    const double targetX = playerOnRight ? player->x - flyOffset : player->x + flyOffset;
    const double targetY = player->y - flyHeight - (player->airborne ? kAirborneExtraHeight : 0);

    double stepX = 0;
    // Each step covers a 24th of the distance, so 240 pixels give a step of 10. That alone would
    // never quite arrive, so the last pixel is snapped.
    if (std::fabs(targetX - x) <= 1)
        x = targetX;
    else
        stepX = (targetX - x) / kFollowDivisor;
    double stepY = 0;
    if (std::fabs(targetY - baseY) <= 1)
        y = baseY = targetY;
    else
        stepY = (targetY - baseY) / kFollowDivisor;
    dirX = sign(stepX);
    dirY = sign(stepY);
    if (stepY != 0) {
        // Takes the bob out before moving, so the moves and their collisions start from the true
        // height; flyingStep adds the bob again afterwards.
        y = baseY;
        row = std::floor(y / kTile);
    }
    if (stepX != 0) move(dirX, 0, 0, false, false, true, std::fabs(stepX));
    if (stepY != 0) move(0, dirY, 0, false, false, true, std::fabs(stepY));
    // Read back from y because a wall or ceiling may have cut the move short.
    baseY = y;
}

void Enemy37::groundStep() {
    removePropeller();
    stopPropellerSound();
    speed = slopeSpeed(baseSpeed);
    // Both values are saved before move and checkFall can change them; the landing and turning
    // tests below compare against them.
    const bool wasAirborne = airborne;
    const double oldDirection = dirX;
    if (!stunned && !unstunning && !hurt && !landing && !falling && !liftingOff && !readyingJump) {
        move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
        // Only steps spent running count, so a stun or a landing does not use up the time on the
        // ground.
        runCounter += 1;
    }
    checkFall();
    if (airborne) applyGravity(true);
    facing = heading = dirX;
    baseY = y;
    if (dirX != oldDirection && !falling && !stunned && !unstunning && !readyingJump && !hurt) turning = true;
    if (stunned) {
        stunTimer += 1;
        if (stunTimer >= stunDuration) {
            stunned = false;
            unstunning = true;
        }
    }
    // The step in which the fall ends. The landing flag holds the boss still until the land cycle
    // completes.
    if (wasAirborne && !airborne) {
        landing = true;
        falling = false;
    }
    // Take-off waits for a step in which the boss runs freely on the ground. After a stun or a
    // hurt it does not wait for this limit: onCycleComplete readies the jump directly.
    if (runCounter > runLimit && !stunned && !unstunning && !readyingJump && !liftingOff && !falling && !hurt &&
        !airborne)
        readyingJump = true;
    animate();
    showStars(*this, dizzyEffectId);
}

void Enemy37::callMinions() {
    if (dead || !flying || liftingOff || !root || !root->enemyManager) return;
    const characters::CustomerChar* player = root->player.get();
    if (health == 3 || health == 2) {
        childTimer += 1;
        const double limit = health == 3 ? 1 : maxRadishoots;
        // A minion can come only on a multiple of the interval. If the limit is still reached at
        // step 40, the next chance is step 80, even when a place frees up at 41.
        if (std::fmod(childTimer, childInterval) != 0 || radishootCount >= limit) return;
        // With 3 hit points the radishoot drops at the player's column. With 2 the column is
        // random: 0.5 gives 18, and values from 0 to just below 1 give 4 to 31, between the two
        // zudododizer columns.
        const double column = health == 3 ? (player ? player->col : col) : std::floor(gameRandom() * 28) + 4;
        radishootIds.push_back(callMinion(kRadishootType, column, kRadishootRow, {data::PropValue(number)}));
        radishootCount += 1;
    } else if (health == 1 && !quickLoad && !shooting && !grabbingRocket) {
        // The clock stands still during a quick volley, so rockets and a new zudododizer do not
        // overlap at its start.
        zillaTimer += 1;
        if (std::fmod(zillaTimer, zillaInterval) != 0 || zillaCount >= maxZillas) return;
        const bool fromRight = gameRandom() > 0.5;
        // Facing into the room, not staying dead, no patrol, chasing the
        // player, and parented to the boss, which makes it start with a leap.
        const data::PropRow params{data::PropValue(fromRight ? -1.0 : 1.0), data::PropValue(0.0), data::PropValue(-1.0),
                                   data::PropValue(1.0), data::PropValue(number)};
        zillaIds.push_back(
            callMinion(kZudododizer, fromRight ? kZillaRightColumn : kZillaLeftColumn, kZillaRow, params));
        zillaCount += 1;
    }
}

double Enemy37::callMinion(double minionType, double column, double minionRow, const data::PropRow& params) {
    managers::EnemyManager& enemies = *root->enemyManager;
    // Returns the id that die later uses to signal the minion and onChildRemoved uses to strike it
    // from the list.
    return enemies.createEnemy(column, minionRow, minionType, room, 1, enemies.idCounter + 1, params);
}

void Enemy37::fireRocket() {
    loadingBBQ = loadingMustard = grabbingRocket = false;
    double angle = radians(facing == 1 ? 10 : 170);
    // At 1 hit point the three rockets of a volley fan out: facing right they leave at 10, -10 and
    // 30 degrees, and facing left at the mirrored 170, -170 and 150. quickCount picks the angle
    // before it is raised, so the first rocket sees 0 and keeps the default.
    if (quickLoad) {
        if (quickCount == 1)
            angle = radians(facing == 1 ? -10 : -170);
        else if (quickCount == 2)
            angle = radians(facing == 1 ? 30 : 150);
        quickCount += 1;
        quickLoad = false;
    }
    const double muzzleX = x + facing * kMuzzleOffset;
    if (root && root->enemyManager) {
        managers::EnemyManager& enemies = *root->enemyManager;
        // The position is passed in pixels here, whereas callMinion passes a tile column and row.
        enemies.createEnemy(muzzleX, y, rocketKind == "BBQ" ? kBarrelRocket : kMustardRocket, room, 1,
                            enemies.idCounter + 1,
                            {data::PropValue(angle), data::PropValue(facing), data::PropValue(id)});
    }
    if (root && root->effectManager) root->effectManager->createEffect(muzzleX, y, "SmokeRingEffect", "", false, 0, 0);
    shooting = true;
    playSoundOnce(root, "shoot_bazooka.wav");
}

void Enemy37::stun() {
    if (flying || readyingJump || liftingOff || hurt || dead) return;
    bool unstunHopped = false;  // it gets up without the walkers' hop
    walkerStun(*this, unstunHopped);
}

bool Enemy37::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    if (flying) {
        if (weapon != "RocketMustard") return false;
        // followPlayer may have left dirX at 0, and the ground run needs a direction.
        dirX = facing;
        rocketsLoaded = 0;
        // The cycles that would clear these flags no longer finish once the boss is knocked down,
        // so they are cleared by hand; a leftover one would outrank the falling picture in
        // currentCycle.
        shooting = loadingBBQ = loadingMustard = grabbingRocket = quickLoad = false;
        // Knocked out of a lift-off it must not stay lifting on the ground,
        // where nothing would end it and the fight could not go on.
        liftingOff = false;
        runCounter = 0;
        falling = true;
        flying = false;
        // The knock-down costs no health; that takes a stomp and then a hit on the ground.
        return false;
    }
    if (!stunned) return false;
    return Enemy::hit(hitDamage, direction, fromBullet, weapon);
}

void Enemy37::onChildRemoved(double childType, double childId) {
    std::vector<double>* ids = nullptr;
    if (childType == kRadishootType) {
        radishootCount -= 1;
        ids = &radishootIds;
    } else if (childType == kZudododizer) {
        zillaCount -= 1;
        ids = &zillaIds;
    } else {
        return;
    }
    // The id may already be gone, because die empties the lists before it signals the minions.
    if (const auto found = std::find(ids->begin(), ids->end(), childId); found != ids->end()) ids->erase(found);
}

void Enemy37::die(double direction) {
    if (root && root->enemyManager) {
        // Swapped out first: a killed minion may report back at once.
        std::vector<double> minions;
        minions.swap(radishootIds);
        minions.insert(minions.end(), zillaIds.begin(), zillaIds.end());
        zillaIds.clear();
        for (double minionId : minions) root->enemyManager->signalEnemy(room, minionId, false, 1, false);
    }
    maxFallSpeed = 8;
    if (root && root->player && root->challengeManager) {
        const data::CustomerDataFile* customer = root->player->currentCustomer();
        if (customer && customer->name == "Professor Fitz") root->challengeManager->recordTagged("professor");
    }
    // Tested before Enemy::die runs, so that the music change and fanfare belong to the first
    // death. A music timer already running is not restarted.
    if (!dead && root) {
        if (root->soundManager) root->soundManager->playMusic("", 1, 0, "outin");
        playSoundOnce(root, "dumokesto2_fanfare.wav");
        if (root->player && root->player->musicTimer == 0) root->player->musicTimer = 1;
    }
    Enemy::die(direction);
}

void Enemy37::onRemove() {
    stopPropellerSound();
    Enemy::onRemove();
}

void Enemy37::removePropeller() {
    // groundStep and deadStep call this every step, so it must do nothing once the propeller is
    // gone.
    if (propellerEffectId == -1) return;
    if (root && root->effectManager) root->effectManager->removeEffect(propellerEffectId, false);
    propellerEffectId = -1;
}

void Enemy37::stopPropellerSound() {
    if (propellerSound) propellerSound->stop();
    // An empty pointer is what makes flyingStep start the sound again after the next take-off.
    propellerSound.reset();
}

// Several flags can be up at once, so the order decides what is shown. hurt precedes stunned
// because only a stunned boss can be hurt, and quickLoad precedes loadingBBQ because a volley
// starts with both set.
const AnimDef& Enemy37::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (hurt) return findCycle("hurtCycleFrames");
    if (stunned) return findCycle("stunCycleFrames");
    if (unstunning) return findCycle("unstunCycleFrames");
    if (shooting) return findCycle("shootCycleFrames");
    if (quickLoad) return findCycle("quickLoadBBQCycleFrames");
    if (loadingBBQ) return findCycle("loadBBQCycleFrames");
    if (loadingMustard) return findCycle("loadMustardCycleFrames");
    if (grabbingRocket) return findCycle("grabRocketCycleFrames");
    if (landing) return findCycle("landCycleFrames");
    if (falling) return findCycle("fallCycleFrames");
    if (liftingOff) return findCycle("jumpCycleFrames");
    if (readyingJump) return findCycle("readyJumpCycleFrames");
    if (turning) return findCycle(flying ? "turnflyCycleFrames" : "turnCycleFrames");
    return findCycle(flying ? "flyCycleFrames" : "runCycleFrames");
}

// Names here lack the "CycleFrames" ending used in findCycle. A state whose cycle never completes
// would not be left, so each new cycle that has a flag needs a branch here.
void Enemy37::onCycleComplete() {
    const std::string& name = cycleName;
    if (name == "turn" || name == "turnfly") {
        turning = false;
    } else if (name == "unstun") {
        unstunning = stunned = false;
        readyingJump = true;
    } else if (name == "grabRocket") {
        grabbingRocket = false;
        if (rocketKind == "BBQ") {
            loadingBBQ = true;
            if (health == 1) quickLoad = true;
        } else {
            playSoundOnce(root, "dillworm_notice.wav");
            loadingMustard = true;
        }
    } else if (name == "loadBBQ" || name == "loadMustard" || name == "quickLoadBBQ") {
        fireRocket();
    } else if (name == "shoot") {
        shooting = false;
        if (health == 1 && rocketKind == "BBQ") {
            // Three rockets make a volley: after the first two shots quickCount is 1 and 2 and
            // another reload follows, and after the third it is 3 and returns to 0 for the next
            // volley.
            if (quickMax > quickCount)
                quickLoad = true;
            else
                quickCount = 0;
        }
    } else if (name == "land") {
        falling = landing = flying = false;
    } else if (name == "hurt") {
        hurt = stunned = unstunning = false;
        readyingJump = true;
    } else if (name == "readyJump") {
        readyingJump = false;
        // Both flags are needed: flying sends update to flyingStep, and liftingOff selects the
        // rise there.
        flying = liftingOff = true;
        // Fixed once, from where the player is now: a player at 600 gives 420. Later movement is
        // picked up by followPlayer after the lift.
        liftTarget = (root && root->player ? root->player->y : y) - flyHeight;
    }
}

}  // namespace dumoGame::models::enemies
