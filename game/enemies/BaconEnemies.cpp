#include "BaconEnemies.h"

namespace dumoGame::models::enemies {

Enemy22::Enemy22(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy22::~Enemy22() = default;

Enemy23::Enemy23(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy23::~Enemy23() = default;

Enemy24::Enemy24(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy24::~Enemy24() = default;

}  // namespace dumoGame::models::enemies
