#include "PlayState.h"

#include "GameHUD.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"

namespace dumoGame {

PlayState::PlayState(GameRoot* gameRoot) : root(gameRoot) {}

void PlayState::pause() {
    paused = true;
    // Silence without touching the player's own mute choice.
    root->soundManager->mute(false);
    if (root->hud && root->hud->hudClip)
        if (engine::MovieClip* sign = root->hud->hudClip->getChildByName("pausedMC")) sign->visible = true;
}

}  // namespace dumoGame
