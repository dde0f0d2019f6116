#include "WheelAndJellyback.h"

namespace dumoGame::models::enemies {

Enemy31::Enemy31(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy31::~Enemy31() = default;

Enemy32::Enemy32(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy32::~Enemy32() = default;

}  // namespace dumoGame::models::enemies
