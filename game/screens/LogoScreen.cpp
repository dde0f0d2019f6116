/*
 * Plays a logo clip at its own frame rate until the clip reaches its stop label, then hands over
 * to the splash screen.
 */
#include "LogoScreen.h"

#include "GameRoot.h"
#include "MovieClip.h"

namespace dumoGame::screens {

namespace {

constexpr double kLogoFrameRate = 24;
constexpr double kGameFrameRate = 30;

}  // namespace

LogoScreen::LogoScreen(GameRoot* gameRoot) : root(gameRoot) {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    root->requestedFrameRate = kLogoFrameRate;
}

void LogoScreen::updateScreen() {
    if (!clip || clip->currentLabel() != "stopframe") return;
    clip->playing = false;
    // The requested rate belongs to the root and outlives this screen, so it is restored before
    // leaving.
    root->requestedFrameRate = kGameFrameRate;
    root->setScreen("SplashScreen", ScreenArgs{});
    root->closeLogoScreen();
}

void LogoScreen::removeScreen() {
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
