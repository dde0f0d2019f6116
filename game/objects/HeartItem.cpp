// The heart: one health point, once. It stays in the room after it was taken.
#include "CustomerChar.h"
#include "GameItems.h"
#include "GameRoot.h"
#include "ItemPickup.h"
#include "UserData.h"

namespace dumoGame::models::items {

void GameItem_Heart::init() {
    applyLook(*this, {"item_heart", "_Heart", 0, 36, 32, 24, 18, 16, 18, 16, {-8, -8, 16, 16}, frameRange(0, 23),
                      {5, 99}});
}

void GameItem_Heart::collect() {
    if (collected) return;
    if (root && root->player) root->player->heal();
    if (root && root->userData) root->userData->addScore(points);
    showPickUp(*this, "ItemHeartEffect", "getheart.wav");
    collected = true;
}

const AnimDef& GameItem_Heart::currentCycle() {
    if (flickering) return flickerCycle;
    return collected ? collectedCycle : animCycle;
}

}  // namespace dumoGame::models::items
