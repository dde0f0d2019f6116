#pragma once
// The API screen "EndOfDay": the score tally of the level just beaten, behind
// an iris. Continue or quit closes the iris and then leaves for the main menu
// or the title screen.

#include <string>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class ScoreTallyScreen {
public:
    static constexpr const char* kSymbol = "scoreTallyMC";
    static constexpr const char* kIrisSymbol = "irisTransitionMC";

    ScoreTallyScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer);
    ScoreTallyScreen(const ScoreTallyScreen&) = delete;
    ScoreTallyScreen& operator=(const ScoreTallyScreen&) = delete;

    // The clips, the handlers "clickContinue" and "clickQuit", the music and the opening iris.
    void setupScreen();
    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layer.
    void removeScreen();
    // Starts the closing iris; finishExit follows when it has closed.
    void exitWith(const std::string& action);
    void finishExit();

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;      // owned by the layer
    engine::MovieClip* irisClip = nullptr;  // drawn above the tally; owned by the layer
    std::string exitAction;                 // "continue" or "quit"
    bool exiting = false;
};

}  // namespace dumoGame::screens
