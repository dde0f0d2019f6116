/*
 * Extends the minimal game's files, held in memory, by a room full of enemies and a world that
 * leads to it. addGardenLevel edits levels.xml and enemies.json as plain text, putting new pieces
 * next to marks it searches for, and then adds an index line and a one-colour picture for each
 * enemy sheet. The room, the enemy rows and the cycles are tables above it; tileGrid turns the
 * room into the level format's text. The marks must already be in the files, so the minimal game
 * has to be filled in first.
 */
#include "GardenLevel.h"

#include <vector>

#include "MinimalGame.h"

namespace testsupport {

namespace {

// kEnemyRows counts columns and rows from 0 in this same grid, so moving a ledge means moving its
// enemies. Row 12 is the floor, which makes 11 the row for enemies standing on it. Type 6 at (2,
// 6) stands on the ledge of row 7, columns 0 to 5, while type 17 at (17, 4) is right below the
// ledge of row 3, columns 15 to 20.
const std::vector<std::string> kRoom = {
    "########################",  //
    "#......................#",  //
    "#......................#",  //
    "###.####.......######..#",  //
    "#......................#",  //
    "#......................#",  //
    "#......................#",  //
    "######.......#####.....#",  //
    "#......................#",  //
    "#......................#",  //
    "#......................#",  //
    "#......................#",  //
    "########################",  //
};

// Type, column, row, then the class's arguments.
constexpr const char* kEnemyRows =
    "3,3,11|4,8,11,1|6,2,6|7,15,6|8,20,11|11,12,11,-1,1,1|10,13,11,-1,1,1|9,14,11,-1,1,1|12,18,11,1|"
    "13,10,5,1,2,1,0|14,7,4,1,1,9|15,3,9,1,1,9|16,5,2,-1|17,17,4|18,6,11|19,10,11|20,22,11|"
    "21,16,2,-1,1,1,30,30,1,0,0,1";

// The cycles of the garden's enemies: cycles that play once complete (-1),
// stun cycles loop from their third entry, where the stars appear.
constexpr const char* kGardenCycles = R"(
"Enemy6": {"standCycleFrames": ["stand",2,1,0,0,[0]], "jump1CycleFrames": ["jump1",2,1,0,0,[1]],
  "fall1CycleFrames": ["fall1",2,1,0,0,[2]], "jump2CycleFrames": ["jump2",2,1,0,0,[3]],
  "fall2CycleFrames": ["fall2",2,1,0,0,[4]], "squashCycleFrames": ["squash",2,1,0,-1,[5,6]],
  "stunCycleFrames": ["stun",2,1,0,2,[7,8,9,10]], "unstunCycleFrames": ["unstun",2,1,0,-1,[11,12,13]],
  "dieCycleFrames": ["die",2,1,0,-1,[14,15]]},
"Enemy7": {"jump1CycleFrames": ["jump1",2,1,0,0,[0]], "fall1CycleFrames": ["fall1",2,1,0,0,[1]],
  "jump2CycleFrames": ["jump2",2,1,0,0,[2]], "fall2CycleFrames": ["fall2",2,1,0,0,[3]],
  "land1CycleFrames": ["land1",2,1,0,-1,[4,5]], "land2CycleFrames": ["land2",2,1,0,-1,[6,7]],
  "stunCycleFrames": ["stun",2,1,0,2,[8,9,10,11]], "unstunCycleFrames": ["unstun",2,1,0,-1,[12,13,14]],
  "dieCycleFrames": ["die",2,1,0,-1,[15,16]], "standCycleFrames": ["stand",2,1,0,0,[17]]},
"Enemy8": {"standCycleFrames": ["stand",2,1,0,0,[0]], "jumpCycleFrames": ["jump",2,1,0,0,[1]],
  "fallCycleFrames": ["fall",2,1,0,0,[2]], "landCycleFrames": ["land",2,1,0,-1,[3,4]],
  "dieCycleFrames": ["die",2,1,0,-1,[5,6]]},
"Enemy9": {"walkCycleFrames": ["walk",2,1,0,0,[0,1,2,3,4,5,6,7]], "standCycleFrames": ["stand",2,1,0,0,[8,9,10,11]],
  "turnCycleFrames": ["turn",2,1,0,-1,[12,13,14]], "dieCycleFrames": ["die",2,1,0,-1,[15,16]],
  "stunCycleFrames": ["stun",2,1,0,2,[17,18,19,20]], "unstunCycleFrames": ["unstun",2,1,0,-1,[21,22,23]],
  "jumpCycleFrames": ["jump",2,1,0,0,[24]], "fallCycleFrames": ["fall",2,1,0,0,[25]]},
"Enemy12": {"standCycleFrames": ["stand",2,1,0,0,[0,1]], "windupCycleFrames": ["windup",2,1,0,-1,[2,3,4,5]],
  "slideCycleFrames": ["slide",2,1,0,0,[6,7]], "dieCycleFrames": ["die",2,1,0,-1,[8,9]]},
"Enemy13": {"flyCycleFrames": ["fly",2,1,0,0,[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]],
  "dieCycleFrames": ["die",2,1,0,-1,[16,17]]},
"Enemy14": {"flyCycleFrames": ["fly",2,1,0,0,[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]],
  "stunCycleFrames": ["stun",2,1,0,2,[18,19,20,21]], "landCycleFrames": ["land",2,1,0,-1,[22,23]],
  "jumpCycleFrames": ["jump",2,1,0,0,[24]], "fallCycleFrames": ["fall",2,1,0,0,[25]],
  "unstunCycleFrames": ["unstun",2,1,0,-1,[26,27,28]], "standCycleFrames": ["stand",2,1,0,0,[29]],
  "dieCycleFrames": ["die",2,1,0,-1,[30,31]]},
"Enemy15": {"flyCycleFrames": ["fly",2,1,0,0,[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]],
  "turnCycleFrames": ["turn",2,1,0,-1,[16,17]],
  "stunCycleFrames": ["stun",2,1,0,2,[18,19,20,21]], "landCycleFrames": ["land",2,1,0,-1,[22,23]],
  "jumpCycleFrames": ["jump",2,1,0,0,[24]], "fallCycleFrames": ["fall",2,1,0,0,[25]],
  "unstunCycleFrames": ["unstun",2,1,0,-1,[26,27,28]], "standCycleFrames": ["stand",2,1,0,0,[29]],
  "dieCycleFrames": ["die",2,1,0,-1,[30,31]]},
"Enemy16": {"rollRightCycleFrames": ["rollRight",1,1,0,0,0,7], "rollLeftCycleFrames": ["rollLeft",1,1,0,8,8,15],
  "dieCycleFrames": ["die",2,1,0,-1,[16,17]]},
"Enemy17": {"hangCycleFrames": ["hang",2,1,0,0,[0]], "noticeCycleFrames": ["notice",2,1,0,-1,[1,2,3]],
  "fallCycleFrames": ["fall",2,1,0,0,[4]], "landCycleFrames": ["land",2,1,0,-1,[5,6]],
  "crawlCycleFrames": ["crawl",1,1,0,7,7,12], "turnCycleFrames": ["turn",2,1,0,-1,[13,14]],
  "stunCycleFrames": ["stun",2,1,0,2,[15,16,17,18]], "unstunCycleFrames": ["unstun",2,1,0,-1,[19,20,21]],
  "dieCycleFrames": ["die",2,1,0,-1,[22,23]]},
"Enemy18": {"standCycleFrames": ["stand",2,1,0,0,[0]],
  "chompLeftCycleFrames": ["chompLeft",2,1,0,-1,[1,2,3,4,5,6,7,8,9,10,11,12]],
  "chompRightCycleFrames": ["chompRight",2,1,0,-1,[13,14,15,16,17,18,19,20,21,22,23,24]],
  "chompForwardCycleFrames": ["chompForward",2,1,0,-1,[25,26,27,28,29,30,31,32,33,34,35,36]],
  "unchompLeftCycleFrames": ["unchompLeft",2,1,0,-1,[37,38]],
  "unchompRightCycleFrames": ["unchompRight",2,1,0,-1,[39,40]],
  "unchompForwardCycleFrames": ["unchompForward",2,1,0,-1,[41,42]],
  "stunCycleFrames": ["stun",2,1,0,-1,[43,44,45]], "dieCycleFrames": ["die",2,1,0,-1,[46,47]]},
"Enemy19": {"standCycleFrames": ["stand",2,1,0,0,[0,1]], "turnCycleFrames": ["turn",2,1,0,-1,[2,3]],
  "duckCycleFrames": ["duck",2,1,0,-1,[4,5,6]], "downCycleFrames": ["down",2,1,0,0,[7]],
  "unduckCycleFrames": ["unduck",2,1,0,-1,[8,9,10]], "bounceCycleFrames": ["bounce",2,1,0,-1,[11,12]],
  "bouncedownCycleFrames": ["bouncedown",2,1,0,-1,[13,14]], "dieCycleFrames": ["die",2,1,0,-1,[15,16]]},
"Enemy20": {"standCycleFrames": ["stand",2,1,0,0,[0,1]], "turnCycleFrames": ["turn",2,1,0,-1,[2,3]],
  "duckCycleFrames": ["duck",2,1,0,-1,[4,5,6]], "downCycleFrames": ["down",2,1,0,0,[7]],
  "unduckCycleFrames": ["unduck",2,1,0,-1,[8,9,10]], "dieCycleFrames": ["die",2,1,0,-1,[15,16]]},
"Enemy21": {"standCycleFrames": ["stand",2,1,0,0,[0,1]], "turnCycleFrames": ["turn",2,1,0,-1,[2,3]],
  "duckCycleFrames": ["duck",2,1,0,-1,[4,5,6]], "downCycleFrames": ["down",2,1,0,0,[7]],
  "unduckCycleFrames": ["unduck",2,1,0,-1,[8,9,10]], "bounceCycleFrames": ["bounce",2,1,0,-1,[11,12]],
  "bouncedownCycleFrames": ["bouncedown",2,1,0,-1,[13,14]], "dieCycleFrames": ["die",2,1,0,-1,[15,16]],
  "pullbackCycleFrames": ["pullback",2,1,0,-1,[17,18,19]], "shootCycleFrames": ["shoot",2,1,0,-1,[20,21]],
  "reloadCycleFrames": ["reload",2,1,0,-1,[22,23]]},)";

// The fort onion's cycles beside the stand and die it has already.
constexpr const char* kFortOnionCycles = R"("walkCycleFrames": ["walk",1,1,0,0,0,5],
  "turnCycleFrames": ["turn",2,1,0,-1,[6,7]], "jumpCycleFrames": ["jump",2,1,0,0,[13]],
  "fallCycleFrames": ["fall",2,1,0,0,[14]], "stompCycleFrames": ["stomp",2,1,0,-1,[15,16,17]],
  "restompCycleFrames": ["restomp",2,1,0,-1,[18,19]],
  "walkstompedCycleFrames": ["walkstomped",2,1,0,0,[20,21,22,23,24,25,26,27,28,29]],
  "diestompedCycleFrames": ["diestomped",2,1,0,-1,[30,31]], )";

