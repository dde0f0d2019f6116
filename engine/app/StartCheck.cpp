#include "StartCheck.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <string_view>

#include "CoverCache.h"
#include "Paths.h"
#include "Strings.h"

namespace engine {

namespace {

// Enough for the first character after any blanks a table begins with.
constexpr size_t kLeadBytes = 256;
// Far above any cached failure: a few names and the folder's stamps.
constexpr size_t kMaxCachedFailureBytes = size_t(64) << 10;
constexpr std::string_view kCachedFailureHeader = "ombrin start failure 1\n";

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether the first bytes of a file named `name` begin as its kind must,
// after a byte order mark and blanks.
bool beginsAsItsKind(const std::string& name, std::string_view lead) {
    if (lead.rfind("\xEF\xBB\xBF", 0) == 0) lead.remove_prefix(3);
    const size_t first = lead.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    const char c = lead[first];
    if (endsWith(name, ".json")) return c == '{' || c == '[';
    if (endsWith(name, ".xml")) return c == '<';
    return true;
}

}  // namespace

StartFailure startFailureOf(const std::string& directory, const std::vector<std::string>& names) {
    StartFailure failure;
    for (const std::string& name : names) {
        SDL_PathInfo info;
        (SDL_GetPathInfo((directory + "/" + name).c_str(), &info) ? failure.unreadable : failure.missing)
            .push_back(name);
    }
    return failure;
}

std::optional<StartFailure> checkFilesToStart(const std::string& directory, const std::vector<std::string>& names) {
    StartFailure failure;
    for (const std::string& name : names) {
        const std::string path = directory + "/" + name;
        SDL_PathInfo info;
        if (!SDL_GetPathInfo(path.c_str(), &info)) {
            failure.missing.push_back(name);
            continue;
        }
        // Not opened unless it is a regular file: a pipe would wait.
        bool fine = info.type == SDL_PATHTYPE_FILE && info.size > 0;
        if (fine) {
            SDL_IOStream* file = SDL_IOFromFile(path.c_str(), "rb");
            char lead[kLeadBytes];
            const size_t read = file ? SDL_ReadIO(file, lead, sizeof lead) : 0;
            if (file) SDL_CloseIO(file);
            fine = beginsAsItsKind(name, std::string_view(lead, read));
        }
        if (!fine) failure.unreadable.push_back(name);
    }
    if (failure.missing.empty() && failure.unreadable.empty()) return std::nullopt;
    return failure;
}

std::string gameFilesStamp(const std::string& directory) {
    std::vector<std::string> names;
    SDL_EnumerateDirectory(
        directory.c_str(),
        [](void* out, const char*, const char* name) {
            static_cast<std::vector<std::string>*>(out)->push_back(name);
            return SDL_ENUM_CONTINUE;
        },
        &names);
    std::sort(names.begin(), names.end());
    std::string stamp = directory;
    for (const std::string& name : names) {
        SDL_PathInfo info;
        const std::string path = directory + "/" + name;
        if (SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE)
            stamp += "\n" + name + " " + pathStamp(path);
    }
    return stamp;
}

std::string cachedStartFailurePath(const std::string& id) {
    const std::string folder = prefDir();
    return folder.empty() ? std::string() : folder + "covers/" + id + ".failure";
}

bool cacheStartFailure(const std::string& path, const std::string& stamp, const std::optional<StartFailure>& failure) {
    if (path.empty()) return SDL_SetError("there is no preference folder");
    if (!failure) {
        SDL_RemovePath(path.c_str());
        return true;
    }
    // The stamp's lines first, then one line a reason: the names hold no
    // line breaks, being those of the game's own files.
    std::string text(kCachedFailureHeader);
    text += std::to_string(std::count(stamp.begin(), stamp.end(), '\n') + 1) + "\n" + stamp + "\n";
    for (const std::string& name : failure->missing) text += "missing " + name + "\n";
    for (const std::string& name : failure->unreadable) text += "unreadable " + name + "\n";
    if (failure->tooLarge) text += "too-large\n";
    const std::string folder = path.substr(0, path.rfind('/'));
    SDL_CreateDirectory(folder.c_str());
    return replaceFile(path, text);
}

std::optional<StartFailure> cachedStartFailure(const std::string& path, const std::string& stamp) {
    std::string text;
    if (path.empty() || !loadFileIfThere(path, kMaxCachedFailureBytes, text)) return std::nullopt;
    if (text.rfind(kCachedFailureHeader, 0) != 0) return std::nullopt;
    std::string_view rest = std::string_view(text).substr(kCachedFailureHeader.size());
    const auto nextLine = [&rest](std::string_view& line) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos) return false;
        line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return true;
    };
    std::string_view line;
    int32_t count = 0;
    if (!nextLine(line) || !scanInt(line, count) || count < 1) return std::nullopt;
    std::string cachedStamp;
    for (int32_t i = 0; i < count; ++i) {
        if (!nextLine(line)) return std::nullopt;
        cachedStamp += (i ? "\n" : "") + std::string(line);
    }
    if (cachedStamp != stamp) return std::nullopt;
    StartFailure failure;
    while (nextLine(line)) {
        if (line.rfind("missing ", 0) == 0)
            failure.missing.emplace_back(line.substr(8));
        else if (line.rfind("unreadable ", 0) == 0)
            failure.unreadable.emplace_back(line.substr(11));
        else if (line == "too-large")
            failure.tooLarge = true;
    }
    return failure;
}

}  // namespace engine
