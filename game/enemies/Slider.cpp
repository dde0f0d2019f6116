#include "Slider.h"

namespace dumoGame::models::enemies {

Enemy12::Enemy12(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy12::~Enemy12() = default;

}  // namespace dumoGame::models::enemies
