#pragma once
// The API screens "MainMenu", "MapSelectMenu" and "PauseMenu": the map, the
// level and character panels, the badges, baddies, controls, help and credits
// pages. Declared with what the game root uses of it; its behaviour is not
// built yet.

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

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();
    // The Lang key of the title of the panel on show.
    std::string getTitle() const;
    // Binds the Flash key code to the control waiting for a key.
    void keyPressed(int flashKeyCode);

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
    ScreenArgs args;
    std::string waitingAction = "none";  // the control waiting for a new key
};

}  // namespace dumoGame::screens
