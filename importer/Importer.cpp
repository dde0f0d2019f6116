/*
 * Turns a SWF file into a folder of game data: it reads and identifies the file, then converts
 * symbols, levels, tables, frame scripts, sounds and drawings in turn. runSteps() holds that
 * order; the loaded SWF and its index feed the later steps, and three of them share one set of
 * parsed bytecode blocks. Output collects in a staged folder that commit() puts in place as the
 * last act. A step fails by setting error and returning false, and run() gives running out of
 * memory the same form. Cancellation is polled between steps and also passed into the long ones.
 */
#include "Importer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <SDL3/SDL.h>

#include "FrameScripts.h"
#include "GameTables.h"
#include "ImportFolder.h"
#include "Levels.h"
#include "OutputFile.h"
#include "Rasterizer.h"
#include "SheetClasses.h"
#include "Sounds.h"
#include "Swf.h"
#include "SwfIndex.h"
#include "SymbolsWriter.h"
#include "SystemFiles.h"

namespace swfimport {
namespace {

// Art is drawn at twice the stage's size.
constexpr int kScale = 2;

constexpr const char* kNotSupported = "this file is not one of the supported Dumo Kesto games";

// No release of a game comes near this; refusing bigger files keeps a wrong
// choice in the file dialog from exhausting memory.
constexpr Sint64 kMaxFileSize = Sint64(1) << 30;

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    switch (readRegularFile(path, uint64_t(kMaxFileSize), bytes)) {
    case FileRead::Ok: return true;
    case FileRead::TooLarge: error = "cannot read the file: the file is too large"; return false;
    // Both cases leave the switch for the shared message below. Its reason is SDL's last error, so
    // no other SDL call may come in between.
    case FileRead::Missing:
    case FileRead::Unreadable: break;
    }
    error = std::string("cannot read the file: ") + SDL_GetError();
    return false;
}

// The stage size that makes an unknown copy acceptable as the expected game.
bool stageFits(const char* id, int width, int height) {
    for (const GameName& game : kGameNames)
        if (std::strcmp(id, game.id) == 0) return width == game.stageWidth && height == game.stageHeight;
    return false;
}

// Goes by the digest first. If no row matches, a file is still accepted when gameId names a listed
// game and the stage has that game's size; without a gameId an unknown file is refused. A digest
// that belongs to a game other than gameId is refused as well, and the error then gives the title
// of the game found.
const SupportedGame* identify(const std::string& digest, int width, int height, const std::string& gameId,
                              std::string& error) {
    int count = 0;
    const SupportedGame* games = supportedGames(count);
    const SupportedGame* match = nullptr;
    for (int i = 0; i < count; ++i) {
        // The first 16 characters of the digest decide. A row whose prefix has another length
        // cannot match here and is reached through the stage size alone.
        if (std::strlen(games[i].digestPrefix) == 16 && digest.compare(0, 16, games[i].digestPrefix) == 0) {
            match = &games[i];
            break;
        }
    }
    if (!match) {
        if (!gameId.empty()) {
            for (int i = 0; i < count; ++i)
                if (gameId == games[i].id && stageFits(games[i].id, width, height)) match = &games[i];
        }
        if (!match) {
            error = kNotSupported;
            return nullptr;
        }
        SDL_Log("Import: unknown copy (sha256 %s), accepted as %s by its stage size", digest.c_str(), match->id);
    }
    // A match by stage size already has gameId as its id, so this test can fail only after a
    // digest match.
    if (!gameId.empty() && gameId != match->id) {
        error = std::string("this file is ") + match->title;
        return nullptr;
    }
    return match;
}

std::string manifestText(const std::string& id, const std::string& digest, int width, int height, double fps) {
    char buffer[512];
    // The strings go in without escaping, so id must be a plain table id and digest plain hex
    // text.
    const int n = std::snprintf(buffer, sizeof buffer,
                                "{\n  \"game\": \"%s\",\n  \"sha256\": \"%s\",\n"
                                "  \"stage\": {\"width\": %d, \"height\": %d, \"fps\": %g},\n"
                                "  \"importer\": 1\n}\n",
                                id.c_str(), digest.c_str(), width, height, fps);
    // snprintf returns the length it needed: at 512 or more the text was cut, and a truncated JSON
    // object must not be returned as a manifest.
    if (n < 0 || size_t(n) >= sizeof buffer) return {};
    return std::string(buffer, size_t(n));
}

}  // namespace

