/*
 * Loads a JSON table from a file and checks that the keys it has hold the kinds of value the given
 * shape names. loadGameTable wraps readGameTable with logging; readGameTable loads, parses and
 * passes the result to shapeFault. From there objectFault and valueFault call each other down
 * through nested objects. A fault travels back up as text, each level putting its own key in
 * front, and an empty string means there is none.
 */
#include "GameTable.h"

#include <SDL3/SDL.h>

#include "Json.h"
#include "Paths.h"

namespace dumoGame::data {

namespace {

using engine::JsonType;
using engine::JsonValue;

constexpr std::string_view kCycleSuffix = "CycleFrames";

const char* kindOf(const JsonValue& value) {
    switch (value.type) {
    case JsonType::Null: return "null";
    case JsonType::Bool: return "true or false";
    case JsonType::Number: return "a number";
    case JsonType::String: return "text";
    case JsonType::Array: return "a list";
    case JsonType::Object: return "an object";
    }
    return "nothing";
}

const char* nameOf(Held held) {
    switch (held) {
    case Held::Number:
    case Held::Constant: return "a number";
    case Held::Text: return "text";
    case Held::List: return "a list";
    case Held::Rows: return "a list of lists";
    case Held::Records: return "a list of objects";
    case Held::Object: return "an object";
    }
    return "";
}

bool holds(const JsonValue& value, Held held) {
    switch (held) {
    case Held::Number: return value.type == JsonType::Number;
    // Of a constructed value only a non-empty "args" list is required; the types of its elements
    // are not checked.
    case Held::Constant: {
        if (value.type == JsonType::Number) return true;
        const JsonValue* args = value.find("args");
        return args && args->type == JsonType::Array && !args->items.empty();
    }
    case Held::Text: return value.type == JsonType::String;
    case Held::List:
    case Held::Rows:
    case Held::Records: return value.type == JsonType::Array;
    case Held::Object: return value.type == JsonType::Object;
    }
    return false;
}

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Declared ahead because valueFault and objectFault call each other.
std::string objectFault(const JsonValue& object, std::span<const KeyShape> keys);

// `where` names the value ("\"outfitPrices\"").
std::string valueFault(const JsonValue& value, const KeyShape& shape, const std::string& where) {
    if (!holds(value, shape.held))
        return where + " is " + kindOf(value) + ", not " + nameOf(shape.held);
    // A nested fault keeps its path: text in "b" inside the object "a", where a number is due,
    // reads "a": "b" is text, not a number.
    if (shape.held == Held::Object) {
        const std::string inner = objectFault(value, shape.members);
        if (!inner.empty()) return where + ": " + inner;
    }
    return {};
}

// The keys of `keys` that the object has, then its cycles.
std::string objectFault(const JsonValue& object, std::span<const KeyShape> keys) {
    // Absent keys pass, keys the shape does not list are ignored here, and the first fault found
    // ends the check.
    for (const KeyShape& shape : keys)
        if (const JsonValue* value = object.find(shape.key))
            if (std::string fault = valueFault(*value, shape, quoted(shape.key)); !fault.empty()) return fault;
    // These keys are found by suffix, so no shape has to list them; one that is listed must pass
    // both checks.
    for (const auto& [key, value] : object.members)
        if (key.ends_with(kCycleSuffix))
            if (std::string fault = valueFault(value, {key, Held::List}, quoted(key)); !fault.empty()) return fault;
    return {};
}

}  // namespace

std::string shapeFault(const JsonValue& table, const TableShape& shape) {
    if (table.type != JsonType::Object) return std::string("it is ") + kindOf(table) + ", not an object";
    // Classes are checked with no keys of their own, so only their cycle lists are judged;
    // shape.keys applies to the table itself.
    if (shape.ofClasses)
        for (const auto& [name, entry] : table.members) {
            if (entry.type != JsonType::Object)
                return "the class " + quoted(name) + " is " + kindOf(entry) + ", not an object";
            if (std::string fault = objectFault(entry, {}); !fault.empty()) return quoted(name) + ": " + fault;
        }
    return objectFault(table, shape.keys);
}

std::string readGameTable(const std::string& path, engine::JsonValue& table, const TableShape& shape) {
    std::string content;
    if (engine::loadFile(path, kMaxGameTableSize, content) != engine::LoadResult::Ok) return SDL_GetError();
    if (std::string why; !engine::parseJson(content, table, &why)) return why;
    std::string fault = shapeFault(table, shape);
    // A table of the wrong shape is emptied so that no reader can take it by mistake. A failed
    // load returns earlier and leaves the caller's table as it was, so go by the returned text.
    if (!fault.empty()) table = JsonValue();
    return fault;
}

bool loadGameTable(const std::string& path, engine::JsonValue& table, const TableShape& shape) {
    const std::string fault = readGameTable(path, table, shape);
    if (fault.empty()) return true;
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s (import the game again)",
                 engine::shownPath(path).c_str(), fault.c_str());
    return false;
}

}  // namespace dumoGame::data
