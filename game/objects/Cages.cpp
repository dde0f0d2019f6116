/*
 * Builds the two level-end cages out of a solid block of tiles plus separately managed effects for
 * bars, customer and spinner. Spawning stores the effect ids and the x the player later walks to;
 * opening uses both, marks the effects open, records the rescue in the user data and finishes the
 * level. The flipped cage reuses the plain one's steps and then overrides what its mirrored shape
 * changes. An id of -1 means that no effect was made, and later steps skip it.
 */
#include "Cages.h"

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelEffects.h"
#include "Numbers.h"
#include "ObjectLook.h"
#include "PropValueToNumber.h"
#include "UserData.h"

namespace dumoGame::models::objects {

namespace {

// The customer whose cage opens on this level earns the tag.
constexpr double kDadireLevel = 9;

ObjectLook cageLook(double type, const std::string& displayName, const std::string& sheet) {
    return {.type = type, .displayName = displayName, .sheetName = sheet, .cellWidth = 164, .cellHeight = 192,
            .sheetColumns = 1, .sheetRows = 1, .cellCenterX = 82, .cellCenterY = 96, .anchorX = 18, .anchorY = 16,
            .hitBox = {.x = -16, .y = -16, .width = 16, .height = 16}};
}

// Both cages: everything but the picture and the side they face.
void initCage(GameObject19& cage) {
    cage.maxHealth = cage.health = 3;
    cage.inFront = false;
    cage.stampKind = "collision";
    cage.stampOffsetX = cage.stampOffsetY = 0;
    cage.stampWidth = 5;
    // Together with the width, a block of 5 by 6 tiles that is stamped solid only while the cage
    // is active.
    cage.stampHeight = 6;
    cage.stampWhenActive = true;
    cage.stampWhenInactive = false;
    cage.active = true;
    cage.shakeOnChange = true;
    cage.shakeAmount = 6;
    cage.shakeFrames = 8;
    // Every state shows the one frame; a change takes one step.
    cage.activeCycle = AnimDef("active", 1, 0, 0, 0, 0);
    cage.inactiveCycle = AnimDef("inactive", 1, 0, 0, 0, 0);
    cage.activatingCycle = listCycle("activating", -1, {0});
    cage.deactivatingCycle = listCycle("deactivating", -1, {0});
}

}  // namespace

void GameObject19::init() {
    applyLook(*this, cageLook(19, "Cage", "object_cage"));
    // Also handed to the caged customer's effect at spawn, so the customer faces the same way as
    // the cage.
    facing = -1;
    initCage(*this);
}

// The plain init has to come first: it applies the type 19 look and facing, which would otherwise
// overwrite the flipped values set here.
void GameObject20::init() {
    GameObject19::init();
    applyLook(*this, cageLook(20, "Cage Flipped", "object_cageflipped"));
    facing = 1;
    barsOffsetX = 40;
}

// An empty row keeps rescue number 1 and customer index -1. The index depends on the level number
// as well as the rescue number, and stays -1 when there is no customer list.
void GameObject19::setParams(const data::PropRow& params) {
    if (params.empty()) return;
    rescueNumber = managers::propValueToNumber(params[0]);
    customerIndex = root && root->customers ? root->customers->indexUnlockedAt(root->levelNumber, rescueNumber) : -1;
}

void GameObject19::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                         const data::PropRow& params) {
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    if (managers::EffectManager* manager = root ? root->effectManager.get() : nullptr) {
        // Made in drawing order: the back bars, the customer, the front bars, the spinner.
        backBarsId = manager->createEffect(x + 4 + barsOffsetX, y + 32, "CageBackBarsEffect", effectLabel, false, 0, 0);
        // A customer who is already unlocked is not shown in the cage, so customerEffectId stays
        // -1. Without user data the customer counts as locked and is shown.
        const bool unlocked = root->userData && root->userData->isCustomerUnlocked(customerIndex);
        if (!unlocked)
            customerEffectId = manager->createEffect(x + 64, y + 128, "CageCustomerEffect",
                                                     engine::numberToString(rescueNumber), false, facing, 0);
        frontBarsId = manager->createEffect(x + 4 + barsOffsetX, y, "CageFrontBarsEffect", effectLabel, false, 0, 0);
        spinnerId = manager->createEffect(x + spinnerOffsetX, y, "CageSpinnerEffect", "", false, 0, 0);
    }
    // 32 pixels beyond the picture's left edge: with x 500 and anchor 18 this gives 450.
    exitX = x - anchorX - 32;
}

void GameObject20::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                         const data::PropRow& params) {
    GameObject19::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    // Replaces the left-hand exit set by the plain spawn, so it must follow that call. With x 500,
    // anchor 18 and cell width 164 it gives 678, 32 pixels past the right edge.
    exitX = x - anchorX + cellWidth + 32;
}

void GameObject19::startDeactivating() {
    if (managers::EffectManager* manager = root ? root->effectManager.get() : nullptr) {
        for (const double effectId : {frontBarsId, backBarsId, customerEffectId, spinnerId}) {
            Effect* effect = effectId == -1 ? nullptr : manager->getEffect(effectId);
            // The effect's class decides which flag is set; an effect of another class, or one
            // that is already gone, is passed over.
            if (auto* bars = dynamic_cast<effects::CageBarsEffect*>(effect))
                bars->open = true;
            else if (auto* customer = dynamic_cast<effects::CageCustomerEffect*>(effect))
                customer->opened = true;
        }
    }
    if (data::UserData* user = root ? root->userData.get() : nullptr) {
        user->levelRescuedCustomer = customerIndex;
        // Read before the unlock below, after which the answer would no longer tell whether this
        // rescue was a new one.
        user->rescuedWasUnlocked = user->isCustomerUnlocked(customerIndex);
        user->unlockCustomer(customerIndex);
    }
    if (root && root->challengeManager) root->challengeManager->recordRescue(rescueNumber);
    if (characters::CustomerChar* player = root ? root->player.get() : nullptr) {
        // The exit and the customer's effect id are set before finishLevel, so both are in place
        // when the level end starts. The id is -1 if the cage was shown empty.
        player->exitTargetX = exitX;
        player->cageCustomerId = customerEffectId;
        player->finishLevel("cage");
        // This looks at the customer being played, not the one in the cage.
        const data::CustomerDataFile* customer = player->currentCustomer();
        if (customer && customer->name == "Dadire" && root->dataManager &&
            root->dataManager->levelNumber == kDadireLevel && root->challengeManager)
            root->challengeManager->recordTagged("dadire");
    }
    // The top and bottom rows of the block stay solid.
    stampOffsetY = 1;
    // With offset 1 this covers rows 1 to 4 of the six, leaving rows 0 and 5 out of the change. It
    // is set before the base class starts the change.
    stampHeight = 4;
    GameObject::startDeactivating();
}

void GameObject19::onRemove() {
    managers::EffectManager* manager = root ? root->effectManager.get() : nullptr;
    if (!manager) return;
    // The effects belong to the cage but live in the effect manager, so they have to be removed by
    // id here.
    for (const double effectId : {frontBarsId, backBarsId, customerEffectId, spinnerId})
        if (effectId != -1) manager->removeEffect(effectId, false);
}

void GameObject19::update() {
    if (!hurt) animate();
}

bool GameObject19::isOnScreen() { return inColumnWindow(5); }

}  // namespace dumoGame::models::objects
