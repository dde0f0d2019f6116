#pragma once
// The ending of the game, with the customers posed.
// Declared with what the game root uses of it; its behaviour is not built yet.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class GameEndingScreen {
public:
    static constexpr const char* kSymbol = "gameEndingMC";

    explicit GameEndingScreen(GameRoot* gameRoot);
    GameEndingScreen(const GameEndingScreen&) = delete;
    GameEndingScreen& operator=(const GameEndingScreen&) = delete;

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
