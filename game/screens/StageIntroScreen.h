#pragma once
// The short scene between choosing a level and playing it: the clip runs with
// the jingle while the player's sprite sheets and the level's caged customers
// are baked, and its last frame starts the level. Built so far: the scene and
// its removal; the bakes and the start come with the player's baking.

#include <memory>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class StageIntroScreen {
public:
    static constexpr const char* kSymbol = "stageIntroMC";

    explicit StageIntroScreen(GameRoot* gameRoot);
    StageIntroScreen(const StageIntroScreen&) = delete;
    StageIntroScreen& operator=(const StageIntroScreen&) = delete;

    // The clip in the middle of the stage, the music stopped, the jingle.
    void setupScreen();
    // Takes the clip off the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;    // owned by the screen layer
    engine::MovieClip* figure = nullptr;  // the played customer falling, inside "inside"
    std::shared_ptr<engine::SoundChannel> startSound;
    bool playerSpriteReady = false;
    bool cagedSpritesReady = false;
    int musicWaitFrames = 0;
};

}  // namespace dumoGame::screens
