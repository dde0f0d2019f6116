#pragma once
// Level 11 of the minimal game, "Test Sarge": the Sarge's arena, one room (id
// 50) of 42 x 27 tiles, and the Sarge's cycles, sheets and sounds, which the
// enemy tests use too.
//
//   ##########################################    row 0
//   #........................................#
//   ...                                             rows 1 to 11 open at both edges
//   #........................................#    row 12: the walls begin at both edges
//   ...                                             the onions come in on row 11 above them
//   ####......................................#    row 25: the player's step (columns 1 to 3)
//   ##########################################    row 26: the floor
//
// Object rows: 1 the Start Fight on the step (3, 21), which signals the
// Sarge; 2 the End Fight (1, 21), which the Sarge's despawn signals and which
// runs the escape scene. Enemy row 1: the Sarge, waiting in the air at (12, 14).
// The player starts at (1, 24) on the step; the arena's middle column, where
// his rolls end, is column 20.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

inline constexpr double kSargeLevel = 11;
inline constexpr std::array<uint8_t, 4> kSargeColour{0x50, 0x70, 0x30, 0xff};
inline constexpr std::array<uint8_t, 4> kPepperColour{0xe0, 0x30, 0x20, 0xff};

// Adds the level, its world, the Sarge's cycles and sheets, the peppers'
// sheets and the fight's sounds to the minimal game's files.
void addSargeLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
