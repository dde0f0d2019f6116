#include "PickupEffects.h"

#include <vector>

#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelText.h"
#include "Numbers.h"

namespace dumoGame::models::effects {

namespace {

constexpr EffectLook kBalloon{"ItemBalloonEffect", "item_balloon", 30, 92, 15, 46, 15, 18, 1, 1, true};
constexpr EffectLook kCoin{"ItemCoinEffect", "item_coin", 32, 32, 16, 16, 16, 16, 24, 1, true};
constexpr EffectLook kDaisy{"ItemDaisyEffect", "item_daisy", 32, 48, 16, 24, 16, 32, 12, 1, true};
constexpr EffectLook kFizzoCan{"ItemFizzoCanEffect", "item_fizzocan", 15, 29, 7, 14, 7, 13, 1, 1, true};
constexpr EffectLook kGoldHelmet{"ItemGoldHelmetEffect", "item_goldhelmet", 50, 34, 25, 17, 25, 18, 28, 1, true};
constexpr EffectLook kGummyWorm{"ItemGummyWormEffect", "item_gummyworm", 33, 16, 16, 8, 16, 8, 11, 1, true};
constexpr EffectLook kHeart{"ItemHeartEffect", "item_heart", 36, 32, 18, 16, 18, 16, 24, 1, true};
constexpr EffectLook kDumoCoin{"ItemDumoCoinEffect", "item_dumocoin", 50, 50, 25, 25, 25, 25, 24, 1, true};
constexpr EffectLook kRadishCoin{"ItemRadishCoinEffect", "item_radcoin", 50, 60, 25, 30, 25, 35, 24, 1, true};
constexpr EffectLook kSargeCoin{"ItemSargeCoinEffect", "item_sargecoin", 50, 50, 25, 25, 25, 25, 24, 1, true};
constexpr EffectLook kGlow{"ItemGlowEffect", "item_glow_effect", 150, 150, 75, 75, 75, 75, 10, 1, false};
constexpr EffectLook kWarpCoin{"WarpCoinEffect", "effect_warpcoin", 44, 44, 22, 22, 22, 22, 17, 1, true};

// One spin: speeding up to the side view, resting on it, and back.
std::vector<double> warpCoinFrames() {
    std::vector<double> frames;
    for (double f = 0; f <= 13; ++f) frames.push_back(f);
    frames.insert(frames.end(), {14, 14, 15, 15});
    frames.insert(frames.end(), 23, 16);
    for (double f = 15; f >= 0; --f) frames.push_back(f);
    return frames;
}

}  // namespace

ItemPopupEffect::ItemPopupEffect(GameRoot* gameRoot, const EffectLook& effectLook)
    : Effect(gameRoot), look(effectLook) {}

void ItemPopupEffect::init() { applyLook(*this, look); }

void ItemPopupEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                            bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    baseY = y;
}

// The rise is measured from the base the follow step sets, so the pop-up
// moves along with the player in both phases.
void ItemPopupEffect::update() {
    if (followPlayer && root && root->player) {
        stayWithPlayer();
        baseY = y;
    }
    tick += 1;
    const double s = tick / phaseFrames;
    bool dropped = false;
    if (rising) {
        if (tick == phaseFrames) {
            y = baseY - riseHeight;
            rising = false;
            tick = 0;
        } else {
            y = baseY - riseHeight * s * (2 - s);
        }
    } else if (tick == phaseFrames) {
        y = baseY;
        tick = 0;
        dropped = true;
    } else {
        y = baseY - riseHeight + riseHeight * s * s;
    }
    refreshTile();
    animate();
    if (dropped) removeWhenDone();
}

const AnimDef& ItemPopupEffect::currentCycle() { return findCycle("animCycleFrames"); }

void ItemPopupEffect::onCycleComplete() { removeWhenDone(); }

ItemBalloonEffect::ItemBalloonEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kBalloon) {}
ItemCoinEffect::ItemCoinEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kCoin) {}
ItemDaisyEffect::ItemDaisyEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kDaisy) {}
ItemFizzoCanEffect::ItemFizzoCanEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kFizzoCan) {}
ItemGoldHelmetEffect::ItemGoldHelmetEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kGoldHelmet) {}
ItemGummyWormEffect::ItemGummyWormEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kGummyWorm) {}
ItemHeartEffect::ItemHeartEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kHeart) {}
ItemDumoCoinEffect::ItemDumoCoinEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kDumoCoin) {}
ItemRadishCoinEffect::ItemRadishCoinEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kRadishCoin) {}
ItemSargeCoinEffect::ItemSargeCoinEffect(GameRoot* gameRoot) : ItemPopupEffect(gameRoot, kSargeCoin) {}

ItemGlowEffect::ItemGlowEffect(GameRoot* gameRoot)
    : Effect(gameRoot),
      fadeInCycle("fadeIn", 1, 0, -1, std::vector<double>{9, 8, 7, 6, 5}),
      fadeOutCycle("fadeOut", 1, 0, -1, std::vector<double>{5, 6, 7, 8, 9}),
      animCycle("anim", 1, 0, 0, std::vector<double>{0, 1, 2, 3, 4, 3, 2, 1}) {}

void ItemGlowEffect::init() { applyLook(*this, kGlow); }

void ItemGlowEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                           bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    followId = data::parseNumber(label);
    label.clear();
    frame = 9;
}

void ItemGlowEffect::update() {
    if (!isOnScreen()) {
        removeWhenDone();
        return;
    }
    if (!fadingOut && root && root->effectManager) {
        if (const Effect* leader = root->effectManager->getEffect(followId)) {
            x = leader->x;
            y = leader->y;
            refreshTile();
        }
    }
    animate();
}

const AnimDef& ItemGlowEffect::currentCycle() {
    if (fadingIn) return fadeInCycle;
    if (fadingOut) return fadeOutCycle;
    return animCycle;
}

void ItemGlowEffect::onCycleComplete() {
    if (fadingIn)
        fadingIn = false;
    else if (fadingOut)
        removeWhenDone();
}

void ItemGlowEffect::fadeOut() {
    fadingIn = false;
    fadingOut = true;
}

WarpCoinEffect::WarpCoinEffect(GameRoot* gameRoot)
    : Effect(gameRoot), animCycle("anim", 1, 0, -1, warpCoinFrames()) {}

void WarpCoinEffect::init() { applyLook(*this, kWarpCoin); }

void WarpCoinEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                           bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    riseTarget = offsetY - riseTarget;
    if (root && root->effectManager)
        glowId = root->effectManager->createEffect(x, y, "ItemGlowEffect", engine::numberToString(id), false, 0, 0);
}

void WarpCoinEffect::update() {
    offsetY += (riseTarget - offsetY) * 0.125;
    if (followPlayer) stayWithPlayer();
    animate();
}

void WarpCoinEffect::onRemove() {
    if (glowId > -1 && root && root->effectManager) {
        Effect* glow = root->effectManager->getEffect(glowId);
        if (glow && glow->className == "ItemGlowEffect") static_cast<ItemGlowEffect*>(glow)->fadeOut();
    }
    glowId = -1;
}

const AnimDef& WarpCoinEffect::currentCycle() { return animCycle; }

void WarpCoinEffect::onCycleComplete() { removeWhenDone(); }

}  // namespace dumoGame::models::effects
