#pragma once
// Level 7 of the minimal game, "Test Works": the breakable, firing, sinking,
// rolling, rising and fight-framing level objects, each drawn from a sheet of
// one colour, for the tests and for runs of the game program by hand. The
// tile set's sheets are those of level 0.
//
// Room 20 (room index 0), 100 x 14 tiles, walls on every side, the floor at
// rows 12 and 13, a ledge at row 8 over columns 48 to 58. The player starts
// at (3, 11). Object rows, in order:
//   1 a Cracker Block 1 at (8, 11); 2 a Cracker Block 4 at (12, 10) (2 x 2);
//   3 a Cheese Cannon at (36, 11) firing every 60 steps;
//   4 a Pushable Boulder on the ledge at (54, 7);
//   5 a BBQ Quicksauce at (72, 10), 6 x 2 tiles; 6 a Rainbow Sauce at (84, 10), 4 x 2;
//   7 a Training Sensor at (5, 11) that shows the "groundpound" tip when touched.
// Enemy rows: an onion at (65, 11) walking left under the ledge's end, where
// a boulder pushed off the ledge falls on it, and an onion at (80, 11)
// walking left into the BBQ pool.
//
// Room 21 (room index 1), 24 x 13 tiles, a pit through the floor at columns
// 9 to 16: a Spike Bed at (6, 10), 8 tiles wide, in the floor's way, whose
// victims are thrown into the pit; the player starts at (2, 10).
//
// Room 22 (room index 2), 24 x 13 tiles: a Start Fight at (6, 10) locking the
// camera on tile (0, 0), an End Fight at (22, 10) unlocking it and running the
// boss's escape scene; an onion at (12, 10) stands in for the boss: the Start
// Fight signals it, and its despawn ends the fight.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

inline constexpr double kObjectWorksLevel = 7;
inline constexpr std::array<uint8_t, 4> kCrackerColour{0xd8, 0xb0, 0x68, 0xff};
inline constexpr std::array<uint8_t, 4> kCannonColour{0xf0, 0xe0, 0x30, 0xff};
inline constexpr std::array<uint8_t, 4> kSauceColour{0x90, 0x28, 0x18, 0xff};
inline constexpr std::array<uint8_t, 4> kRainbowColour{0x30, 0xb0, 0xe0, 0xff};
inline constexpr std::array<uint8_t, 4> kSpikeColour{0x50, 0x50, 0x60, 0xff};

// Adds the level, its world and its sheets to the minimal game's files.
void addObjectWorksLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
