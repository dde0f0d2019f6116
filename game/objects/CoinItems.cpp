// The coin, counted in coins, and the three special coins.
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "GameItems.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "ItemPickup.h"
#include "UserData.h"

namespace dumoGame::models::items {

// The hit box covers the middle 16 pixels of a 32 pixel cell, centred on the anchor. The 24 sheet
// columns match frames 0 to 23, so a new sheet size means changing both.
void GameItem_Coin::init() {
    applyLook(*this, {.sheetName = "item_coin", .name = "_Coin", .points = 5, .cellWidth = 32, .cellHeight = 32,
                      .sheetColumns = 24, .cellCenterX = 16, .cellCenterY = 16, .anchorX = 16, .anchorY = 16,
                      .hitBox = {.x = -8, .y = -8, .width = 16, .height = 16}, .animFrames = frameRange(0, 23),
                      .flickerFrames = {5, 99}});
}

// Each manager is tested on its own, so a missing one skips only its own part of the pickup.
void GameItem_Coin::collect() {
    if (root && root->userData) {
        // The coin's value goes to the purse and its points to the score; the two are separate
        // amounts.
        root->userData->addCoins(value);
        root->userData->addScore(points);
    }
    if (root && root->challengeManager) {
        // Called once for each coin item picked up, whatever its value.
        root->challengeManager->recordCoin();
        const data::CustomerDataFile* customer = root->player ? root->player->currentCustomer() : nullptr;
        // A further tag that depends on the customer being played, on top of the ordinary coin
        // record.
        if (customer && customer->name == "Dedodadi") root->challengeManager->recordTagged("dedodadi");
    }
    showPickUp(*this, "ItemCoinEffect", "getcoin.wav");
    // Comes last because the pickup display above still needs the item, and nothing here touches
    // it after its removal.
    if (root && root->itemManager) root->itemManager->removeItem(id, false);
}

// The hit box is 24 pixels square, centred on the anchor, and so wider than the plain coin's 16.
void GameItem_DumoCoin::init() {
    applyLook(*this, {.sheetName = "item_dumocoin", .name = "_DumoCoin", .points = 10, .cellWidth = 50,
                      .cellHeight = 50, .sheetColumns = 28, .cellCenterX = 25, .cellCenterY = 25, .anchorX = 25,
                      .anchorY = 25, .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                      .animFrames = frameRange(0, 27), .flickerFrames = {5, 99}});
}

// The shared helper does the whole pickup; the special coins differ here only in the effect name
// they pass.
void GameItem_DumoCoin::collect() { collectSpecialItem(*this, "ItemDumoCoinEffect"); }

void GameItem_SargeCoin::init() {
    applyLook(*this, {.sheetName = "item_sargecoin", .name = "_SargeCoin", .points = 10, .cellWidth = 50,
                      .cellHeight = 50, .sheetColumns = 28, .cellCenterX = 25, .cellCenterY = 25, .anchorX = 25,
                      .anchorY = 25, .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                      .animFrames = frameRange(0, 27), .flickerFrames = {5, 99}});
}

void GameItem_SargeCoin::collect() { collectSpecialItem(*this, "ItemSargeCoinEffect"); }

// The cell is 10 pixels taller than the other special coins', and all of that lies above the
// anchor: 60 - 35 leaves 25 pixels below it, the same as 50 - 25. The coin therefore rests at the
// same height as the others.
void GameItem_RadishCoin::init() {
    applyLook(*this, {.sheetName = "item_radcoin", .name = "_RadishCoin", .points = 10, .cellWidth = 50,
                      .cellHeight = 60, .sheetColumns = 28, .cellCenterX = 25, .cellCenterY = 30, .anchorX = 25,
                      .anchorY = 35, .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                      .animFrames = frameRange(0, 27), .flickerFrames = {5, 99}});
}

void GameItem_RadishCoin::collect() { collectSpecialItem(*this, "ItemRadishCoinEffect"); }

}  // namespace dumoGame::models::items
