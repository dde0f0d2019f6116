#pragma once
// The effects that play one animation and vanish: splats, the explosion, the
// starburst, the Roman candle's trail, the smoke ring, dust and the letters of
// a laugh. Each removes itself when its cycle completes.

#include "Effect.h"
#include "EffectLook.h"

namespace dumoGame::models::effects {

// Shows its "animCycleFrames" once, in place, then removes itself.
class OneShotEffect : public Effect {
public:
    OneShotEffect(GameRoot* gameRoot, const EffectLook& effectLook);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;

private:
    const EffectLook& look;
};

class BlueberrySplatEffect : public OneShotEffect {
public:
    explicit BlueberrySplatEffect(GameRoot* gameRoot);
};

class CheeseSplatEffect : public OneShotEffect {
public:
    explicit CheeseSplatEffect(GameRoot* gameRoot);
};

class ChiliSplatEffect : public OneShotEffect {
public:
    explicit ChiliSplatEffect(GameRoot* gameRoot);
};

class SauceSplatEffect : public OneShotEffect {
public:
    explicit SauceSplatEffect(GameRoot* gameRoot);
};

class ExplosionEffect : public OneShotEffect {
public:
    explicit ExplosionEffect(GameRoot* gameRoot);
};

class StarburstEffect : public OneShotEffect {
public:
    explicit StarburstEffect(GameRoot* gameRoot);
};

class RomanTrailEffect : public OneShotEffect {
public:
    explicit RomanTrailEffect(GameRoot* gameRoot);
};

// Launched with the Banana at the player: keeps its offset from the player.
class SmokeRingEffect : public OneShotEffect {
public:
    explicit SmokeRingEffect(GameRoot* gameRoot);
    void update() override;
};

// A puff of dust. With the label "anim" it drifts by the signs of the spawn
// offsets (left or right, hopping or dropping); any other label plays in place.
class DustEffect : public Effect {
public:
    explicit DustEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;
};

// One letter of a laugh, chosen by its label: rises with an ease-out and fades.
class LaughEffect : public Effect {
public:
    explicit LaughEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

    double startY = 0;
    double rise = 330;     // pixels to the top of the rise
    double duration = 48;  // steps to the top
    double tick = 0;
};

}  // namespace dumoGame::models::effects
