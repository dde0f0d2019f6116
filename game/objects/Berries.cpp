/*
 * Implements berry platforms: one that drops after the player steps on it, and a pair that switch
 * on and off by a timer. The dropping berry hangs, falls, splats and refills; its flags choose the
 * animation cycle, and the end of the splat and refill cycles moves it on. The timed berries count
 * updates in stateTimer, which activate and deactivate set back to 0. In an update the animation
 * runs first, then the surface height is read for the new frame, and the riders are placed last.
 */
#include "Berries.h"

#include <cmath>
#include <string>

#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "ObjectSteps.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"

namespace dumoGame::models::objects {

namespace {

using managers::propValueToNumber;

ObjectLook berryLook(double type, const std::string& displayName, const std::string& sheet) {
    return {.type = type, .displayName = displayName, .sheetName = sheet, .cellWidth = 55, .cellHeight = 55,
            .sheetColumns = 23, .sheetRows = 1, .cellCenterX = 27, .cellCenterY = 27, .anchorX = 27, .anchorY = 27,
            .hitBox = {.x = -20, .y = -27, .width = 40, .height = 50}, .feetOffset = 15, .halfWidth = 15,
            .headHeight = 15};
}

// A sound of the berry, heard by its distance to the player.
void playBerrySound(const GameObject& berry, const std::string& name, double volumeFactor = 1) {
    if (berry.root && berry.root->soundManager)
        berry.root->soundManager->playSound(name, false, berry.soundVolume() * volumeFactor, berry.soundPan());
}

// "<stem>1.wav" to "<stem><count>.wav", drawn from the game's random numbers.
std::string numberedSound(const std::string& stem, double count) {
    // With a count of 3, a draw of 0.5 gives ceil(1.5) = 2.
    return stem + engine::numberToString(std::ceil(count * gameRandom())) + ".wav";
}

// The rider stands on ground of its own: a slope, a thru-block or a solid tile under a foot.
bool standsOnItsOwn(Character& rider) {
    if (rider.slopeKind != 0 || rider.isOnThruBlock()) return true;
    // Samples one pixel below the rider, so that ground just touching the feet is found. The
    // answer is left in the rider's own solidFeet flags.
    rider.sampleTiles(rider.x, rider.y + 1);
    return rider.solidFeetLeft || rider.solidFeetRight;
}

}  // namespace

void GameObject14::init() {
    applyLook(*this, berryLook(14, "Drop Berry", "object_dropberry"));
    maxHealth = health = 3;
    inFront = false;
    isPlatform = true;
    gravity = baseGravity = 2;
    active = true;
}

void GameObject14::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                         const data::PropRow& params) {
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    // Kept because row changes during the fall and the berry has to grow back here.
    homeRow = row;
    cycleName = hangCycle.name;
    // A random place in the cycle, 6 for a draw of 0.5, lets neighbouring berries move out of
    // step.
    listIndex = std::floor(gameRandom() * 12);
}

// The order matters: stoodOn stays set through the fall and the splat, so those states have to be
// tested before it.
const AnimDef& GameObject14::currentCycle() {
    if (splatting) return splatCycle;
    if (airborne) return fallCycle;
    if (refilling) return refillCycle;
    if (stoodOn) return standCycle;
    return hangCycle;
}

void GameObject14::onCycleComplete() {
    if (cycleName == splatCycle.name) {
        airborne = stoodOn = splatting = false;
        refilling = true;
        isPlatform = false;
        // update compares the timer for equality, so it must start from 0 for the next drop.
        dropTimer = 0;
        releaseRiders(*this);
        const double tile = tileSizeOf(*this);
        row = homeRow;
        // The middle of the home tile: with 50-pixel tiles, home row 4 gives 225.
        y = tile * homeRow + tile / 2;
        // It grows back at home: nothing is drawn on the way there.
        prevY = y;
    } else if (cycleName == refillCycle.name) {
        airborne = stoodOn = refilling = false;
        // Only a fully grown berry can be landed on again; splat and the refill keep this off.
        isPlatform = true;
    }
}

void GameObject14::onRiderLand(Character* character) {
    GameObject::onRiderLand(character);
    // The base class may not have taken the rider, so ridingObject is checked. Other characters
    // can ride without setting off the drop.
    if (character->ridingObject != this || !character->isPlayer()) return;
    if (!stepSoundPlayed) playBerrySound(*this, numberedSound("dropberry_step", 3));
    stepSoundPlayed = stoodOn = true;
}

void GameObject14::onRiderLeave(Character* character) {
    GameObject::onRiderLeave(character);
    // Only the sound is reset. stoodOn stays set, so the berry still drops after the player has
    // jumped off.
    if (character->isPlayer()) stepSoundPlayed = false;
}

void GameObject14::update() {
    storeRestorePoint(false);
    if (hurt) return;
    if (stoodOn && !airborne) {
        dropTimer += 1;
        // Once airborne is set the timer stops, so drop runs once for each fall.
        if (dropTimer == dropDelay) drop();
    } else if (airborne) {
        fallStep();
    }
    animate();
    topSurfaceOffset = offsetAtFrame(riderOffsets, frame, topSurfaceOffset);
    carryRiders();
}

void GameObject14::fallStep() {
    applyGravity(true);
    const double roomRows = root && root->levelView ? root->levelView->roomRows : 0;
    // The fall ends when applyGravity has cleared airborne or the berry passes the room's last
    // row. Without a level view roomRows is 0, and it splats as soon as its row is 0 or more.
    if (!airborne || row >= roomRows) splat();
}

