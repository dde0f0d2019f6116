#pragma once
// The closing picture after the parade: the customers the player has
// unlocked stand posed in three rows in front of the ending's art for a while;
// then the iris closes and the score tally of the last level follows. A place
// of a customer still locked stays empty.

#include <string>
#include <vector>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class GameEndingScreen {
public:
    static constexpr const char* kSymbol = "gameEndingMC";

    // One place of a row.
    struct Place {
        const char* name;  // the customer's display name
        float x;
        float y;
        const char* pose;  // the label played after "normal"; empty for none
        bool mirrored;     // faces left, attached below the holder's content
        bool below;        // attached below the holder's content without being mirrored
    };
    struct Row {
        const char* holder;
        float scale;
        std::vector<Place> places;
    };

    explicit GameEndingScreen(GameRoot* gameRoot);
    GameEndingScreen(const GameEndingScreen&) = delete;
    GameEndingScreen& operator=(const GameEndingScreen&) = delete;

    // The clip, the three rows of figures and the opening iris.
    void setupScreen();
    // Poses the row's unlocked customers in its holder.
    void placeRow(const Row& row);
    // Counts the hold; closes the iris, and at its frame 20 opens the tally.
    void updateScreen();
    // Stops the figures and takes the clip off the screen layer.
    void removeScreen();

    GameRoot* root;
    engine::MovieClip* clip = nullptr;  // owned by the screen layer
    std::vector<Row> rows;              // front, middle, back
    double ticks = 0;
    double holdTicks = 250;
    std::vector<engine::MovieClip*> figures;  // owned by their holders
};

}  // namespace dumoGame::screens
