#pragma once
// The scene before the boss level is played for the first time.
// Declared with what the game root uses of it; its behaviour is not built yet.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class BossIntroScreen {
public:
    static constexpr const char* kSymbol = "bossIntroMC";

    explicit BossIntroScreen(GameRoot* gameRoot);
    BossIntroScreen(const BossIntroScreen&) = delete;
    BossIntroScreen& operator=(const BossIntroScreen&) = delete;

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
