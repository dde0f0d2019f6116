#include "Rockets.h"

namespace dumoGame::models::enemies {

Enemy38::Enemy38(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy38::~Enemy38() = default;

Enemy39::Enemy39(GameRoot* gameRoot) : Enemy38(gameRoot) {}
Enemy39::~Enemy39() = default;

}  // namespace dumoGame::models::enemies
