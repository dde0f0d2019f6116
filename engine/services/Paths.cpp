#include "Paths.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>
#include <vector>

#include "Strings.h"
#include "SystemFiles.h"

namespace engine {

namespace {

constexpr const char* kOrganisation = "Quenwick";
constexpr const char* kApplication = "Ombrin";
// Earlier names of the program, in the order in which their folders are searched.
constexpr const char* kFormerNames[] = {"Tessaly", "Velmora"};

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// A path with a name that Windows takes for a device is neither: it leads to
// no file or folder of the disk.
bool pathIs(const std::string& path, SDL_PathType type) {
    if (path.empty() || swfimport::namesADevice(path)) return false;
    SDL_PathInfo info;
    return SDL_GetPathInfo(path.c_str(), &info) && info.type == type;
}

// The number that `text` is written as, decimal digits without a leading
// zero, when it is one from 1 to `most`; 0 otherwise.
uint64_t positiveNumber(std::string_view text, uint64_t most) {
    if (text.empty() || text.size() > 19 || text[0] == '0') return 0;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + uint64_t(c - '0');
    }
    return value <= most ? value : 0;
}

// Hexadecimal digits of a temporary file's name: 64 random bits.
constexpr size_t kTemporaryDigits = 16;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Whether `name` is one of replaceFile's temporary files:
// "<file>.<16 hexadecimal digits>.tmp", or "<file>.<process>-<n>.tmp" as
// earlier versions of the program named them.
bool isTemporaryName(std::string_view name) {
    constexpr std::string_view kEnd = ".tmp";
    if (!name.ends_with(kEnd)) return false;
    name.remove_suffix(kEnd.size());
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view mark = name.substr(dot + 1);
    if (mark.size() == kTemporaryDigits && std::all_of(mark.begin(), mark.end(), isHexDigit)) return true;
    const size_t dash = mark.find('-');
    return dash != std::string_view::npos && positiveNumber(mark.substr(0, dash), INT_MAX) != 0 &&
           positiveNumber(mark.substr(dash + 1), UINT64_MAX / 10) != 0;
}

// A name for a temporary file beside `path` that no other write makes: 64
// random bits, so that names never repeat, whatever process, PID namespace or
// machine writes.
std::string temporaryName(const std::string& path) {
    std::random_device random;
    const uint64_t bits = (uint64_t(random()) << 32) ^ uint64_t(random());
    char mark[kTemporaryDigits + 1];
    std::snprintf(mark, sizeof mark, "%016llx", static_cast<unsigned long long>(bits));
    return path + "." + mark + ".tmp";
}

}  // namespace

std::string prefDir() {
    static const std::string dir = computePrefDir();
    return dir;
}

std::string computePrefDir() {
    char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!pref) return {};
    std::string path = swfimport::withSlashes(pref);
    SDL_free(pref);

    // The former folders stand beside this one: only the last component of
    // the path names the program (a user's home folder may be called
    // "Ombrin" too).
    size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1])) --end;
    size_t start = end;
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    if (std::string_view(path).substr(start, end - start) != kApplication) return path;
    for (const char* former : kFormerNames) {
        const std::string formerDir = path.substr(0, start) + former + path.substr(end);
        if (!dirExists(formerDir)) continue;
        movePrefEntry(formerDir, path, "saves");
        movePrefEntry(formerDir, path, "settings.ini");
    }
    return path;
}

void movePrefEntry(const std::string& fromDir, const std::string& toDir, const std::string& name) {
    const std::string source = fromDir + name;
    const std::string target = toDir + name;
    SDL_PathInfo info;
    if (!SDL_GetPathInfo(source.c_str(), &info) || SDL_GetPathInfo(target.c_str(), &info)) return;
    if (!SDL_RenamePath(source.c_str(), target.c_str()))
        SDL_Log("prefDir: could not move %s: %s", shownPath(source).c_str(), SDL_GetError());
}

std::string findDataDir(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--data") return swfimport::withSlashes(argv[i + 1]);
    // An empty value counts as unset: as a data directory it would turn every
    // game path into one at the root of the file system.
    const char* env = SDL_getenv("OMBRIN_DATA");
    if (env && *env) return swfimport::withSlashes(env);
    if (const char* base = SDL_GetBasePath()) return swfimport::withSlashes(base) + "data";
    return "data";
}

