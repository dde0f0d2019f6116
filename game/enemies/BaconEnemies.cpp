/*
 * Runs three bacon enemies: two tall strips that act as walls, and the small hopper that one of
 * them breaks into. Both strips share stripStep, which moves, applies gravity, keeps the patrol,
 * pushes the player out and then animates; each update only decides which of those parts apply.
 * Their stunned flag serves as the wobble, set by a weapon or by touching the player and cleared
 * when the wobble cycle ends. A stomp arrives through stun, which crunches the first strip and
 * kills the second. The second's death then creates three hoppers through the enemy manager.
 */
#include "BaconEnemies.h"

#include <algorithm>
#include <cmath>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EnemyManager.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "Numbers.h"
#include "PlayState.h"
#include "PropValueToNumber.h"
#include "Room.h"
#include "SoundManager.h"
#include "EnemyBodies.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

using actortiles::kTile;
// Ends 16 below the anchor just as the tall box does (-50 + 66 and -100 + 116), so a crunch lowers
// the top and leaves the feet level.
constexpr Rect kCrunchedBox{.x = -15, .y = -50, .width = 30, .height = 66};
// A crunched bar's sprite frame at the end of a wobble.
constexpr double kCrunchedStandFrame = 62;
// The bar pushes the player this far beyond its box.
constexpr double kPushGap = 16;

// The two strips: tall, stomped only on their top, and not stunned by shots.
constexpr EnemyLook stripLook(double type, const char* sheet, double sheetColumns, double sheetRows,
                              double mirrorOffset) {
    // The stomp box spans -110 to -86 and so straddles the hit box's top edge at -100; touching
    // the strip lower down does not count as a stomp.
    return {.type = type,
            .sheetName = sheet,
            .kindName = "bacon",
            .hitBox = {.x = -15, .y = -100, .width = 30, .height = 116},
            .cellWidth = 50,
            .cellHeight = 140,
            .sheetColumns = sheetColumns,
            .sheetRows = sheetRows,
            .sheetOffsetY = mirrorOffset,
            .cellCenterX = 25,
            .cellCenterY = 70,
            .anchorX = 25,
            .anchorY = 124,
            .speed = 2,
            .jumpSpeed = -12,
            .gravity = 2,
            .stunnable = true,
            .candleStun = false,
            .stompBox = {.x = -15, .y = -110, .width = 30, .height = 24},
            .useStompBox = true};
}

// The last argument is half the sheet's height: 2 of 4 rows of 140 pixels here, 1 of 2 rows for
// the next strip.
constexpr EnemyLook kBacoBar = stripLook(22, "enemysheet_bacobar", 32, 4, 280);
constexpr EnemyLook kBacoBurn = stripLook(23, "enemysheet_bacoburn", 37, 2, 140);
constexpr EnemyLook kBacobite{.type = 24,
                              .sheetName = "enemysheet_bacobite",
                              .kindName = "bacon",
                              .hitBox = {.x = -10, .y = -16, .width = 20, .height = 20},
                              .cellWidth = 36,
                              .cellHeight = 36,
                              .sheetColumns = 6,
                              .sheetRows = 1,
                              .sheetOffsetY = 0,
                              .cellCenterX = 18,
                              .cellCenterY = 18,
                              .anchorX = 18,
                              .anchorY = 20,
                              .speed = 3,
                              .jumpSpeed = -14,
                              .gravity = 1,
                              .stunnable = true,
                              .staysDead = false,
                              .bouncesOffFloors = true,
                              .bounceElasticity = 0.3};

// The crunch sounds play in and out of view.
void playNearOrFar(Enemy& enemy, const std::string& name) {
    if (enemy.root && enemy.root->soundManager)
        enemy.root->soundManager->playSound(name, false, enemy.soundVolume(), enemy.soundPan());
}

// A strip wobbles at a weapon it shrugs off, with a wiggle as it starts.
void wobble(Enemy& strip) {
    // The sound is tied to the change of the flag, so repeated hits during one wobble stay silent
    // and do not restart it.
    if (!strip.stunned) playSoundInView(strip, "bacon_wiggle.wav");
    strip.stunned = true;
}

// Which parts of the strips' step apply.
struct StripStep {
    bool walks;      // the walking move of this step
    bool patrols;    // the patrol bounds
    bool isWall;     // pushes the player out of its box
};

