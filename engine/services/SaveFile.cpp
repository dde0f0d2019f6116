#include "SaveFile.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Paths.h"
#include "Strings.h"

namespace engine {

namespace {

bool isSafeName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

JsonValue emptyObject() {
    JsonValue v;
    v.type = JsonType::Object;
    return v;
}

// A copy of the damaged bytes under the first free name of "<file>.damaged",
// "<file>.damaged-2" and so on: created only where no file is, so no copy is
// ever replaced, not even by another program doing the same. Returns the
// copy's name, or empty when it could not be written.
std::string keepDamaged(const std::string& file, std::string_view content) {
    for (uint64_t n = 1;; ++n) {
        const std::string target = file + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        bool taken = false;
        if (writeNewFile(target, content, taken)) return target;
        if (!taken) return {};
    }
}

}  // namespace

SaveFile::SaveFile(std::string documentName) : name(std::move(documentName)), root(emptyObject()) {
    const std::string file = path(name);
    if (file.empty()) return;
    removeLeftTemporaries(folder());
    std::string content;
    switch (loadFile(file, kMaxSaveFileSize, content)) {
    case LoadResult::Missing: return;  // a new slot has no file yet
    case LoadResult::Unreadable:
    case LoadResult::TooLarge:
        SDL_Log("Cannot read %s: %s", shownPath(file).c_str(), SDL_GetError());
        return;
    case LoadResult::Ok: break;
    }
    JsonValue loaded;
    std::string why;
    if (parseJson(content, loaded, &why)) {
        if (loaded.type == JsonType::Object) {
            root = std::move(loaded);
            return;
        }
        why = "its value is not an object";
    }
    // The damaged bytes are kept aside, and what stands whole in them carries
    // on, saved at once in their place, unless another program has saved the
    // slot since: its document is then the one to go on with.
    salvageJsonObject(content, root);
    const std::string kept = keepDamaged(file, content);
    if (kept.empty()) {
        SDL_Log("Save %s is damaged (%s) and cannot be kept aside (%s); %zu entries read from it",
                shownPath(file).c_str(), why.c_str(), SDL_GetError(), root.members.size());
        return;
    }
    SDL_Log("Save %s is damaged (%s); kept as %s, %zu entries read from it", shownPath(file).c_str(),
            why.c_str(), shownPath(kept).c_str(), root.members.size());
    std::string now;
    if (loadFile(file, kMaxSaveFileSize, now) == LoadResult::Ok && now != content) {
        if (parseJson(now, loaded) && loaded.type == JsonType::Object) root = std::move(loaded);
        return;
    }
    save();
}

bool SaveFile::save() {
    const std::string file = path(name);
    if (file.empty()) return false;  // path() said why
    removeLeftTemporaries(folder());
    if (replaceFile(file, writeJson(root))) return true;
    const std::string why = SDL_GetError();
    SDL_Log("Cannot save %s: %s", shownPath(file).c_str(), why.c_str());
    SDL_SetError("%s", why.c_str());
    return false;
}

void SaveFile::erase() {
    root = emptyObject();
    const std::string file = path(name);
    if (!file.empty()) SDL_RemovePath(file.c_str());
}

bool SaveFile::getBool(std::string_view key) const {
    const JsonValue* v = find(key);
    if (!v) return false;
    switch (v->type) {
    case JsonType::Null: return false;
    case JsonType::Bool: return v->boolean;
    case JsonType::Number: return v->number != 0 && !std::isnan(v->number);
    case JsonType::String: return !v->text.empty();
    case JsonType::Array:
    case JsonType::Object: return true;
    }
    return false;
}

void SaveFile::set(std::string_view key, JsonValue value) {
    const auto it = root.members.find(key);
    if (it != root.members.end())
        it->second = std::move(value);
    else
        root.members.emplace(std::string(key), std::move(value));
}

std::string SaveFile::path(std::string_view documentName) {
    if (!isSafeName(documentName)) {
        const std::string shown = escapeForLog(documentName.substr(0, 64));
        SDL_Log("Save name refused: \"%s\"", shown.c_str());
        SDL_SetError("the save's name \"%s\" is not one of letters, digits, '_' and '-'", shown.c_str());
        return {};
    }
    const std::string saves = folder();
    if (saves.empty()) {
        SDL_SetError("the system gives the program no folder for its files");
        return {};
    }
    SDL_CreateDirectory(saves.c_str());
    return saves + "/" + std::string(documentName) + ".json";
}

std::string SaveFile::folder() {
    const std::string dir = prefDir();
    return dir.empty() ? dir : dir + "saves";
}

}  // namespace engine
