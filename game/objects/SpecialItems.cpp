// The special items that stand still: the daisy and the fizzo can.
#include "GameItems.h"
#include "ItemPickup.h"

namespace dumoGame::models::items {

void GameItem_Daisy::init() {
    applyLook(*this, {"item_daisy", "_Daisy", 10, 32, 48, 12, 16, 24, 16, 32, {-12, -12, 24, 24},
                      frameRange(0, 11), {5, 99}});
}

void GameItem_Daisy::collect() { collectSpecialItem(*this, "ItemDaisyEffect"); }

void GameItem_FizzoCan::init() {
    applyLook(*this, {"item_fizzocan", "_FizzoCan", 10, 15, 29, 1, 7, 14, 7, 13, {-7, -12, 14, 24}, {0}, {0, 99}});
}

void GameItem_FizzoCan::collect() { collectSpecialItem(*this, "ItemFizzoCanEffect"); }

}  // namespace dumoGame::models::items
