#pragma once
// The games' maker's animated logo, played once when a game has been loaded;
// it asks for 24 logic steps a second while it plays and then opens the
// splash screen.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class LogoScreen {
public:
    static constexpr const char* kSymbol = "corvaneLogoMC";

    // Attaches "corvaneLogoMC" to the root's screen layer.
    explicit LogoScreen(GameRoot* gameRoot);
    LogoScreen(const LogoScreen&) = delete;
    LogoScreen& operator=(const LogoScreen&) = delete;

    // At the frame labelled "stopframe": back to 30 steps a second, the splash screen, and closed.
    void updateScreen();
    // Detaches the clip from the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the screen layer
};

}  // namespace dumoGame::screens
