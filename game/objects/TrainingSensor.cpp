/*
 * An invisible trigger that shows one training tip and closes it after the sensor leaves the view.
 * While active and in view, update checks the customer's skill and the mode, then starts
 * deactivating; deactivate is what shows the tip. Once inactive and out of view, the sensor tries
 * to close the tip until it succeeds. The arguments, including the active state, are saved in the
 * order they are read.
 */
#include "TrainingSensor.h"

#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "ObjectActions.h"
#include "ObjectLook.h"
#include "PropValueToNumber.h"
#include "TrainingTip.h"

namespace dumoGame::models::objects {

namespace {

constexpr size_t kSkillArgument = 6;

}  // namespace

void GameObject33::init() {
    applyLook(*this, {.type = 33, .displayName = "Training Sensor", .sheetName = "blanksprite_sheet", .cellWidth = 64,
                      .cellHeight = 64, .sheetColumns = 1, .sheetRows = 1, .cellCenterX = 32, .cellCenterY = 32,
                      .anchorX = 16, .anchorY = 16, .hitBox = {.x = -16, .y = -16, .width = 64, .height = 64}});
    active = true;
    inFront = true;
}

void GameObject33::setParams(const data::PropRow& params) {
    std::string* texts[] = {&tipId, &key1, &key2, &key3};
    // The first four arguments are text and fill these fields in order; a shorter row leaves the
    // rest unchanged.
    for (size_t i = 0; i < 4 && i < params.size(); ++i) *texts[i] = managers::propValueToString(params[i]);
    if (params.size() > 4) duration = managers::propValueToNumber(params[4]);
    if (params.size() > 5) mode = managers::propValueToString(params[5]);
    // Unlike the other fields, this one is set even when its argument is absent, so that a sensor
    // without a skill suits all customers.
    skill = params.size() > kSkillArgument ? managers::propValueToString(params[kSkillArgument]) : "any";
    if (params.size() > 7) {
        active = managers::propValueToNumber(params[7]) == 1;
        inactive = !active;
    }
}

void GameObject33::saveState() {
    writeRow({data::PropValue(tipId), data::PropValue(key1), data::PropValue(key2), data::PropValue(key3),
              data::PropValue(duration), data::PropValue(mode), data::PropValue(skill),
              data::PropValue(active ? 1.0 : 0.0)},
             false);
}

bool GameObject33::isOnScreen() { return columnWithinView(*this, 2, 1) && rowWithinView(*this, 2, 1); }

bool GameObject33::skillMatches() const {
    if (skill == "any") return true;
    const characters::CustomerChar* player = root ? root->player.get() : nullptr;
    const data::CustomerDataFile* customer = player ? player->currentCustomer() : nullptr;
    // With no player or customer, a sensor that asks for a skill does not match.
    return customer && customer->specialMove == skill;
}

void GameObject33::update() {
    if (isOnScreen()) {
        if (skillMatches() && active) {
            // A mode other than these two never triggers the sensor.
            if (mode == "overlaps" && overlapsPlayer(*this, getWorldRect()))
                startDeactivating();
            else if (mode == "onscreen")
                startDeactivating();
        }
    } else if (inactive && !tipClosed) {
        closeTip();
    }
    animate();
}

// Another tip on show is left alone, and asked about again on later steps.
void GameObject33::closeTip() {
    // Returning before tipClosed is set is what makes update ask again on its next step out of
    // view.
    if (!root || !root->trainingTip || root->trainingTip->tipId != tipId) return;
    // A tip for all customers is hidden, while one tied to a skill is dismissed by its id.
    if (skill == "any")
        root->hideTrainingTip(true);
    else
        root->dismissTrainingTip(tipId, true);
    tipClosed = true;
}

void GameObject33::deactivate() {
    GameObject::deactivate();
    if (!root) return;
    const auto keyName = [this](const std::string& setting) {
        // An unused key slot, or a missing data manager, gives an empty name. The names are looked
        // up as the tip is shown, so they match the key settings of that moment.
        return setting.empty() || !root->dataManager ? std::string() : root->dataManager->getKeyName(setting);
    };
    root->showTrainingTip(tipId, true, keyName(key1), keyName(key2), keyName(key3), duration);
}

}  // namespace dumoGame::models::objects
