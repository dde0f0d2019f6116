#pragma once
// Level 6 of the minimal game, "Test Route": a walk to a cage past the level
// objects that carry, block and save, in two rooms drawn with the art of
// level 0's tile set; every object's sheet is of one colour per state.
//
// Room 0 (id 7), the route, 68 x 13 tiles, the floor at rows 11 and 12, the
// player starting at tile (2, 10):
//
//   ####################################################################   row 0
//   #..................................................................#
//   #..................................................................#
//   #..................................................................#
//   #..................................................................#
//   #............#..........####.......................................#   row 5: lintel, ledge
//   #............#.....................................................#   row 6: lintel
//   #..................................................................#
//   #..................................................................#
//   #..................................................................#
//   #..................................................................#
//   ################..###########.............######.......#############   row 11
//   ################..##################################################
//
// The first pit goes down out of the room; the other two are a tile deep.
// Object rows, by id: 1 a Checkpoint at (5, 10) that saves its row; 2 a
// Switch at (11, 10), right before 3 a closed Door at (13, 7) below the
// lintel, which it opens; 4 a Ladder of 7 tiles at (23, 10), far enough from
// the first pit that a long jump over it lands short of the ladder, up to the
// ledge (row 5, columns 24 to 27); 5 a Horizontal Blimp at (29, 5) that waits
// for the player and travels to column 40 over the second pit; 6 a Drop Berry
// at (51, 10) over the third; 7 a Cage Pulley at (57, 3) over the far floor,
// linked to 8 the Cage at (61, 5), which stands on the floor (its solid
// block: columns 61 to 65, rows 5 to 10). The door's front and the cage's
// bars let what stands behind them show through.
//
// Room 1 (id 8), the gallery, 24 x 13 tiles with the floor at rows 11 and 12,
// shows the other blimps, the On and Off Berries and the Cage Flipped.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

inline constexpr double kRouteLevel = 6;
inline constexpr std::array<uint8_t, 4> kCheckpointUpColour{0x30, 0xb0, 0xb0, 0xff};
inline constexpr std::array<uint8_t, 4> kCheckpointDownColour{0xf0, 0x80, 0xb0, 0xff};
inline constexpr std::array<uint8_t, 4> kCageColour{0x60, 0x60, 0x70, 0xff};
inline constexpr std::array<uint8_t, 4> kBarsClosedColour{0x20, 0x20, 0x20, 0xff};
inline constexpr std::array<uint8_t, 4> kBarsOpenColour{0xf0, 0xe0, 0x90, 0xff};
inline constexpr std::array<uint8_t, 4> kPulleyColour{0x90, 0x90, 0x90, 0xff};

// Adds the level, its world, its tile set's sheets, the objects' and their
// effects' sheets and cycles, and the sounds they play to the minimal game's files.
void addRouteLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
