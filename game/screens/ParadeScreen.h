#pragma once
// The parade of every unlocked customer after the last level.
// Declared with what the game root uses of it; its behaviour is not built yet.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class ParadeScreen {
public:
    static constexpr const char* kSymbol = "paradeScreenMC";

    explicit ParadeScreen(GameRoot* gameRoot);
    ParadeScreen(const ParadeScreen&) = delete;
    ParadeScreen& operator=(const ParadeScreen&) = delete;

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
