#pragma once
// The base of the projectile classes: made by the bullet manager, flies, tests
// itself against enemies, level objects or the player, and is destroyed.

#include <array>
#include <string>
#include <vector>

#include "Character.h"
#include "EngineTypes.h"
#include "Rect.h"

namespace dumoGame::models {

class Bullet : public Character {
public:
    explicit Bullet(GameRoot* gameRoot);
    ~Bullet() override;

    // Moves along dirX and dirY, tests hits, animates, and leaves past the view.
    void update() override;

    // Calls init and stores the launch values; the classes place the bullet.
    virtual void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                       double bulletId, double bulletDamage, bool isHostile, const std::string& weapon);
    // Hits the first overlapping enemy not passed over; true when one was hit.
    virtual bool hitEnemies();
    // Hurts the player when it overlaps and can be hurt; true on a hit.
    virtual bool hitPlayer();
    virtual void onHit(bool killed);
    // Removes the bullet through its manager.
    virtual void destroy();
    // Hits the first overlapping object that accepts the bullet's weapon.
    virtual bool hitObjects(bool solidStops);
    // Sheet y added to the source cell for the aim direction.
    virtual double directionFrameOffset();
    virtual bool hitOther();

    bool isInDeadZone() const;
    // Whether a piercing bullet has already hit that enemy.
    bool hasHit(double enemyId) const;
    // The bullet manager's sheet at sheetIndex, or null.
    engine::Sheet* getSheet() const;

    std::string className;  // the class name the bullet was created with
    double aimX = 0;
    double aimY = 0;
    // Sheet y offsets by aim: right, left, up-right, up-left, up, down, down-left, down-right.
    std::array<double, 8> directionOffsets{0, 60, 120, 180, 240, 300, 300, 300};
    std::string displayName;
    bool splashing = false;
    double vStep = 0;
    double launchSpeed = 0;
    bool inFront = true;
    double damage = 1;
    bool piercing = false;
    std::vector<double> hitIds;  // enemies this bullet has hit
    bool hostile = false;         // fired by an enemy or an object: hits the player only
    std::string weaponName = "none";
    bool deadZone1On = false;
    bool deadZone2On = false;
    Rect deadZone1;  // room coordinates
    Rect deadZone2;
};

}  // namespace dumoGame::models
