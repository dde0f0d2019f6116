#include "ObjectLevel.h"

#include "MinimalGame.h"

namespace testsupport {

namespace {

// The room's tiles: solid (1) on the border and in the two floor rows.
std::string dockTiles() {
    std::string grid;
    for (int row = 0; row < 13; ++row) {
        if (row > 0) grid += "|";
        for (int col = 0; col < 24; ++col) {
            if (col > 0) grid += ",";
            grid += row == 0 || row >= 11 || col == 0 || col == 23 ? "1" : "0";
        }
    }
    return grid;
}

uint32_t rgbOf(std::array<uint8_t, 4> colour) {
    return uint32_t(colour[0]) << 16 | uint32_t(colour[1]) << 8 | colour[2];
}

// An object sheet of one colour: `columns` cells of that size in one row.
void addSheet(std::map<std::string, std::string>& files, const std::string& name, int columns, int cellWidth,
              int cellHeight, std::array<uint8_t, 4> colour) {
    const int width = columns * cellWidth;
    files["sheets/index.txt"] +=
        name + " 0 0 bitmap " + std::to_string(width) + " " + std::to_string(cellHeight) + "\n";
    files["sheets/1x/" + name + ".png"] = plainPng(width, cellHeight, rgbOf(colour));
}

}  // namespace

void addObjectLevel(std::map<std::string, std::string>& files) {
    const std::string level =
        "<level><roomID>5</roomID><tileArray>" + dockTiles() +
        "</tileArray><itemArray></itemArray><enemyArray></enemyArray>"
        "<objectArray>4,3,6,0|17,9,10,0,1|18,14,7,0,0|0|2,18,10,0|14,7,4,0</objectArray>"
        "<doorArray></doorArray><startPoint>0,3,3</startPoint><eventArray>2-1,3-1,0</eventArray></level>\n";
    const std::string world =
        "<world><worldID>5</worldID><tileset>4</tileset><worldTitle>Test Docks</worldTitle><startRoom>1</startRoom>"
        "<roomArray>0,0,0,0,0,0,5</roomArray><doorArray></doorArray></world>\n";
    std::string& xml = files["levels.xml"];
    xml.insert(xml.find("</levels>"), level);
    xml.insert(xml.find("</worlds>"), world);

    // Level 4 draws its tiles from the third tile set, here a copy of the first.
    copyFirstTileSet(files, "tilesheet3");

    addSheet(files, "object_blimp_static", 14, 96, 110, kBlimpColour);
    addSheet(files, "object_switch", 10, 64, 32, kSwitchColour);
    addSheet(files, "object_door", 11, 50, 136, kDoorColour);
    addSheet(files, "object_pushboulder", 30, 96, 96, kBoulderColour);
    addSheet(files, "object_dropberry", 23, 55, 55, kBerryColour);
}

}  // namespace testsupport
