#pragma once
// The run-time sheet service: the tile sheets of the level being played, and
// the baked sheets of the customers waiting in its cages.

#include <array>
#include <functional>
#include <memory>

#include "EngineTypes.h"
#include "SheetStore.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::managers {

class CharacterBlitter;

class BitmapManager {
public:
    BitmapManager(GameRoot* gameRoot, engine::SheetStore* sheetStore);
    BitmapManager(const BitmapManager&) = delete;
    BitmapManager& operator=(const BitmapManager&) = delete;
    // Destroys the caged sheets' textures; the tile sheets belong to the store.
    ~BitmapManager();

    // The composed tile sheet of the level's tile set, cached per level.
    engine::Sheet* getTilesheet(double level);
    engine::Sheet* getTilesheetBg(double level);
    engine::Sheet* getTilesheetMg(double level);
    // Bakes the caged customers of the root's level one after the other, then calls done.
    void createCagedSprites(const std::function<void()>& done);

    GameRoot* root;
    engine::SheetStore* sheets;  // not owned
    engine::Sheet* tileSheet = nullptr;
    engine::Sheet* tileSheetMg = nullptr;
    engine::Sheet* tileSheetBg = nullptr;
    double cachedLevel = -1;  // level whose tile sheet tileSheet holds
    std::unique_ptr<CharacterBlitter> blitter;  // the caged bake in progress
    std::function<void()> cagedDone;
    double cagedIndex = 1;
    // Torso sheets of caged customers 1, 2 and 3; their textures are owned,
    // with their charges to the memory budget.
    std::array<engine::Sheet, 3> cagedSheets;
    std::array<engine::MemoryBudget::Charge, 3> cagedCharges;
    // The bytes of the caged sheets of the last bake that the memory budget
    // had no room for.
    size_t cagedRefusedBytes = 0;
};

}  // namespace dumoGame::managers
