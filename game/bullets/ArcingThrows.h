#pragma once
// The throws that arc under gravity and break where they come down: the
// player's beaker, chili can, cookie and pepper bomb, the blobs a beaker
// scatters, and the boss's giant and Sarge peppers, which explode.

#include <string>

#include "Bullet.h"
#include "BulletRules.h"

namespace dumoGame::models::bullets {

// Shatters into glass and three blobs of its own side.
class Beaker : public Bullet {
public:
    explicit Beaker(GameRoot* gameRoot);

    void init() override;
    // Gravity and a sideways step; the first landing, slope or wall breaks it.
    void update() override;
    const AnimDef& currentCycle() override;
    bool isOnThruBlock() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    bool hitPlayer() override;
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
};

// Thrown three at a time by a breaking beaker: the middle one (p1 0) rises
// and falls on the spot. Bounces until its rebounds die out.
class BeakerBlob : public Bullet {
public:
    explicit BeakerBlob(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    bool hitPlayer() override;
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
};

// Leaves chili bits and a splat mark where it breaks.
class ChiliCan : public Bullet {
public:
    explicit ChiliCan(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    bool isOnThruBlock() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    bool hitPlayer() override;
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
};

// Bounces off walls and floors until its rebounds die out, then crumbles.
class Cookie : public Bullet {
public:
    explicit Cookie(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    bool isOnThruBlock() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    bool hitPlayer() override;
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
};

// Explodes where it lands, hitting everything inside its wide splash.
class PepperBomb : public Bullet {
public:
    explicit PepperBomb(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    bool isOnThruBlock() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    bool hitPlayer() override;
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
};

// The boss's pepper: hostile, it tests only the player; otherwise it tests
// nothing and only explodes where it lands. Enemies and objects keep the
// base tests, which it never calls.
class GiantPepper : public Bullet {
public:
    explicit GiantPepper(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitPlayer() override;
    void destroy() override;
    double directionFrameOffset() override;

    Shot shot;
};

// The boss's smaller pepper; p2 1 skims low and fast, p2 2 lobs high and slow.
class SargePepper : public Bullet {
public:
    explicit SargePepper(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitPlayer() override;
    void destroy() override;
    double directionFrameOffset() override;

    Shot shot;
};

}  // namespace dumoGame::models::bullets