void GameObject14::drop() {
    airborne = true;
    vy = 0;
    playBerrySound(*this, numberedSound("dropberry_drop", 2));
    // Riders with ground of their own stay there instead of being pulled down. The walk is
    // backwards because onRiderLeave may shorten the list.
    for (size_t i = riders.size(); i-- > 0;)
        if (i < riders.size() && standsOnItsOwn(*riders[i])) onRiderLeave(riders[i]);
}

void GameObject14::splat() {
    playBerrySound(*this, "watersplash.wav", 1.0 / 3);
    isPlatform = false;
    airborne = false;
    splatting = true;
    // The riders are thrown upwards (negative vy) while the list still names them; only then are
    // they released.
    for (Character* rider : riders) {
        rider->airborne = true;
        rider->vy = -12;
    }
    releaseRiders(*this);
}

void GameObject14::carryRiders() {
    const double tile = tileSizeOf(*this);
    const bool fallingDown = airborne && vy > 0;
    for (size_t i = riders.size(); i-- > 0;) {
        if (i >= riders.size()) continue;
        Character* rider = riders[i];
        if (rider->slopeKind != 0) {
            onRiderLeave(rider);
            continue;
        }
        // With y 300, anchorY 27, a feetOffset of 15 and no surface offset, the rider is put at
        // 258. A positive surface offset lowers it.
        const double targetY = y - anchorY - rider->feetOffset + topSurfaceOffset;
        if (fallingDown) {
            // A rider that the tiles hold back is thrown off instead of pushed into them.
            rider->sampleTiles(rider->x, targetY);
            if (rider->solidFeetLeft || rider->solidFeetRight) {
                rider->airborne = true;
                rider->vy = -6;
                onRiderLeave(rider);
                continue;
            }
        }
        rider->y = targetY;
        // The row is derived from the new y at once, so that the two agree.
        rider->row = std::floor(rider->y / tile);
    }
}

bool GameObject14::isOnScreen() { return inColumnWindow(4); }

void GameObject15::init() {
    applyLook(*this, berryLook(15, "On Berry", "object_onberry"));
    maxHealth = health = 3;
    inFront = false;
    isPlatform = true;
    isMovingPlatform = true;
    active = true;
    // Runs from frame 3 up to 10 and back to 4, so starting over at 3 doubles no frame.
    activeCycle = listCycle("active", 0, {3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4});
    inactiveCycle = AnimDef("inactive", 1, 0, 0, 0, 0);
    activatingCycle = listCycle("activating", -1, {0, 1, 2});
    deactivatingCycle = listCycle("deactivating", -1, {2, 1});
}

void GameObject16::init() {
    GameObject15::init();
    // Has to follow the shared set-up, which would otherwise put the other berry's look over this
    // one.
    applyLook(*this, berryLook(16, "Off Berry", "object_offberry"));
}

// Reads the arguments in the order saveState writes them; missing ones keep their present values.
// {1, 100, 60, 30} starts on, stays on for 100 updates and off for 60, with 30 already counted.
void GameObject15::setParams(const data::PropRow& params) {
    if (!params.empty()) {
        const bool startsOn = argumentIsOne(params, 0);
        active = startsOn;
        inactive = !startsOn;
        startsActive = startsOn ? 1 : 0;
    }
    if (params.size() > 1) activeFrames = propValueToNumber(params[1]);
    if (params.size() > 2) inactiveFrames = propValueToNumber(params[2]);
    if (params.size() > 3) stateTimer = startPhase = propValueToNumber(params[3]);
}

const AnimDef& GameObject15::currentCycle() {
    if (activating) return activatingCycle;
    if (deactivating) return deactivatingCycle;
    // The last 20 updates give a warning: with activeFrames 100 the cycle changes when the timer
    // reaches 80.
    if (active) return stateTimer >= activeFrames - 20 ? almostCycle : activeCycle;
    return inactiveCycle;
}

void GameObject15::activate() {
    GameObject::activate();
    if (isInView()) playBerrySound(*this, type == 15 ? "blue_berry.wav" : "orange_berry.wav");
    stateTimer = 0;
}

void GameObject15::deactivate() {
    GameObject::deactivate();
    stateTimer = 0;
}

void GameObject15::onRiderLand(Character* character) {
    // A berry that is deactivating still accepts riders.
    if (inactive || activating) return;
    addRider(character);
}

bool GameObject15::carriesRider(Character* character) {
    const double left = x + hitBox.x;
    const double right = left + hitBox.width;
    // Edges that just touch count as over: at x 100 the box spans 80 to 120, so a rider with
    // halfWidth 10 is carried from 70 to 130.
    const bool over = !(left > character->x + character->halfWidth) && !(right < character->x - character->halfWidth);
    const bool rising = character->airborne && character->vy < 0;
    if (over && !rising && !noRide && !inactive) return true;
    // A failed test also lets the rider go, so this is more than a query.
    onRiderLeave(character);
    return false;
}

void GameObject15::update() {
    storeRestorePoint(false);
    if (hurt) return;
    stateTimer += 1;
    // The timer runs on past its limit during a change, so the two flags keep the change from
    // being started again at each update.
    if (active && stateTimer >= activeFrames && !activating && !deactivating)
        startDeactivating();
    else if (inactive && stateTimer >= inactiveFrames && !activating && !deactivating)
        startActivating();
    animate();
    topSurfaceOffset = offsetAtFrame(riderOffsets, frame, topSurfaceOffset);
    keepRidersOnTop(*this);
}

// Saves the starting state and phase, not the current ones, so the berry comes back as it was
// placed.
void GameObject15::saveState() {
    writeRow({data::PropValue(startsActive), data::PropValue(activeFrames), data::PropValue(inactiveFrames),
              data::PropValue(startPhase)},
             false);
}

void GameObject15::onRemove() { saveState(); }

bool GameObject15::isOnScreen() { return inColumnWindow(4); }

}  // namespace dumoGame::models::objects
