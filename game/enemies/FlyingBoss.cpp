#include "FlyingBoss.h"

namespace dumoGame::models::enemies {

Enemy37::Enemy37(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy37::~Enemy37() = default;

}  // namespace dumoGame::models::enemies
