/*
 * Reads JSON cycle arrays into AnimDef records and looks frames up in a list cycle. A member
 * passes in order through the suffix test, the length test and the element reading, and one that
 * fails either test is skipped without a report.
 */
#include "AnimDef.h"

#include <limits>
#include <string_view>

#include "Json.h"
#include "Numbers.h"

namespace dumoGame::models {

namespace {

constexpr std::string_view kCycleSuffix = "CycleFrames";

// An element read as a number: anything that is not a JSON number counts as 0.
double numberAt(const engine::JsonValue& array, size_t index) {
    const engine::JsonValue& element = array.items[index];
    return element.type == engine::JsonType::Number ? element.number : 0;
}

}  // namespace

double AnimDef::frameAt(double index) const {
    if (const auto i = engine::toIndex(index, frames.size())) return frames[*i];
    return std::numeric_limits<double>::quiet_NaN();
}

void parseCycleTable(const engine::JsonValue& classEntry, CycleTable& table) {
    table.clear();
    for (const auto& [key, value] : classEntry.members) {
        // The size test comes first, since the subtraction is unsigned and would wrap for a
        // shorter key.
        if (key.size() < kCycleSuffix.size() || std::string_view(key).substr(key.size() - kCycleSuffix.size()) != kCycleSuffix)
            continue;
        if (value.type != engine::JsonType::Array || value.items.size() <= 5) continue;
        AnimDef cycle;
        const engine::JsonValue& name = value.items[0];
        if (name.type == engine::JsonType::String) cycle.name = name.text;
        cycle.kind = numberAt(value, 1);
        cycle.rate = numberAt(value, 2);
        cycle.stop = numberAt(value, 3);
        cycle.loopTo = numberAt(value, 4);
        const engine::JsonValue& fifth = value.items[5];
        // ["walk", 1, 2, 0, 0, 5, 9] gives the range 5 to 9, and without the 9 just frame 5. The
        // kind stays as element 1 gave it, whichever form this is.
        if (fifth.type == engine::JsonType::Array) {
            // The element reading of the list: numbers as they are, anything else 0.
            for (size_t i = 0; i < fifth.items.size(); ++i) cycle.frames.push_back(numberAt(fifth, i));
        } else {
            cycle.start = numberAt(value, 5);
            cycle.end = value.items.size() > 6 ? numberAt(value, 6) : cycle.start;
        }
        table[key] = std::move(cycle);
    }
}

}  // namespace dumoGame::models
