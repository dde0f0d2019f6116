#include "Enemy.h"

#include <cmath>

#include "Json.h"

namespace dumoGame::models {

Rect Enemy::sharedLookForPlayerRect;
Rect Enemy::sharedKeepChasingPlayerRect;

void Enemy::setTargets(const data::NumberRows& eventTargets, double a, double b) {
    targets = eventTargets;
    targetFlagA = a;
    targetFlagB = b;
}

void Enemy::setTriggerCount(double count, const data::NumberRows& sources) {
    triggerCount = std::trunc(count);
    triggerSources = sources;
}

void Enemy::loadChaseRects(const engine::JsonValue& enemyEntry) {
    sharedLookForPlayerRect = readConfigRect(enemyEntry, "lookForPlayerRect");
    sharedKeepChasingPlayerRect = readConfigRect(enemyEntry, "keepChasingPlayerRect");
}

}  // namespace dumoGame::models
