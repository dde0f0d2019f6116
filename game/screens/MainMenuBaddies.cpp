// The main menu's baddies panel: a thumbnail for every kind of enemy in the
// game's enemy key, shown only once the player has defeated one, the count of
// kinds defeated, and the detail of the kind chosen with its tally and picture.
#include "DataManager.h"
#include "GameRoot.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// The panel's slots are named thumb0 to thumb34; a slot's number is also its index in the enemy
// key.
constexpr int kThumbnails = 35;
// Two kinds have a thumbnail frame of their own.
constexpr int32_t kThumbFrame = 5;
constexpr int32_t kOwnThumbFrame = 1;
constexpr float kDetailX = 10;
constexpr float kDetailY = 101;

std::string thumbName(int i) { return "thumb" + std::to_string(i); }

// The Lang key of a kind's tally line: some kinds are met or bounced on, not defeated.
const char* tallyKey(double enemyId) {
    if (enemyId == 25) return "baddies.encounters";
    if (enemyId == 32) return "baddies.bounced";
    return "baddies.defeated";
}

}  // namespace

// Fills the panel when build is true and does nothing otherwise. A slot past the end of the key is
// hidden and not counted; a slot whose enemy is undefeated is hidden too, but still counts towards
// the total.
void MainMenuScreen::setupBaddies(bool build) {
    engine::MovieClip* baddies = panel("baddies");
    const data::DataManager& data = *root->dataManager;
    const double entries = double(data.enemyKey.size());
    if (!build || !baddies || entries == 0) return;
    const data::UserData& user = *root->userData;
    double total = 0;
    double defeated = 0;
    for (int i = 0; i < kThumbnails; ++i) {
        engine::MovieClip* thumb = baddies->getChildByName(thumbName(i));
        if (!thumb) continue;
        if (i >= entries) {
            thumb->visible = false;
            continue;
        }
        for (const char* part : {"hilite", "roll", "newbanner"}) setVisible(thumb->getChildByName(part), false);
        engine::MovieClip* roll = thumb->getChildByName("roll");
        // The slot number is captured by value, so each thumbnail opens its own detail after the
        // loop has ended.
        thumb->onPress = [this, i] {
            root->soundManager->playSound("buttonclick.wav", false, -1, 0);
            showBaddieDetail(i);
        };
        thumb->onRollOver = [roll] { setVisible(roll, true); };
        thumb->onRollOut = [roll] { setVisible(roll, false); };
        const double id = data.getEnemyId(i);
        // These are enemy ids from the key, not slot numbers.
        thumb->gotoFrame(id == 35 || id == 37 ? kOwnThumbFrame : kThumbFrame, false);
        if (engine::MovieClip* holder = thumb->getChildByName("holder")) {
            std::unique_ptr<engine::MovieClip> picture =
                engine::MovieClip::create(root->symbols, "enemythumb_" + data.getEnemyClip(i, -1));
            if (picture) {
                // The picture lies inside the thumbnail and takes no pointer input itself; the
                // handlers sit on the thumbnail.
                picture->mouseEnabled = false;
                holder->attach("", std::move(picture));
            }
        }
        total += 1;
        if (user.getEnemyKills(id) > 0)
            defeated += 1;
        else
            thumb->visible = false;
    }
    // With 12 kinds beaten out of 35 thumbnails the text reads "12/35".
    baddies->setText("tally_txt", engine::numberToString(defeated) + "/" + engine::numberToString(total));
    const auto beaten = [&](double index) { return user.getEnemyKills(data.getEnemyId(index)) > 0; };
    // Picks the detail shown at first: index 0 if beaten, else 1, else 4. If none of these is
    // beaten it stays at 0. The size checks keep 1 and 4 inside the key.
    double first = 0;
    if (!beaten(0)) {
        if (entries > 1 && beaten(1))
            first = 1;
        else if (entries > 4 && beaten(4))
            first = 4;
    }
    showBaddieDetail(first);
}

// Title and picture are looked up by index, the kill count and its wording by the enemy id found
// there.
void MainMenuScreen::showBaddieDetail(double index) {
    engine::MovieClip* baddies = panel("baddies");
    if (!baddies) return;
    const data::DataManager& data = *root->dataManager;
    // Going through all the slots also clears the highlight of the one chosen before.
    for (int i = 0; i < kThumbnails; ++i)
        if (engine::MovieClip* thumb = baddies->getChildByName(thumbName(i)))
            setVisible(thumb->getChildByName("hilite"), i == index);
    baddies->setText("name_txt", data.getEnemyTitle(index, -1));
    const double id = data.getEnemyId(index);
    baddies->setText("defeated_txt",
                     screenText(*root, tallyKey(id), engine::numberToString(root->userData->getEnemyKills(id))));
    // The previous picture goes first, and its pointer is cleared because the return below leaves
    // the panel without a picture when the new symbol does not exist.
    if (baddieDetail) {
        baddies->detach(baddieDetail);
        baddieDetail = nullptr;
    }
    std::unique_ptr<engine::MovieClip> picture =
        engine::MovieClip::create(root->symbols, "enemydetail_" + data.getEnemyClip(index, -1));
    if (!picture) return;
    setPointerEnabled(picture.get(), false);
    picture->hasPosition = true;
    picture->x = kDetailX;
    picture->y = kDetailY;
    baddieDetail = baddies->attach("", std::move(picture));
}

}  // namespace dumoGame::screens
