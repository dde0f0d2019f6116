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

// Where a cell lies in the current room's grid, or nothing outside it (and
// without a current room). The room is as wide as its first row; a shorter
// row has no cells past its end.
struct CellPlace {
    data::Room* room;
    std::size_t row, column;
};

std::optional<CellPlace> placeOf(const GameRoot* root, double col, double row) {
    if (!root || !root->dataManager || !root->dataManager->currentRoom) return std::nullopt;
    data::Room* room = root->dataManager->currentRoom;
    const auto& grid = room->tileArray;
    if (grid.empty()) return std::nullopt;
    const auto r = engine::toIndexInRange(row, grid.size());
    const auto c = engine::toIndexInRange(col, grid.front().size());
    if (!r || !c || *c >= grid[*r].size()) return std::nullopt;
    return CellPlace{room, *r, *c};
}

std::vector<double>& stackAt(const CellPlace& place) { return place.room->tileArray[place.row][place.column]; }

// The value of a kind in a cell's stack of tile numbers.
double kindValue(const DataManager& data, const std::vector<double>& stack, data::TileKind kind) {
    if (stack.empty()) return 0;
    switch (kind) {
    case data::TileKind::collision:
    case data::TileKind::naturalCollision:
    case data::TileKind::grab:
    case data::TileKind::ladder: return data.tileIs(kind, stack);
    case data::TileKind::thrublock: return data.tileIs(data::TileKind::thru, stack);
    case data::TileKind::slope:
    case data::TileKind::solidSlope:
    case data::TileKind::ceilingSlope:
    case data::TileKind::ceilingSlopeReverse: {
        const double value = data.tileIs(kind, stack);
        // A solid cell is no slope.
        if (value > 0 && data.tileIs(data::TileKind::collision, stack) != 0) return 0;
        return value;
    }
    case data::TileKind::thru: return 0;
    }
    return 0;
}

double kindValueAt(const GameRoot* root, double col, double row, data::TileKind kind) {
    const std::optional<CellPlace> place = placeOf(root, col, row);
    return place ? kindValue(*root->dataManager, stackAt(*place), kind) : 0;
}

// The most cells whose lookups are cached (16 MiB of lookups): far more than
// a level's largest room has.
constexpr std::size_t kMostCachedCells = std::size_t(1) << 20;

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

bool TileManager::isInside(double col, double row) const { return placeOf(root, col, row).has_value(); }

double TileManager::getTile(double col, double row, std::string_view kind) const {
    const std::optional<data::TileKind> named = data::tileKindNamed(kind);
    if (named) return getTile(col, row, *named);
    ++probes;
    return 0;
}

double TileManager::getTile(double col, double row, data::TileKind kind) const {
    static_assert(static_cast<std::size_t>(data::TileKind::ceilingSlopeReverse) + 1 == kKinds);
    ++probes;
    // The lookup cached in this step, with nothing else to do: no call, no
    // registers to save.
    if (caching_ && lookupsCached_ && lookupsAreCurrent()) {
        const auto r = engine::toIndexInRange(row, lookupsRows_);
        const auto c = engine::toIndexInRange(col, lookupsColumns_);
        if (!r || !c) return 0;
        const CellLookups& cell = lookups_[*r * lookupsColumns_ + *c];
        const auto index = static_cast<std::size_t>(kind);
        if (cell.step == step_ && (cell.known >> index & 1u)) return cell.value[index];
    }
    return lookUpAndCache(col, row, kind);
}

double TileManager::lookUpAndCache(double col, double row, data::TileKind kind) const {
    if (!caching_) return kindValueAt(root, col, row, kind);
    if (!lookupsAreCurrent()) cacheLookupsOfCurrentRoom();
    if (!lookupsCached_) return kindValueAt(root, col, row, kind);
    // The cache spans the room's first row and all its rows; outside, nothing.
    const auto r = engine::toIndexInRange(row, lookupsRows_);
    const auto c = engine::toIndexInRange(col, lookupsColumns_);
    if (!r || !c) return 0;
    CellLookups& cell = lookups_[*r * lookupsColumns_ + *c];
    if (cell.step != step_) {
        cell.step = step_;
        cell.known = 0;
    }
    const auto index = static_cast<std::size_t>(kind);
    const double value = kindValueAt(root, col, row, kind);
    // Every kind answers a flag or a slope kind: a small whole number.
    if (value >= 0 && value <= 255 && value == std::floor(value)) {
        cell.value[index] = static_cast<std::uint8_t>(value);
        cell.known = static_cast<std::uint16_t>(cell.known | 1u << index);
    }
    return value;
}

