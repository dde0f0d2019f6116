#pragma once
// Whether a JSON value read holds room to spare: the readers count each
// container ahead of reading it, so every array and object of the value
// holds exactly its elements or members.

#include "Json.h"

namespace testsupport {

inline bool exactlySized(const engine::JsonValue& v) {
    if (v.items.capacity() != v.items.size()) return false;
    for (const engine::JsonValue& item : v.items)
        if (!exactlySized(item)) return false;
    for (const auto& [key, member] : v.members)
        if (!exactlySized(member)) return false;
    return true;
}

}  // namespace testsupport
