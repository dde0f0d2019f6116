#include "StageIntroScreen.h"

#include <SDL3/SDL_log.h>

#include "BitmapManager.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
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

void StageIntroScreen::updateScreen() {
    if (!clip) return;
    const int32_t nextToLast = int32_t(clip->timeline->frameCount) - 2;
    if (clip->currentFrame != nextToLast || playerSpriteReady || !root->player) return;
    models::characters::CustomerChar& player = *root->player;
    if (!player.blitter) player.blitter = std::make_unique<managers::CharacterBlitter>(root);
    player.blitter->createPlayerSprite([this] { spriteReady(); }, false, "");
}

void StageIntroScreen::spriteReady() {
    SDL_Log("SPRITE READY, load caged sprites:");
    playerSpriteReady = true;
    root->bitmapManager->createCagedSprites([this] {
        SDL_Log("CAGED SPRITES READY");
        cagedSpritesReady = true;
    });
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
