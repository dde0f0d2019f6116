#include "OneShotEffects.h"

#include "ActorTiles.h"

namespace dumoGame::models::effects {

namespace {

using actortiles::kNoSpeedOverride;

constexpr EffectLook kBlueberrySplat{"BlueberrySplatEffect", "effect_blueberrysplat", 78, 72, 39, 36, 29, 36, 6, 1, true};
constexpr EffectLook kCheeseSplat{"CheeseSplatEffect", "effect_cheesesplat", 78, 72, 39, 36, 29, 36, 6, 1, true};
constexpr EffectLook kChiliSplat{"ChiliSplatEffect", "effect_chilisplat", 78, 72, 39, 36, 29, 36, 6, 1, true};
constexpr EffectLook kSauceSplat{"SauceSplatEffect", "effect_saucesplat", 78, 72, 39, 36, 29, 36, 6, 1, true};
constexpr EffectLook kExplosion{"ExplosionEffect", "effect_explosion", 130, 95, 65, 47, 65, 70, 21, 1, true};
constexpr EffectLook kStarburst{"StarburstEffect", "effect_starburst", 80, 80, 40, 40, 40, 40, 19, 1, true};
constexpr EffectLook kRomanTrail{"RomanTrailEffect", "effect_romantrail", 24, 24, 12, 12, 12, 12, 4, 1, true};
constexpr EffectLook kSmokeRing{"SmokeRingEffect", "effect_smokering", 56, 130, 28, 65, 28, 65, 15, 1, true};
constexpr EffectLook kDust{"DustEffect", "dust_effect_sheet", 20, 20, 10, 10, 10, 10, 7, 1, true};
constexpr EffectLook kLaugh{"LaughEffect", "effect_laugh", 36, 36, 18, 18, 18, 18, 25, 1, true};

double signOf(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

}  // namespace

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

void SmokeRingEffect::update() {
    if (followPlayer) stayWithPlayer();
    animate();
}

DustEffect::DustEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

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
    if (label != "anim") return;
    dirX = signOf(fromPlayerX);
    airborne = fromPlayerY != 0;
    if (fromPlayerY > 0) vy = 0;
    if (fromPlayerY < 0) vy = jumpSpeed;
}

void DustEffect::update() {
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
    startY = y;
}

// No clamp at the top: a cycle longer than the rise lets the letter sink back
// along the same parabola.
void LaughEffect::update() {
    const double t = tick / duration;
    tick += 1;
    y = startY - rise * t * (2 - t);
    refreshTile();
    animate();
}

const AnimDef& LaughEffect::currentCycle() { return findCycle(label + "CycleFrames"); }

void LaughEffect::onCycleComplete() { removeWhenDone(); }

}  // namespace dumoGame::models::effects