// The callback may be empty, so the steps can report without checking for one.
void reportProgress(const ProgressCallback& progress, float fraction, const std::string& text) {
    if (progress) progress(Progress{fraction, text});
}

bool Importer::run(const std::string& swfPath, const std::string& outDir, const ProgressCallback& progress,
                   const std::string& gameId) {
    // Memory may run out on a huge file; the import then fails, and the
    // program that runs it goes on.
    try {
        return runSteps(swfPath, outDir, progress, gameId);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
}

bool Importer::runSteps(const std::string& swfPath, const std::string& outDir, const ProgressCallback& progress,
                        const std::string& gameId) {
    // Sets the error together with the answer, so the steps can return false at once.
    const auto cancelled = [this] {
        if (!cancel) return false;
        error = "cancelled";
        return true;
    };

    reportProgress(progress, 0.0f, "Reading file");
    std::vector<uint8_t> file;
    if (!readWholeFile(swfPath, file, error)) return false;

    reportProgress(progress, 0.05f, "Identifying the game");
    // The digest has to be taken before load(), which receives the bytes by move; file cannot be
    // relied on after that.
    const std::string digest = sha256Hex(file.data(), file.size());
    Swf swf;
    if (!swf.load(std::move(file), error)) return false;
    // SWF measures the stage in twips, 20 to a pixel, so bounds from 0 to 11000 give a width of
    // 550. Subtracting in 64 bits keeps extreme bounds from overflowing.
    const int width = int((int64_t(swf.frameRect.xMax) - swf.frameRect.xMin) / 20);
    const int height = int((int64_t(swf.frameRect.yMax) - swf.frameRect.yMin) / 20);
    const SupportedGame* row = identify(digest, width, height, gameId, error);
    if (!row) return false;
    // From here on the id of the matched row names the folder, the sheet list and the manifest;
    // gameId may be empty.
    game = row->id;
    const std::string gameFolder = withSlashes(outDir) + "/" + game;
    if (namesADevice(gameFolder)) {
        error = "cannot create " + withSystemSeparators(gameFolder) + ": Windows takes its name for a device";
        return false;
    }
    // Everything is written beside the game's folder and swapped in at the
    // end, so that the previous import stays whole until then.
    ImportFolder staged(gameFolder);
    if (!staged.create()) {
        error = "cannot create " + withSystemSeparators(gameFolder) + ": " + SDL_GetError();
        return false;
    }
    const std::string& folder = staged.path();
    // Every file the game reads must be whole: one that cannot be written
    // (a full disk) fails the import, and the previous one stays.
    WriteRoom room(diskSpace);
    // Serves the steps that hand back a finished buffer. Tables, sounds and drawings write their
    // own files but are given the same room, so all output counts against one measure of disk
    // space.
    const auto save = [&](const char* name, const void* data, size_t size) {
        if (saveFile(folder + "/" + name, data, size, &room)) return true;
        error = std::string("cannot write ") + name + ": " + SDL_GetError();
        return false;
    };

    reportProgress(progress, 0.1f, "Reading characters");
    const SwfIndex index = indexSwf(swf);
    if (cancelled()) return false;

    reportProgress(progress, 0.2f, "Converting timelines");
    const std::vector<uint8_t> symbols = writeSymbols(swf, index);
    if (!save("symbols.bin", symbols.data(), symbols.size())) return false;
    if (cancelled()) return false;

    // Every reader of the bytecode works from one parse of its blocks, and
    // all of them together within one budget.
    BytecodeBudget budget;
    const std::vector<Abc> blocks = parseBlocks(index.abcTags, budget);
    if (budget.blocksRefused > 0)
        SDL_Log("Import: %zu bytecode blocks left out (the blocks together may hold %llu bytes)",
                budget.blocksRefused, static_cast<unsigned long long>(kMaxBlockBytes));

    reportProgress(progress, 0.4f, "Decoding levels");
    std::string levelsError;
    const std::string levels = decodeLevels(index, blocks, budget, levelsError);
    // A file without levels is still imported, with the reason logged; only levels that cannot be
    // written end the run.
    if (!levels.empty()) {
        if (!save("levels.xml", levels.data(), levels.size())) return false;
    } else {
        SDL_Log("Import: no levels.xml (%s)", levelsError.c_str());
    }
    if (cancelled()) return false;

    reportProgress(progress, 0.42f, "Reading game tables");
    size_t fieldsLeftOut = 0;
    if (!writeGameTables(blocks, folder, budget, &room, fieldsLeftOut, error)) return false;
    if (budget.classesNotEvaluated == 0)
        SDL_Log("Import: game tables written (%zu statements skipped)", fieldsLeftOut);
    else
        SDL_Log("Import: game tables written (%zu statements skipped, %zu classes not evaluated: the bytecode's work "
                "reached its bound)", fieldsLeftOut, budget.classesNotEvaluated);
    if (cancelled()) return false;

    reportProgress(progress, 0.43f, "Converting frame scripts");
    size_t skippedStatements = 0;
    const std::string frameScripts = frameScriptsText(blocks, skippedStatements, budget);
    if (!save("framescripts.txt", frameScripts.data(), frameScripts.size())) return false;
    if (budget.classesNotTraced == 0)
        SDL_Log("Import: frame scripts converted (%zu statements skipped)", skippedStatements);
    else
        SDL_Log("Import: frame scripts converted (%zu statements skipped, %zu classes not traced: the bytecode's "
                "work reached its bound)", skippedStatements, budget.classesNotTraced);
    if (cancelled()) return false;

    reportProgress(progress, 0.44f, "Converting sounds");
    size_t soundsSkipped = 0;
    std::string soundError;
    const size_t soundsConverted = convertSounds(index, folder, soundsSkipped, cancel, SoundLimits{}, &room, &soundError);
    // Cancellation is checked before soundError, so a stopped conversion is reported as cancelled
    // whatever text it left behind.
    if (cancelled()) return false;
    if (!soundError.empty()) {
        error = soundError;
        return false;
    }
    SDL_Log("Import: %zu sounds converted, %zu skipped", soundsConverted, soundsSkipped);

    Rasterizer rasterizer(swf, index, drawnImageLimits(), &room);
    // Maps the shapes to the range 0.45 to 0.85 of the bar: 100 of 400 gives 0.55. Only every 50th
    // shape and the last one are reported, but cancel is passed on at each call, where false asks
    // the rasterizer to stop.
    const DrawProgress shapeProgress = [&](size_t done, size_t total) {
        if (done % 50 == 0 || done == total)
            reportProgress(progress, float(done) * 0.4f / float(total) + 0.45f,
                           "Drawing shapes " + std::to_string(done) + "/" + std::to_string(total));
        return !cancel;
    };
    if (!rasterizer.writeShapes(folder, kScale, shapeProgress)) {
        // A false result can mean a stop as well as a failed write, so cancel decides which text
        // is given.
        error = cancel ? "cancelled" : "could not write the shapes";
        return false;
    }
    if (cancelled()) return false;

    const std::vector<std::string> sheetClasses = sheetClassList(game);
    // A game without listed sheet classes skips this part, and the bar goes from 0.85 straight to
    // 0.99.
    if (!sheetClasses.empty()) {
        const DrawProgress sheetProgress = [&](size_t done, size_t total) {
            // Covers 0.85 to 0.99 of the bar, so 5 of 10 sheets gives 0.92.
            reportProgress(progress, float(done) * 0.14f / float(total) + 0.85f,
                           "Drawing sheets " + std::to_string(done) + "/" + std::to_string(total));
            return !cancel;
        };
        if (!rasterizer.writeSheets(folder, sheetClasses, kScale, sheetProgress)) {
            error = cancel ? "cancelled" : "could not write the sheets";
            return false;
        }
        if (cancelled()) return false;
    }

    reportProgress(progress, 0.99f, "Drawing fonts");
    // The counts are ignored here; the callback serves only to pass a cancel on to the rasterizer.
    if (!rasterizer.writeFonts(folder, kScale, [&](size_t, size_t) { return !cancel; })) {
        error = cancel ? "cancelled" : "could not write the fonts";
        return false;
    }

    const std::string manifest = manifestText(game, digest, width, height, swf.frameRate);
    if (!save("manifest.json", manifest.data(), manifest.size())) return false;
    // This is the last point where a cancel takes effect. Once commit() succeeds the new import is
    // in place, and the run reports success.
    if (cancelled()) return false;
    if (!staged.commit()) {
        error = "cannot replace " + gameFolder + ": " + SDL_GetError();
        return false;
    }
    reportProgress(progress, 1.0f, "Done");
    return true;
}

// The caller owns the importer and works with it through ImportRun.
std::unique_ptr<ImportRun> newImporter() { return std::make_unique<Importer>(); }

}  // namespace swfimport
