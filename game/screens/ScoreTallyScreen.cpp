#include "ScoreTallyScreen.h"

#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"

namespace dumoGame::screens {

ScoreTallyScreen::ScoreTallyScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer)
    : root(gameRoot), layer(parentLayer) {
    setupScreen();
}

void ScoreTallyScreen::setupScreen() {
    clip = layer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    if (engine::MovieClip* cover = clip ? clip->getChildByName("leaderboard_cover") : nullptr) cover->visible = false;
    irisClip = layer->attach("", engine::MovieClip::create(root->symbols, kIrisSymbol));
    if (irisClip) {
        irisClip->hasPosition = true;
        irisClip->x = 30;
        irisClip->y = -30;
    }
    root->addActionHandler("clickContinue", [this] { exitWith("continue"); });
    root->addActionHandler("clickQuit", [this] { exitWith("quit"); });
    root->soundManager->playMusic("AlternateTrack", 1, 0, "outin");
    if (irisClip) irisClip->gotoLabel("irisin", true);
    root->soundManager->playSound("portalsound_spinfallout.wav", false);
}

void ScoreTallyScreen::exitWith(const std::string& action) {
    exitAction = action;
    exiting = true;
    if (irisClip) irisClip->gotoLabel("irisout", true);
    root->apiMenu.clear();
}

void ScoreTallyScreen::updateScreen() {
    if (!exiting) return;
    // Without its iris the tally has nothing to wait for.
    if (irisClip && irisClip->currentLabel() != "stopirisout") return;
    exiting = false;
    finishExit();
}

void ScoreTallyScreen::finishExit() {
    if (exitAction == "continue") {
        root->destroyLevelObjects();
        root->setScreen("MainMenu", ScreenArgs{"map", -1, false});
    } else if (exitAction == "quit") {
        root->destroyLevelObjects();
        root->setScreen("SplashScreen", ScreenArgs{});
    }
}

void ScoreTallyScreen::removeScreen() {
    root->removeActionHandler("clickContinue");
    root->removeActionHandler("clickQuit");
    layer->detach(clip);
    layer->detach(irisClip);
    clip = nullptr;
    irisClip = nullptr;
}

}  // namespace dumoGame::screens