// Turns back at the centres of the patrol's end columns.
void keepToPatrol(Enemy& strip, double startColumn, double patrolEndColumn) {
    // min and max let the far end lie on either side of the starting column.
    const double leftEnd = std::min(startColumn, patrolEndColumn) * kTile + kTile / 2;
    const double rightEnd = std::max(startColumn, patrolEndColumn) * kTile + kTile / 2;
    if (strip.dirX == 1 && strip.x > rightEnd) {
        strip.x = rightEnd;
        strip.dirX = -1;
    } else if (strip.dirX == -1 && strip.x < leftEnd) {
        strip.x = leftEnd;
        strip.dirX = 1;
    } else {
        return;
    }
    // x was set by hand, so col has to be brought back in line with it.
    strip.col = std::floor(strip.x / kTile);
    strip.speed = 0;
}

// The player overlapping the wall is put beside it and hurt when it can be.
void pushPlayerOut(Enemy& strip) {
    characters::CustomerChar* player = strip.root ? strip.root->player.get() : nullptr;
    if (!player || !strip.hitTestRect(player->getWorldRect())) return;
    // A strip at x 200 puts the player at 169 (200 - 15 - 16) on the left or 231 (200 + 15 + 16)
    // on the right; with equal x the player goes right. The push happens even when the player
    // cannot be hurt at that moment, so the wall stays solid.
    const bool fromLeft = strip.x > player->x;
    player->x = fromLeft ? strip.x + strip.hitBox.x - kPushGap : strip.x + strip.hitBox.x + strip.hitBox.width + kPushGap;
    player->col = std::floor(player->x / kTile);
    if (player->canBeHurt()) player->hurt(fromLeft ? -1 : 1, 1, false);
}

// The live step of the strips, after the dead step and the screen gate.
void stripStep(Enemy& strip, double startColumn, double patrolEndColumn, const StripStep& parts) {
    const GameRoot* root = strip.root;
    const double levelTime = root && root->playState ? root->playState->levelTime : 0;
    // Remembered before the move, so that a turn made by the move or by the patrol bounds starts
    // the turn cycle below.
    const double direction = strip.dirX;
    if (strip.speed < strip.baseSpeed && std::fmod(levelTime, 2) == 0) strip.speed += 1;
    if (parts.walks) strip.move(strip.dirX, 0, 0, true, true, true, actortiles::kNoSpeedOverride);
    strip.checkFall();
    if (strip.airborne) strip.applyGravity(true);
    if (parts.patrols) keepToPatrol(strip, startColumn, patrolEndColumn);
    strip.facing = strip.heading = strip.dirX;
    if (strip.dirX != direction) strip.turning = true;
    endHop(strip);
    // Runs after the strip's own movement, so the player is placed against where the strip now
    // stands.
    if (parts.isWall) pushPlayerOut(strip);
    strip.animate();
}

// Does not look at dead: the callers deal with death first, so a dying enemy goes on with its step
// even out of view.
bool liveAndWatched(Enemy& enemy) { return enemy.isOnScreen() || enemy.linkedNumber != -1; }

}  // namespace

Enemy22::Enemy22(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy22::~Enemy22() = default;

void Enemy22::init() {
    initEnemy(*this, kBacoBar);
    touchPushSpeed = 10;
}

// A crunched row goes straight to the final state, with the speed and shape set and crunching left
// false, so no crunch cycle plays. Shorter rows keep the defaults for what they omit.
void Enemy22::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() >= 3) {
        standing = managers::propValueToNumber(params[2]) == 1;
        walking = !standing;
    }
    if (params.size() >= 4) patrolEndColumn = managers::propValueToNumber(params[3]);
    if (params.size() >= 5 && managers::propValueToNumber(params[4]) == 1) {
        baseSpeed = crunchedSpeed;
        crunched = true;
        takeCrunchedShape();
    }
}

void Enemy22::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    startColumn = col;
    // A standing bar keeps the direction its row gave it. A walking one placed on column 5 with
    // its far end on 12 starts with dirX 1.
    if (!standing) dirX = startColumn <= patrolEndColumn ? 1 : -1;
}

