#pragma once
// Level 9 of the minimal game, "Test Meat and Cheese": one room (id 40) of
// 24 x 13 tiles, walls round it and the floor at row 12, holding one of each
// bacon, cheese, radish, saucer, zudododizer and rocket enemy, all in the first view;
// and the cycles of their classes in enemies.json, which the enemy tests use
// too. Each enemy's sheet is of one colour (kMeatAndCheeseSheets).
//
// The player starts at tile (2, 11). Enemy rows, in order: a baco bar (type
// 22) at (3, 11) patrolling to column 6; a baco burn (23) at (8, 11) that
// stands; a bacobite (24) at (10, 11); Swiss Zack (25) at (12, 1); Cheddar
// Mack (26) at (16, 4); a pepperjack (27) at (20, 11); a cheese wheel (31) at
// (14, 11) rolling right; a jellyback (32) at (17, 11) patrolling to column
// 19; an awesome saucer (33) at (6, 4) patrolling to column 2; a zudododizer
// (34) at (11, 11) patrolling to column 13; a barrel rocket (38) at pixel
// (680, 100) launched left and a mustard rocket (39) at pixel (400, 40)
// launched right, both homing on the player; a radish (28) planted at (21,
// 11); a laddish (29) at (22, 9) climbing up its ladder, a level object that
// lays ladder tiles in column 22 from row 11 up six rows; and a radishoot (30)
// at (19, 2) that sinks to the floor and then hops toward the player.

#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

inline constexpr double kMeatAndCheeseLevel = 9;

struct EnemySheet {
    const char* name;
    int width;
    int height;
    uint32_t rgb;  // 0xRRGGBB
};

// The enemies' sheets, each of one colour.
extern const EnemySheet kMeatAndCheeseSheets[15];

// The sounds these enemies make, as quiet sounds, so that tests can read back
// which were started.
extern const char* const kMeatAndCheeseSounds[];

// Adds the cycles, the level, its world, its tile set's sheets, the enemies'
// sheets and their sounds to the minimal game's files.
void addMeatAndCheeseLevel(std::map<std::string, std::string>& files);

}  // namespace testsupport
