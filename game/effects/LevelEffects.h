#pragma once
// The effects that belong to level objects and to the level's end and the
// boss fight: the cage's bars, spinner and caged customer, the front of a
// door, the end portal, and the flying boss's propeller and escape. Their
// spawners keep their ids and drive them through their flags.

#include <memory>

#include "Effect.h"
#include "EffectLook.h"

namespace dumoGame::models::effects {

// A part of a cage or door that loops its cycle while in view and never ends by itself.
class LevelPartEffect : public Effect {
public:
    LevelPartEffect(GameRoot* gameRoot, const EffectLook& effectLook, double columnMargin);

    void init() override;
    void update() override;
    bool isOnScreen() override;

private:
    const EffectLook& look;
    double margin;
};

// Closed until the cage opens; the back bars stand behind the caged customer,
// the front bars before it.
class CageBarsEffect : public LevelPartEffect {
public:
    using LevelPartEffect::LevelPartEffect;
    const AnimDef& currentCycle() override;

    bool open = false;
};

class CageBackBarsEffect : public CageBarsEffect {
public:
    explicit CageBackBarsEffect(GameRoot* gameRoot);
};

class CageFrontBarsEffect : public CageBarsEffect {
public:
    explicit CageFrontBarsEffect(GameRoot* gameRoot);
};

class CageSpinnerEffect : public CageBarsEffect {
public:
    explicit CageSpinnerEffect(GameRoot* gameRoot);
};

// Drawn over the player as it passes a door.
class DoorFrontEffect : public LevelPartEffect {
public:
    explicit DoorFrontEffect(GameRoot* gameRoot);
    const AnimDef& currentCycle() override;
};

// The customer waiting in a cage, drawn from the caged sheet its label names
// ("1" to "3"): shaking while closed, stepping out once opened, and at the
// level's end hopping and gliding into the portal.
class CageCustomerEffect : public Effect {
public:
    explicit CageCustomerEffect(GameRoot* gameRoot);

    // The cell size comes from the first caged sheet, whatever the label.
    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The offsetX argument is the cage's facing.
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;
    bool isOnScreen() override;
    // The caged sheet of the label, or null when it was not baked.
    engine::Sheet* getSheet() override;

    AnimDef closedCycle;
    AnimDef openCycle;
    AnimDef jumpCycle;
    AnimDef fallCycle;
    AnimDef standCycle;
    bool opened = false;
    bool openDone = false;
    double targetX = -1;  // where it glides to; -1 none
    double targetY = -1;
};

// The portal the player arrives from (label "startup") or leaves by.
class EndPortalEffect : public Effect {
public:
    explicit EndPortalEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    bool isOnScreen() override;

    bool closing = false;  // the player is in: close and go
};

// Spins above the flying boss whose id the label gave.
class BossPropellerEffect : public Effect {
public:
    explicit BossPropellerEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;
    bool isOnScreen() override;

    double bossId = -1;
};

// The beaten boss flying in over the player, hovering and flying off, with its
// propeller's sound.
class BossEscapeEffect : public Effect {
public:
    explicit BossEscapeEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    // Stops the propeller's sound.
    void onRemove() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

    double targetY = 0;  // the hover height, above the player
    bool flyingIn = true;
    double hoverTicks = 0;
    double hoverFrames = 30;
    bool flyingOut = false;
    double baseY = 0;
    bool done = false;  // out of sight above the player
    double outY = 0;
    double bobTick = 0;
    double bobDivisor = 8;
    double bobAmplitude = 10;
    std::shared_ptr<engine::SoundChannel> sound;

private:
    // One step of the vertical approach; true when the distance before it was within closeEnough.
    bool easeTo(double goalY, double closeEnough);
};

}  // namespace dumoGame::models::effects
