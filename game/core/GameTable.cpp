#include "GameTable.h"

#include <SDL3/SDL.h>

#include "Json.h"
#include "Paths.h"

namespace dumoGame::data {

bool loadGameTable(const std::string& path, engine::JsonValue& table) {
    std::string content;
    if (engine::loadFile(path, kMaxGameTableSize, content) != engine::LoadResult::Ok) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s (import the game again)", path.c_str());
        return false;
    }
    return engine::parseJson(content, table);
}

}  // namespace dumoGame::data
