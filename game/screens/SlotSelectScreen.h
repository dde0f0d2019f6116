#pragma once
// The API screen "SlotSelect": the three save slots. A slot is loaded, or
// erased after a confirmation; once the slot tray has slid away the main menu
// opens.

#include <string>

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

    // The clip, the slot buttons, the handler "clickBack", then the slots.
    void setupScreen();
    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handler and takes its clip off the layer.
    void removeScreen();

    void showSlots();
    void hideDeleteConfirms();
    void loadSlot(int slotNumber);
    void finishSelection();
    // The row of slot n ("slot1MC" ...), or null.
    engine::MovieClip* slotClip(int slotNumber) const;

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
    std::string state;                  // the panel in use: "slots"
    bool hiding = false;                // the tray slides away; then finishSelection
    bool newGame = false;
};

}  // namespace dumoGame::screens
