#pragma once
// The shots that fly a fixed step per update without tile physics and break
// on the first thing they touch: the player's blueberry, Roman candle and
// Dadire's stars (the first two droop as they fly), and the hostile cheese,
// shroom arrow and sauce drop.

#include <string>

#include "Bullet.h"
#include "BulletRules.h"

namespace dumoGame::models::bullets {

class BlueberryShot : public Bullet {
public:
    explicit BlueberryShot(GameRoot* gameRoot);

    void init() override;
    // Curves after its delay, steps, tests hits; a wall, slope or room edge breaks it.
    void update() override;
    // Straight at first, drooping once it curves.
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    bool hitPlayer() override;
    // Splashes, bursts and leaves a mark on the surface it hit.
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
    double flightTime = 0;  // updates since launch
    double curveDelay = 2;  // updates before the shot starts to curve
};

// Leaves a trail while on screen; stuns the enemies that a candle stuns.
class RomanCandle : public Bullet {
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
    bool hitPlayer() override;
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
    double flightTime = 0;
    double curveDelay = 2;
};

// Flies straight, leaving a star every other update while on screen.
class DadireStar : public Bullet {
public:
    explicit DadireStar(GameRoot* gameRoot);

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

// The cheese cannon's shot: it sticks the player in cheese rather than hurting it.
class CheeseBullet : public Bullet {
public:
    explicit CheeseBullet(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    // Cheeses a player that can be hurt; the bullet's own flags are not asked.
    bool hitPlayer() override;
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
};

class ShroomArrow : public Bullet {
public:
    explicit ShroomArrow(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    bool hitEnemies() override;
    bool hitPlayer() override;
    // Breaks without a trace.
    void destroy() override;
    bool hitObjects(bool solidStops) override;
    double directionFrameOffset() override;

    Shot shot;
};

// Falls straight down, whatever it was launched with.
class SauceBullet : public Bullet {
public:
    explicit SauceBullet(GameRoot* gameRoot);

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

}  // namespace dumoGame::models::bullets
