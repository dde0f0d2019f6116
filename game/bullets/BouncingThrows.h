#pragma once
// The toys of the "toss" weapons that bounce along the floor and off walls
// under gravity and puff into dust after a fixed number of bounces:
// Connor's basketball, Prudence's dog toy and Sarge Fan's gummy onion.

#include <string>

#include "RuledBullet.h"

namespace dumoGame::models::bullets {

// Breaks at its second bounce.
class Basketball : public ThrownBullet {
public:
    explicit Basketball(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    // The throw, with the dead zones placed at the spawn point.
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    // Splashes and puffs into dust.
    void destroy() override;
};

// Breaks at its third bounce; its cycle follows the bounce count.
class DogToy : public ThrownBullet {
public:
    explicit DogToy(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
};

// Breaks at its fourth bounce; each bounce sets how the next one rebounds.
class GummyOnion : public ThrownBullet {
public:
    explicit GummyOnion(GameRoot* gameRoot);

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    void destroy() override;
    // Its right-hand cells lie sheetOffsetY lower in its sheet.
    double directionFrameOffset() override;
};

}  // namespace dumoGame::models::bullets
