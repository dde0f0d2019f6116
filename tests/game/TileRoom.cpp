/*
 * Turns rows of characters into a grid of tile numbers and makes it the current room. The
 * characters and the tile lists take their numbers from the same constants, so a drawn slope lands
 * in the list of its own kind. The lists are set before the room is built and entered.
 */
#include "TileRoom.h"

#include <memory>

#include "DataManager.h"
#include "GameRoot.h"
#include "Room.h"
#include "World.h"

namespace testsupport {

namespace {

constexpr double kSolidTile = 2, kThruTile = 10, kLadderTile = 903;
// Floor slopes are 101 to 110 and ceiling slopes 201 to 210, clear of each other and of the
// numbers above.
constexpr double kFloorSlopeTiles = 100, kCeilingSlopeTiles = 200;  // + kind

// The tile lists of the slope kinds 1 to 10, floor and ceiling.
const char* const kFloorSlopeLists[] = {"slopeTileList_45A", "slopeTileList_45B", "slopeTileList_22A",
                                        "slopeTileList_22B", "slopeTileList_22C", "slopeTileList_22D",
                                        "slopeTileList_67A", "slopeTileList_67B", "slopeTileList_67C",
                                        "slopeTileList_67D"};
const char* const kCeilingSlopeLists[] = {"slopeTileList_45C", "slopeTileList_45D", "slopeTileList_22E",
                                          "slopeTileList_22F", "slopeTileList_22G", "slopeTileList_22H",
                                          "slopeTileList_67E", "slopeTileList_67F", "slopeTileList_67G",
                                          "slopeTileList_67H"};

// A cell is a list of tile numbers, here always one. An unknown character gives 0, the same as
// '.', with no error.
std::vector<double> cellOf(char c) {
    if (c == '#') return {kSolidTile};
    if (c == '=') return {kThruTile};
    if (c == 'H') return {kLadderTile};
    if (c >= '1' && c <= '9') return {kFloorSlopeTiles + (c - '0')};
    if (c == '0') return {kFloorSlopeTiles + 10};
    // 'c' gives 200 + 2 + 1 = 203, kind 3.
    if (c >= 'a' && c <= 'j') return {kCeilingSlopeTiles + (c - 'a' + 1)};
    return {0};
}

}  // namespace

void enterTileRoom(dumoGame::GameRoot& root, const std::vector<std::string>& rows) {
    dumoGame::data::DataManager& data = *root.dataManager;
    data.collisionTile = 900;
    data.thrublockTile = 901;
    data.grabTile = 902;
    // The one number of these five that cellOf also draws.
    data.ladderTile = kLadderTile;
    data.slopeTile = 904;
    dumoGame::data::TileLists lists = {{"solidTileList", {kSolidTile}}, {"thruTileList", {kThruTile}}};
    // Kinds count from 1 and the arrays from 0: kind 3 puts 103 into slopeTileList_22C and 203
    // into slopeTileList_22E.
    for (int kind = 1; kind <= 10; ++kind) {
        lists[kFloorSlopeLists[kind - 1]].insert(kFloorSlopeTiles + kind);
        lists[kCeilingSlopeLists[kind - 1]].insert(kCeilingSlopeTiles + kind);
    }
    data.setTileLists(std::move(lists));

    auto room = std::make_unique<dumoGame::data::Room>(&root, nullptr, 0, 0);
    // Rows are not padded: a shorter string leaves a shorter row.
    for (const std::string& line : rows) {
        auto& cells = room->tileArray.emplace_back();
        for (const char c : line) cells.push_back(cellOf(c));
    }
    data.clearRooms();
    data.world = std::make_unique<dumoGame::data::World>(&root, nullptr);
    data.rooms.push_back(std::move(room));
    // Index 0 is the drawn room only because the earlier rooms were cleared before the push.
    data.setCurrentRoom(0);
}

}  // namespace testsupport
