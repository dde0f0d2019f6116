#pragma once
// The rockets the flying boss fires: the barrel rocket and the mustard
// rocket, which steer, can be turned back, and explode. Until their own
// behaviour is built they act as plain enemies.

#include <memory>
#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// The barrel rocket.
class Enemy38 : public Enemy {
public:
    explicit Enemy38(GameRoot* gameRoot);
    ~Enemy38() override;

    double launchAngle = 0;  // radians (level argument)
    // The only cycle; its frames follow the heading every step.
    AnimDef rocketCycle{"anim", 1, 0, 0, 0, 0};
    // The current heading in radians, in [-pi, pi]; 2147483647 until set. The
    // rocket's own, apart from the look direction of the same name that
    // Character keeps.
    double heading = 2147483647;
    double dustCounter = 0;             // steps flown
    double dustInterval = 2;            // a dust puff every this many steps
    Rect blastBox{-40, -40, 80, 80};    // hit box when it explodes
    bool wasClear = false;              // it has been out of the walls at least once
    double turnRate = 0.06;             // largest heading change per step, radians
    std::shared_ptr<engine::SoundChannel> rocketSound;  // the looping rocket sound
    bool armed = true;                  // not yet hit by the player
    bool homing = false;                // turned back: homes on targetId
    bool knockedDown = false;           // hit out of the air
    double targetId = -1;               // id of the enemy that fired it (level argument)
    double rocketVy = 7;                // vertical step per logic step, pixels
    double rocketSpeed = 7;             // speed along the heading, pixels per step
    std::string weaponName = "RocketBBQ";  // its kind, and the weapon name it hits enemies with
};

// The mustard rocket.
class Enemy39 : public Enemy38 {
public:
    explicit Enemy39(GameRoot* gameRoot);
    ~Enemy39() override;
};

}  // namespace dumoGame::models::enemies
