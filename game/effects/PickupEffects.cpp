/*
 * Animates pick-ups: a picture that pops up and drops back, and a coin that eases upward with a
 * glow behind it. The item classes differ only in the look they pass to ItemPopupEffect, whose
 * update works out both phases from one base height. While spawning, WarpCoinEffect creates its
 * glow through the effect manager and passes its own id as the glow's label; the glow looks that
 * id up each step to copy the coin's position. When the coin is removed, onRemove finds the glow
 * by its stored id and starts its fade-out.
 */
#include "PickupEffects.h"

#include <vector>

#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelText.h"
#include "Numbers.h"

namespace dumoGame::models::effects {

namespace {

// The pop-up classes refer to these looks without copying them, so they must stay objects that
// live as long as the program.
constexpr EffectLook kBalloon{.className = "ItemBalloonEffect", .sheetName = "item_balloon", .cellWidth = 30,
                              .cellHeight = 92, .cellCenterX = 15, .cellCenterY = 46, .anchorX = 15, .anchorY = 18,
                              .sheetColumns = 1, .sheetRows = 1, .inFront = true};
constexpr EffectLook kCoin{.className = "ItemCoinEffect", .sheetName = "item_coin", .cellWidth = 32, .cellHeight = 32,
                           .cellCenterX = 16, .cellCenterY = 16, .anchorX = 16, .anchorY = 16, .sheetColumns = 24,
                           .sheetRows = 1, .inFront = true};
constexpr EffectLook kDaisy{.className = "ItemDaisyEffect", .sheetName = "item_daisy", .cellWidth = 32,
                            .cellHeight = 48, .cellCenterX = 16, .cellCenterY = 24, .anchorX = 16, .anchorY = 32,
                            .sheetColumns = 12, .sheetRows = 1, .inFront = true};
// An odd cell size is rounded down for the centre: 15 by 29 gives 7 and 14.
constexpr EffectLook kFizzoCan{.className = "ItemFizzoCanEffect", .sheetName = "item_fizzocan", .cellWidth = 15,
                               .cellHeight = 29, .cellCenterX = 7, .cellCenterY = 14, .anchorX = 7, .anchorY = 13,
                               .sheetColumns = 1, .sheetRows = 1, .inFront = true};
constexpr EffectLook kGoldHelmet{.className = "ItemGoldHelmetEffect", .sheetName = "item_goldhelmet", .cellWidth = 50,
                                 .cellHeight = 34, .cellCenterX = 25, .cellCenterY = 17, .anchorX = 25, .anchorY = 18,
                                 .sheetColumns = 28, .sheetRows = 1, .inFront = true};
constexpr EffectLook kGummyWorm{.className = "ItemGummyWormEffect", .sheetName = "item_gummyworm", .cellWidth = 33,
                                .cellHeight = 16, .cellCenterX = 16, .cellCenterY = 8, .anchorX = 16, .anchorY = 8,
                                .sheetColumns = 11, .sheetRows = 1, .inFront = true};
constexpr EffectLook kHeart{.className = "ItemHeartEffect", .sheetName = "item_heart", .cellWidth = 36,
                            .cellHeight = 32, .cellCenterX = 18, .cellCenterY = 16, .anchorX = 18, .anchorY = 16,
                            .sheetColumns = 24, .sheetRows = 1, .inFront = true};
constexpr EffectLook kDumoCoin{.className = "ItemDumoCoinEffect", .sheetName = "item_dumocoin", .cellWidth = 50,
                               .cellHeight = 50, .cellCenterX = 25, .cellCenterY = 25, .anchorX = 25, .anchorY = 25,
                               .sheetColumns = 24, .sheetRows = 1, .inFront = true};
constexpr EffectLook kRadishCoin{.className = "ItemRadishCoinEffect", .sheetName = "item_radcoin", .cellWidth = 50,
                                 .cellHeight = 60, .cellCenterX = 25, .cellCenterY = 30, .anchorX = 25, .anchorY = 35,
                                 .sheetColumns = 24, .sheetRows = 1, .inFront = true};
constexpr EffectLook kSargeCoin{.className = "ItemSargeCoinEffect", .sheetName = "item_sargecoin", .cellWidth = 50,
                                .cellHeight = 50, .cellCenterX = 25, .cellCenterY = 25, .anchorX = 25, .anchorY = 25,
                                .sheetColumns = 24, .sheetRows = 1, .inFront = true};
// The one look here with inFront false, since the glow belongs behind its coin.
constexpr EffectLook kGlow{.className = "ItemGlowEffect", .sheetName = "item_glow_effect", .cellWidth = 150,
                           .cellHeight = 150, .cellCenterX = 75, .cellCenterY = 75, .anchorX = 75, .anchorY = 75,
                           .sheetColumns = 10, .sheetRows = 1, .inFront = false};
constexpr EffectLook kWarpCoin{.className = "WarpCoinEffect", .sheetName = "effect_warpcoin", .cellWidth = 44,
                               .cellHeight = 44, .cellCenterX = 22, .cellCenterY = 22, .anchorX = 22, .anchorY = 22,
                               .sheetColumns = 17, .sheetRows = 1, .inFront = true};

// One spin: speeding up to the side view, resting on it, and back.
std::vector<double> warpCoinFrames() {
    // The list has 57 entries: 14 for frames 0 to 13, 4 for the doubled 14 and 15, 23 for the rest
    // on 16, and 16 for the way back from 15 to 0. Frame 16 is the last of the sheet's 17 columns,
    // so a higher number would have no picture.
    std::vector<double> frames;
    for (double f = 0; f <= 13; ++f) frames.push_back(f);
    frames.insert(frames.end(), {14, 14, 15, 15});
    // The count comes first and the value second: 23 copies of frame 16.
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
    // Must follow the base spawn, which sets y. A pop-up that does not follow the player measures
    // both phases from this height.
    baseY = y;
}

// The rise is measured from the base the follow step sets, so the pop-up
// moves along with the player in both phases.
void ItemPopupEffect::update() {
    // Following puts y back at the unlifted height before the lift is added again, so lifts do not
    // pile up from step to step. Without a player the last base stays in use.
    if (followPlayer && root && root->player) {
        stayWithPlayer();
        baseY = y;
    }
    tick += 1;
    // Taken before a phase change resets the tick, and it runs from 1/8 upward with the default of
    // 8 steps, as the tick has already grown.
    const double s = tick / phaseFrames;
    bool dropped = false;
    if (rising) {
        // The phase ends on an exact match, so phaseFrames has to be a whole number of at least 1.
        // The end height is set directly, and the drop starts counting from 0 on the next step.
        if (tick == phaseFrames) {
            y = baseY - riseHeight;
            rising = false;
            tick = 0;
        } else {
            // Fast at first, then slowing: with a height of 65 over 8 steps, step 1 lifts by about
            // 15.2 pixels and step 4 by 48.75.
            y = baseY - riseHeight * s * (2 - s);
        }
    } else if (tick == phaseFrames) {
        y = baseY;
        tick = 0;
        dropped = true;
    } else {
        // The mirror of the rise, slow at first: step 1 of the drop falls about 1 pixel from the
        // top and step 4 a total of 16.25.
        y = baseY - riseHeight + riseHeight * s * s;
    }
    refreshTile();
    animate();
    // Removal waits until the final position and picture are set. With 8 steps per phase this is
    // the 16th update.
    if (dropped) removeWhenDone();
}

const AnimDef& ItemPopupEffect::currentCycle() { return findCycle("animCycleFrames"); }

// A second way out besides the end of the drop.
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

// The fades use frames 5 to 9 in opposite orders, and the loop uses 0 to 4. The loop's list stops
// at 1 because it starts again at 0, which would otherwise show twice in a row.
ItemGlowEffect::ItemGlowEffect(GameRoot* gameRoot)
    : Effect(gameRoot),
      fadeInCycle("fadeIn", 1, 0, -1, std::vector<double>{9, 8, 7, 6, 5}),
      fadeOutCycle("fadeOut", 1, 0, -1, std::vector<double>{5, 6, 7, 8, 9}),
      animCycle("anim", 1, 0, 0, std::vector<double>{0, 1, 2, 3, 4, 3, 2, 1}) {}

void ItemGlowEffect::init() { applyLook(*this, kGlow); }

void ItemGlowEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                           bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // The label carries the leader's id as text, so it is parsed before being cleared. Frame 9 is
    // the first picture of the fade-in, so the glow starts from there.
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
        // The leader is looked up by id each step, and no pointer is kept that could outlast it.
        // If it is gone, the glow stays at its last position.
        if (const Effect* leader = root->effectManager->getEffect(followId)) {
            x = leader->x;
            y = leader->y;
            refreshTile();
        }
    }
    animate();
}

