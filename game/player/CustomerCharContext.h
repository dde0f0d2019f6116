#pragma once
// What the player's operations ask of the game around them, each answer safe
// while a part of the root is missing.

#include <memory>
#include <string>

#include "Audio.h"

#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "GameRoot.h"
#include "PlayState.h"
#include "SoundManager.h"

namespace dumoGame::models::characters {

// The play state's level frame; 0 outside a level.
inline double levelFrame(const GameRoot* root) {
    return root && root->playState ? root->playState->levelTime : 0;
}

// A one-shot sound at the centre, volume -1 being the sound manager's own.
inline void playSound(GameRoot* root, const std::string& name, double volume = -1) {
    if (root && root->soundManager) root->soundManager->playSound(name, false, volume, 0);
}

// The display name of the customer being played; empty when there is none.
inline std::string displayName(const CustomerChar& player) {
    const data::CustomerDataFile* customer = player.currentCustomer();
    return customer ? customer->name : std::string();
}

// A looping channel the player holds: still playing?
inline bool isRunning(const std::shared_ptr<engine::SoundChannel>& channel) {
    return channel && !channel->finished;
}

// Stops a looping channel the player holds and lets it go.
inline void stopChannel(std::shared_ptr<engine::SoundChannel>& channel) {
    if (channel) channel->stop();
    channel.reset();
}

}  // namespace dumoGame::models::characters
