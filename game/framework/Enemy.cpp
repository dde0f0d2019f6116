#include "Enemy.h"

#include "Json.h"

namespace dumoGame::models {

Rect Enemy::sharedLookForPlayerRect;
Rect Enemy::sharedKeepChasingPlayerRect;

void Enemy::loadChaseRects(const engine::JsonValue& enemyEntry) {
    sharedLookForPlayerRect = readConfigRect(enemyEntry, "lookForPlayerRect");
    sharedKeepChasingPlayerRect = readConfigRect(enemyEntry, "keepChasingPlayerRect");
}

}  // namespace dumoGame::models
