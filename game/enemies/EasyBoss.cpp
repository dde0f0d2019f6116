#include "EasyBoss.h"

namespace dumoGame::models::enemies {

Enemy36::Enemy36(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy36::~Enemy36() = default;

}  // namespace dumoGame::models::enemies
