#pragma once
// What the game picker can tell of a game before PLAY, without delaying its
// first screen: whether the files its game cannot start without are there
// and begin as they must, what the game's own check of its files found, and
// whether an earlier start of the same files failed. The check and such a
// failure are cached in the preference folder ("covers/<id>.check",
// "covers/<id>.failure") with a digest of the stamps (size and time) of the
// files of the game's folder; each is told again only while they are
// unchanged, and what a cache tells is information: a file may have been
// mended since without a change of its stamp.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Why a game chosen to play could not start, told on its card: the files of
// its import that are missing or cannot be read, or all of them larger than
// a game's.
struct StartFailure {
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;
    bool tooLarge = false;

    bool operator==(const StartFailure&) const = default;
};

// The files of `names` in `directory` that could not be read, told apart by
// whether they are there at all.
StartFailure startFailureOf(const std::string& directory, const std::vector<std::string>& names);

// The files of `names` in `directory` that are missing, are not regular
// files, are empty or do not begin as their kind does (a JSON table with
// '{' or '[', an XML file with '<'), after blanks; nothing when all are
// fine. Reads a few bytes of each, no more.
std::optional<StartFailure> checkFilesToStart(const std::string& directory, const std::vector<std::string>& names);

// A fault that a game's check finds in a file of its folder.
struct GameFileFault {
    std::string file;    // its name in the game's folder
    std::string reason;  // why the game cannot take it, or what it cannot do with it
    // The game cannot start with it; otherwise it plays without what the
    // file would have given.
    bool startFails = false;

    bool operator==(const GameFileFault&) const = default;
};

// What the game picker checks of an imported game's folder before PLAY, as
// the game knows it.
struct GameFilesCheck {
    // The files, besides symbols.bin, that the game cannot start without:
    // looked at whenever the picker is shown (a few bytes of each).
    std::vector<std::string> needed;
    // Reads the folder's files as the game does and tells what is wrong with
    // them, in the order a start reads them; a file that is not there is
    // the needed files' concern. It runs after the picker's first screen, and
    // only for files not checked as they are (the result is cached).
    std::function<std::vector<GameFileFault>(const std::string& directory)> faults;
};

// A digest of the size and time of every regular file directly in
// `directory` and of their names: a line of bounded length, however many
// files the folder holds.
std::string gameFilesStamp(const std::string& directory);

// The file caching game `id`'s last failed start; empty without a preference folder.
std::string cachedStartFailurePath(const std::string& id);

// Caches `failure` in `path` for the files stamped `stamp`; nothing in its
// place removes what was cached. False, with SDL's error text saying why,
// when it cannot be written.
bool cacheStartFailure(const std::string& path, const std::string& stamp, const std::optional<StartFailure>& failure);
// The failure cached in `path` for files stamped `stamp`; nothing when none
// was cached, or for other files.
std::optional<StartFailure> cachedStartFailure(const std::string& path, const std::string& stamp);

// The file caching what the check of game `id`'s files found; empty without
// a preference folder.
std::string cachedGameCheckPath(const std::string& id);
// The most faults cached, and the most bytes of a name or a reason cached:
// what is cached always reads back.
inline constexpr size_t kMaxCachedFaults = 16;
inline constexpr size_t kMaxCachedFaultText = 512;
// Caches `faults` in `path` for `key` (a line, as gameFilesStamp gives),
// the first kMaxCachedFaults of them, each name and reason cut to
// kMaxCachedFaultText bytes and on one line. False, with SDL's error text
// saying why, when it cannot be written.
bool cacheGameCheck(const std::string& path, const std::string& key, const std::vector<GameFileFault>& faults);
// The faults cached in `path` for `key`; nothing when none were cached, or
// for another key.
std::optional<std::vector<GameFileFault>> cachedGameCheck(const std::string& path, const std::string& key);

// A start of game `id` worked: what its caches say stops a start is past.
// Removes its cached failure, and its cached check where that holds a fault
// that stops a start.
void forgetStartFailures(const std::string& id);

}  // namespace engine
