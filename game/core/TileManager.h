#pragma once
// The tile questions of the current room, and the stamping of tile kinds by
// level objects. All data lives in the data manager and the current room.

#include <cstdint>
#include <string_view>
#include <vector>

namespace dumoGame {

class GameRoot;
namespace data {
enum class TileKind;
}

class TileManager {
public:
    explicit TileManager(GameRoot* gameRoot);

    bool isInside(double col, double row) const;
    // The value of a kind at a cell: 1 or 0, or a slope kind 1-10; 0 outside the room.
    double getTile(double col, double row, std::string_view kind) const;
    // The same for a kind already known: the actors' physics asks thousands
    // of times a step, and need not find the kind by its name each time.
    double getTile(double col, double row, data::TileKind kind) const;
    void addTileKind(double col, double row, std::string_view kind);
    void removeTileKind(double col, double row, std::string_view kind);
    // The link of the door at the cell, or an empty list.
    std::vector<double> doorLinkAt(double col, double row) const;

    GameRoot* root;
    // Every getTile counts here, for measuring what the actors' moves cost.
    mutable std::uint64_t probes = 0;
};

}  // namespace dumoGame
