/*
 * Answers questions about a bullet's dead zones, the enemies it has struck and its sheet, without
 * changing the bullet.
 */
#include "Bullet.h"

#include <algorithm>

#include "BulletManager.h"
#include "GameRoot.h"

namespace dumoGame::models {

namespace {

bool contains(const Rect& zone, double x, double y) {
    return x >= zone.x && x <= zone.x + zone.width && y >= zone.y && y <= zone.y + zone.height;
}

}  // namespace

bool Bullet::isInDeadZone() const {
    return (deadZone1On && contains(deadZone1, x, y)) || (deadZone2On && contains(deadZone2, x, y));
}

bool Bullet::hasHit(double enemyId) const {
    // Only a piercing bullet consults hitIds; for others the answer is false whatever the list
    // holds.
    return piercing && std::find(hitIds.begin(), hitIds.end(), enemyId) != hitIds.end();
}

engine::Sheet* Bullet::getSheet() const {
    if (!root || !root->bulletManager) return nullptr;
    const std::vector<engine::Sheet*>& sheets = root->bulletManager->sheetList;
    // The negated test also turns away NaN before the cast.
    if (!(sheetIndex >= 0) || sheetIndex >= static_cast<double>(sheets.size())) return nullptr;
    return sheets[static_cast<size_t>(sheetIndex)];
}

}  // namespace dumoGame::models
