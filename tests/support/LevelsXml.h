#pragma once
// levels.xml as the importer writes it: a "levels" element of rooms and a
// "worlds" element of worlds, every value the text of a child element.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One "level" or "world" element: its children in order, name and text.
struct XmlRecord {
    std::vector<std::pair<std::string, std::string>> children;

    XmlRecord& set(const std::string& name, const std::string& text);
};

struct LevelsXml {
    std::vector<XmlRecord> rooms;   // "level" elements
    std::vector<XmlRecord> worlds;  // "world" elements

    std::string text() const;
};

// A world's room rows: seven numbers each, the room id last.
std::string roomArrayText(const std::vector<int>& roomIds);

// A tile grid of width x height cells: 0 inside, `wall` on the border, and
// every seventh inner cell stacking `wall` and `extra`.
std::string borderedTileGrid(int width, int height, int wall, int extra);

// A room's tileArray drawn as text, a string per tile row: '#' solid (tile
// 1), '=' thru-block (3), 'g' grab (4), 'H' ladder (5), anything else empty.
std::string pictureTiles(const std::vector<std::string>& picture);

// Level 0 of one room drawn as text (as pictureTiles reads it). The player
// starts at tile (startCol, startRow).
LevelsXml oneRoomLevel(const std::vector<std::string>& picture, int startCol, int startRow);

// The shape of a real game's levels: ten worlds for the levels "0" to "9" of
// twelve rooms each, rooms of 80 x 24 tiles with doors, start points, actors
// and events, and the door links between neighbouring rooms.
LevelsXml realSizedLevels();

}  // namespace testsupport
