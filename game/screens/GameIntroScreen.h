#pragma once
// The story before the first level of a new game: eight pages, each one pass
// of the clip, with a skip button; its end starts level 0.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class GameIntroScreen {
public:
    static constexpr const char* kSymbol = "gameIntroMC";

    explicit GameIntroScreen(GameRoot* gameRoot);
    GameIntroScreen(const GameIntroScreen&) = delete;
    GameIntroScreen& operator=(const GameIntroScreen&) = delete;

    // The clip on the screen layer, the title music, the skip button, the panels on page 1.
    void setupScreen();
    // At the end of each pass: the next page, or level 0 after the last.
    void updateScreen();
    // Detaches the clip from the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the screen layer
    double page = 1;
    double pageCount = 8;

private:
    void showPanels(int frame);
    void startFirstLevel();
};

}  // namespace dumoGame::screens
