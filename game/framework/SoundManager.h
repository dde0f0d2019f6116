#pragma once
// The game's one way to make sound: one-shot and looping sounds, and the music
// on two channels switched with a transition.

#include <map>
#include <memory>
#include <string>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::managers {

class SoundManager {
public:
    // Fills both music slots with idle channels.
    SoundManager(GameRoot* gameRoot, engine::Audio* audioService);
    // Logs how often each sound that could not be played was asked for, when more than once.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The playing channel, or null when the sound cannot be played (logged
    // the first time only). A volume of -1 is soundVolume; pan runs from -1
    // (left) to 1 (right).
    std::shared_ptr<engine::SoundChannel> playSound(const std::string& name, bool loop, double volume = -1,
                                                    double pan = 0);
    // Switches the music ("none", "outin" or "crossfade"); loops and start time are not used.
    void playMusic(const std::string& track, double loops, double startTime, const std::string& musicTransition);
    // One logic step of the music fades.
    void updateMusic(double elapsedMs);
    void stopMusic();
    // Silences all sound; setFlag records the player's own choice.
    void mute(bool setFlag);
    void unmute(bool clearFlag);
    // The track of the level being played.
    void playWorldMusic();

    GameRoot* root;
    bool muted = false;  // the player's mute choice
    double soundVolume = 1.0;
    bool fading = false;
    double fadeElapsed = 0;
    double fadeInterval = 100;  // milliseconds per fade step
    double fadeStep = 0.05;
    std::string currentTrack;
    std::shared_ptr<engine::SoundChannel> musicChannel1;
    std::shared_ptr<engine::SoundChannel> musicChannel2;
    double activeChannel = 1;
    std::string transition = "none";
    bool musicStarted = false;  // the splash screen has started the title music
    engine::Audio* audio;       // not owned
    // How often each sound that could not be played was asked for. A game
    // lacking a sound asks for it again and again; one line each keeps the
    // log readable.
    std::map<std::string, int> missingSounds;
};

}  // namespace dumoGame::managers
