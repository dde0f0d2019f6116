/*
 * Routes the overridable slots of the bullet bases to the shared rule functions, each base adding
 * to the one before; construction reads the look only for the splash rect.
 */
#include "RuledBullet.h"

namespace dumoGame::models::bullets {

RuledBullet::RuledBullet(GameRoot* gameRoot, const BulletLook& look) : Bullet(gameRoot), shot(newShot(look)) {}

bool RuledBullet::hitPlayer() { return hitPlayerShared(*this); }
double RuledBullet::directionFrameOffset() { return 0; }

bool HittingBullet::hitEnemies() { return hitEnemiesShared(*this, shot); }
bool HittingBullet::hitObjects(bool solidStops) { return hitObjectsShared(*this, solidStops); }

bool ThrownBullet::isOnThruBlock() { return thrownOnThruBlock(*this); }

}  // namespace dumoGame::models::bullets
