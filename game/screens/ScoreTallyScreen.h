#pragma once
// The API screen "EndOfDay": the score tally of the level just beaten.
// Declared with what the game root uses of it; its behaviour is not built yet.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class ScoreTallyScreen {
public:
    static constexpr const char* kSymbol = "scoreTallyMC";

    ScoreTallyScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer);
    ScoreTallyScreen(const ScoreTallyScreen&) = delete;
    ScoreTallyScreen& operator=(const ScoreTallyScreen&) = delete;

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
