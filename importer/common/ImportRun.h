#pragma once
// One import as the game program runs it: the import screen holds one through
// this face, and the program's entry hands it the importer, so that the
// engine's libraries do not link the importer.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace swfimport {

struct Progress {
    float fraction = 0;  // 0.0 to 1.0, fixed per stage
    std::string text;
};

using ProgressCallback = std::function<void(const Progress&)>;

// The owner may set `cancel` from any thread while `run` works, and reads
// `game` and `error` afterwards. A cancel is seen within every long step, and
// a cancelled run fails ("cancelled").
struct ImportRun {
    virtual ~ImportRun() = default;

    std::atomic<bool> cancel{false};
    std::string error;  // why `run` returned false
    std::string game;   // the identified game's id, set before its folder is made

    // Writes the asset directory <outDir>/<id>/ of the copy at `swfPath`;
    // true when it is complete. `gameId` is the game the caller expects, or
    // empty.
    virtual bool run(const std::string& swfPath, const std::string& outDir, const ProgressCallback& progress,
                     const std::string& gameId) = 0;
};

// The whole importer. Only the library of every stage (ombrin_importer)
// defines it: a program that imports links that, the engine's libraries do
// not.
std::unique_ptr<ImportRun> newImporter();

}  // namespace swfimport
