#pragma once
// One world of the game: the rooms of a level, its start room and the door
// links between its rooms, read from a world element of levels.xml.

#include <vector>

#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {

class World {
public:
    World(GameRoot* gameRoot, const engine::XmlNode* element);

    // The id of each room row, in room order; NaN for a row of fewer than seven numbers.
    std::vector<double> roomIds() const;
    // The other end of the link of door `doorIndex` of room `roomIndex` (counted
    // from 0): [room (counted from 1), door, then the numbers 2 to 5 of the
    // door's own row, NaN where it is shorter], or empty when no link names it.
    std::vector<double> getDoorLink(double roomIndex, double doorIndex) const;

    GameRoot* root;
    NumberRows doorArray;  // links [room A, door A, room B, door B], rooms counted from 1
    double startRoom;      // counted from 0; NaN when the world names none
    NumberRows roomArray;
};

}  // namespace dumoGame::data
