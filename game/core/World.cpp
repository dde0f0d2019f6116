/*
 * Parses a world element's text into number rows and answers which rooms it has and where a door
 * leads. The constructor fills the arrays once and the queries only read them. Door links count
 * rooms from 1 while callers count from 0, so getDoorLink converts on the way in.
 */
#include "World.h"

#include <limits>

#include "DataManager.h"
#include "GameRoot.h"
#include "LevelText.h"
#include "Room.h"
#include "Xml.h"

namespace dumoGame::data {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A room row holds the room's id at this position.
constexpr size_t kRoomIdPosition = 6;

}  // namespace

World::World(GameRoot* gameRoot, const engine::XmlNode* element) : root(gameRoot), startRoom(kNaN) {
    if (!element) return;
    const std::string& links = element->childText("doorArray");
    if (!links.empty()) doorArray = parseNumberRows(links);
    const std::string& start = element->childText("startRoom");
    // The element counts rooms from 1: a text of 3 becomes 2.
    if (!start.empty()) startRoom = parseNumber(start) - 1;
    roomArray = parseNumberRows(element->childText("roomArray"));
}

std::vector<double> World::roomIds() const {
    std::vector<double> ids;
    ids.reserve(roomArray.size());
    // Short rows still add an entry, keeping positions equal to room indices.
    for (const std::vector<double>& row : roomArray)
        ids.push_back(row.size() > kRoomIdPosition ? row[kRoomIdPosition] : kNaN);
    return ids;
}

std::vector<double> World::getDoorLink(double roomIndex, double doorIndex) const {
    const double roomNumber = roomIndex + 1;
    const std::vector<double>* found = nullptr;
    bool fromA = false;
    for (const std::vector<double>& link : doorArray) {
        if (link.size() < 4) continue;
        // A link works from both ends, and the first match wins. With the link [1, 0, 2, 3], room
        // index 0 and door 0 give room 2, door 3.
        if (link[0] == roomNumber && link[1] == doorIndex) {
            found = &link;
            fromA = true;
            break;
        }
        if (link[2] == roomNumber && link[3] == doorIndex) {
            found = &link;
            break;
        }
    }
    if (!found) return {};
    std::vector<double> result = {fromA ? (*found)[2] : (*found)[0], fromA ? (*found)[3] : (*found)[1], kNaN, kNaN,
                                  kNaN, kNaN};
    const std::vector<double>* door = nullptr;
    if (root && root->dataManager) {
        const auto& rooms = root->dataManager->rooms;
        if (const auto r = engine::toIndexInRange(roomIndex, rooms.size())) {
            const NumberRows& doors = rooms[*r]->doorArray;
            if (const auto d = engine::toIndexInRange(doorIndex, doors.size())) door = &doors[*d];
        }
    }
    // Without a loaded door row, the last four numbers stay NaN.
    if (door)
        for (size_t i = 2; i < 6 && i < door->size(); ++i) result[i] = (*door)[i];
    return result;
}

}  // namespace dumoGame::data
