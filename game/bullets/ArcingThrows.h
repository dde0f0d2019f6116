#pragma once
// The throws that arc under gravity and break where they come down: the
// player's beaker, chili can, cookie and pepper bomb, the blobs a beaker
// scatters, and the boss's giant and Sarge peppers, which explode.

#include <string>

#include "RuledBullet.h"

namespace dumoGame::models::bullets {

// Shatters into glass and three blobs of its own side.
class Beaker : public ThrownBullet {
public:
    explicit Beaker(GameRoot* gameRoot);

    void init() override;
    // Gravity and a sideways step; the first landing, slope or wall breaks it.
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// Thrown three at a time by a breaking beaker: the middle one (p1 0) rises
// and falls on the spot. Bounces until its rebounds die out.
class BeakerBlob : public HittingBullet {
public:
    explicit BeakerBlob(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// Leaves chili bits and a splat mark where it breaks.
class ChiliCan : public ThrownBullet {
public:
    explicit ChiliCan(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// Bounces off walls and floors until its rebounds die out, then crumbles.
class Cookie : public ThrownBullet {
public:
    explicit Cookie(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// Explodes where it lands, hitting everything inside its wide splash.
class PepperBomb : public ThrownBullet {
public:
    explicit PepperBomb(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// The boss's pepper: hostile, it tests only the player; otherwise it tests
// nothing and only explodes where it lands. Enemies and objects keep the
// base tests, which it never calls.
class GiantPepper : public RuledBullet {
public:
    explicit GiantPepper(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// The boss's smaller pepper; p2 1 skims low and fast, p2 2 lobs high and slow.
class SargePepper : public RuledBullet {
public:
    explicit SargePepper(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

}  // namespace dumoGame::models::bullets
