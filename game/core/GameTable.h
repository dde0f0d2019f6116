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

// Parses the whole file into `table`. A file that is missing, cannot be read
// or does not parse gives false, logged as an error with the reason ("Cannot
// read <path>: <reason> (import the game again)"; no reason for a missing one).
bool loadGameTable(const std::string& path, engine::JsonValue& table);

}  // namespace dumoGame::data
