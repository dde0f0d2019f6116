#pragma once
// The bases of the bullet classes: each class derives from the deepest one
// whose rules it keeps and writes only its own flight, look and break-up.

#include "Bullet.h"
#include "BulletRules.h"

namespace dumoGame::models::bullets {

// Every bullet class: the shared members, the shared player test and one
// row of cells for every direction. Its enemy and object tests stay the
// base's; the boss's peppers keep them so.
class RuledBullet : public Bullet {
public:
    RuledBullet(GameRoot* gameRoot, const BulletLook& look);

    bool hitPlayer() override;
    double directionFrameOffset() override;

    Shot shot;
};

// The shared enemy and object tests as well.
class HittingBullet : public RuledBullet {
public:
    using RuledBullet::RuledBullet;

    bool hitEnemies() override;
    bool hitObjects(bool solidStops) override;
};

// The throws: one that stands on solid slopes falls through thru-blocks.
class ThrownBullet : public HittingBullet {
public:
    using HittingBullet::HittingBullet;

    bool isOnThruBlock() override;
};

}  // namespace dumoGame::models::bullets
