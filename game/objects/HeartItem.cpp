// The heart: one health point, once. It stays in the room after it was taken.
#include "CustomerChar.h"
#include "GameItems.h"
#include "GameRoot.h"
#include "ItemPickup.h"
#include "UserData.h"

namespace dumoGame::models::items {

// The heart scores nothing: its points are 0, so the addScore call in collect adds 0.
void GameItem_Heart::init() {
    applyLook(*this, {.sheetName = "item_heart", .name = "_Heart", .points = 0, .cellWidth = 36, .cellHeight = 32,
                      .sheetColumns = 24, .cellCenterX = 18, .cellCenterY = 16, .anchorX = 18, .anchorY = 16,
                      .hitBox = {.x = -8, .y = -8, .width = 16, .height = 16}, .animFrames = frameRange(0, 23),
                      .flickerFrames = {5, 99}});
}

void GameItem_Heart::collect() {
    // Nothing here removes the item, so a second touch would heal again without this return.
    if (collected) return;
    if (root && root->player) root->player->heal();
    if (root && root->userData) root->userData->addScore(points);
    showPickUp(*this, "ItemHeartEffect", "getheart.wav");
    // Set even when the root or the player is missing, so the heart is used up either way.
    collected = true;
}

// Flickering wins over collected; otherwise a taken heart switches to its one-frame cycle.
const AnimDef& GameItem_Heart::currentCycle() {
    if (flickering) return flickerCycle;
    return collected ? collectedCycle : animCycle;
}

}  // namespace dumoGame::models::items
