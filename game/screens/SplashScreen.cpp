/*
 * Shows the title screen and leaves it through the iris. The action handlers do not change the
 * screen themselves: one flips creditsOpen, which updateScreen follows by easing the panel towards
 * its open or closed place, and the other starts the iris, whose closed frame makes updateScreen
 * open the slot selection. Both handlers hold this screen's pointer, so removeScreen has to
 * unregister them before the object goes away.
 */
#include "SplashScreen.h"

#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"

namespace dumoGame::screens {

namespace {

// The credits panel rests below the stage while closed.
constexpr double kCreditsClosedY = 416;
// The iris has closed over the stage at this frame.
constexpr int32_t kIrisClosedFrame = 20;
constexpr const char* kNoPromos[] = {"promo_holder", "promo2_holder", "promo3_holder"};

}  // namespace

SplashScreen::SplashScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer) : root(gameRoot), layer(parentLayer) {
    setupScreen();
}

void SplashScreen::setupScreen() {
    clip = layer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    if (!clip) return;
    if (engine::MovieClip* iris = clip->getChildByName("iris")) iris->gotoFrame(0, false);
    root->addActionHandler("clickStart", [this] {
        // The credits slide away while the iris closes.
        creditsOpen = false;
        if (engine::MovieClip* iris = clip->getChildByName("iris")) iris->gotoLabel("irisout", true);
    });
    root->addActionHandler("clickCredits", [this] { creditsOpen = !creditsOpen; });
    if (engine::MovieClip* credits = clip->getChildByName("credits")) {
        credits->hasPosition = true;
        credits->y = float(kCreditsClosedY);
        credits->onClick = [this] { creditsOpen = false; };
    }
    managers::SoundManager& sound = *root->soundManager;
    // The flag lives in the sound manager and so outlasts this screen: once it is set, the title
    // music comes in with "outin" instead of the crossfade.
    if (sound.musicStarted) {
        sound.playMusic("TitleTrack", 1, 0, "outin");
    } else {
        sound.playMusic("TitleTrack", 1, 0, "crossfade");
        sound.musicStarted = true;
    }
    for (const char* promo : kNoPromos)
        if (engine::MovieClip* holder = clip->getChildByName(promo)) holder->visible = false;
}

void SplashScreen::updateScreen() {
    if (!clip) return;
    if (engine::MovieClip* credits = clip->getChildByName("credits")) {
        const double y = credits->y;
        if (creditsOpen && y > 0) {
            // Each tick covers a quarter of the way left: opening goes 416, 312, 234, and closing
            // from 0 goes 104, 182.
            credits->y = float(y - y / creditsEase);
            credits->hasPosition = true;
        } else if (!creditsOpen && y < kCreditsClosedY) {
            credits->y = float(y + (kCreditsClosedY - y) / creditsEase);
            credits->hasPosition = true;
        }
    }
    const engine::MovieClip* iris = clip->getChildByName("iris");
    // This tests for equality, so an update has to meet the iris on this very frame.
    if (iris && iris->currentFrame == kIrisClosedFrame) root->setScreen("SlotSelect", ScreenArgs{});
}

void SplashScreen::removeScreen() {
    root->removeActionHandler("clickStart");
    root->removeActionHandler("clickCredits");
    layer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
