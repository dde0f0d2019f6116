#pragma once
// The scene after a level is beaten, before the score tally.
// Declared with what the game root uses of it; its behaviour is not built yet.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class StageOutroScreen {
public:
    static constexpr const char* kSymbol = "stageOutroMC";

    explicit StageOutroScreen(GameRoot* gameRoot);
    StageOutroScreen(const StageOutroScreen&) = delete;
    StageOutroScreen& operator=(const StageOutroScreen&) = delete;

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
