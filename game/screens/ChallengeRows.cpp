/*
 * Turns the challenge data of one area into the contents of a level panel. For each row number it
 * asks the challenge manager for type and upgrade and the user data for completion, then writes
 * the answers into child clips found by name. The type decides between a rescue row with a
 * customer's head and a row with a target or progress text. The managers, the roster and the user
 * data are used without a null test, so they must exist before the call.
 */
#include "ChallengeRows.h"

#include "ChallengeManager.h"
#include "CustomerList.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

constexpr double kLastArea = 9;
// Where a rescued customer's head sits in a challenge picture; three heads stand higher.
constexpr float kRescueHeadX = -8;
constexpr float kRescueHeadY = -8;
constexpr float kRaisedHeadY = -16;
// Picture frames of the challenges that have their own; the others show their area's (area + 3).
constexpr int32_t kZudododizerPicture = 1;
constexpr int32_t kCoinPicture = 2;
constexpr double kAreaPictureOffset = 3;

void stopAt(engine::MovieClip* clip, int32_t frame) {
    if (clip) clip->gotoFrame(frame, false);
}

bool raisedHead(const std::string& name) { return name == "Dedodadi" || name == "Yippy" || name == "Viru"; }

}  // namespace

// Areas count from 0: area 0 reads "1", area 8 reads "9" and area 9 reads "X".
std::string levelNumberText(double area) { return area == kLastArea ? "X" : engine::numberToString(area + 1); }

void fillChallengeRows(GameRoot& root, engine::MovieClip& panelClip, double area, bool withTargets) {
    const managers::ChallengeManager& challenges = *root.challengeManager;
    const data::CustomerList& roster = *root.customers;
    for (int n = 1; n <= kChallengeRows; ++n) {
        engine::MovieClip* icon = panelClip.getChildByName("icon" + std::to_string(n));
        engine::MovieClip* row = panelClip.getChildByName("panel" + std::to_string(n));
        // Both clips are needed; a panel lacking either has that row skipped and the rest still
        // filled.
        if (!icon || !row) continue;
        icon->gotoFrame(root.userData->isChallengeCompleted(area, n) ? 1 : 0, false);
        icon->setText("num_txt", std::to_string(n));
        const std::string type = challenges.getType(area, n);
        const std::string upgrade = challenges.getUpgradeType(area, n);
        engine::MovieClip* picture = row->getChildByName("icon");
        if (type == "rescue") {
            row->setText("description_txt", screenText(root, "challenge.rescue"));
            // The head shown is that of the customer whom the roster lists as unlocked by this
            // very challenge.
            const double rescued = roster.indexUnlockedAt(area, n);
            stopAt(picture, 0);
            engine::MovieClip* holder = picture ? picture->getChildByName("holder") : nullptr;
            if (holder) {
                // head is a local copy, so placing it does not move anything in the roster.
                engine::MovieClip::Bitmap head = roster.getHeadSprite(rescued);
                head.x = kRescueHeadX;
                head.y = raisedHead(roster.getCustomerName(rescued)) ? kRaisedHeadY : kRescueHeadY;
                // The head is appended to the holder's bitmaps, so filling the same panel twice
                // would add it twice. The mask then limits the holder to the shape of "masker".
                holder->bitmaps.push_back(head);
                holder->setMask(picture->getChildByName("masker"));
            }
        } else {
            if (withTargets)
                row->setText("description_txt",
                             screenText(root, type == "zudododizers" ? "challenge.defeat" : "challenge.find",
                                        challenges.getTargetText(area, n)));
            else
                row->setText("description_txt", challenges.getProgressText(area, n));
            // Frame 0 is the rescue picture and 1 and 2 are taken by the two types named here, so
            // area pictures start at 3: area 0 shows frame 3, area 4 frame 7.
            stopAt(picture, type == "zudododizers" ? kZudododizerPicture
                            : type == "coins"      ? kCoinPicture
                                                   : engine::toInt(area + kAreaPictureOffset));
        }
        engine::MovieClip* skill = row->getChildByName("skill");
        // An empty upgrade and "none" both mean that no skill is needed, so the skill picture and
        // the "needs" clip are hidden together. Otherwise the skill clip stops at the label named
        // like the upgrade.
        if (upgrade.empty() || upgrade == "none") {
            if (skill) {
                skill->playing = false;
                skill->visible = false;
            }
            setVisible(row->getChildByName("needs"), false);
        } else if (skill) {
            skill->gotoLabel(upgrade, false);
        }
        // Tested last, because an empty type has passed through the non-rescue branch above. Icon
        // and row are separate children of the panel, so each must be hidden.
        if (type.empty()) {
            row->visible = false;
            icon->visible = false;
        }
    }
}

}  // namespace dumoGame::screens
