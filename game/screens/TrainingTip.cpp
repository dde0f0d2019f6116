/*
 * Moves a hint banner in from above, lets it rest and moves it out again, one step per call of
 * update(). The constructor attaches the clip and sets up the badges; if it gets no clip, update()
 * and removeClip() do nothing. dismiss() and the countdown just set slidingOut, and the following
 * ticks do the moving.
 */
#include "TrainingTip.h"

#include <cmath>

#include "GameRoot.h"
#include "MovieClip.h"
#include "ScreenClips.h"

namespace dumoGame::screens {

namespace {

// The slides cover a quarter of the distance left per tick.
constexpr double kSlideFactor = 0.25;

}  // namespace

TrainingTip::TrainingTip(GameRoot* gameRoot, const std::string& id, bool showOnStage, const std::string& firstKey,
                         const std::string& secondKey, const std::string& thirdKey, double frames)
    : root(gameRoot), tipId(id), onStage(showOnStage), key1(firstKey), key2(secondKey), key3(thirdKey),
      duration(frames) {
    engine::MovieClip* layer = onStage ? root->screenLayer.get() : root->popupLayer.get();
    clip = layer->attach("", engine::MovieClip::create(root->symbols, "trainingMC"));
    if (!clip) return;
    clip->gotoLabel(tipId, false);
    drawKeyBadge("key1", key1, key1);
    drawKeyBadge("key2", key2, key2);
    drawKeyBadge("key3", key3, key3);
    slidingIn = onStage;
    clip->hasPosition = true;
    clip->x = 0;
    // Popup tips start at rest at 0 with no slide-in, so their countdown begins with the first
    // update.
    clip->y = onStage ? float(hiddenY) : 0;
    clip->mouseEnabled = false;
    clip->mouseChildren = false;
}

void TrainingTip::drawKeyBadge(const std::string& badgeName, const std::string& keyName, const std::string& word) {
    engine::MovieClip* badge = clip ? clip->getChildByName(badgeName) : nullptr;
    if (!badge) return;
    badge->visible = !keyName.empty();
    if (keyName.empty()) return;
    const std::string label = keyBadgeLabel(keyName);
    badge->gotoLabel(label, false);
    badge->setText("letter_txt", label == "other" ? keyName : "");
    badge->setText("word_txt", label == "wide" ? word : "");
}

void TrainingTip::dismiss(const std::string& id) {
    if (!id.empty() && id != tipId) return;
    // update() looks at slidingIn first, so leaving it set would let the slide-in finish before
    // the exit began.
    slidingIn = false;
    slidingOut = true;
}

void TrainingTip::removeClip() {
    if (!clip) return;
    root->screenLayer->detach(clip);
    root->popupLayer->detach(clip);
    clip = nullptr;
}

void TrainingTip::update() {
    if (!clip) return;
    const double y = clip->y;
    if (slidingIn) {
        clip->y = float(y + (0 - y) * kSlideFactor);
        // The test uses the position before this step: from -75 the clip goes to -56.25, then to
        // about -42.19, and snaps to 0 once a tick starts within 1 of it.
        if (std::fabs(0 - y) <= 1) {
            clip->y = 0;
            slidingIn = false;
        }
    } else if (slidingOut) {
        clip->y = float(y + (hiddenY - y) * kSlideFactor);
        if (std::fabs(hiddenY - y) <= 1) {
            clip->y = float(hiddenY);
            slidingOut = false;
        }
    } else if (duration != -1) {
        // Ticks count only while no slide runs: a duration of 100 starts the exit on the 100th
        // resting tick.
        frameCounter += 1;
        if (frameCounter == duration) slidingOut = true;
    }
}

}  // namespace dumoGame::screens
