#include "ObjectWorksLevel.h"

#include <vector>

#include "GateRooms.h"
#include "MinimalGame.h"

namespace testsupport {

namespace {

// A run of cells in a row, from the first column to the last.
struct Span {
    int row;
    int first;
    int last;
};

// The tiles of a room: solid (1) on the border and in the two floor rows but
// for the pit's columns, and on the cells of the ledges.
std::string roomTiles(int cols, int rows, const std::vector<Span>& ledges = {}, Span pit = {-1, -1, -1}) {
    std::string grid;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) grid += "|";
        for (int col = 0; col < cols; ++col) {
            if (col > 0) grid += ",";
            const bool inPit = row >= rows - 2 && pit.first <= col && col <= pit.last;
            bool solid = (row == 0 || row >= rows - 2 || col == 0 || col == cols - 1) && !inPit;
            for (const Span& ledge : ledges) solid = solid || (row == ledge.row && ledge.first <= col && col <= ledge.last);
            grid += solid ? "1" : "0";
        }
    }
    return grid;
}

std::string roomXml(int id, const std::string& tiles, const std::string& enemies, const std::string& objects,
                    const std::string& start, const std::string& events, const std::string& doors = "") {
    return "<level><roomID>" + std::to_string(id) + "</roomID><tileArray>" + tiles +
           "</tileArray><itemArray></itemArray><enemyArray>" + enemies + "</enemyArray><objectArray>" + objects +
           "</objectArray><doorArray>" + doors + "</doorArray><startPoint>" + start + "</startPoint><eventArray>" +
           events + "</eventArray></level>\n";
}

}  // namespace

void addObjectWorksLevel(std::map<std::string, std::string>& files) {
    // The way out is the door in the left wall, behind the player's start.
    const std::string works =
        roomXml(20, withDoorway(roomTiles(100, 14, {{8, 48, 58}}), 0, 10), "1,65,11|1,80,11",
                "21,8,11,0|24,12,10,0|26,36,11,0,60|2,54,7,0|27,72,10,0,6,2|32,84,10,0,4,2|"
                "33,5,11,0,groundpound,keyCodeDown,,,-1,overlaps,any,1",
                "0,3,11", "", edgeDoor(0, 10, -1));
    const std::string spikes = roomXml(21, roomTiles(24, 13, {}, {0, 9, 16}), "", "31,6,10,0,8", "0,2,10", "");
    const std::string fight = roomXml(22, roomTiles(24, 13), "1,12,10", "29,6,10,0,1,1,0,0,0|30,22,10,0,1,1,0,1",
                                      "0,2,10", "1-1,1-2,0|1-2,2-1,0");
    std::string& xml = files["levels.xml"];
    xml.insert(xml.find("</levels>"), works + spikes + fight + gateRoom(kWorksGate, false));
    xml.insert(xml.find("</worlds>"),
               "<world><worldID>8</worldID><tileset>7</tileset><worldTitle>Test Works</worldTitle>"
               "<startRoom>1</startRoom><roomArray>0,0,0,0,0,0,20|0,1,0,0,0,0,21|0,2,0,0,0,0,22|0,3,0,0,0,0," +
                   std::to_string(kWorksGate) + "</roomArray><doorArray>1,0,4,0</doorArray></world>\n");

    // Level 7 draws its tiles from the fourth tile set, here a copy of the first.
    copyFirstTileSet(files, "tilesheet4");

    for (int n = 1; n <= 5; ++n) {
        const int width = n <= 2 ? 32 : 64;
        const int height = n == 1 || n == 3 ? 32 : n == 5 ? 96 : 64;
        addPlainSheet(files, "object_crackerblock" + std::to_string(n), width, height, rgbOf(kCrackerColour));
    }
    addPlainSheet(files, "object_cheesecannon", 7 * 56, 86, rgbOf(kCannonColour));
    addPlainSheet(files, "object_bbqsauce", 29 * 64, 128, rgbOf(kSauceColour));
    addPlainSheet(files, "object_rainbowsauce", 29 * 64, 192, rgbOf(kRainbowColour));
    addPlainSheet(files, "object_spikebed", 640, 90, rgbOf(kSpikeColour));
    addPlainSheet(files, "object_pushboulder", 30 * 96, 96, rgbOf({0x80, 0x80, 0x80, 0xff}));
}

}  // namespace testsupport
