#include "Larks.h"

namespace dumoGame::models::enemies {

Enemy13::Enemy13(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy13::~Enemy13() = default;

Enemy14::Enemy14(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy14::~Enemy14() = default;

Enemy15::Enemy15(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy15::~Enemy15() = default;

}  // namespace dumoGame::models::enemies