bool TileManager::lookupsAreCurrent() const {
    const DataManager* data = root ? root->dataManager.get() : nullptr;
    return lookupsChecked_ && data == lookupsData_ && (!data || data->roomChanges == lookupsDataChanges_);
}

void TileManager::cacheLookupsOfCurrentRoom() const {
    lookupsChecked_ = true;
    ++lookupsVersion_;
    const DataManager* data = root ? root->dataManager.get() : nullptr;
    lookupsData_ = data;
    lookupsDataChanges_ = data ? data->roomChanges : 0;
    const data::Room* room = data ? data->currentRoom : nullptr;
    const std::size_t rows = room ? room->tileArray.size() : 0;
    const std::size_t columns = rows ? room->tileArray.front().size() : 0;
    // A room far larger than any level's (a long first row over many short
    // ones, say) is asked without caching lookups, not given a huge table.
    lookupsCached_ = room && (columns == 0 || rows <= kMostCachedCells / columns);
    if (!lookupsCached_) {
        lookups_ = {};
        lookupsRows_ = lookupsColumns_ = 0;
        return;
    }
    // Stale from now on: every cell cached for an earlier number. The number
    // wraps after years of steps; the cells are then cleared.
    if (++step_ == 0) {
        std::fill(lookups_.begin(), lookups_.end(), CellLookups{});
        step_ = 1;
    }
    lookups_.resize(rows * columns);
    lookupsRows_ = rows;
    lookupsColumns_ = columns;
}

void TileManager::addTileKind(double col, double row, std::string_view kind) {
    const std::optional<CellPlace> place = placeOf(root, col, row);
    if (!place) return;
    std::vector<double>& stack = stackAt(*place);
    const std::optional<double> number = stampedNumber(*root->dataManager, kind);
    if (!number || std::find(stack.begin(), stack.end(), *number) != stack.end()) return;
    stack.push_back(*number);
    forgetLookups(place->row, place->column);
    ++lookupsVersion_;
}

void TileManager::removeTileKind(double col, double row, std::string_view kind) {
    const std::optional<CellPlace> place = placeOf(root, col, row);
    if (!place) return;
    std::vector<double>& stack = stackAt(*place);
    const std::optional<double> number = stampedNumber(*root->dataManager, kind);
    if (!number || *number == 0) return;
    const auto found = std::find(stack.begin(), stack.end(), *number);
    if (found == stack.end()) return;
    stack.erase(found);
    forgetLookups(place->row, place->column);
    ++lookupsVersion_;
}

void TileManager::beginStep() {
    caching_ = true;
    lookupsChecked_ = false;
}

void TileManager::endStep() { caching_ = false; }

std::uint64_t TileManager::lookupsVersion() const {
    if (!caching_) return 0;
    if (!lookupsAreCurrent()) cacheLookupsOfCurrentRoom();
    return lookupsVersion_;
}

void TileManager::forgetLookups(std::size_t row, std::size_t column) {
    if (row < lookupsRows_ && column < lookupsColumns_) lookups_[row * lookupsColumns_ + column].known = 0;
}

std::vector<double> TileManager::doorLinkAt(double col, double row) const {
    if (!placeOf(root, col, row)) return {};
    const DataManager& data = *root->dataManager;
    // The door holding the cell, not the point: -0.5 lies in cell 0.
    const double door = data.currentRoom->findDoorAt(std::trunc(col), std::trunc(row));
    if (door < 0 || !data.world) return {};
    return data.world->getDoorLink(data.currentRoomIndex, door);
}

}  // namespace dumoGame
