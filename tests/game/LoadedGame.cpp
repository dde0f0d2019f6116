#include "LoadedGame.h"

#include <gtest/gtest.h>

#include "MinimalGame.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "PointerState.h"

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
    root.reset();
    // Clips detached by the root's screens hold nothing of the root, but
    // they belong to this game's library.
    engine::MovieClip::flushDeferredDeletes();
}

bool LoadedGame::tick() { return root->updateScreens(engine::PointerState{}); }

std::string rowText(const dumoGame::data::PropRow& row) {
    std::string text;
    for (const dumoGame::data::PropValue& value : row) {
        if (!text.empty()) text += ",";
        text += value.type == 1 ? engine::numberToString(value.number) : "'" + value.text + "'";
    }
    return text;
}

}  // namespace testsupport
