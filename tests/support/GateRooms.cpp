/*
 * Builds levels.xml text for small test rooms: a room is drawn as rows of characters, doorways and
 * pits are cut into the drawing, and pictureTiles turns it into tile numbers inside a level
 * element. addRoadLevels puts two walking rooms, the gate behind each and their two worlds into an
 * existing levels.xml. withDoorway cuts the same kind of doorway into a grid that is already text.
 */
#include "GateRooms.h"

#include <sstream>
#include <vector>

#include "LevelsXml.h"

namespace testsupport {

namespace {

// A room of `width` x `height` tiles drawn as text: walls on every side.
std::vector<std::string> walledPicture(int width, int height) {
    // The width must be at least 2: below that, width - 2 becomes a huge size_t.
    std::vector<std::string> rows(size_t(height), "#" + std::string(size_t(width - 2), '.') + "#");
    rows.front() = rows.back() = std::string(size_t(width), '#');
    return rows;
}

// Opens a door's two cells in a wall, and the one above them: the player is
// three tiles tall.
void openDoor(std::vector<std::string>& picture, int col, int row) {
    for (int r = row - 1; r <= row + 1; ++r) picture[size_t(r)][size_t(col)] = '.';
}

// The texts go in unescaped, so none of them may hold a bare & or <.
std::string roomElement(int roomId, const std::vector<std::string>& picture, const std::string& objects,
                        const std::string& doors, const std::string& start, const std::string& events) {
    return "<level><roomID>" + std::to_string(roomId) + "</roomID><tileArray>" + pictureTiles(picture) +
           "</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray>" + objects +
           "</objectArray><doorArray>" + doors + "</doorArray><startPoint>" + start + "</startPoint><eventArray>" +
           events + "</eventArray></level>\n";
}

// The fixed door link joins door 0 of the first room to door 0 of the second, so roomIds needs two
// rooms with a door each.
std::string worldElement(int level, const std::string& title, const std::vector<int>& roomIds) {
    return "<world><worldID>" + std::to_string(level + 1) + "</worldID><tileset>" + std::to_string(level) +
           "</tileset><worldTitle>" + title + "</worldTitle><startRoom>1</startRoom><roomArray>" +
           roomArrayText(roomIds) + "</roomArray><doorArray>1,0,2,0</doorArray></world>\n";
}

}  // namespace

std::string edgeDoor(int col, int row, int way) {
    return std::to_string(col) + "," + std::to_string(row) + ",1,2," + std::to_string(way) + ",0";
}

std::string withDoorway(const std::string& tileArray, int col, int row) {
    std::vector<std::vector<std::string>> grid;
    std::istringstream rows(tileArray);
    for (std::string line; std::getline(rows, line, '|');) {
        std::istringstream cells(line);
        grid.emplace_back();
        // Cells stay text, so one such as "1#40" comes out unchanged.
        for (std::string cell; std::getline(cells, cell, ',');) grid.back().push_back(cell);
    }
    // A doorway outside the grid, row 0 included, throws from at().
    for (int r = row - 1; r <= row + 1; ++r) grid.at(size_t(r)).at(size_t(col)) = "0";
    std::string tiles;
    for (size_t r = 0; r < grid.size(); ++r) {
        if (r > 0) tiles += "|";
        for (size_t c = 0; c < grid[r].size(); ++c) tiles += (c > 0 ? "," : "") + grid[r][c];
    }
    return tiles;
}

// Columns mirror as 11 minus the left-hand one: door 0 and 11, switch 3 and 8, start 1 and 10.
std::string gateRoom(int roomId, bool fromLeft) {
    std::vector<std::string> picture = walledPicture(12, 8);
    openDoor(picture, fromLeft ? 0 : 11, 5);
    // The switch two tiles in from the door; the cage (or, entered from the
    // right, the flipped cage, which sends the player out to its right) beyond it.
    const std::string objects = fromLeft ? "17,3,6,0,1|19,6,1,0,1" : "17,8,6,0,1|20,1,1,0,1";
    return roomElement(roomId, picture, objects, edgeDoor(fromLeft ? 0 : 11, 5, fromLeft ? -1 : 1),
                       fromLeft ? "0,1,6" : "0,10,6", "1-1,2-1,0");
}

void addRoadLevels(std::map<std::string, std::string>& files) {
    std::vector<std::string> lane = walledPicture(20, 8);
    lane[7].replace(7, 2, "..");
    openDoor(lane, 19, 5);

    std::vector<std::string> steps = walledPicture(18, 12);
    // The ledge runs through the right wall's column 17; the door clears rows 2 to 4 there, so row
    // 5 stays solid beneath it.
    steps[5].replace(10, 8, std::string(8, '#'));
    openDoor(steps, 17, 3);

    std::string& xml = files["levels.xml"];
    // The text must already hold both closing tags, as insert throws when find returns npos.
    xml.insert(xml.find("</levels>"), roomElement(91, lane, "", edgeDoor(19, 5, 1), "0,2,6", "") +
                                          gateRoom(kLaneGate, true) +
                                          roomElement(92, steps, "3,9,10,0,7", edgeDoor(17, 3, 1), "0,2,10", "") +
                                          gateRoom(kStepsGate, true));
    xml.insert(xml.find("</worlds>"),
               worldElement(1, "Test Lane", {91, kLaneGate}) + worldElement(3, "Test Steps", {92, kStepsGate}));
}

}  // namespace testsupport
