#include "BitmapManager.h"

#include "CharacterBlitter.h"

namespace dumoGame::managers {

BitmapManager::BitmapManager(GameRoot* gameRoot, engine::SheetStore* sheetStore) : root(gameRoot), sheets(sheetStore) {}

BitmapManager::~BitmapManager() = default;

}  // namespace dumoGame::managers
