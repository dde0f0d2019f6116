#pragma once
// The title screen: the title art, a credits panel that slides up over it,
// and an iris that closes before the slot selection opens.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class SplashScreen {
public:
    static constexpr const char* kSymbol = "splashScreenMC";

    SplashScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer);
    SplashScreen(const SplashScreen&) = delete;
    SplashScreen& operator=(const SplashScreen&) = delete;

    // The clip, its handlers "clickStart" and "clickCredits", the title music.
    void setupScreen();
    // Eases the credits panel; the iris at frame 20 opens the slot selection.
    void updateScreen();
    // Unregisters the handlers and detaches the clip.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
    bool creditsOpen = false;
    double creditsEase = 4;
};

}  // namespace dumoGame::screens
