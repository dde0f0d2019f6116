/*
 * Picks tile sheets by level from the sheet store, and bakes the torso sheets of up to three caged
 * customers. The bake runs as one loop: each turn makes a blitter, hands it a callback that moves
 * the finished sheet and its budget charge into the customer's slot, then drops the blitter. The
 * tile sheets are borrowed pointers, while the caged textures are destroyed here.
 */
#include "BitmapManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <SDL3/SDL.h>

#include "CharacterBlitter.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "Room.h"
#include "SheetStore.h"

namespace dumoGame::managers {

BitmapManager::BitmapManager(GameRoot* gameRoot, engine::SheetStore* sheetStore) : root(gameRoot), sheets(sheetStore) {}

BitmapManager::~BitmapManager() {
    for (engine::Sheet& sheet : cagedSheets) {
        if (sheet.texture) SDL_DestroyTexture(sheet.texture);
        sheet.texture = nullptr;
    }
    for (engine::MemoryBudget::Charge& charge : cagedCharges) charge.release();
}

namespace {

// The tile set of a level: two levels a world, the last world alone; a level
// outside 0 to 9 (or NaN) has none.
const char* tileSetOf(double level) {
    // Levels 6, 7 and 8 share tilesheet4; a level of 3.7 is cut to 3 and gives tilesheet2.
    static constexpr const char* kTileSets[] = {"tilesheet1", "tilesheet1", "tilesheet2", "tilesheet2", "tilesheet3",
                                                "tilesheet3", "tilesheet4", "tilesheet4", "tilesheet4", "tilesheet5"};
    const double index = std::trunc(level);
    // Written as a negation so that NaN, which fails both comparisons, is turned away before the
    // cast.
    if (!(index >= 0 && index <= 9)) return nullptr;
    return kTileSets[static_cast<size_t>(index)];
}

// The tile numbers the level's rooms hold and those the game stamps into
// them, each once: the tiles its sheet must have ready when play begins.
std::vector<double> levelTiles(const GameRoot* root) {
    std::vector<double> tiles;
    const data::DataManager* data = root ? root->dataManager.get() : nullptr;
    if (!data) return tiles;
    tiles = {data->collisionTile, data->slopeTile, data->thrublockTile, data->grabTile, data->ladderTile};
    for (const auto& room : data->rooms)
        if (room)
            for (const auto& row : room->tileArray)
                for (const auto& stack : row)
                    std::copy_if(stack.begin(), stack.end(), std::back_inserter(tiles),
                                 [](double tile) { return std::isfinite(tile); });
    // The room tiles were filtered on the way in, but the five stamped ones were not; a NaN left
    // in would break the ordering that sort needs.
    std::erase_if(tiles, [](double tile) { return !std::isfinite(tile); });
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    return tiles;
}

}  // namespace

engine::Sheet* BitmapManager::getTilesheet(double level) {
    // NaN never equals the cached level, so it is looked up every time.
    if (level != cachedLevel) {
        const char* tileSet = tileSetOf(level);
        // A null result is remembered as well, so a missing sheet is not asked for again until
        // another level is requested. The rooms' tiles are gathered only on such a change.
        tileSheet = tileSet && sheets ? sheets->tileSheetTarget(tileSet, levelTiles(root)) : nullptr;
        cachedLevel = level;
    }
    return tileSheet;
}

engine::Sheet* BitmapManager::getTilesheetBg(double level) {
    if (level != cachedLevel || !tileSheetBg) {
        const char* tileSet = tileSetOf(level);
        tileSheetBg = tileSet && sheets ? sheets->get(std::string(tileSet) + "_bg") : nullptr;
    }
    return tileSheetBg;
}

engine::Sheet* BitmapManager::getTilesheetMg(double level) {
    if (level != cachedLevel || !tileSheetMg) {
        const char* tileSet = tileSetOf(level);
        tileSheetMg = tileSet && sheets ? sheets->get(std::string(tileSet) + "_mg") : nullptr;
    }
    return tileSheetMg;
}

// Expects root and its customer list to be set.
void BitmapManager::createCagedSprites(const std::function<void()>& done) {
    SDL_Log("Start Blitting Caged Sprites");
    cagedDone = done;
    if (blitter) blitter->releaseTextures();
    blitter = std::make_unique<CharacterBlitter>(root);
    cagedIndex = 1;
    cagedRefusedBytes = 0;
    for (;;) {
        const double customer = root->customers->indexUnlockedAt(root->levelNumber, cagedIndex);
        const std::string id = root->customers->getCustomerId(customer);
        // The finished bake's torso sheet becomes the manager's.
        const auto keep = [this] {
            const size_t slot = cagedIndex == 1 ? 0 : cagedIndex == 2 ? 1 : 2;
            engine::Sheet& sheet = cagedSheets[slot];
            if (sheet.texture) SDL_DestroyTexture(sheet.texture);
            sheet = blitter->torsoSheet;
            cagedCharges[slot] = std::move(blitter->torsoCharge);
            // The slot now holds this texture pointer; clearing the blitter's copy keeps its
            // releaseTextures() off the texture.
            blitter->torsoSheet.texture = nullptr;
            cagedRefusedBytes += blitter->refusedBytes;
        };
        // keep reads blitter and cagedIndex when it runs, so it has to run before the reset and
        // the increment below.
        blitter->createPlayerSprite(keep, true, id);
        blitter->releaseTextures();
        blitter.reset();
        // A level number above 7 ends the bake after the first customer, and the other two slots
        // stay untouched.
        if (cagedIndex == 3 || (cagedIndex == 1 && root->levelNumber > 7)) break;
        cagedIndex += 1;
        blitter = std::make_unique<CharacterBlitter>(root);
    }
    if (cagedDone) cagedDone();
}

}  // namespace dumoGame::managers
