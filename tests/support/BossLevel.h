#pragma once
// Level 8 of the minimal game, "Test Boss": the easy boss's arena, one room
// (id 80) of 22 x 13 tiles drawn with the art of level 0's tile set, the
// floor at rows 11 and 12, a ledge of thru-blocks at the left. The player
// starts at tile (2, 10).
//
//   ######################   row 0
//   #....................#
//   #....................#
//   #....................#
//   #....................#
//   #...............C....#   row 5: the cage's top left
//   #....................#
//   #....................#
//   #..====..............#   row 8: the ledge, columns 3 to 6
//   #....................#
//   #....S.....B..E......#   row 10
//   ######################   rows 11, 12: the floor
//   ######################
//
// Object rows, by id: 1 the Start Fight (S) at (5, 10), linked to the boss;
// 2 the End Fight (E) at (14, 10); 3 the Cage (C) at (16, 5). Enemy row 1 is
// the easy boss (B) at (11, 10), waiting for the Start Fight's signal; its
// despawn after its death signals the End Fight and opens the cage, which
// ends the level. Besides the level, the minimal game's enemies.json gets the
// boss's cycles, and its sheet draws the boss to the size of its hit box, in
// kBossColour with an eye on the side it faces.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

inline constexpr double kBossLevel = 8;
inline constexpr std::array<uint8_t, 4> kBossColour{0xd0, 0x30, 0xe0, 0xff};

// Adds the level, its world, its tile set's sheets, the boss's sheet and its
// cycles to the minimal game's files.
void addBossLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
