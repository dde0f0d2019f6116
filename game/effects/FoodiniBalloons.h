#pragma once
// Foodini's balloons: the one the player holds on a string, and the six that
// carry a glide. Both follow the player by themselves, bob, stay inside the
// room, draw their string under themselves and rise away once released.

#include <vector>

#include "Effect.h"

namespace dumoGame::models::effects {

// What the held balloon and the glide balloons share.
class BalloonEffect : public Effect {
public:
    const AnimDef& currentCycle() override;

protected:
    BalloonEffect(GameRoot* gameRoot, double handHeight);

    // Shows exactly that frame: the one-frame cycle is rewritten to it.
    void showFrame(double cellFrame);
    // The bob about restY, then the room clamp and the tile position.
    void bobAndClamp();
    // Released: rises faster every `interval` level steps, up to 12 pixels a
    // step, and is removed once out of the view.
    void floatUp(double interval);
    // Out of the view: beyond two columns either side, or two rows above.
    bool inReleasedWindow() const;
    // The string from the knot under the balloon to the hand, in view pixels.
    void drawString(double knotOffsetX, double knotOffsetY, double handOffsetX) const;

public:
    AnimDef animCycle;
    double stringLength = 60;
    double holdOffsetY;  // the hand's height above the player's position
    double restY = -1;   // the height before bobbing
    double bobTick = 0;
    double bobPeriod = 80;
    double bobAmplitude = 4;
};

class FoodiniBalloonEffect : public BalloonEffect {
public:
    explicit FoodiniBalloonEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    bool isOnScreen() override;
    // Draws the string first, so that it lies under the balloon.
    engine::Sheet* getSheet() override;
    // Back in the player's hand.
    void attachToPlayer();

    bool held = true;  // false while the player attacks
    std::vector<double> knotX = std::vector<double>(20, 27);  // the string's knot in the cell, per frame
    std::vector<double> knotY = std::vector<double>(20, 25);
    bool attached = true;  // false once let go for good

private:
    void follow();
};

class FoodiniGlideEffect : public BalloonEffect {
public:
    explicit FoodiniGlideEffect(GameRoot* gameRoot);

    void init() override;
    void update() override;
    void spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
               double fromPlayerX, double fromPlayerY) override;
    bool isOnScreen() override;
    engine::Sheet* getSheet() override;
    // The glide is over: the balloon floats away, or flies back to the player
    // when the last glide ended only a moment ago.
    void endGlide();

    double knotX = 12;
    double knotY = 24;
    bool following = true;
    bool returning = false;  // flying back to the player after the glide
    double easeDivisor = 3;
    double floatInterval = 2;

private:
    void follow();
};

}  // namespace dumoGame::models::effects
