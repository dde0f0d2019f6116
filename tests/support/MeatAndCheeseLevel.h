#pragma once
// Level 9 of the minimal game, "Test Meat and Cheese": one room (id 40) of
// 30 x 12 tiles with the bacon, cheese, pepper, saucer, zudododizer and rocket
// enemies, and the cycles of their classes in enemies.json, which the enemy
// tests use too. Each enemy's sheet is of one colour.
//
//   ##############################    row 0
//   #............................#
//   ...                                rows 1 to 10 open
//   ##############################    row 11: the floor
//
// The player starts at tile (2, 10). Enemy rows, in order: a baco bar (type
// 22) at (6, 10) patrolling to column 11; a baco burn (23) at (14, 10) that
// stands; a bacobite (24) at (18, 10).

#include <map>
#include <string>

namespace testsupport {

inline constexpr double kMeatAndCheeseLevel = 9;

// The sounds these enemies make, as quiet sounds, so that tests can read back
// which were started.
extern const char* const kMeatAndCheeseSounds[];

// Adds the cycles, the level, its world, its tile set's sheets, the enemies'
// sheets and their sounds to the minimal game's files.
void addMeatAndCheeseLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
