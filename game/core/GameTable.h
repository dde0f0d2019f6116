#pragma once
// Reading one of the game tables that the importer writes into the asset
// directory (datamanager.json, enemies.json, challenges.json ...).

#include <cstddef>
#include <string>

#include "EngineTypes.h"

namespace dumoGame::data {

// No game table comes near this; a larger file is refused as unreadable.
constexpr std::size_t kMaxGameTableSize = std::size_t(16) << 20;

// The table at `path` parsed into `out`. A file that cannot be read logs
// "Cannot read %s (import the game again)"; a file that does not parse fails
// without a message. On false the caller keeps the data it had.
bool loadGameTable(const std::string& path, engine::JsonValue& out);

}  // namespace dumoGame::data
