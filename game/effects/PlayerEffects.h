#pragma once
// The effects that decorate the player: stars circling a dizzy head (also a
// stunned enemy's), the cheese that holds it, the stars of a checkpoint, and
// the stun sparkles. None of them ends with its cycle: their owners remove
// them, they leave the view, or (the cheese) the last layer breaks.

#include "Effect.h"
#include "EffectLook.h"

namespace dumoGame::models::effects {

// Stars over a head. Following the player, they turn with it without
// restarting their cycle; the cycles must be named "faceLeft" and "faceRight".
class DizzyEffect : public Effect {
public:
    explicit DizzyEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
};

// The cheese that holds the player after a cheese shot: three layers, each
// broken off by a jump. It stays with the player until the player lands, and
// the last layer gone frees the player. The cycles are "cheese<n>" and, while
// the outer layer breaks, "jumpCheese<n>", n the layers left.
class StuckCheeseEffect : public Effect {
public:
    explicit StuckCheeseEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    // The end of a "jumpCheese" cycle takes the breaking layer off.
    void onCycleComplete() override;
    bool isOnScreen() override;

    // A jump shakes the cheese: the outer layer starts breaking and bits fly.
    void breakApart();
    // Cheesed again while stuck: three layers again.
    void resetLayers();

    double layers = 3;
    bool breaking = false;
};

// One of six stars ("star1" to "star6", 60 degrees apart) that circle the
// player at a checkpoint for a while, then fly off on their tangent.
class PlayerCheckpointEffect : public Effect {
public:
    explicit PlayerCheckpointEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

    double radius = 48;
    double turn = -1;  // the sense of the orbit
    double phase = 0;  // orbit steps; the angle is phase x turn x maxSpeed / radius
    double centerX = 0;
    double centerY = 0;
    double velocityX = 0;  // the last step's motion about the centre, kept for the fly-off
    double velocityY = 0;
    double age = 0;
    double orbitFrames = 20;
};

// A sparkle that waits, invisible, then twinkles at a random spot around its
// point, again and again.
class PlayerStunSparkleEffect : public Effect {
public:
    explicit PlayerStunSparkleEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    // Waits for a new spot.
    void onCycleComplete() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;

    AnimDef animCycle;
    AnimDef waitCycle;  // a frame outside the sheet: nothing shows
    double waited = 0;
    double waitFrames = 0;
    double baseOffsetX = 0;
    double baseOffsetY = 0;

private:
    // A random wait, and a random spot kept 20 pixels clear of the point sideways.
    void newSpot();
};

}  // namespace dumoGame::models::effects
