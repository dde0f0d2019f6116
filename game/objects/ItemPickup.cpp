/*
 * Gives an item its starting state and carries out the common part of its pick-up. An item's init
 * hands its look to applyLook, which also clears speed and gravity, so a moving item must set its
 * own movement afterwards. A special item's collect runs collectSpecialItem, which counts and
 * scores it, has showPickUp announce it and then removes it.
 */
#include "ItemPickup.h"

#include "EffectManager.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame::models::items {

// Both ends are included, so 0 to 23 gives 24 frames; a last below first gives an empty list.
std::vector<double> frameRange(double first, double last) {
    std::vector<double> frames;
    for (double frame = first; frame <= last; ++frame) frames.push_back(frame);
    return frames;
}

void applyLook(GameItem& item, const ItemLook& look) {
    item.sheetName = look.sheetName;
    item.name = look.name;
    item.cellWidth = look.cellWidth;
    item.cellHeight = look.cellHeight;
    item.sheetColumns = look.sheetColumns;
    item.sheetRows = 1;
    item.cellCenterX = look.cellCenterX;
    item.cellCenterY = look.cellCenterY;
    item.anchorX = look.anchorX;
    item.anchorY = look.anchorY;
    item.hitBox = look.hitBox;
    item.feetOffset = 8;
    item.halfWidth = 8;
    item.speed = 0;
    item.jumpSpeed = 0;
    item.gravity = 0;
    item.baseGravity = 0;
    item.points = look.points;
    item.value = 1;
    item.saveWithRoom = true;
    item.animCycle = AnimDef("anim", 1, 0, 0, look.animFrames);
    item.flickerCycle = AnimDef("flicker", 1, 0, 0, look.flickerFrames);
}

void showPickUp(GameItem& item, const std::string& effectClass, const std::string& sound) {
    GameRoot* root = item.root;
    if (!root) return;
    if (root->effectManager) root->effectManager->createEffect(0, 0, effectClass, "", true, 0, -50);
    if (root->soundManager) root->soundManager->playSound(sound, false, -1, 0);
}

void collectSpecialItem(GameItem& item, const std::string& effectClass) {
    GameRoot* root = item.root;
    if (root && root->userData) {
        root->userData->addSpecialItem(1);
        root->userData->addScore(item.points);
    }
    showPickUp(item, effectClass, "grabitem.wav");
    // Removal comes last because the steps above still read the item; nothing may touch it after
    // this call.
    if (root && root->itemManager) root->itemManager->removeItem(item.id, false);
}

}  // namespace dumoGame::models::items
