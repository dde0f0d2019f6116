/*
 * Assembles the boss introduction, times it and hands over to play. The constructor runs
 * setupScreen(), which gives each piece to a parent clip and keeps plain pointers to them.
 * updateScreen() then counts calls up to holdFrames, sends the iris to its closing label and waits
 * for kCoveredFrame before calling beginPlay(). removeScreen() takes the pieces off again, inner
 * ones before the clip that holds them. Much of the setup tolerates missing art, so the pointers
 * may be null.
 */
#include "BossIntroScreen.h"

#include "CustomerFigure.h"
#include "CustomerList.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"

namespace dumoGame::screens {

namespace {

constexpr float kFigureScale = 0.27f;
constexpr float kFigureX = 525;
constexpr float kFigureY = 197;
constexpr float kMiddleLayerY = -150;
constexpr float kBossX = 332;
constexpr float kBossY = 160;
constexpr double kForever = 2147483647;

// An iris that has no frame to cover the stage on cannot tell when play may begin.
bool canCover(const engine::MovieClip* iris) {
    // Frames count from 0, so frame 20 exists only if the iris has at least 21 of them.
    return iris && iris->timeline && int32_t(iris->timeline->frameCount) > BossIntroScreen::kCoveredFrame;
}

}  // namespace

BossIntroScreen::BossIntroScreen(GameRoot* gameRoot) : root(gameRoot) { setupScreen(); }

void BossIntroScreen::setupScreen() {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    engine::MovieClip* holder = clip ? clip->getChildByName("holder") : nullptr;

    const double dumoKesto = root->customers ? root->customers->indexOf("Dumo Kesto") : -1;
    // The body is Dumo Kesto's, while trappedFigure() supplies the weapon of the character being
    // played. Those settings name no label, so the pose is started by hand below.
    std::unique_ptr<engine::MovieClip> trapped = buildCustomerFigure(*root, trappedFigure(*root), dumoKesto, 1);
    if (trapped && holder) {
        trapped->gotoFrame(0, false);
        trapped->gotoLabel("stand", true);
        trapped->hasScale = true;
        trapped->scaleX = trapped->scaleY = kFigureScale;
        trapped->hasPosition = true;
        trapped->x = kFigureX;
        trapped->y = kFigureY;
        // The holder takes ownership and figure only points into it. The boss is attached later
        // and so ends up above it.
        figure = holder->attach("", std::move(trapped));
    }

    if (clip) {
        if (std::unique_ptr<engine::MovieClip> middle = engine::MovieClip::create(root->symbols, "tilesheet4_mg")) {
            middleLayer = clip->attachBelow("", std::move(middle));
            middleLayer->hasPosition = true;
            middleLayer->x = 0;
            middleLayer->y = kMiddleLayerY;
        }
        // Attached below the middle layer, so drawn under it.
        backLayer = clip->attachBelow("", engine::MovieClip::create(root->symbols, "tilesheet4_bg"));
    }

    std::unique_ptr<engine::MovieClip> radish = engine::MovieClip::create(root->symbols, "boss_intro_radish");
    if (radish && holder) {
        radish->hasPosition = true;
        radish->x = kBossX;
        radish->y = kBossY;
        boss = holder->attach("", std::move(radish));
    }

    if (engine::MovieClip* iris = clip ? clip->getChildByName("iris") : nullptr) iris->gotoLabel("irisin", true);

    if (root->soundManager) {
        root->soundManager->stopMusic();
        root->soundManager->playMusic("MidBossTrack", kForever, 0, "outin");
    }
}

void BossIntroScreen::updateScreen() {
    engine::MovieClip* iris = clip ? clip->getChildByName("iris") : nullptr;
    frames += 1;
    // Without an iris that can close, play begins once the hold is over
    // rather than never.
    if (!canCover(iris)) {
        // Uses >= where the normal path uses ==, so passing the exact tick cannot leave the screen
        // waiting.
        if (frames >= holdFrames) beginPlay();
        return;
    }
    // Equality sends the iris to its closing label on one call only; later calls let it run on. If
    // the label is missing, play begins at once.
    if (frames == holdFrames) {
        if (!iris->gotoLabel("irisout", true)) beginPlay();
        return;
    }
    if (iris->currentFrame == kCoveredFrame) beginPlay();
}

void BossIntroScreen::beginPlay() {
    // Play is started before the screen is closed. updateScreen() touches no member after calling
    // this, which must stay so if closing destroys the screen.
    root->beginPlay();
    root->closeBossIntroScreen();
}

void BossIntroScreen::removeScreen() {
    if (clip) {
        for (engine::MovieClip** layer : {&backLayer, &middleLayer})
            if (*layer) clip->detach(*layer);
    }
    // Cleared even when the clip is already null, so no pointer to a detached layer remains.
    backLayer = middleLayer = nullptr;
    engine::MovieClip* holder = clip ? clip->getChildByName("holder") : nullptr;
    if (boss && holder) holder->detach(boss);
    boss = nullptr;
    if (figure) {
        // The figure is stopped first, then detached if its holder can still be found.
        figure->playing = false;
        if (holder) holder->detach(figure);
    }
    figure = nullptr;
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