void Enemy22::update() {
    // Taken from baseSpeed anew on each step, which is how the higher speed set by a crunch
    // reaches the walk.
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this);
        return;
    }
    if (!liveAndWatched(*this)) return;
    const bool walks = !stunned && !unstunning && !hopping && !crunching && !standing;
    // The bar stops being a wall as soon as the crunch starts, so the player who has just stomped
    // it is not thrown aside and hurt.
    stripStep(*this, startColumn, patrolEndColumn, {walks, true, !crunched && !crunching});
}

const AnimDef& Enemy22::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    // Must come before the wobble test, because stun sets crunching and stunned together and the
    // wobble would otherwise hide the crunch.
    if (crunching) return findCycle("crunchCycleFrames");
    if (stunned && !crunched) return findCycle("wobbleCycleFrames");
    if (turning) return findCycle(crunched ? "turncrunchCycleFrames" : "turnCycleFrames");
    if (walking) return findCycle(crunched ? "walkcrunchCycleFrames" : "walkCycleFrames");
    return findCycle("standCycleFrames");
}

// The end of the crunch is what makes the bar killable: crunched is set here, and clearing stunned
// lets it walk.
void Enemy22::onCycleComplete() {
    if (cycleName == "turn" || cycleName == "turncrunch") {
        turning = false;
    } else if (cycleName == "crunch") {
        crunching = false;
        crunched = true;
        stunned = false;
    } else if (cycleName == "wobble") {
        stunned = false;
        frame = kCrunchedStandFrame;
        listIndex = 0;
        cycleName = "stand";
    }
}

// The first stomp crunches, one during the crunch is ignored, and a later one kills. Without the
// middle case, repeated contact could restart the crunch. Shape and base speed change at once, and
// a bar that was standing becomes a walker.
void Enemy22::stun() {
    if (crunched) {
        hitAwayFromPlayer(*this, "none");
        return;
    }
    if (crunching) return;
    crunching = true;
    baseSpeed = crunchedSpeed;
    stunned = true;
    takeCrunchedShape();
    walking = true;
    standing = false;
    playNearOrFar(*this, "bacobar_crunch.wav");
    if (staysDead) rewriteRowAsCrunched();
}

// The tall bar's flag is set directly and not through wobble, so touching the player makes no
// wiggle sound.
void Enemy22::onHurtPlayer() {
    if (crunched) {
        hopInPlace(*this);
    } else {
        stunned = true;
    }
}

// A result of false tells the caller that nothing was killed. During the crunch a hit has no
// effect at all.
bool Enemy22::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    if (crunched) return Enemy::hit(hitDamage, direction, fromBullet, weapon);
    if (!crunching) wobble(*this);
    return false;
}

void Enemy22::despawn() { despawnWithLinkedObject(*this); }

void Enemy22::takeCrunchedShape() {
    hitBox = kCrunchedBox;
    useStompBox = false;
}

// number counts from 1, hence the subtraction; when it matches no entry in the room's list,
// nothing is written. Column and row are the present ones, not those of the original placement.
void Enemy22::rewriteRowAsCrunched() const {
    data::Room* current = root && root->dataManager ? root->dataManager->currentRoom : nullptr;
    if (!current) return;
    if (const auto index = engine::toIndexInRange(number - 1, current->enemyArray.size())) {
        data::PropRow row;
        // After type, column and row the values follow setParams' order: the facing, 1 for staying
        // dead, 0 for not standing, and at the end 1 for crunched. this->row is spelled out
        // because the local row hides the member.
        for (double value : {22.0, col, this->row, facing, 1.0, 0.0, 10.0, 1.0}) row.emplace_back(value);
        current->enemyArray[*index] = row;
    }
}

Enemy23::Enemy23(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy23::~Enemy23() = default;

void Enemy23::init() { initEnemy(*this, kBacoBurn); }

void Enemy23::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() >= 3) patrolEndColumn = managers::propValueToNumber(params[2]);
}

void Enemy23::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    startColumn = col;
    dirX = startColumn > patrolEndColumn ? -1 : 1;
}

void Enemy23::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        // Broken up: its bacobites carry on, and it goes at once.
        applyGravity(false);
        // A single step and then despawn, with no fall out of view as deadStep would be left to
        // handle; the hoppers already exist by now, since hit creates them.
        move(dirX, 0, 0, false, false, false, actortiles::kNoSpeedOverride);
        animate();
        despawn();
        return;
    }
    if (!liveAndWatched(*this)) return;
    // A far end equal to the starting column means no patrol: the strip stands still but goes on
    // blocking and wobbling.
    const bool patrols = patrolEndColumn != startColumn;
    const bool walks = patrols && !stunned && !unstunning && !hopping;
    stripStep(*this, startColumn, patrolEndColumn, {walks, patrols, true});
}

