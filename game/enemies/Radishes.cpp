#include "Radishes.h"

namespace dumoGame::models::enemies {

Enemy28::Enemy28(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy28::~Enemy28() = default;

Enemy29::Enemy29(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy29::~Enemy29() = default;

Enemy30::Enemy30(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy30::~Enemy30() = default;

}  // namespace dumoGame::models::enemies
