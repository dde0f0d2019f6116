#include "Zudododizer.h"

namespace dumoGame::models::enemies {

Enemy34::Enemy34(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy34::~Enemy34() = default;

}  // namespace dumoGame::models::enemies
