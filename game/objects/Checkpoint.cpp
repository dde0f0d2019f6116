/*
 * Runs a flag post through one change, from standing to lowered, set off by the player's touch.
 * The update starts the change, and the completed change stores the respawn tile, refills the
 * player's health and plays the celebration. The state is written back to the level row, so a used
 * post comes back used.
 */
#include "Checkpoint.h"

#include <string>

#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "ObjectLook.h"
#include "ObjectSteps.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"

namespace dumoGame::models::objects {

namespace {

// The post's hit box, which the player touches.
constexpr Rect kPostBox{.x = -20, .y = -27, .width = 40, .height = 40};

}  // namespace

void GameObject28::init() {
    applyLook(*this, {.type = 28, .displayName = "Checkpoint", .sheetName = "object_checkpoint", .cellWidth = 50,
                      .cellHeight = 87, .sheetColumns = 17, .sheetRows = 1, .cellCenterX = 25, .cellCenterY = 43,
                      .anchorX = 25, .anchorY = 70, .hitBox = kPostBox, .feetOffset = 15, .halfWidth = 15,
                      .headHeight = 15});
    maxHealth = health = 3;
    inFront = false;
    isPlatform = false;
    // Bullets, weapons and objects are all refused, which leaves the player's touch in update as
    // the trigger in this code.
    acceptsBullets = acceptsWeapons = acceptsObjects = false;
    active = true;
    activeCycle = listCycle("active", 0, {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1});
    deactivatingCycle = listCycle("deactivating", -1, {7});
    // The flag rises, flutters three times and holds its last frame.
    std::vector<double> raised{8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 3; ++i) raised.insert(raised.end(), {11, 12, 13, 14, 15});
    raised.push_back(16);
    // The list holds 8 + 3 * 5 + 1 = 24 entries, so index 23 is the last one, frame 16. Changing
    // the number of flutters means changing this index too.
    inactiveCycle = listCycle("inactive", 23, raised);
    activatingCycle = listCycle("activating", -1, {0});
}

// Arguments missing from a short row leave their fields as they were.
void GameObject28::setParams(const data::PropRow& params) {
    if (!params.empty()) checkpointNumber = managers::propValueToNumber(params[0]);
    if (params.size() > 1) savesOnChange = argumentIsOne(params, 1);
    if (params.size() > 2) {
        active = argumentIsOne(params, 2);
        // Kept opposite to active, so that a post loaded as used fails the test in update and
        // cannot store the checkpoint again.
        inactive = !active;
    }
}

void GameObject28::update() {
    if (hurt) return;
    const characters::CustomerChar* player = root ? root->player.get() : nullptr;
    // The deactivating test keeps a player who stays on the post from restarting the change at
    // each step.
    if (active && !inactive && !deactivating && player && player->hitTestRect(getWorldRect(&kPostBox)))
        startDeactivating();
    animate();
}

// The post's row is written (with the save flag) before the snapshot copies
// the rooms, so that a level started again from here finds it lowered.
void GameObject28::deactivate() {
    GameObject::deactivate();
    if (!root) return;
    // The tile above the post is stored: a post at row 12 gives row 11.
    if (root->dataManager) root->dataManager->saveCheckpoint(col, row - 1);
    characters::CustomerChar* player = root->player.get();
    // Refilled before the hearts are drawn below, which show the value read at that moment.
    if (player) player->health = player->maxHealth;
    if (root->hud) {
        root->hud->updateHUD();
        if (player) root->hud->updateHearts(player->health);
    }
    if (player && root->effectManager)
        for (int n = 1; n <= 6; ++n)
            root->effectManager->createEffect(player->x, player->y, "PlayerCheckpointEffect",
                                              "star" + std::to_string(n), true, 0, -32);
    if (root->soundManager) root->soundManager->playSound("checkpoint.wav", false, -1, 0);
}

void GameObject28::saveState() {
    // A post caught in the middle of its change is written as used, so loading the row does not
    // stand it up again.
    const bool standing = active && !inactive && !deactivating;
    writeRow({data::PropValue(checkpointNumber), data::PropValue(savesOnChange ? 1.0 : 0.0),
              data::PropValue(standing ? 1.0 : 0.0)},
             false);
}

}  // namespace dumoGame::models::objects
