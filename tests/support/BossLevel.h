#pragma once
// Level 8 of the minimal game, "Test Boss": the easy boss's arena, one room
// (id 80) of 26 x 13 tiles drawn with the art of level 0's tile set, the
// floor at rows 11 and 12. The player starts at tile (2, 10).
//
//   ##########################   row 0
//   #........................#
//   #........................#
//   #........................#
//   #........................#
//   #...................CCCCC#   row 5: the cage's block, columns 20 to 24, rows 5 to 10
//   #...................CCCCC#
//   #...................CCCCC#
//   #...................CCCCC#
//   #...................CCCCC#
//   #....S.......B..E...CCCCC#   row 10
//   ##########################   rows 11, 12: the floor
//   ##########################
//
// Object rows, by id: 1 the Start Fight (S) at (5, 10), linked to the boss;
// 2 the End Fight (E) at (16, 10); 3 the Cage (C) at (20, 5). Enemy row 1 is
// the easy boss (B) at (13, 10), waiting for the Start Fight's signal; its
// despawn after its death signals the End Fight and opens the cage, which
// ends the level. Besides the level, the minimal game's enemies.json gets the
// boss's cycles, and its sheet is of one colour (kBossColour).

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
