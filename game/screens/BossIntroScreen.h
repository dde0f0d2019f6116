#pragma once
// The scene before the boss level is played for the first time: Dumo Kesto
// caught in the trap and the boss over the level's own tile art, to the mid
// boss music. After a fixed hold its iris closes and play begins.

#include <cstdint>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class BossIntroScreen {
public:
    static constexpr const char* kSymbol = "bossIntroMC";
    // The iris frame at which the stage is covered and play may begin.
    static constexpr int32_t kCoveredFrame = 20;

    explicit BossIntroScreen(GameRoot* gameRoot);
    BossIntroScreen(const BossIntroScreen&) = delete;
    BossIntroScreen& operator=(const BossIntroScreen&) = delete;

    // The clip with its two tile-art layers below it, the figure and the boss
    // in "holder", the opening iris and the music.
    void setupScreen();
    // Counts the hold, then closes the iris; once it covers the stage, play
    // begins and the screen closes itself.
    void updateScreen();
    // Takes the layers, the boss and the figure out of the clip and the clip
    // off the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;         // owned by the screen layer
    engine::MovieClip* figure = nullptr;       // inside "holder"
    engine::MovieClip* middleLayer = nullptr;  // attached below the clip's content
    engine::MovieClip* backLayer = nullptr;    // attached below the middle layer
    engine::MovieClip* boss = nullptr;         // inside "holder", above the figure
    double frames = 0;                         // ticks counted by updateScreen
    double holdFrames = 120;

private:
    void beginPlay();
};

}  // namespace dumoGame::screens