// Sheet names with their cell size and cells across and down.
struct GardenSheet {
    // Serves as a field of the index line and as the picture's file name, so it must hold no
    // spaces, folder or extension.
    const char* name;
    int cellWidth, cellHeight, columns, rows;
};

// Only the products of cell size and cell count reach the files, so a wrong count shows up as a
// sheet of the wrong size, not as an error.
constexpr GardenSheet kSheets[] = {
    {"enemysheet_fortonion", 56, 66, 28, 4},    {"enemysheet_goldonion", 56, 66, 28, 4},
    {"enemysheet_tomato", 50, 54, 35, 2},       {"enemysheet_romatomato", 46, 60, 34, 2},
    {"enemysheet_runttomato", 36, 42, 19, 2},   {"enemysheet_partysubback", 46, 60, 51, 2},
    {"enemysheet_partysubmiddle", 46, 60, 51, 2}, {"enemysheet_partysubfront", 46, 60, 51, 2},
    {"enemysheet_slider", 46, 46, 12, 2},       {"enemysheet_brussellark", 68, 50, 22, 1},
    {"enemysheet_lettucelark", 104, 68, 21, 4}, {"enemysheet_leafylark", 104, 68, 22, 4},
    {"enemysheet_dillwheel", 50, 50, 30, 2},    {"enemysheet_dillworm", 90, 56, 28, 2},
    {"enemysheet_dillweed", 108, 76, 13, 6},    {"enemysheet_blueshroom", 52, 68, 30, 2},
    {"enemysheet_thornshroom", 86, 84, 22, 2},  {"enemysheet_bowshroom", 74, 80, 25, 4},
};

