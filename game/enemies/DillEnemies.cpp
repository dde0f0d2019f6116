#include "DillEnemies.h"

namespace dumoGame::models::enemies {

Enemy16::Enemy16(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy16::~Enemy16() = default;

Enemy17::Enemy17(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy17::~Enemy17() = default;

Enemy18::Enemy18(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy18::~Enemy18() = default;

}  // namespace dumoGame::models::enemies
