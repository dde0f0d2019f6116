#include "SargeBoss.h"

namespace dumoGame::models::enemies {

Enemy35::Enemy35(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy35::~Enemy35() = default;

}  // namespace dumoGame::models::enemies
