#include "TileManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "DataManager.h"
#include "GameRoot.h"
#include "Numbers.h"
#include "Room.h"
#include "World.h"

namespace dumoGame {

namespace {

using data::DataManager;

// The stack of tile numbers at a cell of the current room, or null outside it
// (and without a current room). The room is as wide as its first row; a
// shorter row has no cells past its end.
std::vector<double>* cellAt(const GameRoot* root, double col, double row) {
    if (!root || !root->dataManager || !root->dataManager->currentRoom) return nullptr;
    auto& grid = root->dataManager->currentRoom->tileArray;
    if (grid.empty()) return nullptr;
    const auto r = engine::toIndexInRange(row, grid.size());
    const auto c = engine::toIndexInRange(col, grid.front().size());
    if (!r || !c || *c >= grid[*r].size()) return nullptr;
    return &grid[*r][*c];
}

// The number that stamping a kind puts into a cell; none for the kinds that
// only the tileset's own tiles carry.
std::optional<double> stampedNumber(const DataManager& data, std::string_view kind) {
    if (kind == "collision") return data.collisionTile;
    if (kind == "grab") return data.grabTile;
    if (kind == "ladder") return data.ladderTile;
    if (kind == "thrublock") return data.thrublockTile;
    if (kind == "slope") return data.slopeTile;
    return std::nullopt;
}

}  // namespace

TileManager::TileManager(GameRoot* gameRoot) : root(gameRoot) {}

bool TileManager::isInside(double col, double row) const { return cellAt(root, col, row) != nullptr; }

double TileManager::getTile(double col, double row, std::string_view kind) const {
    const std::optional<data::TileKind> named = data::tileKindNamed(kind);
    if (named) return getTile(col, row, *named);
    ++probes;
    return 0;
}

double TileManager::getTile(double col, double row, data::TileKind kind) const {
    ++probes;
    const std::vector<double>* stack = cellAt(root, col, row);
    if (!stack || stack->empty()) return 0;
    const DataManager& data = *root->dataManager;
    switch (kind) {
    case data::TileKind::collision:
    case data::TileKind::naturalCollision:
    case data::TileKind::grab:
    case data::TileKind::ladder: return data.tileIs(kind, *stack);
    case data::TileKind::thrublock: return data.tileIs(data::TileKind::thru, *stack);
    case data::TileKind::slope:
    case data::TileKind::solidSlope:
    case data::TileKind::ceilingSlope:
    case data::TileKind::ceilingSlopeReverse: {
        const double value = data.tileIs(kind, *stack);
        // A solid cell is no slope.
        if (value > 0 && data.tileIs(data::TileKind::collision, *stack) != 0) return 0;
        return value;
    }
    case data::TileKind::thru: return 0;
    }
    return 0;
}

void TileManager::addTileKind(double col, double row, std::string_view kind) {
    std::vector<double>* stack = cellAt(root, col, row);
    if (!stack) return;
    const std::optional<double> number = stampedNumber(*root->dataManager, kind);
    if (number && std::find(stack->begin(), stack->end(), *number) == stack->end()) stack->push_back(*number);
}

void TileManager::removeTileKind(double col, double row, std::string_view kind) {
    std::vector<double>* stack = cellAt(root, col, row);
    if (!stack) return;
    const std::optional<double> number = stampedNumber(*root->dataManager, kind);
    if (!number || *number == 0) return;
    const auto found = std::find(stack->begin(), stack->end(), *number);
    if (found != stack->end()) stack->erase(found);
}

std::vector<double> TileManager::doorLinkAt(double col, double row) const {
    if (!cellAt(root, col, row)) return {};
    const DataManager& data = *root->dataManager;
    // The door holding the cell, not the point: -0.5 lies in cell 0.
    const double door = data.currentRoom->findDoorAt(std::trunc(col), std::trunc(row));
    if (door < 0 || !data.world) return {};
    return data.world->getDoorLink(data.currentRoomIndex, door);
}

}  // namespace dumoGame
