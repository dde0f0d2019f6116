#include "WalkerLevel.h"

#include <vector>

#include "GateRooms.h"
#include "LevelsXml.h"
#include "MinimalGame.h"

namespace testsupport {

namespace {

const std::vector<std::string> kRoom = {
    "########################",  //
    "#......................#",  //
    "#.................#....#",  //
    "#..######.........######",  //
    "#......................#",  //
    "#......................#",  //
    "#########..............#",  //
    "#......................#",  //
    "#.......................",  //
    "#.......................",  //
    "#.......................",  //
    "###################..###",  //
};

// Type, column, row, then the class's arguments: the brown onion faces right,
// stays dead and patrols to column 7.
constexpr const char* kEnemyRows = "1,5,5|2,4,2,1,1,7|5,20,2";

// Solid tiles are tile 1 of the tile set.
std::string tileGrid() {
    std::string grid;
    for (size_t row = 0; row < kRoom.size(); ++row) {
        if (row > 0) grid += "|";
        for (size_t col = 0; col < kRoom[row].size(); ++col) {
            if (col > 0) grid += ",";
            grid += kRoom[row][col] == '#' ? "1" : "0";
        }
    }
    return grid;
}

}  // namespace

void addWalkerLevel(std::map<std::string, std::string>& files) {
    std::string& levels = files["levels.xml"];
    insertBefore(levels, "</levels>",
                 "<level><roomID>6</roomID><tileArray>" + tileGrid() + "</tileArray><itemArray></itemArray>"
                     "<enemyArray>" + kEnemyRows + "</enemyArray><objectArray></objectArray><doorArray>" +
                     edgeDoor(23, 9, 1) + "</doorArray><startPoint>0,14,10</startPoint><eventArray></eventArray></level>\n" +
                     gateRoom(kOnionsGate, true));
    insertBefore(levels, "</worlds>",
                 "<world><worldID>6</worldID><tileset>5</tileset><worldTitle>Test Onions</worldTitle>"
                 "<startRoom>1</startRoom><roomArray>" + roomArrayText({6, kOnionsGate}) +
                     "</roomArray><doorArray>1,0,2,0</doorArray></world>\n");
    // Level 5 draws its tiles from the third tile set, a copy of the first.
    copyFirstTileSet(files, "tilesheet3");
    // 26 x 4 cells of 56 x 66 for the onions, 35 x 2 of 56 x 76 for the kaiser onion.
    addPlainSheet(files, "enemysheet_onion", 1456, 264, rgbOf(kOnionColour));
    addPlainSheet(files, "enemysheet_brownonion", 1456, 264, rgbOf(kBrownOnionColour));
    addPlainSheet(files, "enemysheet_kaiseronion", 1960, 152, rgbOf(kKaiserOnionColour));
}

}  // namespace testsupport
