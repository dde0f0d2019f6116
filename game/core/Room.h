#pragma once
// One room of a level: its tile grid, doors, start point, the rows of its
// enemies, objects and items, and its events. The rows are the level's live
// state: items and objects write theirs back while the level is played.

#include <cstdint>
#include <limits>
#include <vector>

#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {

// A link from triggering actors to target actors.
struct RoomEvent {
    std::int64_t partCount = 0;
    NumberRows triggers;  // rows [actor number, kind]; kind 1 level object, 2 enemy
    NumberRows targets;
    double number1 = std::numeric_limits<double>::quiet_NaN();
    double number2 = std::numeric_limits<double>::quiet_NaN();
};

class Room {
public:
    // Reads the room from a level element; a null element gives an empty room.
    Room(GameRoot* gameRoot, const engine::XmlNode* element, double roomLevel, double roomIndex);

    // Index of the first door whose rectangle holds the tile, or -1.
    double findDoorAt(double col, double row) const;
    // Replaces the object row at index; past the end only with grow, which pads with empty rows.
    void setObjectArgs(double index, const PropRow& objectRow, bool grow);

    GameRoot* root;
    // Rows from the top, cells from the left, the tile numbers stacked in a cell.
    std::vector<std::vector<std::vector<double>>> tileArray;
    std::vector<RoomEvent> eventArray;
    NumberRows doorArray;  // [x, y, w, h] in tiles, then up to two numbers for the link
    std::vector<double> startPoint;  // positions 1 and 2: the player's start tile
    std::vector<PropRow> enemyArray;
    std::vector<PropRow> objectArray;
    std::vector<PropRow> itemArray;
    double roomID = std::numeric_limits<double>::quiet_NaN();
    double level = 0;
    double index = 0;  // position in the data manager's rooms
    bool initialized = false;
};

}  // namespace dumoGame::data
