/*
 * Plays single sounds and switches the music between two channels. playMusic starts the new track
 * on the channel that is not active, makes it the active one and, unless the transition is "none",
 * leaves the volumes to updateMusic, which needs regular calls with the elapsed milliseconds.
 * Sounds that fail to play are counted by name for the log.
 */
#include "SoundManager.h"

#include <SDL3/SDL_log.h>

#include "Audio.h"
#include "DataManager.h"
#include "GameRoot.h"

namespace dumoGame::managers {

namespace {

constexpr int kLoopForever = 2147483647;
// In "outin" the new track waits until the old one has fallen to this volume.
constexpr double kOutInThreshold = 0.4;

}  // namespace

SoundManager::SoundManager(GameRoot* gameRoot, engine::Audio* audioService)
    : root(gameRoot),
      musicChannel1(std::make_shared<engine::SoundChannel>()),
      musicChannel2(std::make_shared<engine::SoundChannel>()),
      audio(audioService) {}

SoundManager::~SoundManager() {
    for (const auto& [name, count] : missingSounds)
        if (count > 1) SDL_Log("Error Playing Sound: %s, asked for %d times in all.", name.c_str(), count);
}

std::shared_ptr<engine::SoundChannel> SoundManager::playSound(const std::string& name, bool loop, double volume,
                                                              double pan) {
    // Muting wins over a volume given by the caller. The sound is still started, at volume 0, so
    // the caller gets its channel as usual.
    const double level = muted ? 0 : volume == -1 ? soundVolume : volume;
    std::shared_ptr<engine::SoundChannel> channel =
        audio ? audio->play(name, loop ? kLoopForever : 0, level, pan) : nullptr;
    if (!channel && ++missingSounds[name] == 1) SDL_Log("Error Playing Sound: %s.", name.c_str());
    return channel;
}

void SoundManager::playMusic(const std::string& track, double, double, const std::string& musicTransition) {
    // Asking for the current track again does not restart it.
    if (track == currentTrack) return;
    const double newChannel = activeChannel == 1 ? 2 : 1;
    currentTrack = track;
    transition = musicTransition;
    const double startVolume = musicTransition == "none" ? 1.0 : 0.1;
    std::shared_ptr<engine::SoundChannel>& slot = newChannel == 1 ? musicChannel1 : musicChannel2;
    // If the track is empty or cannot be played, the slot keeps this stopped channel, so it still
    // has one to set the volume on.
    slot->stop();
    if (!track.empty() && audio)
        if (std::shared_ptr<engine::SoundChannel> started = audio->play(track, kLoopForever, 1.0, 0.0))
            slot = std::move(started);
    slot->setVolumeAndPan(startVolume, 0);
    activeChannel = newChannel;
    if (musicTransition == "none") {
        (newChannel == 1 ? musicChannel2 : musicChannel1)->stop();
        return;
    }
    // While muted a fade would only write silence; the switch is made without one.
    if (muted || fading) return;
    fading = true;
    fadeElapsed = 0;
}

void SoundManager::updateMusic(double elapsedMs) {
    if (!fading) return;
    fadeElapsed += elapsedMs;
    // Fades move in fixed steps: 250 ms at an interval of 100 makes two steps and carries 50 ms
    // over.
    while (fadeElapsed >= fadeInterval && fading) {
        fadeElapsed -= fadeInterval;
        engine::SoundChannel& active = activeChannel == 1 ? *musicChannel1 : *musicChannel2;
        engine::SoundChannel& other = activeChannel == 1 ? *musicChannel2 : *musicChannel1;
        const double a = active.volume.load();
        const double o = other.volume.load();
        double newA = 1;
        double newO = 1;
        if (transition == "crossfade") {
            // From 0.1 to 1.0 in steps of 0.05 takes about 18 steps, or 1.8 seconds at the default
            // interval.
            newA = a + fadeStep;
            newO = o - fadeStep;
        } else if (transition == "outin") {
            newA = o <= kOutInThreshold ? a + 2 * fadeStep : 0;
            newO = o > 0 ? o - 2 * fadeStep : 0;
        } else if (transition == "none") {
            // Reached when a "none" switch comes during a fade; this step ends that fade.
            newA = soundVolume;
            newO = 0;
        }
        // The new track's volume alone decides when the fade is over; the old one is then set to 0
        // wherever it stood.
        if (newA >= soundVolume) {
            newA = soundVolume;
            newO = 0;
            fading = false;
        }
        if (muted) newA = newO = 0;
        active.setVolumeAndPan(newA, 0);
        other.setVolumeAndPan(newO, 0);
    }
}

void SoundManager::stopMusic() {
    musicChannel1->stop();
    musicChannel2->stop();
    // Forgetting the track lets playMusic start the same one again.
    currentTrack = "none";
}

// With setFlag false only the master volume drops, and muted stays as it was.
void SoundManager::mute(bool setFlag) {
    if (setFlag) muted = true;
    if (audio) audio->setMasterVolume(0);
}

void SoundManager::unmute(bool clearFlag) {
    if (clearFlag) muted = false;
    if (audio) audio->setMasterVolume(soundVolume);
}

// Levels not named below, such as 6 and 7, get the first track. The switch is made without a fade.
void SoundManager::playWorldMusic() {
    const double level = root->dataManager->levelNumber;
    const char* track = "BBQTrack";
    if (level == 0 || level == 1)
        track = "LettuceTrack";
    else if (level == 2 || level == 3)
        track = "OnionTrack";
    else if (level == 4 || level == 5)
        track = "CheeseTrack";
    else if (level == 8)
        track = "PreBossTrack";
    else if (level == 9)
        track = "XZoneTrack";
    playMusic(track, kLoopForever, 0, "none");
}

}  // namespace dumoGame::managers
