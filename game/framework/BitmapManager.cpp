#include "BitmapManager.h"

#include <SDL3/SDL.h>

#include "CharacterBlitter.h"

namespace dumoGame::managers {

BitmapManager::BitmapManager(GameRoot* gameRoot, engine::SheetStore* sheetStore) : root(gameRoot), sheets(sheetStore) {}

BitmapManager::~BitmapManager() {
    for (engine::Sheet& sheet : cagedSheets) {
        if (sheet.texture) SDL_DestroyTexture(sheet.texture);
        sheet.texture = nullptr;
    }
}

}  // namespace dumoGame::managers
