#pragma once
// The animation tables of the player and the actor managers, read from the
// game's folder once per game load and handed to the player and the managers
// that every level start makes afresh.

#include <optional>
#include <string>

#include "Json.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {

struct AnimationTables {
    // A table that could not be read, parsed or taken stays empty; its owner then
    // keeps its empty data, as when it fails to read the file itself.
    std::optional<engine::JsonValue> customerChar;
    std::optional<engine::JsonValue> enemies;
    std::optional<engine::JsonValue> objects;
    std::optional<engine::JsonValue> items;
    std::optional<engine::JsonValue> effects;
    std::optional<engine::JsonValue> bullets;
};

// Reads "customerchar.json", "enemies.json", "objects.json", "items.json",
// "effects.json" and "bullets.json" of the folder in that order; a file that
// cannot be read, or is not of its owner's shape, is logged once, here, and
// left out.
AnimationTables readAnimationTables(const std::string& directory);

// Hands every table read to its owner among the root's player and managers,
// in the order they were read; owners that do not exist are passed over.
void applyAnimationTables(const AnimationTables& tables, GameRoot& root);

}  // namespace dumoGame::data
