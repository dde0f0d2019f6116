#pragma once
// What the player sees on a pick-up: the collected item's picture popping up
// over its head, and, for a completed challenge, the warp coin rising and
// spinning in front of its glow.

#include "Effect.h"
#include "EffectLook.h"

namespace dumoGame::models::effects {

// Rises over the player's head with an ease-out, drops back with an ease-in,
// and is gone after both phases.
class ItemPopupEffect : public Effect {
public:
    ItemPopupEffect(GameRoot* gameRoot, const EffectLook& effectLook);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

    double riseHeight = 65;  // pixels above the base
    double phaseFrames = 8;  // steps of the rise and of the drop
    double tick = 0;         // steps into the current phase
    bool rising = true;
    // The base of a pop-up that does not follow the player: where it was spawned.
    double baseY = 0;

private:
    const EffectLook& look;
};

class ItemBalloonEffect : public ItemPopupEffect {
public:
    explicit ItemBalloonEffect(GameRoot* gameRoot);
};

class ItemCoinEffect : public ItemPopupEffect {
public:
    explicit ItemCoinEffect(GameRoot* gameRoot);
};

class ItemDaisyEffect : public ItemPopupEffect {
public:
    explicit ItemDaisyEffect(GameRoot* gameRoot);
};

class ItemFizzoCanEffect : public ItemPopupEffect {
public:
    explicit ItemFizzoCanEffect(GameRoot* gameRoot);
};

class ItemGoldHelmetEffect : public ItemPopupEffect {
public:
    explicit ItemGoldHelmetEffect(GameRoot* gameRoot);
};

class ItemGummyWormEffect : public ItemPopupEffect {
public:
    explicit ItemGummyWormEffect(GameRoot* gameRoot);
};

class ItemHeartEffect : public ItemPopupEffect {
public:
    explicit ItemHeartEffect(GameRoot* gameRoot);
};

class ItemDumoCoinEffect : public ItemPopupEffect {
public:
    explicit ItemDumoCoinEffect(GameRoot* gameRoot);
};

class ItemRadishCoinEffect : public ItemPopupEffect {
public:
    explicit ItemRadishCoinEffect(GameRoot* gameRoot);
};

class ItemSargeCoinEffect : public ItemPopupEffect {
public:
    explicit ItemSargeCoinEffect(GameRoot* gameRoot);
};

// The glow behind a warp coin: fades in, loops while it stays with the effect
// whose id its label gave, and fades out where it is when told to.
class ItemGlowEffect : public Effect {
public:
    explicit ItemGlowEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

    // Stops following and plays the fade-out, after which the glow removes itself.
    void fadeOut();

    AnimDef fadeInCycle;
    AnimDef fadeOutCycle;
    AnimDef animCycle;
    double followId = -1;  // the effect it stays with
    bool fadingIn = true;
    bool fadingOut = false;
};

// The coin of a completed challenge: eases from its spawn offset to 80 pixels
// higher while its one spin plays, with a glow behind it.
class WarpCoinEffect : public Effect {
public:
    explicit WarpCoinEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    // Tells the glow to fade out.
    void onRemove() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // Also makes the glow, which is registered before the coin.
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

    AnimDef animCycle;
    double riseTarget = 80;  // the offset the coin eases to, once spawned
    double glowId = -1;
};

}  // namespace dumoGame::models::effects
