#include "Shrooms.h"

namespace dumoGame::models::enemies {

Enemy19::Enemy19(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy19::~Enemy19() = default;

Enemy20::Enemy20(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy20::~Enemy20() = default;

Enemy21::Enemy21(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy21::~Enemy21() = default;

}  // namespace dumoGame::models::enemies
