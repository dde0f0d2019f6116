#pragma once
// What the game picker can tell of a game before PLAY, without delaying its
// first screen: whether the files its game cannot start without are there
// and begin as they must, and whether an earlier start of the same files
// failed. Such a failure is cached in the preference folder
// ("covers/<id>.failure") with the stamps (size and time) of the files of
// the game's folder; it is told again only while they are unchanged.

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

// The size and time of every regular file directly in `directory`, by name.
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

}  // namespace engine
