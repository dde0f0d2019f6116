#pragma once
// The victory parade after the last level: every customer the player has
// unlocked runs across the stage from left to right, in roster order; the
// next one sets off soon behind a runner of the same special move and later
// behind one of another. When the last runner has left the stage the iris
// closes and the ending picture follows.

#include <string>
#include <vector>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class ParadeScreen {
public:
    static constexpr const char* kSymbol = "paradeScreenMC";
    // Ticks a parade without runners holds before its iris closes.
    static constexpr double kEmptyHold = 60;

    explicit ParadeScreen(GameRoot* gameRoot);
    ParadeScreen(const ParadeScreen&) = delete;
    ParadeScreen& operator=(const ParadeScreen&) = delete;

    // The clip, the queue, the first runner, the music and the opening iris.
    void setupScreen();
    // The unlocked customers in roster order, with their special moves.
    void buildQueue();
    // Sends the next customer of the queue off, when there is one.
    void sendNext();
    // The iris closes: the last runner has left, or nobody could run.
    void closeIris();
    // Moves the runners, starts the next ones, and at the iris's frame 20 the ending.
    void updateScreen();
    // Takes the clip off the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the screen layer
    bool active = false;
    std::vector<double> queue;         // roster indices
    std::vector<std::string> moves;    // the special move of each queued customer
    double nextIndex = -1;             // position in `queue` of the customer sent last
    double speed = 4;
    std::vector<engine::MovieClip*> walkers;  // oldest first; owned by "holder"
    std::vector<std::string> walkerKinds;     // "customermain" for the newest, else "customer"
    double startX = -20;
    double startY = 270;
    double figureScale = 0.21;
    double emptyTicks = 0;  // ticks held without any runner
    bool closing = false;   // the iris closes

private:
    engine::MovieClip* iris() const;
    // The customer queued after the one sent last shares the special move of the customer at `position`.
    bool nextSharesMove(size_t position) const;
};

}  // namespace dumoGame::screens
