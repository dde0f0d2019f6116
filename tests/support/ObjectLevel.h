#pragma once
// Level 4 of the minimal game, "Test Docks": one room of level objects, each
// drawn from a sheet of one colour, for the tests and for runs of the game
// program by hand.
//
// Room id 5, 24 x 13 tiles: walls on every side, the floor at rows 11 and 12.
// The player starts at tile (3, 3) above a Static Blimp (object 1, tile
// (3, 6)), whose top lies at y 176. Further objects, by row: 2 a Switch at
// (9, 10), 3 a Door at (14, 7) linked to the switch by the room's one event
// (without a camera pan), 4 a gap (type 0), 5 a Pushable Boulder at (18, 10),
// 6 a Drop Berry at (7, 4). The tile set's sheets are those of level 0. The
// switch's sheet shows the pressed button in a colour of its own, and the
// door's its open frame.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr std::array<uint8_t, 4> kBlimpColour{0xe8, 0xd0, 0x40, 0xff};
inline constexpr std::array<uint8_t, 4> kSwitchColour{0xd0, 0x30, 0x30, 0xff};
inline constexpr std::array<uint8_t, 4> kDoorColour{0x70, 0x50, 0x90, 0xff};
inline constexpr std::array<uint8_t, 4> kBoulderColour{0x80, 0x80, 0x80, 0xff};
inline constexpr std::array<uint8_t, 4> kBerryColour{0x40, 0x30, 0xc0, 0xff};
inline constexpr std::array<uint8_t, 4> kSwitchDownColour{0x70, 0x10, 0x10, 0xff};
inline constexpr std::array<uint8_t, 4> kDoorOpenColour{0xb0, 0xa0, 0xc0, 0xff};

// Adds the level, its world and its sheets to the minimal game's files.
void addObjectLevel(std::map<std::string, std::string>& files);

// An object sheet of `columns` cells of one size in one row, in runs of
// cells of one colour (count, colour); the last run fills the rest.
void addObjectSheet(std::map<std::string, std::string>& files, const std::string& name, int columns, int cellWidth,
                    int cellHeight, const std::vector<std::pair<int, std::array<uint8_t, 4>>>& runs);

}  // namespace testsupport
