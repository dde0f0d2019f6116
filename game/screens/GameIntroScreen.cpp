/*
 * Plays one clip over and over as the pages of a story, moving its panels to the next picture at
 * each pass. The last page and the skip button both end in startFirstLevel, which starts level 0
 * and closes the screen.
 */
#include "GameIntroScreen.h"

#include <climits>

#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"

namespace dumoGame::screens {

namespace {

constexpr const char* kPanels[] = {"panel1", "panel2", "panel3"};
// The story turns dark from this page on.
constexpr double kBossMusicPage = 6;

}  // namespace

GameIntroScreen::GameIntroScreen(GameRoot* gameRoot) : root(gameRoot) { setupScreen(); }

void GameIntroScreen::setupScreen() {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    root->soundManager->stopMusic();
    root->soundManager->playMusic("TitleTrack", 1, 0, "none");
    if (!clip) return;
    if (engine::MovieClip* skip = clip->getChildByName("skip_btn")) {
        // The clip is stopped and the button hidden first, so a skip cannot be pressed twice.
        skip->onClick = [this] {
            clip->playing = false;
            if (engine::MovieClip* button = clip->getChildByName("skip_btn")) button->visible = false;
            startFirstLevel();
        };
    }
    showPanels(0);
}

void GameIntroScreen::showPanels(int frame) {
    for (const char* name : kPanels)
        if (engine::MovieClip* panel = clip->getChildByName(name)) panel->gotoFrame(frame, false);
}

void GameIntroScreen::updateScreen() {
    // Frames count from 0, so the last of 100 is frame 99.
    if (!clip || clip->currentFrame + 1 != int32_t(clip->timeline->frameCount)) return;
    if (page < pageCount) {
        page += 1;
        // Pages count one ahead of the panel frames: page 6 shows frame 5.
        showPanels(int(page) - 1);
        clip->gotoFrame(0, true);
        if (page == kBossMusicPage) root->soundManager->playMusic("BossTrack", INT_MAX, 0, "crossfade");
        return;
    }
    startFirstLevel();
}

void GameIntroScreen::startFirstLevel() {
    // The level number is set before the level's objects are created.
    root->levelNumber = 0;
    root->createLevelObjects();
    root->closeGameIntroScreen();
}

void GameIntroScreen::removeScreen() {
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
