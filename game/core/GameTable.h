#pragma once
// Reading one of the game tables that the importer writes into the game's
// folder (the user table, the challenge table ...).

#include <cstddef>
#include <string>

#include "EngineTypes.h"

namespace dumoGame::data {

// Largest game table the game reads: a game's are a few kilobytes, and the
// six tables of actors are held for the whole game.
constexpr size_t kMaxGameTableSize = size_t(1) << 20;

// Parses the whole file into `table`. A file that cannot be read is logged as
// an error ("Cannot read <path> (import the game again)"); a file that does
// not parse gives false without a message.
bool loadGameTable(const std::string& path, engine::JsonValue& table);

}  // namespace dumoGame::data
