#pragma once
// The short scene between choosing a level and playing it; it has the player's
// sprites baked and then starts the level.
// Declared with what the game root uses of it; its behaviour is not built yet.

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

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
