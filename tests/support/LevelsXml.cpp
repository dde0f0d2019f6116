/*
 * Writes levels.xml documents for tests from records of named text children. A caller fills a
 * LevelsXml with room and world records through chained set calls, and text() then writes the
 * rooms first and the worlds after them. Grids come either from borderedTileGrid, by formula, or
 * from pictureTiles, out of a drawing; realSizedLevels uses the first for a large document and
 * oneRoomLevel the second for a minimal one.
 */
#include "LevelsXml.h"

namespace testsupport {

namespace {

// Only & and < need replacing in element text; quotes would matter only in attributes.
void appendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
}

// Child names are written as they are, so they must be valid XML names; only the text is escaped.
void appendRecord(std::string& out, const char* name, const XmlRecord& record) {
    out += "<";
    out += name;
    out += ">";
    for (const auto& [child, text] : record.children) {
        out += "<" + child + ">";
        appendEscaped(out, text);
        out += "</" + child + ">";
    }
    out += "</";
    out += name;
    out += ">\n";
}

}  // namespace

// Setting a name again replaces its text in place, so children are written in the order in which
// they were first set, with no name twice. The returned reference allows chaining.
XmlRecord& XmlRecord::set(const std::string& name, const std::string& text) {
    for (auto& [child, value] : children)
        if (child == name) {
            value = text;
            return *this;
        }
    children.emplace_back(name, text);
    return *this;
}

std::string LevelsXml::text() const {
    std::string out = "<?xml version=\"1.0\"?>\n<data>\n<levels>\n";
    for (const XmlRecord& room : rooms) appendRecord(out, "level", room);
    out += "</levels>\n<worlds>\n";
    for (const XmlRecord& world : worlds) appendRecord(out, "world", world);
    out += "</worlds>\n</data>\n";
    return out;
}

// Each entry starts with the room's zero-based position and ends with its id: {91, 95} gives
// "0,0,1,1,0,0,91|1,0,1,1,0,0,95". No ids give an empty text.
std::string roomArrayText(const std::vector<int>& roomIds) {
    std::string out;
    for (size_t i = 0; i < roomIds.size(); ++i) {
        if (i) out += "|";
        out += std::to_string(i) + ",0,1,1,0,0," + std::to_string(roomIds[i]);
    }
    return out;
}

std::string borderedTileGrid(int width, int height, int wall, int extra) {
    std::string out;
    for (int y = 0; y < height; ++y) {
        if (y) out += "|";
        for (int x = 0; x < width; ++x) {
            if (x) out += ",";
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Inside the border, a fixed pattern mixes in two-part cells. With height 24, wall 1
            // and extra 40, the cell at x 1, y 4 has 1 * 24 + 4 = 28, a multiple of 7, and becomes
            // "1#40"; its neighbour at y 5 becomes "0".
            if (border)
                out += std::to_string(wall);
            else if ((x * height + y) % 7 == 0)
                out += std::to_string(wall) + "#" + std::to_string(extra);
            else
                out += "0";
        }
    }
    return out;
}

LevelsXml realSizedLevels() {
    constexpr int kWorlds = 10, kRoomsPerWorld = 12, kWidth = 80, kHeight = 24;
    LevelsXml levels;
    for (int w = 0; w < kWorlds; ++w) {
        std::vector<int> ids;
        std::string links;
        for (int r = 0; r < kRoomsPerWorld; ++r) {
            // Ids stay unique while a world has at most 100 rooms: world 2 holds 201 to 212.
            const int id = w * 100 + r + 1;
            ids.push_back(id);
            if (r > 1) links += "|";
            // Links count rooms from 1 and chain each room's door 1, at the right edge, to the
            // next room's door 0, at the left: "1,1,2,0|2,1,3,0" and so on, 11 links for 12 rooms.
            if (r > 0) links += std::to_string(r) + ",1," + std::to_string(r + 1) + ",0";
            XmlRecord room;
            room.set("roomID", std::to_string(id))
                .set("tileArray", borderedTileGrid(kWidth, kHeight, 1 + w, 40 + r))
                .set("itemArray", "1,5,20|2,6,20|coin,7,20")
                .set("enemyArray", "3,10,22,0,left,big|" + std::to_string(r + 1) + ",30,22,1,right,")
                .set("objectArray", "17,40,22,0,1|28,50,22,0")
                .set("doorArray", "0,20,1,3,0,0|79,20,1,3,-1,0")
                .set("startPoint", "0,2,21")
                .set("eventArray", "1-1,2-2,10|2-2)1-1,1-1,5,0");
            levels.rooms.push_back(room);
        }
        XmlRecord world;
        world.set("worldID", std::to_string(w))
            .set("tileset", std::to_string(w))
            .set("worldTitle", "World " + std::to_string(w + 1))
            .set("startRoom", "1")
            .set("roomArray", roomArrayText(ids))
            .set("doorArray", links)
            .set("mapArray", "1,2,3");
        levels.worlds.push_back(world);
    }
    return levels;
}

std::string pictureTiles(const std::vector<std::string>& picture) {
    std::string tiles;
    for (size_t row = 0; row < picture.size(); ++row) {
        if (row) tiles += "|";
        for (size_t col = 0; col < picture[row].size(); ++col) {
            if (col) tiles += ",";
            const char c = picture[row][col];
            // Any character not named here, '.' included, becomes an empty cell: the row "#.g"
            // gives "1,0,4".
            tiles += c == '#' ? "1" : c == '=' ? "3" : c == 'g' ? "4" : c == 'H' ? "5" : "0";
        }
    }
    return tiles;
}

// The start column and row are zero-based positions in the picture and are not checked against it.
LevelsXml oneRoomLevel(const std::vector<std::string>& picture, int startCol, int startRow) {
    LevelsXml levels;
    levels.rooms.emplace_back()
        .set("roomID", "1")
        .set("tileArray", pictureTiles(picture))
        .set("itemArray", "")
        .set("enemyArray", "")
        .set("objectArray", "")
        .set("doorArray", "")
        .set("startPoint", "0," + std::to_string(startCol) + "," + std::to_string(startRow))
        .set("eventArray", "");
    levels.worlds.emplace_back()
        .set("worldID", "1")
        .set("tileset", "0")
        .set("worldTitle", "Test Room")
        .set("startRoom", "1")
        .set("roomArray", roomArrayText({1}))
        .set("doorArray", "");
    return levels;
}

}  // namespace testsupport
