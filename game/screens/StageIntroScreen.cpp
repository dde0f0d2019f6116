#include "StageIntroScreen.h"

#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"

namespace dumoGame::screens {

namespace {

// The middle of the 700 x 416 stage.
constexpr float kCentreX = 350;
constexpr float kCentreY = 208;

}  // namespace

StageIntroScreen::StageIntroScreen(GameRoot* gameRoot) : root(gameRoot) { setupScreen(); }

void StageIntroScreen::setupScreen() {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    root->soundManager->stopMusic();
    startSound = root->soundManager->playSound("startofday.wav", false, -1, 0);
    if (!clip) return;
    clip->hasPosition = true;
    clip->x = kCentreX;
    clip->y = kCentreY;
}

void StageIntroScreen::removeScreen() {
    if (figure) {
        if (engine::MovieClip* inside = clip ? clip->getChildByName("inside") : nullptr) inside->detach(figure);
        figure = nullptr;
    }
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
