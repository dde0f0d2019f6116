#include "Character.h"

#include "Json.h"

namespace dumoGame::models {

Rect Character::readConfigRect(const engine::JsonValue& classEntry, const char* key) {
    const engine::JsonValue* member = classEntry.find(key);
    if (!member || member->type != engine::JsonType::Array || member->items.size() != 4) return {};
    const auto& v = member->items;
    return {engine::jsonToNumber(&v[0]), engine::jsonToNumber(&v[1]), engine::jsonToNumber(&v[2]),
            engine::jsonToNumber(&v[3])};
}

}  // namespace dumoGame::models
