#pragma once
// The shots that fly a fixed step per update without tile physics and break
// on the first thing they touch: the player's blueberry, Roman candle and
// Dadire's stars (the first two droop as they fly), and the hostile cheese,
// shroom arrow and sauce drop.

#include <string>

#include "RuledBullet.h"

namespace dumoGame::models::bullets {

class BlueberryShot : public HittingBullet {
public:
    explicit BlueberryShot(GameRoot* gameRoot);

    void init() override;
    // Curves after its delay, steps, tests hits; a wall, slope or room edge breaks it.
    void update() override;
    // Straight at first, drooping once it curves.
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    // Splashes, bursts and leaves a mark on the surface it hit.
    void destroy() override;

    double flightTime = 0;  // updates since launch
    double curveDelay = 2;  // updates before the shot starts to curve
};

// Leaves a trail while on screen; stuns the enemies that a candle stuns.
class RomanCandle : public HittingBullet {
public:
    explicit RomanCandle(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    // Stuns an enemy with both stun flags instead of hitting it; in the
    // splash each such enemy gets a starburst.
    bool hitEnemies() override;
    void destroy() override;

    double flightTime = 0;
    double curveDelay = 2;
};

// Flies straight, leaving a star every other update while on screen.
class DadireStar : public HittingBullet {
public:
    explicit DadireStar(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// The cheese cannon's shot: it sticks the player in cheese rather than hurting it.
class CheeseBullet : public HittingBullet {
public:
    explicit CheeseBullet(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    // Cheeses a player that can be hurt; the bullet's own flags are not asked.
    bool hitPlayer() override;
    void destroy() override;
};

class ShroomArrow : public HittingBullet {
public:
    explicit ShroomArrow(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    // Breaks without a trace.
    void destroy() override;
};

// Falls straight down, whatever it was launched with.
class SauceBullet : public HittingBullet {
public:
    explicit SauceBullet(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

}  // namespace dumoGame::models::bullets
