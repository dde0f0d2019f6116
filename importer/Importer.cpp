#include "Importer.h"

#include <cstdio>
#include <cstring>

#include <SDL3/SDL.h>

#include "FrameScripts.h"
#include "GameTables.h"
#include "Levels.h"
#include "Rasterizer.h"
#include "Sounds.h"
#include "Swf.h"
#include "SwfIndex.h"
#include "SymbolsWriter.h"

namespace swfimport {
namespace {

// Art is drawn at twice the stage's size.
constexpr int kScale = 2;

constexpr const char* kNotSupported = "this file is not one of the supported Dumo Kesto games";

// No release of a game comes near this; refusing bigger files keeps a wrong
// choice in the file dialog from exhausting memory.
constexpr Sint64 kMaxFileSize = Sint64(1) << 30;

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    SDL_PathInfo info;
    if (SDL_GetPathInfo(path.c_str(), &info) && info.size > Uint64(kMaxFileSize)) {
        error = "cannot read the file: the file is too large";
        return false;
    }
    size_t size = 0;
    void* data = SDL_LoadFile(path.c_str(), &size);
    if (!data) {
        error = std::string("cannot read the file: ") + SDL_GetError();
        return false;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.assign(p, p + size);
    SDL_free(data);
    return true;
}

// The stage size that makes an unknown copy acceptable as the expected game.
bool stageFits(const char* id, int width, int height) {
    if (std::strcmp(id, "dk1") == 0) return width == 550 && height == 400;
    return width == 700 && height == 416;
}

const SupportedGame* identify(const std::string& digest, int width, int height, const std::string& gameId,
                              std::string& error) {
    int count = 0;
    const SupportedGame* games = supportedGames(count);
    const SupportedGame* match = nullptr;
    for (int i = 0; i < count; ++i) {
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
    if (!gameId.empty() && gameId != match->id) {
        error = std::string("this file is ") + match->title;
        return nullptr;
    }
    return match;
}

std::string manifestText(const std::string& id, const std::string& digest, int width, int height, double fps) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer,
                                "{\n  \"game\": \"%s\",\n  \"sha256\": \"%s\",\n"
                                "  \"stage\": {\"width\": %d, \"height\": %d, \"fps\": %g},\n"
                                "  \"importer\": 1\n}\n",
                                id.c_str(), digest.c_str(), width, height, fps);
    if (n < 0 || size_t(n) >= sizeof buffer) return {};
    return std::string(buffer, size_t(n));
}

void saveText(const std::string& path, const std::string& text) {
    SDL_SaveFile(path.c_str(), text.data(), text.size());
}

// A game counts as imported once its symbols.bin exists, so the file is
// written under a temporary name and moved into place only when the whole
// import has succeeded; a failed or cancelled import leaves no trace of it.
class PendingSymbols {
public:
    explicit PendingSymbols(const std::string& folder)
        : temporary_(folder + "/symbols.bin.tmp"), final_(folder + "/symbols.bin") {}
    ~PendingSymbols() {
        if (written_) SDL_RemovePath(temporary_.c_str());
    }
    PendingSymbols(const PendingSymbols&) = delete;
    PendingSymbols& operator=(const PendingSymbols&) = delete;

    bool write(const std::vector<uint8_t>& bytes) {
        written_ = SDL_SaveFile(temporary_.c_str(), bytes.data(), bytes.size());
        return written_;
    }

    bool commit() {
        if (!SDL_RenamePath(temporary_.c_str(), final_.c_str())) return false;
        written_ = false;
        return true;
    }

private:
    std::string temporary_;
    std::string final_;
    bool written_ = false;
};

bool symbolsError(std::string& error) {
    error = std::string("cannot write symbols.bin: ") + SDL_GetError();
    return false;
}

}  // namespace

void reportProgress(const ProgressCallback& progress, float fraction, const std::string& text) {
    if (progress) progress(Progress{fraction, text});
}

