#pragma once
// The cheese enemies: Swiss Zack the crusher, Cheddar Mack who swings on his
// rope, and the pepperjack that notices and chases the player.

#include <limits>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// Swiss Zack: a crusher fixed in place that drops and rises on timers, which
// nothing damages or kills.
class Enemy25 : public Enemy {
public:
    explicit Enemy25(GameRoot* gameRoot);
    ~Enemy25() override;

    void init() override;
    // The timers, the frame's crush box and the tally at the first sight; on screen or not.
    void update() override;
    // Nothing kills it.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // 0 starts it down unless 1, 1 the drop delay, 2 the raise delay, 3 a starting idle count.
    void setParams(const data::PropRow& params) override;
    // Refuses every hit.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // Also while its body hangs into the view from up to seven rows above.
    bool isOnScreen() override;

    bool dropping = false;  // the drop cycle is playing
    bool raising = false;   // the raise cycle is playing
    bool down = false;      // it is at the bottom
    Rect crushBox{.x = -30, .y = -6, .width = 60, .height = 60};  // hit box; its y follows crushBoxY every step
    // The hit box's y for each frame of the sheet, by frame number.
    std::vector<double> crushBoxY{-6, -4, 1, 10, 24, 40, 60, 83, 111, 142, 137, 139, 140, 141, 138, 127, 109};
    double dropDelay = 30;   // idle steps up before it drops; 0 = random
    double raiseDelay = 30;  // idle steps down before it rises; 0 = random
    double idleCount = 0;
    bool tallied = false;  // its entry in the enemy tally has been recorded
};

// Cheddar Mack: swings on a rope from the ceiling as a pendulum until one
// hit or stomp kills it, and then drops.
class Enemy26 : public Enemy {
public:
    explicit Enemy26(GameRoot* gameRoot);
    ~Enemy26() override;

    void init() override;
    // The swing, its sound, frame and hit box; on screen or not.
    void update() override;
    // The "dumomack" tag when Dumo Kesto plays.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    // The base spawn on the tile's centre, then the rope's anchor above.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // A stomp is a "stomp" hit.
    void stun() override;
    // Starts a swing in the hit's direction, then the base hit.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // Also while only its anchor is in view.
    bool isOnScreen() override;
    // The rope.
    void drawExtras() override;

    void startSwing(double direction);
    void swingStep();

    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    AnimDef swingCycle{"swing", 1, 0, 0, std::vector<double>{16}};  // its single frame is rewritten every step
    bool anchored = false;     // its spawn found a ceiling tile at or above its row to swing from
    double anchorCol = 0;      // that tile
    double anchorRow = 0;
    double lastSwingSound = 0; // level time of the last swing sound
    double maxSwingAngle = 60; // degrees: bound of the swing amplitude
    // The rope's fixed end in pixels, set by its spawn. Apart from the sprite
    // anchor of the same names that Character keeps.
    double anchorX = kUnset;
    double anchorY = kUnset;
    double startAngle = kUnset;   // radians: the enemy seen from the anchor when the swing started
    double angle = kUnset;        // radians: 0 to the right, pi/2 straight down
    double amplitude = kUnset;    // radians, relative to straight down
    double targetAngle = kUnset;  // pi - angle at the swing start
    double lastStep = kUnset;     // degrees: change of the angle in the previous step
    double ropeLength = kUnset;   // pixels from the anchor at the swing start
    double swingTime = kUnset;    // steps within the swing
    double damping = 0.98;        // factor of the amplitude every step
    double baseDamping = 0.98;    // what damping returns to when a swing stops
    double ropeOffsetX = 0;       // subtracted from the computed position
    double ropeOffsetY = 0;
    double swingGravity = 6;      // g of the pendulum; every swing start sets it to 1
    bool swinging = false;
    bool ropeVisible = true;
    // The hit box's x and y for each sheet frame 0 to 35.
    std::vector<double> hitBoxX{-30, -29, -28, -27, -26, -25, -24, -23, -22, -21, -20, -19,
                                -18, -17, -16, -15, -14, -13, -12, -11, -10, -9,  -8,  -7,
                                -6,  -5,  -4,  -3,  -2,  -1,  0,   2,   3,   -14, -14, -14};
    std::vector<double> hitBoxY{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 9,
                                9, 8, 8, 7, 7, 6, 5, 5, 4, 4, 3, 3, 2, 1, 1, 10, 10, 10};

private:
    // The hit box's corner from the tables at the current frame; a frame
    // outside them keeps the box as it is.
    void followFrame();
};

// The pepperjack: notices the player, runs at it ever faster, overshoots,
// skids, turns and runs again, and leaps gaps towards it.
class Enemy27 : public Enemy {
public:
    explicit Enemy27(GameRoot* gameRoot);
    ~Enemy27() override;

    void init() override;
    void update() override;
    // The "ninjoypepperjack" tag when Didida plays.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // Never turns back: leaps the gap towards a player ahead and not below, else runs off.
    void turnAtLedge(double speed, double dir) override;
    // 0 direction, 1 stays dead.
    void setParams(const data::PropRow& params) override;
    // Stunned for 90 steps, standing.
    void stun() override;
    // A hop away from the player.
    void onHurtPlayer() override;

    bool unstunHopped = false;
    bool chasing = false;    // it has noticed the player and chases
    bool skidding = false;   // braking after overshooting
    bool noticing = false;   // the notice cycle is playing
    double dizzyEffectId = -1;
    double maxRunSpeed = 10;     // highest base speed while chasing
    double stepCount = 0;        // steps counted while it is free to act
    double speedStepPeriod = 3;  // the base speed changes on steps that are multiples of this

private:
    // Noticing, the run and the skid, while it is free to act.
    void act();
    // A wall stopped its run.
    void unblock();
    void puffDust();
};

}  // namespace dumoGame::models::enemies