std::string shownPath(std::string_view path) {
    return escapeForLog(swfimport::withSystemSeparators(std::string(path)));
}

FolderState folderState(const std::string& path, std::string& error) {
    if (swfimport::namesADevice(path)) return FolderState::Device;
    SDL_PathInfo info;
    if (!SDL_GetPathInfo(path.c_str(), &info)) return FolderState::Missing;
    if (info.type != SDL_PATHTYPE_DIRECTORY) return FolderState::NotAFolder;
    if (SDL_EnumerateDirectory(
            path.c_str(), [](void*, const char*, const char*) { return SDL_ENUM_SUCCESS; }, nullptr))
        return FolderState::Found;
    error = SDL_GetError();
    return FolderState::Unlisted;
}

bool fileExists(const std::string& path) { return pathIs(path, SDL_PATHTYPE_FILE); }

bool dirExists(const std::string& path) { return pathIs(path, SDL_PATHTYPE_DIRECTORY); }

uint64_t filesSize(const std::string& directory) {
    uint64_t total = 0;
    const auto add = [](void* sum, const char* dir, const char* name) -> SDL_EnumerationResult {
        SDL_PathInfo info;
        const std::string path = std::string(dir) + name;
        if (SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE)
            *static_cast<uint64_t*>(sum) += info.size;
        return SDL_ENUM_CONTINUE;
    };
    SDL_EnumerateDirectory(directory.c_str(), add, &total);
    return total;
}

bool gameFilesWithinBound(const std::string& directory, const std::string& id) {
    const uint64_t size = filesSize(directory);
    if (size <= kMaxGameFilesSize) return true;
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s is not loaded: its files hold %.1f MB, more than %llu MB",
                 id.c_str(), double(size) / (1 << 20), static_cast<unsigned long long>(kMaxGameFilesSize >> 20));
    return false;
}

LoadResult loadFile(const std::string& path, size_t limit, std::string& out) {
    switch (swfimport::readRegularFile(path, limit, out)) {
    case swfimport::FileRead::Ok: return LoadResult::Ok;
    case swfimport::FileRead::Missing: return LoadResult::Missing;
    case swfimport::FileRead::Unreadable: return LoadResult::Unreadable;
    case swfimport::FileRead::TooLarge: return LoadResult::TooLarge;
    }
    return LoadResult::Unreadable;
}

bool loadFileIfThere(const std::string& path, size_t limit, std::string& out) {
    const LoadResult result = loadFile(path, limit, out);
    if (result != LoadResult::Ok && result != LoadResult::Missing)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", shownPath(path).c_str(), SDL_GetError());
    return result == LoadResult::Ok;
}

bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken) {
    return swfimport::writeNewFile(path, bytes, nameTaken);
}

bool replaceFile(const std::string& path, std::string_view bytes) {
    // A name taken already (by chance, or by another program's cleanup as
    // the file was made) is passed over for another.
    for (int tries = 0; tries < 8; ++tries) {
        bool taken = false;
        swfimport::LockedNewFile temporary(temporaryName(path), taken);
        if (!temporary.isOpen()) {
            if (taken) continue;
            return false;
        }
        // Closed unmoved, the temporary file is removed.
        return temporary.write(bytes) && temporary.moveOver(path);
    }
    return false;
}

void removeLeftTemporaries(const std::string& folder) {
    std::vector<std::string> names;
    const auto collect = [](void* list, const char*, const char* name) -> SDL_EnumerationResult {
        if (isTemporaryName(name)) static_cast<std::vector<std::string>*>(list)->emplace_back(name);
        return SDL_ENUM_CONTINUE;
    };
    SDL_EnumerateDirectory(folder.c_str(), collect, &names);
    // What a writer holds is its own; a failure is left for the next time the folder is used.
    std::vector<std::string> removed;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (swfimport::removeUnlessHeld(path) == swfimport::Removal::Removed) removed.push_back(path);
    }
    if (removed.size() == 1)
        SDL_Log("Removed %s, left by a program that ended while writing it", shownPath(removed[0]).c_str());
    else if (removed.size() > 1)
        SDL_Log("Removed %zu files left in %s by programs that ended while writing them", removed.size(),
                shownPath(folder).c_str());
}

}  // namespace engine
