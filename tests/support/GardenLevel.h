#pragma once
// Level 10 of the minimal game, "Test Garden": one room (id 30) of 24 x 13
// tiles, without tile art (the game's tile sets end at level 9), holding one
// of each enemy of the onions' neighbours: fort and gold onions, the three
// tomatoes, a party sub of three segments, the slider, the three larks, the
// dill wheel, worm and weed, and the three shrooms.
//
//   ########################    row 0
//   #......................#
//   #......................#
//   ###.####.......######..#    row 3: the player's ledge (columns 1, 2), the wheel's
//   #......................#           block (4 to 7), the worm's and bow shroom's block (15 to 20)
//   #......................#
//   #......................#
//   ######.......#####.....#    row 7: the tomato's shelf (1 to 5), the roma tomato's (13 to 17)
//   #......................#
//   #......................#
//   #......................#
//   #......................#
//   ########################    row 12: the floor
//
// The player starts at tile (1, 2) on its ledge. Besides the level, the
// minimal game's enemies.json gets the cycles of Enemy3 to Enemy21, and each
// enemy's sheet is of one colour (kGardenColour).

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

inline constexpr double kGardenLevel = 10;
inline constexpr std::array<uint8_t, 4> kGardenColour{0x60, 0xd0, 0x90, 0xff};

// Adds the level, its world, its tile set's sheets, the enemies' sheets and
// their cycles to the minimal game's files.
void addGardenLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