// Joins cells with commas and rows with bars, with no separator at either end. Row 3 of the room
// starts 1,1,1,0,1,1,1,1,0 for "###.####."; the 13 rows of 24 cells give 12 bars.
std::string tileGrid() {
    std::string grid;
    for (size_t row = 0; row < kRoom.size(); ++row) {
        if (row > 0) grid += "|";
        for (size_t col = 0; col < kRoom[row].size(); ++col) {
            if (col > 0) grid += ",";
            // Any character but '#' counts as open, so a mistyped wall becomes a gap.
            grid += kRoom[row][col] == '#' ? "1" : "0";
        }
    }
    return grid;
}

// Uses the first place where the mark occurs. The mark must be in the text with exactly this
// spacing, since the result of the search is not checked.
void insertAfter(std::string& text, const std::string& mark, const std::string& addition) {
    text.insert(text.find(mark) + mark.size(), addition);
}

}  // namespace

// Call it once for a set of files: a second call would insert the level, the world and the cycles
// again and repeat the index lines.
void addGardenLevel(std::map<std::string, std::string>& files) {
    std::string& levels = files["levels.xml"];
    // Going in before the closing tag keeps the level inside the list. The tile and enemy texts
    // consist of digits, commas, bars and minus signs, so they need no XML escaping.
    insertBefore(levels, "</levels>",
                 "<level><roomID>30</roomID><tileArray>" + tileGrid() + "</tileArray><itemArray></itemArray>"
                     "<enemyArray>" + kEnemyRows + "</enemyArray><objectArray></objectArray><doorArray></doorArray>"
                     "<startPoint>0,1,2</startPoint><eventArray></eventArray></level>\n");
    // The 30 in roomArray is the roomID of the level added above; the two must change together.
    // The other six entries are 0.
    insertBefore(levels, "</worlds>",
                 "<world><worldID>11</worldID><tileset>10</tileset><worldTitle>Test Garden</worldTitle>"
                 "<startRoom>1</startRoom><roomArray>0,0,0,0,0,0,30</roomArray><doorArray></doorArray></world>\n");

    std::string& enemies = files["enemies.json"];
    // The inserted text ends in a comma because the enemy's existing cycles follow it; in an empty
    // object that comma would make the JSON invalid.
    insertAfter(enemies, "\"Enemy3\": {", kFortOnionCycles);
    // The first brace of the file opens the outermost object, so the garden's enemies become its
    // first keys, and their closing comma leads on to the enemies already there. This block has no
    // "Enemy3" key, so it would not disturb the search above if the two calls were swapped.
    insertAfter(enemies, "{", kGardenCycles);
    // Packs the three components as 0xRRGGBB, so each must lie between 0 and 255: 0x12, 0x34, 0x56
    // would give 0x123456. The casts come before the shifts so that these are done unsigned.
    const uint32_t rgb = uint32_t(kGardenColour[0]) << 16 | uint32_t(kGardenColour[1]) << 8 | kGardenColour[2];
    for (const GardenSheet& sheet : kSheets) {
        // For the first sheet this is 56 * 28 = 1568 by 66 * 4 = 264. The index line and the
        // picture both take their size from here, so they cannot disagree.
        const int width = sheet.cellWidth * sheet.columns, height = sheet.cellHeight * sheet.rows;
        // Appends, so the sheets listed before stay. Each entry ends its own line, and the text
        // already there must end with a line break too.
        files["sheets/index.txt"] +=
            std::string(sheet.name) + " 0 0 bitmap " + std::to_string(width) + " " + std::to_string(height) + "\n";
        // Assignment replaces a picture already stored under this name, unlike the index line,
        // which is added to the others.
        files["sheets/1x/" + std::string(sheet.name) + ".png"] = plainPng(width, height, rgb);
    }
}

}  // namespace testsupport
