/*
 * Moves and animates the effects that decorate the player: dizzy stars, the holding cheese,
 * checkpoint stars and stun sparkles. init copies a fixed look onto the effect and spawn places
 * it; after that update settles position and state flags before calling animate. currentCycle
 * turns those flags into the cycle to play, and onCycleComplete changes them when a cycle ends.
 * While followPlayer is set, the place is derived from the player; clearing it lets the cheese
 * rest or a checkpoint star fly off. The cheese also acts on the player, whom it frees once its
 * last layer is gone.
 */
#include "PlayerEffects.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRandom.h"
#include "GameRoot.h"

namespace dumoGame::models::effects {

namespace {

constexpr EffectLook kDizzy{.className = "DizzyEffect", .sheetName = "effect_dizzy", .cellWidth = 80, .cellHeight = 40,
                            .cellCenterX = 40, .cellCenterY = 20, .anchorX = 40, .anchorY = 20, .sheetColumns = 16,
                            .sheetRows = 2, .inFront = true};
constexpr EffectLook kStuckCheese{.className = "StuckCheeseEffect", .sheetName = "effect_stuckcheese", .cellWidth = 72,
                                  .cellHeight = 72, .cellCenterX = 36, .cellCenterY = 36, .anchorX = 36, .anchorY = 40,
                                  .sheetColumns = 9, .sheetRows = 1, .inFront = true};
constexpr EffectLook kCheckpointStar{.className = "PlayerCheckpointEffect", .sheetName = "effect_playerstun",
                                     .cellWidth = 16, .cellHeight = 16, .cellCenterX = 8, .cellCenterY = 8,
                                     .anchorX = 8, .anchorY = 8, .sheetColumns = 5, .sheetRows = 1, .inFront = true};
constexpr EffectLook kStunSparkle{.className = "PlayerStunSparkleEffect", .sheetName = "effect_playerstunsparkle",
                                  .cellWidth = 16, .cellHeight = 16, .cellCenterX = 8, .cellCenterY = 8, .anchorX = 8,
                                  .anchorY = 8, .sheetColumns = 8, .sheetRows = 1, .inFront = true};

// Speeding up as it flies off.
constexpr double kFlyOffGrowth = 1.05;

constexpr double kCheeseLayers = 3;

// The bits a shaken cheese throws off: picture and place relative to the cheese.
struct CheeseBit {
    const char* piece;
    double dx;
    double dy;
};

constexpr CheeseBit kCheeseBits[] = {
    {"piece1", 0, 0}, {"piece2", -3, -1}, {"piece2", 3, -1}, {"piece3", 0, 0}, {"piece3", 0, 0},
};

}  // namespace

DizzyEffect::DizzyEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

void DizzyEffect::init() { applyLook(*this, kDizzy); }

// Off screen the stars freeze and stay.
void DizzyEffect::update() {
    if (!isOnScreen()) return;
    const characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (followPlayer) {
        stayWithPlayer();
        // The new cycle keeps the list position, so the stars go on from where they are.
        const char* turnTo = nullptr;
        // Facing and current cycle must disagree before anything is swapped, so a step without a
        // turn leaves label, cycleName and frame alone.
        if (player && player->facing == 1 && cycleName == "faceLeft") turnTo = "faceRight";
        if (player && player->facing == -1 && cycleName == "faceRight") turnTo = "faceLeft";
        if (turnTo) {
            label = cycleName = turnTo;
            frame = findCycle(label + "CycleFrames").frameAt(listIndex);
        }
    }
    animate();
}

const AnimDef& DizzyEffect::currentCycle() {
    return findCycle(label == "faceLeft" ? "faceLeftCycleFrames" : "faceRightCycleFrames");
}

StuckCheeseEffect::StuckCheeseEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

void StuckCheeseEffect::init() { applyLook(*this, kStuckCheese); }

// Off screen the cheese waits where it is. It comes down with the player and
// stays where the player comes to rest; a platform the player rides still
// carries it along.
void StuckCheeseEffect::update() {
    // The qualified call passes over this class's own isOnScreen, the column window further down,
    // and freezes the cheese by the base test instead.
    if (!Effect::isOnScreen()) return;
    characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (followPlayer) {
        stayWithPlayer();
        // Landing alone is not enough: on a ridden platform followPlayer stays set, or the cheese
        // would be left behind as the platform moves on.
        if (player && !player->airborne && !player->riding) followPlayer = false;
    }
    animate();
    if (layers > 0) return;
    // A cheese the player no longer tracks has no one to free.
    if (player && player->stuckInCheese && player->cheeseEffectId == id)
        player->freeFromCheese();
    else
        removeWhenDone();
}

const AnimDef& StuckCheeseEffect::currentCycle() {
    // Keeps the cycle name within those that exist, since 0 would ask for "cheese0". This writes
    // the field, so a count of 0 lasts only until the next call; update tests layers right after
    // animate for that reason. With layers 3 and breaking set, the name is
    // "jumpCheese3CycleFrames".
    if (layers < 1) layers = 1;
    const int shown = static_cast<int>(layers);
    return findCycle((breaking ? "jumpCheese" : "cheese") + std::to_string(shown) + "CycleFrames");
}

// The end of a resting "cheese" cycle is ignored. The end of "jumpCheese3" clears breaking and
// leaves layers at 2, so "cheese2" is chosen next.
void StuckCheeseEffect::onCycleComplete() {
    if (cycleName != "jumpCheese3" && cycleName != "jumpCheese2" && cycleName != "jumpCheese1") return;
    breaking = false;
    layers -= 1;
}

bool StuckCheeseEffect::isOnScreen() { return inColumnWindow(3); }

// Only starts the break: layers drops later, when the jump cycle ends. The flag is set before the
// manager is checked, so the layer still comes off when no bits can be made. A cheese at (100, 50)
// throws its "piece2" bits from (97, 49) and (103, 49).
void StuckCheeseEffect::breakApart() {
    breaking = true;
    if (!root || !root->effectManager) return;
    for (const CheeseBit& bit : kCheeseBits)
        root->effectManager->createEffect(x + bit.dx, y + bit.dy, "CheeseBitEffect", bit.piece, false, 0, 0);
}

void StuckCheeseEffect::resetLayers() { layers = kCheeseLayers; }

PlayerCheckpointEffect::PlayerCheckpointEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

void PlayerCheckpointEffect::init() {
    applyLook(*this, kCheckpointStar);
    speed = 12;
    maxSpeed = 12;
}

void PlayerCheckpointEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                                   bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // Turns the star's number into a head start on the orbit; "star1" keeps phase 0. One step is
    // maxSpeed / radius = 12 / 48 = 0.25 radians, so "star2", at -60 degrees or -1.047 radians,
    // gets phase -4.19. init must have set maxSpeed before this divides by it.
    for (int star = 2; star <= 6; ++star) {
        if (label != "star" + std::to_string(star)) continue;
        const double angle = (star - 1) * -60 * std::numbers::pi / 180;
        phase = angle / (maxSpeed / radius);
    }
    centerX = x;
    centerY = y;
}

