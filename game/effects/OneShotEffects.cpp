/*
 * Gives splats, blasts, smoke, dust and laugh letters their sheet layouts and their behaviour per
 * step. init applies a look, spawn records the starting state, and update moves the effect and
 * advances its animation until onCycleComplete asks for removal. The simplest effects differ only
 * in the look they hand to OneShotEffect, while the smoke ring, dust and laugh letters add
 * movement of their own. Where an update moves the effect, it does so before calling animate. Dust
 * needs init to run before spawn, because its hop takes a speed that init sets.
 */
#include "OneShotEffects.h"

#include "ActorTiles.h"

namespace dumoGame::models::effects {

namespace {

using actortiles::kNoSpeedOverride;

// OneShotEffect keeps a reference to its look, not a copy, so these are constants at namespace
// scope, which live as long as the program. Each cell centre is half the cell size, rounded down.
// The anchor is set separately: here it is at 29, 10 pixels left of the centre at 39.
constexpr EffectLook kBlueberrySplat{.className = "BlueberrySplatEffect", .sheetName = "effect_blueberrysplat",
                                     .cellWidth = 78, .cellHeight = 72, .cellCenterX = 39, .cellCenterY = 36,
                                     .anchorX = 29, .anchorY = 36, .sheetColumns = 6, .sheetRows = 1, .inFront = true};
constexpr EffectLook kCheeseSplat{.className = "CheeseSplatEffect", .sheetName = "effect_cheesesplat", .cellWidth = 78,
                                  .cellHeight = 72, .cellCenterX = 39, .cellCenterY = 36, .anchorX = 29, .anchorY = 36,
                                  .sheetColumns = 6, .sheetRows = 1, .inFront = true};
constexpr EffectLook kChiliSplat{.className = "ChiliSplatEffect", .sheetName = "effect_chilisplat", .cellWidth = 78,
                                 .cellHeight = 72, .cellCenterX = 39, .cellCenterY = 36, .anchorX = 29, .anchorY = 36,
                                 .sheetColumns = 6, .sheetRows = 1, .inFront = true};
constexpr EffectLook kSauceSplat{.className = "SauceSplatEffect", .sheetName = "effect_saucesplat", .cellWidth = 78,
                                 .cellHeight = 72, .cellCenterX = 39, .cellCenterY = 36, .anchorX = 29, .anchorY = 36,
                                 .sheetColumns = 6, .sheetRows = 1, .inFront = true};
constexpr EffectLook kExplosion{.className = "ExplosionEffect", .sheetName = "effect_explosion", .cellWidth = 130,
                                .cellHeight = 95, .cellCenterX = 65, .cellCenterY = 47, .anchorX = 65, .anchorY = 70,
                                .sheetColumns = 21, .sheetRows = 1, .inFront = true};
constexpr EffectLook kStarburst{.className = "StarburstEffect", .sheetName = "effect_starburst", .cellWidth = 80,
                                .cellHeight = 80, .cellCenterX = 40, .cellCenterY = 40, .anchorX = 40, .anchorY = 40,
                                .sheetColumns = 19, .sheetRows = 1, .inFront = true};
constexpr EffectLook kRomanTrail{.className = "RomanTrailEffect", .sheetName = "effect_romantrail", .cellWidth = 24,
                                 .cellHeight = 24, .cellCenterX = 12, .cellCenterY = 12, .anchorX = 12, .anchorY = 12,
                                 .sheetColumns = 4, .sheetRows = 1, .inFront = true};
constexpr EffectLook kSmokeRing{.className = "SmokeRingEffect", .sheetName = "effect_smokering", .cellWidth = 56,
                                .cellHeight = 130, .cellCenterX = 28, .cellCenterY = 65, .anchorX = 28, .anchorY = 65,
                                .sheetColumns = 15, .sheetRows = 1, .inFront = true};
constexpr EffectLook kDust{.className = "DustEffect", .sheetName = "dust_effect_sheet", .cellWidth = 20,
                           .cellHeight = 20, .cellCenterX = 10, .cellCenterY = 10, .anchorX = 10, .anchorY = 10,
                           .sheetColumns = 7, .sheetRows = 1, .inFront = true};
constexpr EffectLook kLaugh{.className = "LaughEffect", .sheetName = "effect_laugh", .cellWidth = 36, .cellHeight = 36,
                            .cellCenterX = 18, .cellCenterY = 18, .anchorX = 18, .anchorY = 18, .sheetColumns = 25,
                            .sheetRows = 1, .inFront = true};

// Zero gives 0, which dust takes as no sideways drift; 7.5 gives 1 and -0.2 gives -1.
double signOf(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

}  // namespace

// The look must outlive the effect, because init reads it through the stored reference after
// construction.
OneShotEffect::OneShotEffect(GameRoot* gameRoot, const EffectLook& effectLook) : Effect(gameRoot), look(effectLook) {}

void OneShotEffect::init() { applyLook(*this, look); }

void OneShotEffect::update() { animate(); }

const AnimDef& OneShotEffect::currentCycle() { return findCycle("animCycleFrames"); }

void OneShotEffect::onCycleComplete() { removeWhenDone(); }

BlueberrySplatEffect::BlueberrySplatEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kBlueberrySplat) {}
CheeseSplatEffect::CheeseSplatEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kCheeseSplat) {}
ChiliSplatEffect::ChiliSplatEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kChiliSplat) {}
SauceSplatEffect::SauceSplatEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kSauceSplat) {}
ExplosionEffect::ExplosionEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kExplosion) {}
StarburstEffect::StarburstEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kStarburst) {}
RomanTrailEffect::RomanTrailEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kRomanTrail) {}
SmokeRingEffect::SmokeRingEffect(GameRoot* gameRoot) : OneShotEffect(gameRoot, kSmokeRing) {}

