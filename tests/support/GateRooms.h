#pragma once
// The way every level on the minimal game's map ends, so that the game can be
// played through from its first level to its ending: a small gate room whose
// floor switch opens a cage, reached through a door at an edge of the level's
// last room; and the two levels of the map's road that no other test needed,
// level 1 ("Test Lane") and level 3 ("Test Steps").
//
// A gate room, 12 x 8 tiles, entered from the left (the mirror image when
// entered from the right, with a Cage Flipped at columns 1 to 5):
//
//   ############    row 0
//   #.....CCCCC#    the cage's block, columns 6 to 10, rows 1 to 6
//   #.....CCCCC#
//   #.....CCCCC#
//   ......CCCCC#    the doorway: column 0, rows 4 to 6, the door rows 5 and 6
//   ......CCCCC#
//   ...S..CCCCC#    the switch at (3, 6)
//   ############    row 7: the floor
//
// The switch is object 1, the cage object 2 (the level's first rescue), and
// the room's one event links them. A player coming through the door stands
// at (1, 6) (mirrored: (10, 6)); the switch is two tiles on.
//
// Level 1, "Test Lane": one room (id 91) of 20 x 8 tiles, the floor at row 7
// with a pit at columns 7 and 8, the player starting at (2, 6); its door at
// the right edge (column 19, rows 5 and 6) leads to a gate (id 95).
//
//   ####################
//   #..................#
//   ...
//   #..................    the doorway, rows 4 to 6; the door rows 5 and 6
//   #######..###########   row 7
//
// Level 3, "Test Steps": one room (id 92) of 18 x 12 tiles, the floor at row
// 11, a ledge at row 5 from column 10 to the right wall, a ladder of 7 tiles
// at (9, 10) up beside it (a level object, as the route's), the player
// starting at (2, 10); the door at the right edge above the ledge (column 17,
// rows 3 and 4) leads to a gate (id 96).

#include <map>
#include <string>

namespace testsupport {

// Room ids of the gates, one per level on the road that does not end in a
// cage of its own: levels 0, 1, 2, 3, 4, 5, 7 and 9.
inline constexpr int kMeadowGate = 94;
inline constexpr int kLaneGate = 95;
inline constexpr int kStepsGate = 96;
inline constexpr int kHillsGate = 97;
inline constexpr int kDocksGate = 98;
inline constexpr int kOnionsGate = 99;
inline constexpr int kWorksGate = 100;
inline constexpr int kMeatAndCheeseGate = 101;

// The level element of a gate room: entered from the left edge, or from the
// right one (mirrored).
std::string gateRoom(int roomId, bool fromLeft);

// A door row at a room's edge: column, first row, one tile wide, two high,
// and the way out (1 right, -1 left), which also places the player one tile
// in from the door of the room it leads to.
std::string edgeDoor(int col, int row, int way);

// A room's tile grid as levels.xml writes it ("1,1,1|1,0,1|..."), with the
// two cells of a door, at (col, row) and (col, row + 1), made empty, and the
// one above them: the player is three tiles tall.
std::string withDoorway(const std::string& tileArray, int col, int row);

// Adds levels 1 and 3 with their gates to the game's files.
void addRoadLevels(std::map<std::string, std::string>& files);

}  // namespace testsupport
