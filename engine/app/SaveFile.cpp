#include "SaveFile.h"

#include <SDL3/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Paths.h"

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

// Creates `path` only when no file has that name, writes `bytes`, and flushes
// them to the disk. A file that fails half-way is removed.
bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken) {
    nameTaken = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        nameTaken = errno == EEXIST;
        SDL_SetError("%s", std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += size_t(wrote);
    }
    const bool whole = done == bytes.size() && ::fsync(fd) == 0;
    if (!whole) SDL_SetError("%s", std::strerror(errno));
    if (::close(fd) != 0 || !whole) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

// Each write goes to a temporary file of its own, so that a second program
// saving the same slot never writes into it or moves it half-written.
std::string temporaryName(const std::string& file, uint64_t write) {
    return file + "." + std::to_string(::getpid()) + "-" + std::to_string(write) + ".tmp";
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
    std::string content;
    switch (loadFile(file, kMaxSaveFileSize, content)) {
    case LoadResult::Unreadable: return;  // a new slot has no file yet
    case LoadResult::TooLarge:
        SDL_Log("Cannot read %s: %s", file.c_str(), SDL_GetError());
        return;
    case LoadResult::Ok: break;
    }
    JsonValue loaded;
    if (parseJson(content, loaded) && loaded.type == JsonType::Object) {
        root = std::move(loaded);
        return;
    }
    // The damaged bytes are kept aside, and what stands whole in them carries
    // on, saved at once in their place, unless another program has saved the
    // slot since: its document is then the one to go on with.
    salvageJsonObject(content, root);
    const std::string kept = keepDamaged(file, content);
    if (kept.empty()) {
        SDL_Log("Save %s is damaged and cannot be kept aside (%s); %zu entries read from it", file.c_str(),
                SDL_GetError(), root.members.size());
        return;
    }
    SDL_Log("Save %s is damaged; kept as %s, %zu entries read from it", file.c_str(), kept.c_str(),
            root.members.size());
    std::string now;
    if (loadFile(file, kMaxSaveFileSize, now) == LoadResult::Ok && now != content) {
        if (parseJson(now, loaded) && loaded.type == JsonType::Object) root = std::move(loaded);
        return;
    }
    save();
}

bool SaveFile::save() {
    const std::string file = path(name);
    if (file.empty()) return false;
    const std::string text = writeJson(root);
    std::string temporary;
    bool taken = true;
    // A name taken by another document of this program, or left by a
    // program that ended before its move, is passed over.
    for (int attempt = 0; taken && attempt < 100; ++attempt) {
        temporary = temporaryName(file, ++writes_);
        if (writeNewFile(temporary, text, taken)) {
            if (SDL_RenamePath(temporary.c_str(), file.c_str())) return true;
            SDL_Log("Cannot save %s: %s", file.c_str(), SDL_GetError());
            SDL_RemovePath(temporary.c_str());
            return false;
        }
    }
    SDL_Log("Cannot save %s: %s", file.c_str(), SDL_GetError());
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
        const int shown = int(std::min<size_t>(documentName.size(), 64));
        SDL_Log("Save name refused: \"%.*s\"", shown, documentName.data());
        return {};
    }
    const std::string dir = prefDir();
    if (dir.empty()) return {};
    const std::string folder = dir + "saves";
    SDL_CreateDirectory(folder.c_str());
    return folder + "/" + std::string(documentName) + ".json";
}

}  // namespace engine
