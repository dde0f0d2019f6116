/*
 * Writes a game folder into a temporary directory and builds a playable root over it. The
 * constructor's order matters: the files come first, then the sheet index and the symbols read
 * from them, then the root that takes pointers to those stores, and last the optional data load.
 */
#include "LoadedGame.h"

#include <gtest/gtest.h>

#include "IndexedSwf.h"
#include "MinimalGame.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "PointerState.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

namespace testsupport {

LoadedGame::LoadedGame() : LoadedGame(minimalGameFiles()) {}

LoadedGame::LoadedGame(const std::map<std::string, std::string>& files, bool load, SDL_Renderer* renderer,
                       engine::SheetStore* sheets) {
    writeGameFiles(gameDir(), files);
    if (sheets) {
        const LogCapture quiet;
        sheets->loadIndex(renderer, gameDir().string(), 1);
    }
    {
        // The capture lives only for this block, so log lines of the later loadGameData are not
        // caught by it.
        const LogCapture quiet;
        symbols.loadSymbols((gameDir() / "symbols.bin").string());
    }
    audio.setSoundsDir((gameDir() / "sounds").string());
    lang.setLanguage("en");
    root = std::make_unique<dumoGame::GameRoot>(renderer, sheets, &symbols, nullptr, nullptr, &audio);
    root->lang = &lang;
    if (load) loaded = root->loadGameData(gameDir().string());
}

LoadedGame::~LoadedGame() {
    // The root goes first so that clips it detaches are already queued for the flush, which must
    // run while the symbols member still exists.
    root.reset();
    // Clips detached by the root's screens hold nothing of the root, but
    // they belong to this game's library.
    engine::MovieClip::flushDeferredDeletes();
}

bool LoadedGame::tick() { return root->updateScreens(engine::PointerState{}); }

std::map<std::string, std::string> gameWithoutSymbols() {
    SwfBuilder movie;
    movie.tag(defineShape(1, swfimport::Rect{0, 200, 0, 200}));
    // An empty list leaves shape 1 defined but exported under no name.
    movie.tag(symbolClass({}));
    movie.showFrame();
    std::map<std::string, std::string> files = minimalGameFiles();
    const std::vector<uint8_t> symbols = symbolsOf(movie.build());
    files["symbols.bin"] = std::string(symbols.begin(), symbols.end());
    return files;
}

std::string rowText(const dumoGame::data::PropRow& row) {
    std::string text;
    for (const dumoGame::data::PropValue& value : row) {
        // An empty text still adds two quotes, so only the first value goes without a comma: texts
        // "" and "a" give '','a'.
        if (!text.empty()) text += ",";
        text += value.type == 1 ? engine::numberToString(value.number) : "'" + value.text + "'";
    }
    return text;
}

}  // namespace testsupport
