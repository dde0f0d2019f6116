#pragma once
// Akari's bazooka shot: a curving shot that moves with the tile mover, turns
// into a bouncing fruit at its first contact and breaks at its second bounce.

#include <string>

#include "RuledBullet.h"

namespace dumoGame::models::bullets {

class Banana : public HittingBullet {
public:
    explicit Banana(GameRoot* gameRoot);

    void init() override;
    // In flight: curves and moves along both axes, and the first wall,
    // ceiling, floor or room edge makes it bounce; then it falls and bounces.
    void update() override;
    const AnimDef& currentCycle() override;
    // The aimed launch, and a smoke ring that stays ahead of the muzzle.
    void spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
               double bulletDamage, bool isHostile, const std::string& weapon) override;
    // Splashes and breaks into cheese bits.
    void destroy() override;

    double flightTime = 0;
    double curveDelay = 1;
    bool bounced = false;  // has left its straight flight

private:
    // One update of the straight flight, with its contacts.
    void fly();
    // dirX and an unsigned speed from the signed speed of the flight.
    void takeDirectionFromSpeed();
};

}  // namespace dumoGame::models::bullets
