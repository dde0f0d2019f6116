#include "CheeseEnemies.h"

namespace dumoGame::models::enemies {

Enemy25::Enemy25(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy25::~Enemy25() = default;

Enemy26::Enemy26(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy26::~Enemy26() = default;

Enemy27::Enemy27(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy27::~Enemy27() = default;

}  // namespace dumoGame::models::enemies
