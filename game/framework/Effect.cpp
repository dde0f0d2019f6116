/*
 * Places a visual effect, animates it while the level view shows it, and asks the effect manager
 * to remove it once it is left behind. spawn must run first: it sets the id that removeWhenDone
 * passes to the manager and the offsets that stayWithPlayer adds. Both refresh the tile after
 * setting x and y, because update judges the distance to the left by col.
 */
#include "Effect.h"

#include <cmath>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelView.h"

namespace dumoGame::models {

namespace {

using actortiles::kTile;
// An effect this many columns left of the view has been left behind for good.
constexpr double kBehindColumns = 4;

}  // namespace

Effect::Effect(GameRoot* gameRoot) : Character(gameRoot) {}

Effect::~Effect() = default;

const AnimDef& Effect::currentCycle() {
    static const AnimDef empty;
    return empty;
}

void Effect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
                   double fromPlayerX, double fromPlayerY) {
    init();
    id = effectId;
    label = spawnLabel;
    offsetX = fromPlayerX;
    offsetY = fromPlayerY;
    followPlayer = followsPlayer;
    x = atX;
    y = atY;
    refreshTile();
    prevX = x;
    prevY = y;
    // Only the previous position comes from the player here; x and y keep the given spot until
    // update calls stayWithPlayer.
    if (followPlayer && root && root->player) {
        prevX = root->player->x + offsetX;
        prevY = root->player->y + offsetY;
    }
}

void Effect::update() {
    if (isOnScreen()) {
        if (followPlayer) stayWithPlayer();
        animate();
        return;
    }
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // With firstCol at 10, an effect in column 5 is removed and one in column 6 stays, without
    // animating.
    if (view && (col < view->firstCol - kBehindColumns || y > 2 * view->viewHeight)) removeWhenDone();
}

bool Effect::isOnScreen() { return root && root->levelView && root->levelView->isOnScreen(this); }

engine::Sheet* Effect::getSheet() {
    if (!root || !root->effectManager) return nullptr;
    const std::vector<engine::Sheet*>& sheets = root->effectManager->sheetList;
    // Written as a negation so that NaN is turned away too; a plain test for below zero would let
    // it through to the cast.
    if (!(sheetIndex >= 0) || sheetIndex >= static_cast<double>(sheets.size())) return nullptr;
    return sheets[static_cast<size_t>(sheetIndex)];
}

void Effect::removeWhenDone() {
    if (root && root->effectManager) root->effectManager->removeEffect(id, false);
}

void Effect::stayWithPlayer() {
    if (root && root->player) {
        x = root->player->x + offsetX;
        y = root->player->y + offsetY;
    }
    refreshTile();
}

void Effect::refreshTile() {
    col = std::floor(x / kTile);
    row = std::floor(y / kTile);
}

}  // namespace dumoGame::models
