#pragma once
// The importer's entry point: identifies a player's copy of a game and writes
// its asset directory <outDir>/<id>/.

#include <cstdint>
#include <string>

#include "ImportRun.h"
#include "SupportedGames.h"

namespace swfimport {

void reportProgress(const ProgressCallback& progress, float fraction, const std::string& text);

// One import. The owner value-initialises it, may set `cancel` from any
// thread while `run` works, and reads `game` and `error` afterwards. A cancel
// is seen within every long step, and a cancelled run fails ("cancelled").
struct Importer : ImportRun {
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
             const std::string& gameId) override;

private:
    bool runSteps(const std::string& swfPath, const std::string& outDir, const ProgressCallback& progress,
                  const std::string& gameId);
};

}  // namespace swfimport
