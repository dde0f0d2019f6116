#pragma once
// The story before the first level of a new game: eight pages, with a skip
// button; its end starts level 0.
// Declared with what the game root uses of it; its behaviour is not built yet.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class GameIntroScreen {
public:
    static constexpr const char* kSymbol = "gameIntroMC";

    explicit GameIntroScreen(GameRoot* gameRoot);
    GameIntroScreen(const GameIntroScreen&) = delete;
    GameIntroScreen& operator=(const GameIntroScreen&) = delete;

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