void PlayerCheckpointEffect::update() {
    if (!isOnScreen()) {
        removeWhenDone();
        return;
    }
    phase += 1;
    if (followPlayer) {
        // Measured against the old centre, before the player's movement shifts it, so that the
        // velocity below holds the orbit's motion alone and not the player's.
        const double oldX = x - centerX;
        const double oldY = y - centerY;
        const double w = turn * maxSpeed / radius;
        if (root && root->player) {
            centerX = root->player->x + offsetX;
            centerY = root->player->y + offsetY;
        }
        x = std::round(std::cos(phase * w) * radius + centerX);
        y = std::round(std::sin(phase * w) * radius + centerY);
        velocityX = (x - centerX) - oldX;
        velocityY = (y - centerY) - oldY;
    } else {
        // Starts from the last orbit step, roughly 12 pixels long, and lengthens it by 5 percent a
        // step without changing its direction.
        velocityX *= kFlyOffGrowth;
        velocityY *= kFlyOffGrowth;
        x += velocityX;
        y += velocityY;
    }
    refreshTile();
    age += 1;
    // With orbitFrames 20 the star makes 20 steps of 0.25 radians, 5 radians or about 286 degrees,
    // and flies off from the next step.
    if (age >= orbitFrames && followPlayer) followPlayer = false;
    animate();
}

const AnimDef& PlayerCheckpointEffect::currentCycle() { return labelCycle(*this, "star1"); }

PlayerStunSparkleEffect::PlayerStunSparkleEffect(GameRoot* gameRoot)
    : Effect(gameRoot),
      animCycle("anim", 1, 0, -1, std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1}),
      waitCycle("wait", 1, 0, 0, std::vector<double>{99}) {}

void PlayerStunSparkleEffect::init() { applyLook(*this, kStunSparkle); }

void PlayerStunSparkleEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                                    bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // Kept apart from offsetX and offsetY, which newSpot overwrites; adding each random shift to
    // the previous one would let the sparkle wander away. They must be set before newSpot reads
    // them.
    baseOffsetX = fromPlayerX;
    baseOffsetY = fromPlayerY;
    newSpot();
}

void PlayerStunSparkleEffect::newSpot() {
    waited = 0;
    waitFrames = std::floor(15 * gameRandom());
    double dx = std::floor(40 * gameRandom() + 0.5) - 20;
    const double dy = std::floor(40 * gameRandom() + 0.5) - 20;
    // Level with the point, the sparkle is pushed 20 pixels further out on the side it already
    // has: dx -10 with dy 0 becomes -30, and dx 0 becomes 20. At dy -20 or 20 it is clear
    // vertically, so dx stays as drawn.
    if (dy > -20 && dy < 20) dx += dx < 0 ? -20 : 20;
    offsetX = baseOffsetX + dx;
    offsetY = baseOffsetY + dy;
}

void PlayerStunSparkleEffect::update() {
    if (!isOnScreen()) {
        removeWhenDone();
        return;
    }
    waited += 1;
    if (followPlayer) stayWithPlayer();
    animate();
}

// waited grows before animate in update, so a drawn wait of 0 or 1 lets the twinkle start on the
// first step.
const AnimDef& PlayerStunSparkleEffect::currentCycle() { return waited >= waitFrames ? animCycle : waitCycle; }

void PlayerStunSparkleEffect::onCycleComplete() { newSpot(); }

}  // namespace dumoGame::models::effects
