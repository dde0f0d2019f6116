#pragma once
// Level 5 of the minimal game, "Test Onions": one room (id 6) of 24 x 12
// tiles, drawn with the art of level 0's tile set, with the three onion walkers:
//
//   ########################    row 0
//   #......................#
//   #.................#....#    the kaiser onion's pen: a wall at column 18 ...
//   #..######.........######    ... on a floor at row 3; the brown onion's shelf, columns 3 to 8
//   #......................#
//   #......................#
//   #########..............#    row 6: the onion's ledge, columns 1 to 8, ending at column 9
//   #......................#
//   #......................#
//   #......................#
//   #......................#
//   ###################..###    row 11: the floor, with a pit at columns 19 and 20
//
// Enemy rows, in order: the onion (type 1) at (5, 5), walking left to the
// wall, back and off its ledge; the brown onion (type 2) at (4, 2), facing
// right and patrolling to column 7; the kaiser onion (type 5) at (20, 2),
// pacing its pen. The player starts at tile (14, 10) on the floor. Each
// onion's sheet is of one colour (kOnionColour and the two below).

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

inline constexpr double kWalkerLevel = 5;
inline constexpr std::array<uint8_t, 4> kOnionColour{0xf0, 0x70, 0x10, 0xff};
inline constexpr std::array<uint8_t, 4> kBrownOnionColour{0x90, 0x58, 0x28, 0xff};
inline constexpr std::array<uint8_t, 4> kKaiserOnionColour{0xb0, 0x30, 0xb0, 0xff};

// Adds the level, its world, its tile set's sheets and the onions' sheets to
// the minimal game's files.
void addWalkerLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
