#pragma once
// The scene after a level is beaten, before the score tally: the played
// customer falls in the trap, the customer rescued in this level (when new)
// falls upside down, and coin clips show what the level earned. At the clip's
// end the tally opens, or after the last level the parade.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class StageOutroScreen {
public:
    static constexpr const char* kSymbol = "stageOutroMC";
    // The level whose end leads to the parade instead of the tally.
    static constexpr double kLastLevel = 8;

    explicit StageOutroScreen(GameRoot* gameRoot);
    StageOutroScreen(const StageOutroScreen&) = delete;
    StageOutroScreen& operator=(const StageOutroScreen&) = delete;

    // The clip in the middle of the stage, the falling figures and the coins earned.
    void setupScreen();
    // At the clip's last frame: hands on and closes.
    void updateScreen();
    // Takes the figures out of the clip and the clip off the screen layer.
    void removeScreen();
    // What follows the outro: the score tally, or after the last level the parade.
    static void handOn(GameRoot& root);

    GameRoot* root;
    engine::MovieClip* clip = nullptr;            // owned by the screen layer
    engine::MovieClip* playerFigure = nullptr;    // inside "inside"
    engine::MovieClip* rescuedFigure = nullptr;   // inside "inside"

private:
    void showCoins(engine::MovieClip& inside) const;
};

}  // namespace dumoGame::screens
