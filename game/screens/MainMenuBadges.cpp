// The main menu's badges panel: the game's badges eight to a page, each with
// its title, description and progress, reward, picture and earned mark; badges
// whose requirements are not met yet show as hidden. The page buttons turn
// the page out and back in, refilled while it is out of view.
#include <algorithm>
#include <cmath>

#include "ChallengeManager.h"
#include "GameRoot.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// The thumbnail frame of a badge still hidden.
constexpr int32_t kHiddenThumb = 48;

}  // namespace

// Sets the paging state back to the first page. pageTurning starts out true so that turnBadgePage
// ignores clicks until updateBadgePageTurn has seen the first page come fully in. With build
// false, or without the panel clip, no turn is left active.
void MainMenuScreen::setupMedals(bool build) {
    badgePage = 0;
    pageDirection = "next";
    pageTurning = true;
    engine::MovieClip* medals = panel("medals");
    if (!build || !medals) {
        pageTurnActive = false;
        return;
    }
    if (engine::MovieClip* next = medals->getChildByName("next_btn")) next->onClick = [this] { turnBadgePage(1); };
    if (engine::MovieClip* previous = medals->getChildByName("prev_btn")) {
        previous->onClick = [this] { turnBadgePage(-1); };
        previous->visible = false;
    }
    medals->setText("total_txt", engine::numberToString(root->userData->countMedals()) + "/" +
                                     engine::numberToString(double(root->challengeManager->badges.size())));
    fillBadgePage();
    pageTurnActive = true;
}

// Fills the slots for badgePage, sets the page buttons and number, then starts the coming-in
// animation. The first opening and the middle of a turn both use it.
void MainMenuScreen::fillBadgePage() {
    engine::MovieClip* medals = panel("medals");
    engine::MovieClip* page = medals ? medals->getChildByName("panel") : nullptr;
    if (!page) return;
    const managers::ChallengeManager& challenges = *root->challengeManager;
    const data::UserData& user = *root->userData;
    const double badges = double(challenges.badges.size());
    const double first = badgesPerPage * badgePage;
    // Counts the badges on this page, which can be fewer than a full page at the end. With 20
    // badges and 8 to a page, page 2 starts at badge 16 and gives min(23, 19) - 16 + 1 = 4, so the
    // last four slots are hidden.
    const double onPage = std::min(first + badgesPerPage - 1, badges - 1) - first + 1;
    for (int s = 0; s < engine::toInt(badgesPerPage); ++s) {
        engine::MovieClip* slot = page->getChildByName("panel" + std::to_string(s + 1));
        if (!slot) continue;
        if (s >= onPage) {
            slot->visible = false;
            continue;
        }
        slot->visible = true;
        const double badge = first + s;
        const double reward = challenges.getReward(-1, -1, badge);
        const bool earned = user.hasMedal(badge);
        slot->setText("title_txt", challenges.getTitle(-1, -1, badge));
        slot->setText("description_txt",
                      challenges.getDescription(-1, -1, badge) + " " + challenges.getBadgeProgressText(badge));
        slot->setText("reward_txt", screenText(*root, "badge.reward", managers::formatWithCommas(reward)));
        slot->setText("points_txt", screenText(*root, "badge.points", engine::numberToString(reward)));
        engine::MovieClip* thumb = slot->getChildByName("thumb");
        if (thumb) {
            thumb->gotoFrame(engine::toInt(badge), false);
            thumb->grayscale = !earned;
        }
        setVisible(slot->getChildByName("earned"), earned);
        // A true result means the badge is shown as hidden. This comes after the normal fill
        // because it overwrites the picture and texts set there; the grey tint and earned mark
        // stay.
        if (challenges.checkBadgeRequirements(badge)) {
            if (thumb) thumb->gotoFrame(kHiddenThumb, false);
            slot->setText("title_txt", screenText(*root, "badge.hidden_title"));
            slot->setText("description_txt", screenText(*root, "badge.hidden_text"));
            slot->setText("reward_txt", "");
            slot->setText("points_txt", "");
        }
    }
    // Rounded up so that a part page counts: 20 badges at 8 a page make 3 pages, and the next
    // button shows while badgePage is below 2.
    const double pages = std::ceil(badges / badgesPerPage);
    setVisible(medals->getChildByName("prev_btn"), badgePage > 0);
    setVisible(medals->getChildByName("next_btn"), pages - 1 > badgePage);
    medals->setText("page_txt", engine::numberToString(badgePage + 1) + " / " + engine::numberToString(pages));
    page->gotoLabel(pageDirection == "next" ? "innext" : "inprev", true);
}

// Changes the page number and starts the going-out animation, but leaves the old badges in the
// slots until they are out of view. The number is not clamped here: fillBadgePage hides the button
// that would lead past either end.
void MainMenuScreen::turnBadgePage(double direction) {
    if (pageTurning) return;
    badgePage += direction;
    pageDirection = direction > 0 ? "next" : "prev";
    pageTurning = true;
    engine::MovieClip* medals = panel("medals");
    if (engine::MovieClip* page = medals ? medals->getChildByName("panel") : nullptr)
        page->gotoLabel(direction > 0 ? "outnext" : "outprev", true);
    pageTurnActive = true;
}

void MainMenuScreen::updateBadgePageTurn() {
    engine::MovieClip* medals = panel("medals");
    engine::MovieClip* page = medals ? medals->getChildByName("panel") : nullptr;
    if (!page) {
        pageTurnActive = false;
        return;
    }
    const std::string label = page->currentLabel();
    // The old page is out of view, so it can be refilled; fillBadgePage also moves the clip on to
    // the matching coming-in label.
    if (label == "outnextframe" || label == "outprevframe") {
        fillBadgePage();
    } else if (label == "innextframe" || label == "inprevframe") {
        // The new page has arrived, so the buttons work again and the turn is over.
        pageTurning = false;
        pageTurnActive = false;
    }
}

}  // namespace dumoGame::screens