// Replaces the base update, so it has to call animate itself, or the ring would not play. The
// position is taken from the player first, so the picture of this step goes with the current
// place.
void SmokeRingEffect::update() {
    if (followPlayer) stayWithPlayer();
    animate();
}

DustEffect::DustEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

// Heights grow downward, so the hop speed is negative.
void DustEffect::init() {
    applyLook(*this, kDust);
    speed = 2;
    gravity = 1;
    baseGravity = 1;
    jumpSpeed = -4;
}

// Dust never follows the player: the offsets only give the puff's directions.
void DustEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
                       double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // With another label dirX, airborne and vy stay as they were, and update tests the same label
    // before it moves the puff.
    if (label != "anim") return;
    // Only the signs of the offsets count. Offsets of -12 and -3 give dirX -1 and vy -4, a hop to
    // the left; 0 and 5 give a straight drop from rest; 6 and 0 give a drift to the right without
    // gravity.
    dirX = signOf(fromPlayerX);
    airborne = fromPlayerY != 0;
    if (fromPlayerY > 0) vy = 0;
    if (fromPlayerY < 0) vy = jumpSpeed;
}

void DustEffect::update() {
    // A puff out of view asks for removal without waiting for its cycle to complete.
    if (!isOnScreen()) {
        removeWhenDone();
        return;
    }
    if (label == "anim") {
        if (airborne) applyGravity(false);
        if (dirX != 0) move(dirX, 0, 0, false, false, false, kNoSpeedOverride);
    }
    animate();
}

const AnimDef& DustEffect::currentCycle() { return findCycle("piece1CycleFrames"); }

void DustEffect::onCycleComplete() { removeWhenDone(); }

LaughEffect::LaughEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

void LaughEffect::init() { applyLook(*this, kLaugh); }

void LaughEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
                        double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // Read after the base spawn, so the rise starts from the height the letter was really given.
    startY = y;
}

// No clamp at the top: a cycle longer than the rise lets the letter sink back
// along the same parabola.
void LaughEffect::update() {
    // The tick is read before it grows, so the first step stays at startY. With rise 330 and
    // duration 48, tick 24 gives t = 0.5 and a lift of 247.5, tick 48 the full 330, and tick 72 is
    // back at 247.5.
    const double t = tick / duration;
    tick += 1;
    y = startY - rise * t * (2 - t);
    refreshTile();
    animate();
}

// The label is part of the cycle's name: "ha" would look up "haCycleFrames", so a label works only
// if a cycle is named to match.
const AnimDef& LaughEffect::currentCycle() { return findCycle(label + "CycleFrames"); }

void LaughEffect::onCycleComplete() { removeWhenDone(); }

}  // namespace dumoGame::models::effects
