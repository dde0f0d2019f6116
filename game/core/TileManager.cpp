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
double answer(const DataManager& data, const std::vector<double>& stack, data::TileKind kind) {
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

double answerAt(const GameRoot* root, double col, double row, data::TileKind kind) {
    const std::optional<CellPlace> place = placeOf(root, col, row);
    return place ? answer(*root->dataManager, stackAt(*place), kind) : 0;
}

// The most cells whose answers are kept (16 MiB of answers): far more than a
// level's largest room has.
constexpr std::size_t kMostKeptCells = std::size_t(1) << 20;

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
    // The answer kept in this step, with nothing else to do: no call, no
    // registers to save.
    if (keeping_ && answersKept_ && answersAreCurrent()) {
        const auto r = engine::toIndexInRange(row, answersRows_);
        const auto c = engine::toIndexInRange(col, answersColumns_);
        if (!r || !c) return 0;
        const CellAnswers& cell = answers_[*r * answersColumns_ + *c];
        const auto index = static_cast<std::size_t>(kind);
        if (cell.step == step_ && (cell.known >> index & 1u)) return cell.value[index];
    }
    return findAnswer(col, row, kind);
}

double TileManager::findAnswer(double col, double row, data::TileKind kind) const {
    if (!keeping_) return answerAt(root, col, row, kind);
    if (!answersAreCurrent()) keepAnswersOfCurrentRoom();
    if (!answersKept_) return answerAt(root, col, row, kind);
    // The answers span the room's first row and all its rows; outside, nothing.
    const auto r = engine::toIndexInRange(row, answersRows_);
    const auto c = engine::toIndexInRange(col, answersColumns_);
    if (!r || !c) return 0;
    CellAnswers& cell = answers_[*r * answersColumns_ + *c];
    if (cell.step != step_) {
        cell.step = step_;
        cell.known = 0;
    }
    const auto index = static_cast<std::size_t>(kind);
    const double value = answerAt(root, col, row, kind);
    // Every kind answers a flag or a slope kind: a small whole number.
    if (value >= 0 && value <= 255 && value == std::floor(value)) {
        cell.value[index] = static_cast<std::uint8_t>(value);
        cell.known = static_cast<std::uint16_t>(cell.known | 1u << index);
    }
    return value;
}

bool TileManager::answersAreCurrent() const {
    const DataManager* data = root ? root->dataManager.get() : nullptr;
    return answersChecked_ && data == answersData_ && (!data || data->roomChanges == answersDataChanges_);
}

void TileManager::keepAnswersOfCurrentRoom() const {
    answersChecked_ = true;
    ++answersVersion_;
    const DataManager* data = root ? root->dataManager.get() : nullptr;
    answersData_ = data;
    answersDataChanges_ = data ? data->roomChanges : 0;
    const data::Room* room = data ? data->currentRoom : nullptr;
    const std::size_t rows = room ? room->tileArray.size() : 0;
    const std::size_t columns = rows ? room->tileArray.front().size() : 0;
    // A room far larger than any level's (a long first row over many short
    // ones, say) is asked without keeping answers, not given a huge table.
    answersKept_ = room && (columns == 0 || rows <= kMostKeptCells / columns);
    if (!answersKept_) {
        answers_ = {};
        answersRows_ = answersColumns_ = 0;
        return;
    }
    // Stale from now on: every cell kept for an earlier number. The number
    // wraps after years of steps; the cells are then cleared.
    if (++step_ == 0) {
        std::fill(answers_.begin(), answers_.end(), CellAnswers{});
        step_ = 1;
    }
    answers_.resize(rows * columns);
    answersRows_ = rows;
    answersColumns_ = columns;
}

void TileManager::addTileKind(double col, double row, std::string_view kind) {
    const std::optional<CellPlace> place = placeOf(root, col, row);
    if (!place) return;
    std::vector<double>& stack = stackAt(*place);
    const std::optional<double> number = stampedNumber(*root->dataManager, kind);
    if (!number || std::find(stack.begin(), stack.end(), *number) != stack.end()) return;
    stack.push_back(*number);
    forgetAnswers(place->row, place->column);
    ++answersVersion_;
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
    forgetAnswers(place->row, place->column);
    ++answersVersion_;
}

void TileManager::beginStep() {
    keeping_ = true;
    answersChecked_ = false;
}

void TileManager::endStep() { keeping_ = false; }

std::uint64_t TileManager::answersVersion() const {
    if (!keeping_) return 0;
    if (!answersAreCurrent()) keepAnswersOfCurrentRoom();
    return answersVersion_;
}

void TileManager::forgetAnswers(std::size_t row, std::size_t column) {
    if (row < answersRows_ && column < answersColumns_) answers_[row * answersColumns_ + column].known = 0;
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
