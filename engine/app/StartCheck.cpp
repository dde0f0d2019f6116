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
// Far above anything cached: a few names, a stamp, the faults within their bounds.
constexpr size_t kMaxCachedBytes = size_t(64) << 10;
static_assert(kMaxCachedFaults * (2 * kMaxCachedFaultText + 4) + 1024 < kMaxCachedBytes,
              "every check cached reads back");
constexpr std::string_view kCachedFailureHeader = "ombrin start failure 2\n";
constexpr std::string_view kCachedCheckHeader = "ombrin game check 1\n";

// Whether the first bytes of a file named `name` begin as its kind must,
// after a byte order mark and blanks.
bool beginsAsItsKind(const std::string& name, std::string_view lead) {
    lead = withoutByteOrderMark(lead);
    const size_t first = lead.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    const char c = lead[first];
    if (name.ends_with(".json")) return c == '{' || c == '[';
    if (name.ends_with(".xml")) return c == '<';
    return true;
}

bool nextLine(std::string_view& rest, std::string_view& line) {
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) return false;
    line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

// `text` on one line, without tabs, within kMaxCachedFaultText bytes.
std::string oneLine(std::string_view text) {
    size_t end = std::min(text.size(), kMaxCachedFaultText);
    // Not within a letter of UTF-8: the letter cut goes whole.
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string line(text.substr(0, end));
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return line;
}

bool removeCached(const std::string& path) {
    if (path.empty()) return SDL_SetError("there is no preference folder");
    SDL_RemovePath(path.c_str());
    return true;
}

bool writeCached(const std::string& path, const std::string& text) {
    if (path.empty()) return SDL_SetError("there is no preference folder");
    const std::string folder = path.substr(0, path.rfind('/'));
    SDL_CreateDirectory(folder.c_str());
    return replaceFile(path, text);
}

// Reads the file cached in `path` under `header` for `key` into `text`;
// `rest` is what follows the key's line. False when there is none, it
// begins otherwise or it was cached for another key.
bool readCached(const std::string& path, std::string_view header, const std::string& key, std::string& text,
                std::string_view& rest) {
    if (path.empty() || !loadFileIfThere(path, kMaxCachedBytes, text) || text.rfind(header, 0) != 0) return false;
    std::string_view after = std::string_view(text).substr(header.size());
    std::string_view line;
    if (!nextLine(after, line) || line != key) return false;
    rest = after;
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
    // Each name and stamp with its length: no two folders run together alike.
    std::string stamps = std::to_string(directory.size()) + ":" + directory;
    size_t files = 0;
    for (const std::string& name : names) {
        SDL_PathInfo info;
        const std::string path = directory + "/" + name;
        if (!SDL_GetPathInfo(path.c_str(), &info) || info.type != SDL_PATHTYPE_FILE) continue;
        stamps += "\n" + std::to_string(name.size()) + ":" + name + " " + pathStamp(path);
        ++files;
    }
    return std::to_string(files) + " files " + digestOf(stamps);
}

std::string cachedStartFailurePath(const std::string& id) {
    const std::string folder = prefDir();
    return folder.empty() ? std::string() : folder + "covers/" + id + ".failure";
}

bool cacheStartFailure(const std::string& path, const std::string& stamp, const std::optional<StartFailure>& failure) {
    if (!failure) return removeCached(path);
    // The stamp's line first, then one line a reason: the names hold no
    // line breaks, being those of the game's own files.
    std::string text(kCachedFailureHeader);
    text += stamp + "\n";
    for (const std::string& name : failure->missing) text += "missing " + name + "\n";
    for (const std::string& name : failure->unreadable) text += "unreadable " + name + "\n";
    if (failure->tooLarge) text += "too-large\n";
    return writeCached(path, text);
}

std::optional<StartFailure> cachedStartFailure(const std::string& path, const std::string& stamp) {
    std::string_view rest;
    std::string text;
    if (!readCached(path, kCachedFailureHeader, stamp, text, rest)) return std::nullopt;
    StartFailure failure;
    std::string_view line;
    while (nextLine(rest, line)) {
        if (line.rfind("missing ", 0) == 0)
            failure.missing.emplace_back(line.substr(8));
        else if (line.rfind("unreadable ", 0) == 0)
            failure.unreadable.emplace_back(line.substr(11));
        else if (line == "too-large")
            failure.tooLarge = true;
    }
    return failure;
}

std::string cachedGameCheckPath(const std::string& id) {
    const std::string folder = prefDir();
    return folder.empty() ? std::string() : folder + "covers/" + id + ".check";
}

bool cacheGameCheck(const std::string& path, const std::string& key, const std::vector<GameFileFault>& faults) {
    // A fault a line: whether the start fails, the name, a tab and the reason.
    std::string text(kCachedCheckHeader);
    text += key + "\n";
    for (size_t i = 0; i < faults.size() && i < kMaxCachedFaults; ++i)
        text += std::string(faults[i].startFails ? "1 " : "0 ") + oneLine(faults[i].file) + "\t" +
                oneLine(faults[i].reason) + "\n";
    return writeCached(path, text);
}

std::optional<std::vector<GameFileFault>> cachedGameCheck(const std::string& path, const std::string& key) {
    std::string_view rest;
    std::string text;
    if (!readCached(path, kCachedCheckHeader, key, text, rest)) return std::nullopt;
    std::vector<GameFileFault> faults;
    std::string_view line;
    while (nextLine(rest, line)) {
        const size_t tab = line.find('\t');
        if (line.size() < 2 || (line[0] != '0' && line[0] != '1') || line[1] != ' ' || tab == std::string_view::npos)
            return std::nullopt;
        faults.push_back({std::string(line.substr(2, tab - 2)), std::string(line.substr(tab + 1)), line[0] == '1'});
    }
    return faults;
}

void forgetStartFailures(const std::string& id) {
    removeCached(cachedStartFailurePath(id));
    const std::string path = cachedGameCheckPath(id);
    std::string text;
    if (path.empty() || !loadFileIfThere(path, kMaxCachedBytes, text)) return;
    // The lines of the faults, after the header's and the key's, begin with
    // 1 where the fault stops a start.
    if (text.find("\n1 ", text.find('\n', kCachedCheckHeader.size())) != std::string::npos) removeCached(path);
}

}  // namespace engine
