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

void GameItem_Coin::init() {
    applyLook(*this, {"item_coin", "_Coin", 5, 32, 32, 24, 16, 16, 16, 16, {-8, -8, 16, 16}, frameRange(0, 23),
                      {5, 99}});
}

void GameItem_Coin::collect() {
    if (root && root->userData) {
        root->userData->addCoins(value);
        root->userData->addScore(points);
    }
    if (root && root->challengeManager) {
        root->challengeManager->recordCoin();
        const data::CustomerDataFile* customer = root->player ? root->player->currentCustomer() : nullptr;
        if (customer && customer->name == "Dedodadi") root->challengeManager->recordTagged("dedodadi");
    }
    showPickUp(*this, "ItemCoinEffect", "getcoin.wav");
    if (root && root->itemManager) root->itemManager->removeItem(id, false);
}

void GameItem_DumoCoin::init() {
    applyLook(*this, {"item_dumocoin", "_DumoCoin", 10, 50, 50, 28, 25, 25, 25, 25, {-12, -12, 24, 24},
                      frameRange(0, 27), {5, 99}});
}

void GameItem_DumoCoin::collect() { collectSpecialItem(*this, "ItemDumoCoinEffect"); }

void GameItem_SargeCoin::init() {
    applyLook(*this, {"item_sargecoin", "_SargeCoin", 10, 50, 50, 28, 25, 25, 25, 25, {-12, -12, 24, 24},
                      frameRange(0, 27), {5, 99}});
}

void GameItem_SargeCoin::collect() { collectSpecialItem(*this, "ItemSargeCoinEffect"); }

void GameItem_RadishCoin::init() {
    applyLook(*this, {"item_radcoin", "_RadishCoin", 10, 50, 60, 28, 25, 30, 25, 35, {-12, -12, 24, 24},
                      frameRange(0, 27), {5, 99}});
}

void GameItem_RadishCoin::collect() { collectSpecialItem(*this, "ItemRadishCoinEffect"); }

}  // namespace dumoGame::models::items
