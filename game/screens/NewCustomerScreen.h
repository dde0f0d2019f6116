#pragma once
// The announcement of a customer rescued and unlocked in the level just
// beaten: the customer running in place, their name and special skill; at the
// clip's end the main menu opens on the map.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class NewCustomerScreen {
public:
    static constexpr const char* kSymbol = "newCustomerScreenMC";

    NewCustomerScreen(GameRoot* gameRoot, double customerIndex);
    NewCustomerScreen(const NewCustomerScreen&) = delete;
    NewCustomerScreen& operator=(const NewCustomerScreen&) = delete;

    // The jingle, the clip on the screen layer, the running figure, the skill box and the name.
    void setupScreen();
    // At the clip's last frame: the main menu, and closed.
    void updateScreen();
    // Takes the figure out of the clip and the clip off the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;    // owned by the screen layer
    engine::MovieClip* figure = nullptr;  // the customer running in place, inside "charholder"
    double customer = 0;                  // roster index of the customer announced
};

}  // namespace dumoGame::screens
