#pragma once
// The shrooms, rooted enemies that stand up out of the ground and duck back
// into it on their own timers, facing the player while they stand: the blue
// shroom, the thorn shroom that cannot be stomped, and the bow shroom that
// draws its bow and shoots arrows at the player. A ducked shroom cannot be hit.

#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// The blue shroom.
class Enemy19 : public Enemy {
public:
    explicit Enemy19(GameRoot* gameRoot);
    ~Enemy19() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // 0 direction, 1 stays dead, 2 anything but 1 starts it ducked, 3 and 4 the delays.
    void setParams(const data::PropRow& params) override;
    // Plays the bounce, ducked or not; the duck's flags are left as they are.
    void stun() override;
    // Refused while ducked.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;

    // The duck cycle is playing: the shroom's own, apart from the player's
    // ducking that Character keeps (and its tile probes read).
    bool ducking = false;
    bool unducking = false;          // the rise cycle is playing
    bool down = false;               // ducked into the ground
    Rect downBox{.x = -15, .y = -10, .width = 30, .height = 20};  // hit box while down
    Rect upBox{.x = -15, .y = -30, .width = 30, .height = 40};    // hit box otherwise
    double downDelay = 30;           // idle steps standing before ducking; 0 = random
    double upDelay = 30;             // idle steps down before rising; 0 = random
    double idleCount = 0;            // idle steps counted toward the next action
};

// The thorn shroom.
class Enemy20 : public Enemy {
public:
    explicit Enemy20(GameRoot* gameRoot);
    ~Enemy20() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // As the blue shroom's.
    void setParams(const data::PropRow& params) override;
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;

    bool ducking = false;  // the shroom's own, as the blue shroom's
    bool unducking = false;
    bool down = false;
    Rect downBox{.x = -25, .y = -10, .width = 50, .height = 20};
    Rect upBox{.x = -25, .y = -40, .width = 50, .height = 50};
    double downDelay = 30;
    double upDelay = 30;
    double idleCount = 0;
};

// The bow shroom.
class Enemy21 : public Enemy {
public:
    explicit Enemy21(GameRoot* gameRoot);
    ~Enemy21() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    // The end of the pullback looses the arrow.
    void onCycleComplete() override;
    // The blue shroom's five, then 5 shots per rise, 6 shot delay, 7 aim at the
    // player, 8 face the player.
    void setParams(const data::PropRow& params) override;
    // As the blue shroom's, and the arrow is lost.
    void stun() override;
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // Looses an arrow the way the sprite faces.
    void shoot();

    bool ducking = false;  // the shroom's own, as the blue shroom's
    bool unducking = false;
    bool down = false;
    Rect downBox{.x = -15, .y = -10, .width = 30, .height = 20};
    Rect upBox{.x = -15, .y = -35, .width = 30, .height = 45};
    double downDelay = 30;
    double upDelay = 30;
    double idleCount = 0;
    bool facePlayer = false;   // turns to face the player while standing
    double shotsPerRise = 1;   // arrows it may shoot before it must duck again
    double shotsFired = 0;     // arrows shot since it last ducked
    bool loaded = true;        // an arrow is on the string
    double shotDelay = 0;      // idle steps before a shot may start
    bool aimAtPlayer = false;  // shoots only when the player is in range
    bool pullingBack = false;  // the pullback cycle is playing
    bool shooting = false;     // the shoot cycle is playing
};

}  // namespace dumoGame::models::enemies
