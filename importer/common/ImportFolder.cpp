/*
 * Replaces a game's folder through renames between sibling paths. Their names derive from the
 * game's path alone, so a later run finds what an interrupted one left. `create` clears those
 * leftovers, `commit` renames, and the destructor deletes a folder that was not committed.
 */
#include "ImportFolder.h"

#include <filesystem>
#include <system_error>

#include <SDL3/SDL.h>

#include "SystemFiles.h"

namespace swfimport {
namespace {

bool exists(const std::string& path) {
    SDL_PathInfo info;
    return SDL_GetPathInfo(path.c_str(), &info);
}

// Deletes a folder and what it holds. Links inside are removed, never
// followed, so nothing outside the folder is touched.
void removeTree(const std::string& path) {
    // As char8_t the path is read as UTF-8 on every platform, not in Windows' code page.
    const std::u8string utf8(path.begin(), path.end());
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(utf8), ignored);
}

// The path must not end in a separator: "a/" would give "a/.importing", inside the folder to be
// moved.
std::string stagingOf(const std::string& gameFolder) { return gameFolder + ".importing"; }
std::string previousOf(const std::string& gameFolder) { return gameFolder + ".previous"; }

}  // namespace

void restoreInterruptedImport(const std::string& gameFolder) {
    removeTree(stagingOf(gameFolder));
    const std::string previous = previousOf(gameFolder);
    if (!exists(previous)) return;
    if (exists(gameFolder)) {
        removeTree(previous);
    } else if (!SDL_RenamePath(previous.c_str(), gameFolder.c_str())) {
        SDL_Log("Import: cannot move %s back: %s", withSystemSeparators(previous).c_str(), SDL_GetError());
    }
}

ImportFolder::ImportFolder(const std::string& gameFolder)
    : game_(gameFolder), staging_(stagingOf(gameFolder)), previous_(previousOf(gameFolder)) {}

ImportFolder::~ImportFolder() {
    if (created_) removeTree(staging_);
}

bool ImportFolder::create() {
    // SDL_CreateDirectory also succeeds on an existing folder, so stale files would otherwise join
    // the new import.
    restoreInterruptedImport(game_);
    created_ = SDL_CreateDirectory(staging_.c_str());
    return created_;
}

bool ImportFolder::commit() {
    const bool hadGame = exists(game_);
    if (hadGame && !SDL_RenamePath(game_.c_str(), previous_.c_str())) return false;
    if (!SDL_RenamePath(staging_.c_str(), game_.c_str())) {
        // Copied first, because the rename back may replace SDL's error text.
        const std::string why = SDL_GetError();
        if (hadGame) SDL_RenamePath(previous_.c_str(), game_.c_str());
        SDL_SetError("%s", why.c_str());
        return false;
    }
    created_ = false;
    // A failed deletion still counts as success; the next restore retries it.
    if (hadGame) removeTree(previous_);
    return true;
}

}  // namespace swfimport
