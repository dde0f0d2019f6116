#include "AwesomeSaucer.h"

namespace dumoGame::models::enemies {

Enemy33::Enemy33(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy33::~Enemy33() = default;

}  // namespace dumoGame::models::enemies
