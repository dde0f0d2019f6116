#pragma once
// The API screen "SlotSelect": the three save slots. A slot that holds a game
// shows its player, totals and customer and is loaded, or erased after a
// confirmation; an empty one starts a new game: one of the two starting
// customers is chosen and a name typed, and the story intro follows.

#include <array>
#include <cstdint>
#include <string>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class SlotSelectScreen {
public:
    static constexpr const char* kSymbol = "slotSelectMC";
    // Bytes a typed name holds at most.
    static constexpr size_t kMaxNameLength = 16;
    // Ticks the caret is shown, then hidden.
    static constexpr int32_t kCaretTicks = 15;

    SlotSelectScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer);
    SlotSelectScreen(const SlotSelectScreen&) = delete;
    SlotSelectScreen& operator=(const SlotSelectScreen&) = delete;

    // The clip, the slot buttons, the name panel, the handler "clickBack", then the slots.
    void setupScreen();
    // The caret's blink, and the end of a panel's hiding.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clip off the layer.
    void removeScreen();

    // The slot tray comes up with every row filled afresh.
    void showSlots();
    // Each row shows its slot's game (name, totals, customer) or that it is empty.
    void fillSlots();
    // The choice of the starting customer, for a new game in `slot`.
    void showCharacters();
    // The name panel, with an empty name, taking the typed text and keys.
    void showEnterName();
    // The name so far, and the caret while the name is being typed.
    void setNameText(const std::string& text);
    // Makes the new game under the typed name (or the slot's default name).
    void confirmName();
    // Once the last panel has hidden: the story intro, or the main menu for a loaded slot.
    void finishSelection();
    void hideDeleteConfirms();
    // The row of slot n ("slot1MC" ...), or null.
    engine::MovieClip* slotClip(int slotNumber) const;

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
    double slot = 0;                    // the slot of a new game, 1 to 3
    bool hiding = false;                // a panel slides away; then finishSelection
    bool newGame = false;
    std::string state = "slots";        // the panel in use: "slots", "character" or "entername"
    std::string characterId = "marty";  // the starting customer of a new game: "marty" or "rita"
    std::string playerName;             // typed so far
    int32_t caretCounter = 0;           // ticks of name entry, never reset
    // The figures are owned by the clips they are attached to.
    std::array<engine::MovieClip*, 3> slotFigures{};  // slots 1, 2, 3
    engine::MovieClip* martyFigure = nullptr;
    engine::MovieClip* ritaFigure = nullptr;

private:
    void startNewGame(int slotNumber);
    void loadSlot(int slotNumber);
    void chooseCharacter(const std::string& character);
    void typeText(const std::string& text);
    void pressKey(int key);
    // The name panel's holder of the typed text, or null.
    engine::MovieClip* inputHolder() const;
    void buildNamePanel();
};

}  // namespace dumoGame::screens
