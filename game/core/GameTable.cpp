#include "GameTable.h"

#include <SDL3/SDL.h>

#include "Json.h"
#include "Paths.h"

namespace dumoGame::data {

bool loadGameTable(const std::string& path, engine::JsonValue& table) {
    std::string content;
    switch (engine::loadFile(path, kMaxGameTableSize, content)) {
    case engine::LoadResult::Ok: break;
    case engine::LoadResult::Missing:
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s (import the game again)", path.c_str());
        return false;
    case engine::LoadResult::Unreadable:
    case engine::LoadResult::TooLarge:
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s (import the game again)", path.c_str(),
                     SDL_GetError());
        return false;
    }
    if (engine::parseJson(content, table)) return true;
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: not valid JSON (import the game again)", path.c_str());
    return false;
}

}  // namespace dumoGame::data
