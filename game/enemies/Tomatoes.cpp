#include "Tomatoes.h"

namespace dumoGame::models::enemies {

Enemy6::Enemy6(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy6::~Enemy6() = default;

Enemy7::Enemy7(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy7::~Enemy7() = default;

Enemy8::Enemy8(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy8::~Enemy8() = default;

}  // namespace dumoGame::models::enemies
