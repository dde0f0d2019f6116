#pragma once
// The API screens "MainMenu", "MapSelectMenu" and "PauseMenu": the hub between
// levels and the pause menu. One panel is on show at a time ("map", "info",
// "character", "baddies", "controls", "medals", "credits", "help"); a change of
// panel slides the old one up and out while the new one rises into place.

#include <string>

#include "EngineTypes.h"
#include "ScreenArgs.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class MainMenuScreen {
public:
    static constexpr const char* kSymbol = "mainMenuMC";

    MainMenuScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer, const ScreenArgs& screenArgs);
    MainMenuScreen(const MainMenuScreen&) = delete;
    MainMenuScreen& operator=(const MainMenuScreen&) = delete;

    // The clip, the handlers of the menu bar's actions, the panels, the music and the first panel.
    void setupScreen();
    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clip off the layer.
    void removeScreen();
    // The Lang key of the title of the panel on show.
    std::string getTitle() const;

    // Starts the slide to the named panel; "none" slides the menu out to close it.
    void showPanel(const std::string& name);
    void slidePanels();
    // Takes the menu bar away and slides the menu out.
    void closeMenu();
    // Runs once the closing slide or iris has ended.
    void finishTransition();
    // The training tips of the panel that has just arrived.
    void showPanelTips();
    void startChosenLevel();

    // The controls panel: rebinding the six keyboard controls.
    void setupControls(bool build);
    void waitForKey(const std::string& action);
    // Binds the Flash key code to the control waiting for a key.
    void keyPressed(int flashKeyCode);
    void cancelKeyWait();

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
    ScreenArgs args;
    bool chooseCharacter = false;
    double chosenLevel = -1;
    std::string waitingAction = "none";  // the control waiting for a new key
    std::string currentPanel;            // empty until the first slide ends
    std::string targetPanel;             // "none" while the menu slides out to close
    double slideDivisor = 2;
    bool panelSliding = false;
    bool closing = false;
    bool startLevelPending = false;
    bool quitLevelPending = false;
    bool keysChanged = false;
    bool newAreaRevealed = false;
    double chosenCustomer = 0;

private:
    void refreshKeyNames();
    engine::MovieClip* controlsChild(const std::string& name) const;
};

}  // namespace dumoGame::screens