const AnimDef& ItemGlowEffect::currentCycle() {
    // fadingIn is tested first, so it must be false before the fade-out can show.
    if (fadingIn) return fadeInCycle;
    if (fadingOut) return fadeOutCycle;
    return animCycle;
}

void ItemGlowEffect::onCycleComplete() {
    // The end of the fade-in leads to the loop, and the end of the fade-out to removal. A
    // completed loop changes nothing, so the glow stays until fadeOut is called.
    if (fadingIn)
        fadingIn = false;
    else if (fadingOut)
        removeWhenDone();
}

void ItemGlowEffect::fadeOut() {
    // Clearing this lets a glow that is still fading in switch directly to the fade-out.
    fadingIn = false;
    fadingOut = true;
}

WarpCoinEffect::WarpCoinEffect(GameRoot* gameRoot)
    : Effect(gameRoot), animCycle("anim", 1, 0, -1, warpCoinFrames()) {}

void WarpCoinEffect::init() { applyLook(*this, kWarpCoin); }

void WarpCoinEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                           bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // Turns riseTarget from a distance into an offset: a spawn offset of -20 gives -100. It
    // therefore suits one spawn per object, as a second would start from the converted value.
    riseTarget = offsetY - riseTarget;
    // The glow gets this coin's id as its label and does not follow the player itself. It only
    // stores the id while spawning, so the coin need not be registered yet.
    if (root && root->effectManager)
        glowId = root->effectManager->createEffect(x, y, "ItemGlowEffect", engine::numberToString(id), false, 0, 0);
}

void WarpCoinEffect::update() {
    // Covers an eighth of the remaining way each step: from 0 towards -80 the offset goes to -10,
    // -18.75 and about -26.4. It changes before stayWithPlayer, so the new offset counts in the
    // same step.
    offsetY += (riseTarget - offsetY) * 0.125;
    if (followPlayer) stayWithPlayer();
    animate();
}

void WarpCoinEffect::onRemove() {
    if (glowId > -1 && root && root->effectManager) {
        // The glow may already have removed itself, for instance when out of view, so the result
        // can be null. The class name is checked before the cast, which does no check of its own.
        Effect* glow = root->effectManager->getEffect(glowId);
        if (glow && glow->className == "ItemGlowEffect") static_cast<ItemGlowEffect*>(glow)->fadeOut();
    }
    // Forgetting the id makes a repeated call do nothing.
    glowId = -1;
}

const AnimDef& WarpCoinEffect::currentCycle() { return animCycle; }

void WarpCoinEffect::onCycleComplete() { removeWhenDone(); }

}  // namespace dumoGame::models::effects
