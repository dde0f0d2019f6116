#include "Room.h"

#include <string_view>

#include "LevelText.h"
#include "Xml.h"

namespace dumoGame::data {

namespace {

// Cells separated by "," in rows separated by "|", the tile numbers stacked
// in a cell separated by "#"; an empty cell is the stack [0].
std::vector<std::vector<std::vector<double>>> parseTileGrid(std::string_view text) {
    std::vector<std::vector<std::vector<double>>> grid;
    forEachField(text, '|', [&](std::string_view rowText) {
        auto& row = grid.emplace_back();
        forEachField(rowText, ',', [&](std::string_view cell) { row.push_back(parseNumbers(cell, '#')); });
    });
    return grid;
}

// Rows separated by "|" of cells separated by ","; the first `numberCells`
// cells of a row are numbers, the others the cell's text as written.
std::vector<PropRow> parseActorRows(std::string_view text, size_t numberCells) {
    std::vector<PropRow> rows;
    if (text.empty()) return rows;
    forEachField(text, '|', [&](std::string_view rowText) {
        auto& row = rows.emplace_back();
        forEachField(rowText, ',', [&](std::string_view cell) {
            if (row.size() < numberCells)
                row.emplace_back(parseNumber(cell));
            else
                row.emplace_back(std::string(cell));
        });
    });
    return rows;
}

// Groups separated by ")" of numbers separated by "-": "3-1)4-2" is [3, 1], [4, 2].
NumberRows parseGroups(std::string_view text) {
    NumberRows groups;
    forEachField(text, ')', [&](std::string_view group) { groups.push_back(parseNumbers(group, '-')); });
    return groups;
}

// Events separated by "|", each of the parts triggers, targets, number1 and
// number2 separated by ","; later parts are counted and ignored.
std::vector<RoomEvent> parseEvents(std::string_view text) {
    std::vector<RoomEvent> events;
    if (text.empty()) return events;
    forEachField(text, '|', [&](std::string_view eventText) {
        RoomEvent& event = events.emplace_back();
        forEachField(eventText, ',', [&](std::string_view part) {
            switch (event.partCount++) {
            case 0: event.triggers = parseGroups(part); break;
            case 1: event.targets = parseGroups(part); break;
            case 2: event.number1 = parseNumber(part); break;
            case 3: event.number2 = parseNumber(part); break;
            default: break;
            }
        });
    });
    return events;
}

// Enemy and object rows begin with this many numbers: type, column, row and one more.
constexpr size_t kNumberCellsOfActor = 4;

}  // namespace

Room::Room(GameRoot* gameRoot, const engine::XmlNode* element, double roomLevel, double roomIndex)
    : root(gameRoot), level(roomLevel), index(roomIndex) {
    if (!element) return;
    roomID = parseNumber(element->childText("roomID"));
    tileArray = parseTileGrid(element->childText("tileArray"));
    itemArray = parseActorRows(element->childText("itemArray"), SIZE_MAX);
    enemyArray = parseActorRows(element->childText("enemyArray"), kNumberCellsOfActor);
    objectArray = parseActorRows(element->childText("objectArray"), kNumberCellsOfActor);
    const std::string& doors = element->childText("doorArray");
    if (!doors.empty()) doorArray = parseNumberRows(doors);
    startPoint = parseNumbers(element->childText("startPoint"));
    eventArray = parseEvents(element->childText("eventArray"));
}

double Room::findDoorAt(double col, double row) const {
    for (size_t i = 0; i < doorArray.size(); ++i) {
        const std::vector<double>& door = doorArray[i];
        if (door.size() < 4) continue;
        if (door[0] <= col && col < door[0] + door[2] && door[1] <= row && row < door[1] + door[3]) return double(i);
    }
    return -1;
}

void Room::setObjectArgs(double rowIndex, const PropRow& objectRow, bool grow) {
    const std::optional<size_t> at = engine::toGrowIndex(rowIndex);
    if (!at) return;
    if (*at >= objectArray.size()) {
        if (!grow) return;
        objectArray.resize(*at + 1);
    }
    objectArray[*at] = objectRow;
}

}  // namespace dumoGame::data
