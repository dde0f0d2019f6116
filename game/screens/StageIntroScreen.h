#pragma once
// The short scene between choosing a level and playing it: the clip runs with
// the played customer falling in the trap and the jingle, while the player's
// sprite sheets and the level's caged customers are baked; its last frame
// starts the level once the bakes are done and the jingle has ended. The
// jingle's end is the step its length in samples gives, so that the level
// starts on the same step however fast the audio device plays.

#include <memory>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class StageIntroScreen {
public:
    static constexpr const char* kSymbol = "stageIntroMC";
    // Ticks the last frame waits at most for the jingle.
    static constexpr int kMaxMusicWait = 150;

    explicit StageIntroScreen(GameRoot* gameRoot);
    StageIntroScreen(const StageIntroScreen&) = delete;
    StageIntroScreen& operator=(const StageIntroScreen&) = delete;

    // The clip in the middle of the stage, the music stopped, the jingle, the trapped figure.
    void setupScreen();
    // Bakes from the next-to-last frame on; starts the level on the last one.
    void updateScreen();
    // The player's sheets are baked: the caged customers are next.
    void spriteReady();
    // Takes the figure out of the clip and the clip off the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;    // owned by the screen layer
    engine::MovieClip* figure = nullptr;  // the played customer falling, inside "inside"
    std::shared_ptr<engine::SoundChannel> startSound;
    bool playerSpriteReady = false;
    bool cagedSpritesReady = false;
    int musicWaitFrames = 0;
    int jingleSteps = 0;  // steps the jingle lasts; 0 without one
    int stepsShown = 0;   // updates since the jingle started

private:
    void startBakes();
    void startLevel();
};

}  // namespace dumoGame::screens
