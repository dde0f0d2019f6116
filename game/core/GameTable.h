#pragma once
// Reading one of the game tables that the importer writes into the game's
// folder (the user table, the challenge table ...), checked for the shape its
// reader takes.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "EngineTypes.h"

namespace dumoGame::data {

// Largest game table the game reads: a game's are a few kilobytes, and the
// six tables of actors are held for the whole game.
constexpr size_t kMaxGameTableSize = size_t(1) << 20;

// What a key of a game table holds, as its reader takes it.
enum class Held {
    Number,
    // A number, or a value constructed from numbers: an object whose "args"
    // list is not empty.
    Constant,
    Text,
    // A list; its elements are read as numbers or texts, anything else as 0
    // or empty.
    List,
    // A list of lists: a row that is not a list reads as an empty row.
    Rows,
    // A list of objects: an element that is not one reads with every default.
    Records,
    Object,
};

struct KeyShape {
    std::string_view key;
    Held held;
    std::span<const KeyShape> members = {};  // what an Object's own keys hold
};

// The shape a table's reader takes. The table is an object; each key of
// `keys` that it has holds what the key says (a key the import could not
// work out is absent, and its reader gives it its default), and so does
// every key ending in "CycleFrames" (a list), in the table and in its
// classes. A table of classes (enemies.json ...) holds an object for every
// class. The elements of lists are not judged: their readers take any.
struct TableShape {
    std::span<const KeyShape> keys;
    bool ofClasses = false;
};

// Why the table is not of that shape ("\"outfitPrices\" is text, not a list
// of lists"); empty when it is.
std::string shapeFault(const engine::JsonValue& table, const TableShape& shape);

// Parses the whole file into `table`. A file that is missing, cannot be read,
// does not parse or is not of `shape` gives false, logged as an error with
// the reason ("Cannot read <path>: <reason> (import the game again)").
bool loadGameTable(const std::string& path, engine::JsonValue& table, const TableShape& shape = {});
// The same without a word in the log: the reason, empty when the table is read.
std::string readGameTable(const std::string& path, engine::JsonValue& table, const TableShape& shape = {});

}  // namespace dumoGame::data
