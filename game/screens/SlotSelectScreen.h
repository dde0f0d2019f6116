#pragma once
// The API screen "SlotSelect": the three save slots, new games and name entry.
// Declared with what the game root uses of it; its behaviour is not built yet.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class SlotSelectScreen {
public:
    static constexpr const char* kSymbol = "slotSelectMC";

    SlotSelectScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer);
    SlotSelectScreen(const SlotSelectScreen&) = delete;
    SlotSelectScreen& operator=(const SlotSelectScreen&) = delete;

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
};

}  // namespace dumoGame::screens
