// The special items that stand still: the daisy and the fizzo can.
#include "GameItems.h"
#include "ItemPickup.h"

namespace dumoGame::models::items {

void GameItem_Daisy::init() {
    // The sheet's twelve columns are frames 0 to 11, and the hit box is a 24-pixel square centred
    // on the item.
    applyLook(*this, {.sheetName = "item_daisy", .name = "_Daisy", .points = 10, .cellWidth = 32, .cellHeight = 48,
                      .sheetColumns = 12, .cellCenterX = 16, .cellCenterY = 24, .anchorX = 16, .anchorY = 32,
                      .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24}, .animFrames = frameRange(0, 11),
                      .flickerFrames = {5, 99}});
}

// Both items share one pickup routine and differ in the effect they name.
void GameItem_Daisy::collect() { collectSpecialItem(*this, "ItemDaisyEffect"); }

void GameItem_FizzoCan::init() {
    // A single cell, so frame 0 is its whole animation. The hit box is 14 by 24, slightly smaller
    // than the 15 by 29 cell.
    applyLook(*this, {.sheetName = "item_fizzocan", .name = "_FizzoCan", .points = 10, .cellWidth = 15,
                      .cellHeight = 29, .sheetColumns = 1, .cellCenterX = 7, .cellCenterY = 14, .anchorX = 7,
                      .anchorY = 13, .hitBox = {.x = -7, .y = -12, .width = 14, .height = 24}, .animFrames = {0},
                      .flickerFrames = {0, 99}});
}

void GameItem_FizzoCan::collect() { collectSpecialItem(*this, "ItemFizzoCanEffect"); }

}  // namespace dumoGame::models::items
