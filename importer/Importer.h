#pragma once
// The importer's entry point: identifies a player's copy of a game and writes
// its asset directory <outDir>/<id>/.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace swfimport {

struct Progress {
    float fraction = 0;  // 0.0 to 1.0, fixed per stage
    std::string text;
};

using ProgressCallback = std::function<void(const Progress&)>;

struct SupportedGame {
    const char* id;            // also the game's folder name
    const char* title;
    const char* digestPrefix;  // first 16 hex digits of the release file's SHA-256; "" matches nothing
};

// The table of known games, in order dk1, dk2, dk3. Its digests are build data
// (see the OMBRIN_DK*_DIGEST cache variables).
const SupportedGame* supportedGames(int& count);

// The classes drawn into sprite sheets for a game, in list order; empty for
// games whose sprites are not baked into sheets.
std::vector<std::string> sheetClassList(const std::string& gameId);

void reportProgress(const ProgressCallback& progress, float fraction, const std::string& text);

// One import. The owner value-initialises it, may set `cancel` from any
// thread while `run` works, and reads `game` and `error` afterwards. A cancel
// is seen within every long step, and a cancelled run fails ("cancelled").
struct Importer {
    std::atomic<bool> cancel{false};
    std::string error;  // why `run` returned false
    std::string game;   // the identified game's id, set before its folder is made
    // The bytes that the import's files may take in all: a write past them
    // fails as on a full disk. Only the disk bounds them unless set (tests
    // set it to fill the disk at every point of an import).
    uint64_t diskSpace = UINT64_MAX;

    // True when the asset directory is complete. `gameId` is the game the
    // caller expects, or empty; only then may a copy whose digest is unknown
    // be accepted by its stage size. The new directory replaces the game's
    // folder only when complete: after a failure, a cancel, or a run cut
    // short by the end of the program, the previous import is still whole.
    // Every file is checked to be written whole: one that is not (a full
    // disk) fails the import. Running out of memory fails it too ("out of
    // memory").
    bool run(const std::string& swfPath, const std::string& outDir, const ProgressCallback& progress,
             const std::string& gameId);

private:
    bool runSteps(const std::string& swfPath, const std::string& outDir, const ProgressCallback& progress,
                  const std::string& gameId);
};

}  // namespace swfimport
