#include "FortOnions.h"

namespace dumoGame::models::enemies {

Enemy3::Enemy3(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy3::~Enemy3() = default;

Enemy4::Enemy4(GameRoot* gameRoot) : Enemy3(gameRoot) {}
Enemy4::~Enemy4() = default;

}  // namespace dumoGame::models::enemies
