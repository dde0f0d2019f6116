#pragma once
// Level 12 of the minimal game, "Test Flying Boss": the flying boss's arena
// at the foot of a shaft, one room (id 70) of 36 x 100 tiles, walls round it
// and the floor at row 99, so that the arena lies where the escape scene after
// a boss fight plays (the escaping boss rises from y 3000 to the player).
//
// The player starts at tile (3, 98). Object rows, in order: a Start Fight at
// (5, 98) that locks the view on tile (7, 87); an End Fight at (34, 98) that
// unlocks it and runs the escape scene. The one enemy row is the flying boss
// (type 37) at (18, 92). The events link the Start Fight to the boss and the
// boss to the End Fight. Its cycles, added to enemies.json, tell its states
// apart by their frames; the cycles that end a state play once.

#include <map>
#include <string>

namespace testsupport {

inline constexpr double kFlyingBossLevel = 12;
inline constexpr double kFlyingBossColumn = 18;
inline constexpr double kFlyingBossRow = 92;
// The floor the player and the boss on the ground stand on.
inline constexpr double kFlyingBossFloorRow = 98;

// The sheets of the boss and of what it brings in, each of one colour.
inline constexpr unsigned kFlyingBossColour = 0x3060c0;

// Adds the boss's cycles, the level, its world and the sheets and sounds of
// the fight to the minimal game's files.
void addFlyingBossLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
