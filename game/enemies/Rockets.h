#pragma once
// The rockets the flying boss fires: the barrel rocket and the mustard
// rocket. A rocket flies at a constant speed along a heading that turns a
// little each step towards the player and explodes on walls or on the
// player. A hit knocks a barrel rocket out of the air; it turns a mustard
// rocket back onto the enemy that fired it, through walls, to blow up on the
// first enemy it meets.

#include <memory>
#include <optional>
#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// The barrel rocket.
class Enemy38 : public Enemy {
public:
    explicit Enemy38(GameRoot* gameRoot);
    ~Enemy38() override;

    void init() override;
    void update() override;
    // Silences the rocket before the base's removal.
    void onRemove() override;
    void die(double direction) override;
    // Always the rocket's own cycle, which follows the heading.
    const AnimDef& currentCycle() override;
    // The base spawn, then the first aim.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 the launch angle in radians, 1 the direction, 2 the id of the enemy that fired it.
    void setParams(const data::PropRow& params) override;
    // The position is in pixels, not tiles.
    void placeAt(double atCol, double atRow) override;
    // A stomp is a hit, unless it is turned back already.
    void stun() override;
    void onHurtPlayer() override;
    // Knocks a barrel rocket down, turns a mustard rocket back; never damage.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;

    // Turns the heading towards the target and sets the velocity and frame from it.
    void aim();
    // Blows up in its blast box and leaves.
    void explode();
    // Hits every other enemy its box overlaps; whether one was hit.
    bool hitEnemies();
    // The frame showing a heading in degrees rounded to 10, or nothing for a
    // value that is not one of the 36 headings.
    static std::optional<double> headingFrame(double degrees);

    double launchAngle = 0;  // radians (level argument)
    // The only cycle; its frames follow the heading every step.
    AnimDef rocketCycle{"anim", 1, 0, 0, 0, 0};
    // The current heading in radians, in [-pi, pi]; 2147483647 until set. The
    // rocket's own, apart from the look direction of the same name that
    // Character keeps.
    double heading = 2147483647;
    double dustCounter = 0;             // steps flown
    double dustInterval = 2;            // a dust puff every this many steps
    Rect blastBox{.x = -40, .y = -40, .width = 80, .height = 80};    // hit box when it explodes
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

private:
    void stopSound();
    // Whether the probes ahead in the directions of travel meet a solid tile.
    bool isBlocked() const;
};

// The mustard rocket.
class Enemy39 : public Enemy38 {
public:
    explicit Enemy39(GameRoot* gameRoot);
    ~Enemy39() override;

    void init() override;
};

}  // namespace dumoGame::models::enemies