const AnimDef& Enemy23::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    if (stunned) return findCycle("wobbleCycleFrames");
    if (turning) return findCycle("turnCycleFrames");
    if (walking) return findCycle("walkCycleFrames");
    return findCycle("standCycleFrames");
}

void Enemy23::onCycleComplete() {
    if (cycleName == "turn") {
        turning = false;
    } else if (cycleName == "wobble") {
        stunned = false;
        frame = 0;
        listIndex = 0;
        cycleName = "stand";
    }
}

// The weapon name matters: "stomp" is among the three that hit accepts, and another name would
// bring only a wobble.
void Enemy23::stun() { hitAwayFromPlayer(*this, "stomp"); }

void Enemy23::onHurtPlayer() { stunned = true; }

bool Enemy23::hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) {
    if (weapon != "groundpound" && weapon != "slide" && weapon != "stomp") {
        wobble(*this);
        return false;
    }
    // The base hit runs first and its result decides the split, so a strip that survives the blow
    // does not release hoppers.
    const bool killed = Enemy::hit(hitDamage, direction, fromBullet, weapon);
    if (killed) {
        playNearOrFar(*this, "bacoburn_crunch.wav");
        split();
    }
    return killed;
}

void Enemy23::despawn() { despawnWithLinkedObject(*this); }

void Enemy23::split() {
    managers::EnemyManager* enemies = root ? root->enemyManager.get() : nullptr;
    if (!enemies) return;
    // A strip on row 9 leaves hoppers on rows 9, 8 and 7. They get an empty parameter row, so
    // their direction comes from the random draw in their spawn.
    for (double rise = 0; rise < 3; ++rise)
        enemies->createEnemy(col, row - rise, 24, 1, 1, enemies->idCounter + 1, {});
}

Enemy24::Enemy24(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy24::~Enemy24() = default;

void Enemy24::init() { initEnemy(*this, kBacobite); }

void Enemy24::setParams(const data::PropRow& params) {
    if (!params.empty()) dirX = facing = heading = -managers::propValueToNumber(params[0]);
}

void Enemy24::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    // A draw of exactly 0 would name a look that does not exist.
    variant = std::max(1.0, std::ceil(gameRandom() * 3));
    // It starts in the air and counts as stunned until its first step on the ground, where update
    // clears the flag.
    stunned = true;
    airborne = true;
    // Each look owns two neighbouring cells of the six-column sheet, so variants 1, 2 and 3 start
    // at frames 0, 2 and 4.
    frame = (variant - 1) * 2;
    vy = -std::round(gameRandom() * 4);
    // Replaces whatever direction was set before; facing and heading catch up in update.
    dirX = gameRandom() > 0.5 ? 1 : -1;
}

void Enemy24::update() {
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        deadStep(*this);
        return;
    }
    if (!liveAndWatched(*this)) return;
    checkFall();
    if (airborne) {
        applyGravity(true);
        // Tested again because applyGravity may just have landed it, and a landed hopper must not
        // slide sideways.
        if (airborne) move(dirX, 0, 0, true, false, true, actortiles::kNoSpeedOverride);
    }
    facing = heading = dirX;
    if (!airborne) {
        // Grounded steps alone are counted. On the 15th it reverses and jumps, so successive hops
        // go opposite ways and it stays around one place. The sideways move of the new hop begins
        // on the next step.
        hopCount += 1;
        if (hopCount >= hopDelay) {
            dirX = facing = heading = -dirX;
            airborne = true;
            vy = jumpSpeed;
            hopCount = 0;
            playSoundInView(*this, "jump_bacobite.wav");
        }
        stunned = false;
    }
    animate();
}

const AnimDef& Enemy24::currentCycle() {
    // Variant 2 must give "stand2CycleFrames"; std::to_string on a double would yield "2.000000"
    // and match no cycle.
    const std::string look = engine::numberToString(variant);
    return findCycle((dead ? "die" : "stand") + look + "CycleFrames");
}

void Enemy24::stun() { hitAwayFromPlayer(*this, "none"); }

}  // namespace dumoGame::models::enemies
