/*
 * Builds one extra level as text and pictures and merges them into a map of game files held in
 * memory. The room and its world are spliced into the levels.xml already in that map, so the base
 * game's files must be there first. The tile set is then copied in, and each object's sheet is
 * painted as bands of plain colour.
 */
#include "ObjectLevel.h"

#include <utility>
#include <vector>

#include "GateRooms.h"
#include "LevelsXml.h"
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

}  // namespace

void addObjectSheet(std::map<std::string, std::string>& files, const std::string& name, int columns, int cellWidth,
                    int cellHeight, const std::vector<std::pair<int, std::array<uint8_t, 4>>>& runs) {
    std::vector<std::pair<int, uint32_t>> bands;
    int cells = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        // The last run takes the columns that are left and its own count is ignored: with 10
        // columns of 64 and runs of 1 and 9, the bands are 64 and (10 - 1) * 64 = 576 wide.
        const int count = i + 1 == runs.size() ? columns - cells : runs[i].first;
        const std::array<uint8_t, 4>& c = runs[i].second;
        bands.emplace_back(count * cellWidth, uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        cells += count;
    }
    // Appends without looking for an earlier line of that name, so call this once per sheet.
    files["sheets/index.txt"] +=
        name + " 0 0 bitmap " + std::to_string(columns * cellWidth) + " " + std::to_string(cellHeight) + "\n";
    files["sheets/1x/" + name + ".png"] = bandsPng(cellHeight, bands);
}

void addObjectLevel(std::map<std::string, std::string>& files) {
    // The event's 2 and 3 are places in the object list counted from 1, so adding or removing an
    // entry ahead of the door breaks the link. The doorway in the tiles and the edge door share
    // column 23, row 9 and must move together.
    const std::string level =
        "<level><roomID>5</roomID><tileArray>" + withDoorway(dockTiles(), 23, 9) +
        "</tileArray><itemArray></itemArray><enemyArray></enemyArray>"
        "<objectArray>4,3,6,0|17,9,10,0,1|18,14,7,0,0|0|2,18,10,0|14,7,4,0</objectArray>"
        "<doorArray>" + edgeDoor(23, 9, 1) + "</doorArray><startPoint>0,3,3</startPoint><eventArray>2-1,3-1,0</eventArray></level>\n" +
        gateRoom(kDocksGate, true);
    const std::string world =
        "<world><worldID>5</worldID><tileset>4</tileset><worldTitle>Test Docks</worldTitle><startRoom>1</startRoom>"
        "<roomArray>" + roomArrayText({5, kDocksGate}) + "</roomArray><doorArray>1,0,2,0</doorArray></world>\n";
    std::string& xml = files["levels.xml"];
    xml.insert(xml.find("</levels>"), level);
    xml.insert(xml.find("</worlds>"), world);

    // Level 4 draws its tiles from the third tile set, here a copy of the first.
    copyFirstTileSet(files, "tilesheet3");

    addObjectSheet(files, "object_blimp_static", 14, 96, 110, {{14, kBlimpColour}});
    // The switch and the door show their state: up or pressed, closed, moving or open.
    addObjectSheet(files, "object_switch", 10, 64, 32, {{1, kSwitchColour}, {9, kSwitchDownColour}});
    addObjectSheet(files, "object_door", 11, 50, 136, {{10, kDoorColour}, {1, kDoorOpenColour}});
    addObjectSheet(files, "object_pushboulder", 30, 96, 96, {{30, kBoulderColour}});
    addObjectSheet(files, "object_dropberry", 23, 55, 55, {{23, kBerryColour}});
}

}  // namespace testsupport
