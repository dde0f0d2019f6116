#include "GameTable.h"

#include <SDL3/SDL_log.h>

#include "Json.h"
#include "Paths.h"

namespace dumoGame::data {

bool loadGameTable(const std::string& path, engine::JsonValue& out) {
    std::string text;
    if (engine::loadFile(path, kMaxGameTableSize, text) != engine::LoadResult::Ok) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s (import the game again)", path.c_str());
        return false;
    }
    return engine::parseJson(text, out);
}

}  // namespace dumoGame::data
