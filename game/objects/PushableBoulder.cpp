/*
 * Runs a boulder that the player pushes by walking into it, and that then rolls on, follows
 * slopes, carries riders and hits enemies it falls on. Each update settles the fall and the riders
 * first; then pushContact decides whether it is being pushed, changeSpeed turns that into a speed,
 * and roll moves it with its riders. That order matters, as each step reads what the one before it
 * set. pushSpeed is signed, negative to the left, while pushDirection keeps the side of the last
 * push.
 */
#include "PushableBoulder.h"

#include <algorithm>
#include <cmath>

#include "Audio.h"
#include "CustomerChar.h"
#include "GameRoot.h"
#include "ObjectActions.h"
#include "ObjectSteps.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "TileManager.h"

namespace dumoGame::models::objects {

namespace {

constexpr double kNoSpeedOverride = 2147483647;
// Must equal the sheet's column count in init, since currentCycle wraps the turning picture at it.
constexpr double kFrames = 30;

// Slope kinds that run downhill to the left, and to the right.
bool downhillLeft(double kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 7 || kind == 8; }
bool downhillRight(double kind) { return kind == 2 || kind == 5 || kind == 6 || kind == 9 || kind == 10; }

// True for a value of 0 as well, so a freshly reset pushTimer lets the first step act at once. A
// period of 0 never matches.
bool multipleOf(double value, double period) { return period != 0 && std::fmod(value, period) == 0; }

// Moves a character horizontally by distance in a direction, against the tiles.
void shove(Character& character, double direction, double distance) {
    character.move(direction, 0, 0, false, false, true, distance);
}

}  // namespace

void GameObject2::init() {
    applyLook(*this, {.type = 2, .displayName = "Pushable Boulder", .sheetName = "object_pushboulder", .cellWidth = 96,
                      .cellHeight = 96, .sheetColumns = 30, .sheetRows = 1, .cellCenterX = 48, .cellCenterY = 48,
                      .anchorX = 48, .anchorY = 80, .hitBox = {.x = -40, .y = -56, .width = 80, .height = 72}});
    health = maxHealth = 3;
    inFront = false;
    isPlatform = true;
    isMovingPlatform = false;
    riderSpeed = 8;
    stampKind = "collision";
    stampWidth = stampHeight = 2;
    stampWhenActive = stampWhenInactive = false;
    gravity = baseGravity = 2;
    active = true;
    acceptsBullets = acceptsWeapons = acceptsObjects = false;
    pushable = true;
    saveAtCheckpoint = true;
    // The entry for frame 0, used until placeRiders looks up the frame shown.
    topSurfaceOffset = riderOffsets.front();
}

void GameObject2::saveState() { writeRow({}, true); }

bool GameObject2::isOnScreen() { return columnWithinView(*this, 4, 4); }

// This changes state: while rolling, each call turns the picture by rewriting the cycle's single
// frame, so an extra call in a step would spin it faster.
const AnimDef& GameObject2::currentCycle() {
    if (rolling) {
        const double d = dirX < 0 ? -1 : 1;
        const double pace = std::fabs(pushSpeed);
        double advance = 0;
        if (pace == maxPushSpeed)
            advance = 3 * d;
        else if (pace >= 3)
            advance = 2 * d;
        else if (pace >= 2)
            advance = d;
        else if (pushSpeed != 0 && root && root->playState && multipleOf(root->playState->levelTime, 2))
            advance = d;
        // The frame wraps both ways: 29 plus 3 becomes 2, and 1 minus 3 becomes 28.
        double shown = movingCycle.frames.front() + advance;
        if (shown >= kFrames) shown -= kFrames;
        if (shown < 0) shown += kFrames;
        movingCycle.frames.front() = shown;
    }
    return movingCycle;
}

void GameObject2::update() {
    storeRestorePoint(false);
    if (hurt) return;
    checkFall();
    if (airborne) applyGravity(true);
    if (root && root->objectManager) root->objectManager->collidePlatforms(*this, true);
    animate();
    // Tested after the platform collision, so a boulder that has just landed or is rising hits
    // nobody.
    if (airborne && vy >= 0) hitEnemies();
    // Comes after the fall and the animation because a rider's height depends on both y and the
    // frame.
    placeRiders();

    characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (player) pushContact(*player);
    // The timer counts only while rolling. Reset to 0 otherwise, it makes a new push gain speed on
    // its very first step.
    if (player && rolling)
        changeSpeed(*player);
    else
        pushTimer = 0;
    if (rolling) roll();
    // Only flat ground ends the roll at speed 0. On a slope the speed may pass through 0 as the
    // boulder turns back downhill, and it must stay rolling for that.
    if ((rolling || beingPushed) && (pushSpeed == 0 || dirX == 0) && slopeKind == 0) {
        speed = pushSpeed = 0;
        rolling = beingPushed = false;
    }
    // The result is kept, so the tip is asked about on each pushed step until the call returns
    // true, and then no more.
    if (beingPushed && !pushTipDone && root) pushTipDone = root->dismissTrainingTip("push", true);
    rollingSoundStep();
}

void GameObject2::hitEnemies() {
    forLivingEnemiesIn(*this, getWorldRect(), [this](Enemy& enemy) { enemy.hit(500, dirX, true, "Boulder"); });
}

void GameObject2::placeRiders() {
    // The clamp keeps the index inside the table, so a frame past the end uses the last entry.
    // riderOffsets must not be empty.
    const size_t shown = size_t(std::clamp(frame, 0.0, double(riderOffsets.size() - 1)));
    topSurfaceOffset = riderOffsets[shown];
    for (size_t i = riders.size(); i-- > 0;) {
        Character* rider = riders[i];
        rider->y = y - anchorY - rider->feetOffset + topSurfaceOffset;
        rider->row = std::floor(rider->y / tileSizeOf(*this));
    }
}

void GameObject2::pushContact(characters::CustomerChar& player) {
    // A player riding the boulder also meets its hit box, so riders are ruled out here; otherwise
    // standing on top would count as a push.
    const bool touching = !static_cast<const Character&>(player).hurt && player.ridingObject != this && player.hitTestRect(getWorldRect());
    if (!touching) {
        // Only the push ends; rolling stays set, so the boulder coasts on after the player lets
        // go.
        beingPushed = false;
        return;
    }
    // Whether the player walks into it by its own control: the push-out below
    // is a move of its own, which would count as walking.
    const bool walks = player.walking;
    // 1 when the player is to the left and so pushes right; equal positions count as a push to the
    // left.
    const double s = x > player.x ? 1 : -1;
    const double left = x + hitBox.x;
    // Puts the hit boxes edge to edge. For a boulder at x 200 and a player box from -10 with width
    // 20, the target is 150 from the left and 250 from the right.
    const double targetX = s == 1 ? left - player.hitBox.width - player.hitBox.x : left + hitBox.width - player.hitBox.x;
    const double gap = targetX - player.x;
    if (gap != 0) shove(player, gap > 0 ? 1 : -1, std::fabs(gap));
    if (player.hanging) player.letGo();
    if (walks && !player.attacking) {
        if (player.pushSkill) {
            rolling = true;
            pushDirection = s;
            beingPushed = true;
            dirX = s;
        } else {
            player.walking = false;
        }
    } else if (!walks) {
        // A player who just stands in the way brings a rolling boulder to a halt.
        if (rolling) stop();
    } else if (!player.pushSkill) {
        player.walking = false;
    }
}

void GameObject2::changeSpeed(const characters::CustomerChar& player) {
    const bool ridden = player.ridingObject == this;
    if (beingPushed) {
        // A push against the motion changes the speed by 1 on every step, so 3 falls to 0 in three
        // steps. A push along it adds 1 only once per accelPeriod and no more once the maximum is
        // reached.
        const bool against = (pushSpeed > 0 && pushDirection == -1) || (pushSpeed < 0 && pushDirection == 1);
        if (against)
            pushSpeed += pushDirection;
        else if (-maxPushSpeed < pushSpeed && pushSpeed < maxPushSpeed && multipleOf(pushTimer, accelPeriod))
            pushSpeed += pushDirection;
    } else if (ridden || slopeKind == 0) {
        // This branch comes before the slope one, so a ridden boulder that is not pushed brakes
        // even on a slope and gets no downhill pull.
        if (ridden && multipleOf(pushTimer, rideDecelPeriod)) pushSpeed -= pushDirection;
        // roll keeps dirX at the sign of the speed, so subtracting it always brings the speed
        // nearer to 0.
        if (!ridden && pushSpeed != 0 && multipleOf(pushTimer, slowDecelPeriod)) pushSpeed -= dirX;
        // Rolled out on flat ground: a ducking rider under a low ceiling is
        // carried on rather than left stuck beneath it.
        if (slopeKind == 0 && pushSpeed == 0) {
            const TileManager* tiles = root ? root->tileManager.get() : nullptr;
            // Looks one tile above the player's own row; without a tile manager no ceiling is
            // assumed.
            const bool lowCeiling = tiles && tiles->getTile(player.col, player.row - 1, "collision") != 0;
            if (ridden && player.ducking && lowCeiling)
                pushSpeed = 2 * dirX;
            else
                stop();
        }
    } else {
        // The slope adds 1 per step with no timer, so an uphill roll slows, reverses and then
        // speeds up to the limit.
        if (downhillLeft(slopeKind)) pushSpeed -= 1;
        if (downhillRight(slopeKind)) pushSpeed += 1;
        pushSpeed = std::clamp(pushSpeed, -maxPushSpeed, maxPushSpeed);
    }
    pushTimer += 1;
}

void GameObject2::roll() {
    dirX = pushSpeed < 0 ? -1 : 1;
    // Kept to measure the distance really covered, since tiles may stop the boulder short of its
    // speed.
    const double before = x;
    if (pushSpeed != 0) shove(*this, dirX, std::fabs(pushSpeed));
    placeRiders();
    const double moved = std::fabs(x - before);
    for (size_t i = riders.size(); i-- > 0;) {
        Character* rider = riders[i];
        // A rider walking the way of the push is carried 4 less: when the boulder moves 6, the
        // rider is shoved 2.
        const double carried = rider->walking && rider->facing == pushDirection ? moved - 4 : moved;
        if (carried != 0) shove(*rider, pushDirection, carried);
        // The stored x follows the carried rider; the test covers a list shorter than the riders.
        if (i < riderLandX.size()) riderLandX[i] = rider->x;
        const double standY = y - anchorY - rider->feetOffset + topSurfaceOffset;
        // The shove may have changed the rider's height, so it is put back on the top surface.
        if (rider->y != standY) {
            rider->y = standY;
            rider->row = std::floor(rider->y / tileSizeOf(*this));
        }
    }
}

// beingPushed is left as it is; on flat ground update clears it in the same step, because the
// speed is now 0.
void GameObject2::stop() {
    pushSpeed = 0;
    rolling = false;
    dirX = 0;
}

void GameObject2::rollingSoundStep() {
    // A finished sound counts as not playing, so a new loop can replace it.
    const bool playing = rollingSound && !rollingSound->finished;
    // The slope-edge flags (a wall beside it on a slope; followSlope keeps them
    // off slopes too) rest the loop.
    const bool atSlopeEdge = wallLeft || wallRight;
    if ((rolling || beingPushed) && pushSpeed != 0 && !playing && !atSlopeEdge) {
        if (root && root->soundManager)
            rollingSound = root->soundManager->playSound("boulder.wav", true, soundVolume(), soundPan());
    } else if (playing) {
        if ((!beingPushed && pushSpeed == 0) || atSlopeEdge) {
            rollingSound->stop();
            rollingSound.reset();
        } else {
            // Volume follows the speed: at half of maxPushSpeed the loop plays at half its volume.
            rollingSound->setVolumeAndPan(soundVolume() * std::fabs(pushSpeed) / maxPushSpeed, soundPan());
        }
    }
}

void GameObject2::onRemove() {
    // The sound loops, so it would outlast the boulder if it were not stopped here.
    if (rollingSound) rollingSound->stop();
    rollingSound.reset();
    if (!noRide && health > 0) saveState();
}

}  // namespace dumoGame::models::objects
