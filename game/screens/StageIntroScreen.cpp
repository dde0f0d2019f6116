#include "StageIntroScreen.h"

#include <SDL3/SDL_log.h>

#include <cmath>

#include "Audio.h"
#include "BitmapManager.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "CustomerFigure.h"
#include "CustomerList.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "ScreenClips.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// Logic steps per second unless the game asks for another rate.
constexpr double kStepsPerSecond = 30;

// The steps that a sound lasts at that rate, from its length in samples; 0
// without one. The audio device's own progress is not asked: how far it has
// played depends on the machine's load, and the level must start on the same
// step in every run.
int stepsOf(const engine::SoundChannel* channel, double stepsPerSecond) {
    const engine::SoundData* sound = channel ? channel->data.get() : nullptr;
    if (!sound || sound->rate <= 0 || sound->channels <= 0) return 0;
    const double frames = double(sound->samples.size() / size_t(sound->channels));
    return int(std::ceil(frames * stepsPerSecond / double(sound->rate)));
}

}  // namespace

StageIntroScreen::StageIntroScreen(GameRoot* gameRoot) : root(gameRoot) { setupScreen(); }

void StageIntroScreen::setupScreen() {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    root->soundManager->stopMusic();
    startSound = root->soundManager->playSound("startofday.wav", false, -1, 0);
    jingleSteps = stepsOf(startSound.get(), root->requestedFrameRate > 0 ? root->requestedFrameRate : kStepsPerSecond);
    if (!clip) return;
    clip->hasPosition = true;
    clip->x = kStageCentreX;
    clip->y = kStageCentreY;

    const data::UserData& user = *root->userData;
    std::unique_ptr<engine::MovieClip> trapped =
        buildCustomerFigure(*root, trappedFigure(*root), user.whichCharacter, user.style);
    engine::MovieClip* inside = clip->getChildByName("inside");
    if (!trapped || !inside) return;
    trapped->gotoFrame(0, false);
    trapped->gotoLabel("fall", false);
    figure = inside->attach("", std::move(trapped));
}

void StageIntroScreen::updateScreen() {
    if (!clip) return;
    const bool jinglePlaying = stepsShown < jingleSteps;
    ++stepsShown;
    const int32_t frames = int32_t(clip->timeline->frameCount);
    const int32_t frame = clip->currentFrame;
    if (frame + 1 == frames) {
        bool go = true;
        if (root->waitIntroMusic && jinglePlaying && musicWaitFrames < kMaxMusicWait) {
            ++musicWaitFrames;
            go = false;
        }
        if (playerSpriteReady && cagedSpritesReady && go) {
            startLevel();
            return;
        }
    }
    // From the next-to-last frame on, so that a clip of one frame, or a frame
    // action that jumps past that frame, still has its bakes.
    if (frame >= frames - 2 && !playerSpriteReady) startBakes();
}

void StageIntroScreen::startBakes() {
    models::characters::CustomerChar* player = root->player.get();
    if (!player) {
        // No player to bake for: the level start bakes the one it places.
        playerSpriteReady = cagedSpritesReady = true;
        return;
    }
    if (!player->blitter) player->blitter = std::make_unique<managers::CharacterBlitter>(root);
    player->blitter->createPlayerSprite([this] { spriteReady(); }, false, "");
}

void StageIntroScreen::spriteReady() {
    SDL_Log("SPRITE READY, load caged sprites:");
    playerSpriteReady = true;
    root->bitmapManager->createCagedSprites([this] {
        SDL_Log("CAGED SPRITES READY");
        cagedSpritesReady = true;
    });
}

void StageIntroScreen::startLevel() {
    const data::UserData& user = *root->userData;
    SDL_Log("Stage intro: level %s starts with %s in outfit %s", engine::numberToString(root->levelNumber).c_str(),
            root->customers->getCustomerName(user.whichCharacter).c_str(), engine::numberToString(user.style).c_str());
    root->startLevelFromMenu();
    root->closeStageIntroScreen();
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
