#include "Bullet.h"

#include "BulletManager.h"
#include "GameRoot.h"

namespace dumoGame::models {

engine::Sheet* Bullet::getSheet() const {
    if (!root || !root->bulletManager) return nullptr;
    const std::vector<engine::Sheet*>& sheets = root->bulletManager->sheetList;
    if (!(sheetIndex >= 0) || sheetIndex >= static_cast<double>(sheets.size())) return nullptr;
    return sheets[static_cast<size_t>(sheetIndex)];
}

}  // namespace dumoGame::models