bool Importer::run(const std::string& swfPath, const std::string& outDir, const ProgressCallback& progress,
                   const std::string& gameId) {
    reportProgress(progress, 0.0f, "Reading file");
    std::vector<uint8_t> file;
    if (!readWholeFile(swfPath, file, error)) return false;

    reportProgress(progress, 0.05f, "Identifying the game");
    const std::string digest = sha256Hex(file.data(), file.size());
    Swf swf;
    if (!swf.load(std::move(file), error)) return false;
    const int width = int((int64_t(swf.frameRect.xMax) - swf.frameRect.xMin) / 20);
    const int height = int((int64_t(swf.frameRect.yMax) - swf.frameRect.yMin) / 20);
    const SupportedGame* row = identify(digest, width, height, gameId, error);
    if (!row) return false;
    game = row->id;
    const std::string folder = outDir + "/" + game;
    if (!SDL_CreateDirectory(folder.c_str())) {
        error = "cannot create " + folder + ": " + SDL_GetError();
        return false;
    }

    reportProgress(progress, 0.1f, "Reading characters");
    const SwfIndex index = indexSwf(swf);
    if (cancel) {
        error = "cancelled";
        return false;
    }

    reportProgress(progress, 0.2f, "Converting timelines");
    PendingSymbols symbols(folder);
    if (!symbols.write(writeSymbols(swf, index))) return symbolsError(error);

    // Every reader of the bytecode works from one parse of its blocks.
    const std::vector<Abc> blocks = parseBlocks(index.abcTags);

    reportProgress(progress, 0.4f, "Decoding levels");
    std::string levelsError;
    const std::string levels = decodeLevels(index, blocks, levelsError);
    if (!levels.empty()) saveText(folder + "/levels.xml", levels);
    else SDL_Log("Import: no levels.xml (%s)", levelsError.c_str());

    reportProgress(progress, 0.42f, "Reading game tables");
    const size_t fieldsLeftOut = writeGameTables(blocks, folder);
    SDL_Log("Import: game tables written (%zu statements skipped)", fieldsLeftOut);

    reportProgress(progress, 0.43f, "Converting frame scripts");
    size_t skippedStatements = 0;
    saveText(folder + "/framescripts.txt", frameScriptsText(blocks, skippedStatements));
    SDL_Log("Import: frame scripts converted (%zu statements skipped)", skippedStatements);

    reportProgress(progress, 0.44f, "Converting sounds");
    size_t soundsSkipped = 0;
    const size_t soundsConverted = convertSounds(index, folder, soundsSkipped);
    SDL_Log("Import: %zu sounds converted, %zu skipped", soundsConverted, soundsSkipped);

    Rasterizer rasterizer(swf, index);
    const DrawProgress shapeProgress = [&](size_t done, size_t total) {
        if (done % 50 == 0 || done == total)
            reportProgress(progress, float(done) * 0.4f / float(total) + 0.45f,
                           "Drawing shapes " + std::to_string(done) + "/" + std::to_string(total));
        return !cancel;
    };
    if (!rasterizer.writeShapes(folder, kScale, shapeProgress)) {
        error = cancel ? "cancelled" : "could not write the shapes";
        return false;
    }

    const std::vector<std::string> sheetClasses = sheetClassList(game);
    if (!sheetClasses.empty()) {
        const DrawProgress sheetProgress = [&](size_t done, size_t total) {
            reportProgress(progress, float(done) * 0.14f / float(total) + 0.85f,
                           "Drawing sheets " + std::to_string(done) + "/" + std::to_string(total));
            return !cancel;
        };
        if (!rasterizer.writeSheets(folder, sheetClasses, kScale, sheetProgress)) {
            error = cancel ? "cancelled" : "could not write the sheets";
            return false;
        }
    }

    reportProgress(progress, 0.99f, "Drawing fonts");
    if (!rasterizer.writeFonts(folder, kScale)) {
        error = "could not write the fonts";
        return false;
    }

    saveText(folder + "/manifest.json", manifestText(game, digest, width, height, swf.frameRate));
    if (!symbols.commit()) return symbolsError(error);
    reportProgress(progress, 1.0f, "Done");
    return true;
}

}  // namespace swfimport
