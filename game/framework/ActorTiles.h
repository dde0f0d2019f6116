#pragma once
// What the actors' tile physics asks of the current room: tile kinds by cell
// and the room's size. Shared by the physics sources of Character only.

#include <optional>

#include "DataManager.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::models::actortiles {

inline constexpr double kTile = 32;  // pixels per tile
inline constexpr double kNoSpeedOverride = 2147483647;

// The value of a tile kind at a cell of the current room; 0 outside it or
// without a tile manager.
double tileAt(const GameRoot* root, double col, double row, data::TileKind kind);

inline bool isSolid(const GameRoot* root, double col, double row) {
    return tileAt(root, col, row, data::TileKind::collision) != 0;
}
inline bool isThruBlock(const GameRoot* root, double col, double row) {
    return tileAt(root, col, row, data::TileKind::thrublock) == 1;
}

struct RoomSize {
    double width = 0;  // pixels
    double height = 0;
};

// The current room's size in pixels (as wide as its first row), or nothing
// while no room is being played.
std::optional<RoomSize> currentRoomSize(const GameRoot* root);

// The side toward which a floor slope kind rises: 1 right, -1 left, 0 for a kind outside 1..10.
double risingSide(double slopeKind);

// Feet on the bottom edge of a tile row: the y of an actor standing in it.
inline double standingY(double row, double feetOffset) { return (row + 1) * kTile - feetOffset; }

// The sound of squeezing into a crawl gap.
void playCrawlSound(GameRoot* root);

}  // namespace dumoGame::models::actortiles
