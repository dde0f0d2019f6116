// The dropdown that announces a completed challenge or an earned badge, and
// the digit grouping of the amounts the game shows.
#include <string>

#include "ChallengeManager.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "Lang.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "SoundManager.h"

namespace dumoGame::managers {

namespace {

using engine::MovieClip;
using engine::numberToString;

std::string formatted(const engine::Lang* lang, std::string_view key, const std::string& amount) {
    // Without a language table the bare amount is shown.
    return lang ? lang->format(key, amount) : amount;
}

}  // namespace

// Challenges go before badges. The shown number stays at the front of its queue until update has
// slid the dropdown out, so calling this while one is on screen changes nothing.
void ChallengeManager::checkForDisplayingDropdown() {
    if (dropdown || !root || !root->overlayLayer) return;
    std::string kind;
    double shown = 0;
    if (!challengeQueue.empty()) {
        kind = "challenge";
        shown = challengeQueue.front();
    } else if (!badgeQueue.empty()) {
        kind = "badge";
        shown = badgeQueue.front();
    } else {
        return;
    }
    std::unique_ptr<MovieClip> clip = MovieClip::create(root->symbols, "badgeDropdownMC");
    if (!clip) return;  // tried again at the next call

    dropdownKind = kind;
    dropdown = root->overlayLayer->attach("", std::move(clip));
    dropdown->hasPosition = true;
    dropdown->mouseChildren = false;
    dropdown->x = float(dropdownX);
    MovieClip* challengePanel = dropdown->getChildByName("challenge");
    MovieClip* badgePanel = dropdown->getChildByName("badge");
    if (kind == "badge") {
        if (challengePanel) challengePanel->visible = false;
        if (badgePanel) {
            badgePanel->visible = true;
            if (MovieClip* panel = badgePanel->getChildByName("panel")) {
                // A world of -1 makes the getters look up the badge at the index in shown.
                const double reward = getReward(-1, -1, shown);
                panel->setText("title_txt", getTitle(-1, -1, shown));
                panel->setText("description_txt", getDescription(-1, -1, shown));
                panel->setText("reward_txt", formatted(root->lang, "badge.reward", formatWithCommas(reward)));
                panel->setText("points_txt", formatted(root->lang, "badge.points", numberToString(reward)));
                if (MovieClip* thumb = panel->getChildByName("thumb")) thumb->gotoFrame(engine::toInt(shown), false);
            }
        }
    } else {
        if (challengePanel) {
            challengePanel->visible = true;
            // The queue holds just the challenge number, so the title is looked up under the level
            // being played at this moment.
            const double level = root->dataManager ? root->dataManager->levelNumber : -1;
            challengePanel->setText("title_txt", getTitle(level, shown, -1));
            challengePanel->setText("number_txt", numberToString(shown));
        }
        if (badgePanel) badgePanel->visible = false;
    }
    if (root->soundManager) root->soundManager->playSound("getstar.wav", false, -1, 0);
    dropdownCounter = 0;
    // The clip starts fully above its resting place: at the default height of 81 it begins at y
    // -81 and update brings it to 0.
    dropdownHiddenY = 0 - dropdownHeight;
    dropdown->y = float(dropdownHiddenY);
    // A click sets the counter one short of the hold limit. The next update raises it to
    // holdFrames, and the one after that starts the slide out, even if the clip was still sliding
    // in.
    dropdown->onClick = [this] { dropdownCounter = holdFrames - 1; };
}

// The counter is also the phase: 0 slides in, values from 1 up to holdFrames count the hold, and
// holdFrames itself slides out.
void ChallengeManager::update() {
    if (!dropdown) return;
    double y = dropdown->y;
    if (dropdownCounter == 0) {
        const double target = dropdownHeight + dropdownHiddenY;
        if (y >= target) return;
        const double distance = target - y;
        // Each step covers a fixed share of what is left. From -81 towards 0 with divisor 8, the
        // first step adds 10.125 and gives -70.875.
        y += distance / easeDivisor;
        // Steps that shrink this way would only creep towards the target, so within one unit the
        // clip snaps to it and the hold begins.
        if (distance >= -1 && distance <= 1) {
            y = target;
            dropdownCounter = 1;
        }
        dropdown->y = float(y);
    } else if (dropdownCounter == holdFrames) {
        if (y <= dropdownHiddenY) return;
        const double distance = dropdownHiddenY - y;
        dropdown->y = float(y + distance / easeDivisor);
        if (distance >= -1 && distance <= 1) {
            if (root && root->overlayLayer) root->overlayLayer->detach(dropdown);
            dropdown = nullptr;
            // The remembered kind picks the queue, because a challenge may have been queued while
            // a badge was showing. The pointer must be null and the finished entry erased before
            // the next check, or that check would do nothing or show the same entry again.
            std::vector<double>& queue = dropdownKind == "badge" ? badgeQueue : challengeQueue;
            if (!queue.empty()) queue.erase(queue.begin());
            checkForDisplayingDropdown();
        }
    } else {
        dropdownCounter += 1;
    }
}

std::string formatWithCommas(double value) {
    const std::string digits = numberToString(value);
    std::string grouped;
    const size_t length = digits.size();
    for (size_t i = length; i-- > 0;) {
        const size_t taken = length - 1 - i;
        // Here taken is the number of characters already placed, counted from the right. For
        // 1234567 a comma goes in before the 4 and before the 1, giving 1,234,567. The minus test
        // keeps -123 from becoming -,123.
        if (taken > 0 && taken % 3 == 0 && digits[i] != '-') grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), digits[i]);
    }
    return grouped;
}

}  // namespace dumoGame::managers
