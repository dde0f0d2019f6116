#include "PartySub.h"

namespace dumoGame::models::enemies {

Enemy9::Enemy9(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy9::~Enemy9() = default;

Enemy10::Enemy10(GameRoot* gameRoot) : Enemy9(gameRoot) {}
Enemy10::~Enemy10() = default;

Enemy11::Enemy11(GameRoot* gameRoot) : Enemy9(gameRoot) {}
Enemy11::~Enemy11() = default;

}  // namespace dumoGame::models::enemies
