#pragma once
// The API screen "EndOfDay": the score tally of the level just beaten. Its
// set-up commits the level to the user data (which writes the save slot);
// then the level's points, bonuses, high score, totals and money count up one
// after the other, while a small lobby of customers celebrates beside them.
// Continue or quit closes the iris and leaves for the new-customer screen, the
// map or the title screen.

#include <array>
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
    // Ticks an iris without its stop label is given to close.
    static constexpr int kIrisHold = 20;

    ScoreTallyScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer);
    ScoreTallyScreen(const ScoreTallyScreen&) = delete;
    ScoreTallyScreen& operator=(const ScoreTallyScreen&) = delete;

    // The clips, the level's texts, the commit of the level, the fields'
    // starting values, the handlers, the challenge rows, the music and the iris.
    void setupScreen();
    // Once per logic tick: the lobby, then the closing iris or the counting.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layer.
    void removeScreen();
    // With build, the customers of the lobby; without, they are taken away.
    void setupLobby(bool build);
    // One tick of the jumps into the lobby.
    void updateLobby();
    // One tick of the current step's count.
    void countStep();
    // The next step of the tally; the high score and total are passed over
    // without a new high score.
    void nextStep();
    // The value a step counts up to.
    double stepValue(const std::string& name) const;
    // Starts the closing iris; finishExit follows when it has closed.
    void exitWith(const std::string& action);
    void finishExit();

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;      // owned by the layer
    engine::MovieClip* irisClip = nullptr;  // drawn above the tally; owned by the layer
    bool exiting = false;
    int exitTicks = 0;  // ticks since the closing iris started
    double framesPerStep = 15;
    double counter = -20;
    std::string step = "points";
    std::string exitAction = "none";  // "continue" or "quit" once chosen
    bool newHighScore = false;
    double points = 0;
    double timePoints = 0;
    double challengePoints = 0;
    double levelPoints = 0;
    double newHigh = 0;
    double oldHigh = 0;
    double newTotal = 0;
    double oldTotal = 0;
    double money = 0;
    double newTotalMoney = 0;
    double oldTotalMoney = 0;
    double stepIndex = 0;

    // The lobby's figures, owned by "charholder".
    std::array<engine::MovieClip*, 3> lobbyFigures{};
    engine::MovieClip* playerFigure = nullptr;
    engine::MovieClip* rescuedFigure = nullptr;
    bool rescuedJumping = true;
    bool playerJumping = true;
    double rescuedStartX = 192, rescuedTargetX = 172, rescuedStartY = 89, rescuedTargetY = 159;
    double playerStartX = 320, playerTargetX = 340, playerStartY = 89, playerTargetY = 159;
    double rescuedVy = -12;
    double playerVy = -16;
    double walkSpeed = 1;
    bool hasNewCustomer = false;
    double newCustomer = -1;

private:
    // Shows a counted value in the step's field, rounded, with thousands separators.
    void showCount(const std::string& field, double value);
};

}  // namespace dumoGame::screens
