#pragma once
// The flying bits: small pieces that jump out of something broken in a random
// direction, fall and vanish. The breaker picks the piece by the label
// ("piece1", "piece2" ...), which selects the cycle.

#include "Effect.h"
#include "EffectLook.h"

namespace dumoGame::models::effects {

// How a bit sets off at spawn.
enum class BitLaunch {
    Standard,      // a small hop to a random side
    High,          // a high hop to a random side, faster
    Feather,       // a low hop, slow
    Spark,         // a high hop to the side the label names ("left..." or else right)
    AwayFromPlayer // no hop, away from the player
};

// How a bit flies and ends.
enum class BitFlight {
    FrozenFrame,  // through everything, one frame, until it leaves the view
    Landing,      // against the tiles, animated, gone once it lands
    Animated,     // through everything, animated, gone with its cycle or the view
    Star          // as Animated, but the label "static" stays in place
};

struct BitKind {
    EffectLook look;
    BitLaunch launch;
    BitFlight flight;
    const char* emptyLabel;  // the piece shown for an empty label
    double maxFallSpeed;
};

class BitEffect : public Effect {
public:
    BitEffect(GameRoot* gameRoot, const BitKind& bitKind);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // Launches the bit and shows the first frame of its piece.
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

private:
    // Falls and drifts; false when the bit has left the view and is removed.
    bool fly(bool collideWithTiles);

    const BitKind& kind;
};

class BBQBitEffect : public BitEffect {
public:
    explicit BBQBitEffect(GameRoot* gameRoot);
};

class BeakerGlassEffect : public BitEffect {
public:
    explicit BeakerGlassEffect(GameRoot* gameRoot);
};

class BlueberryBitEffect : public BitEffect {
public:
    explicit BlueberryBitEffect(GameRoot* gameRoot);
};

class ChiliBitEffect : public BitEffect {
public:
    explicit ChiliBitEffect(GameRoot* gameRoot);
};

class CookieBitEffect : public BitEffect {
public:
    explicit CookieBitEffect(GameRoot* gameRoot);
};

class RainbowBitEffect : public BitEffect {
public:
    explicit RainbowBitEffect(GameRoot* gameRoot);
};

class CheeseBitEffect : public BitEffect {
public:
    explicit CheeseBitEffect(GameRoot* gameRoot);
};

class SauceBitEffect : public BitEffect {
public:
    explicit SauceBitEffect(GameRoot* gameRoot);
};

class RadishDirtEffect : public BitEffect {
public:
    explicit RadishDirtEffect(GameRoot* gameRoot);
};

class CrackerBreakEffect : public BitEffect {
public:
    explicit CrackerBreakEffect(GameRoot* gameRoot);
};

class FeatherEffect : public BitEffect {
public:
    explicit FeatherEffect(GameRoot* gameRoot);
};

class ZillaPartsEffect : public BitEffect {
public:
    explicit ZillaPartsEffect(GameRoot* gameRoot);
};

class RomanSparkEffect : public BitEffect {
public:
    explicit RomanSparkEffect(GameRoot* gameRoot);
};

class StarEffect : public BitEffect {
public:
    explicit StarEffect(GameRoot* gameRoot);
};

}  // namespace dumoGame::models::effects
