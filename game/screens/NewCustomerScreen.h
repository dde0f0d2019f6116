#pragma once
// The announcement of a customer rescued and unlocked in the level just beaten.
// Declared with what the game root uses of it; its behaviour is not built yet.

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

    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layers.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the layer
    double customer = 0;  // roster index of the customer announced
};

}  // namespace dumoGame::screens
