#pragma once
// A game root over the minimal imported game of the test support, loaded as
// the game program loads one: its symbols from symbols.bin, then the root
// with the program's stores (no window: no renderer, sheets or shapes).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Audio.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "Lang.h"
#include "SymbolLibrary.h"

namespace testsupport {

struct LoadedGame {
    // Writes `files` as the game folder and makes the root; with `load`, also
    // runs loadGameData and keeps its result.
    explicit LoadedGame(const std::map<std::string, std::string>& files, bool load = true);
    LoadedGame();
    ~LoadedGame();

    std::filesystem::path gameDir() const { return dir.path() / "dk2"; }
    // One screen update with no pointer.
    bool tick();

    TempDir dir;
    engine::SymbolLibrary symbols;
    engine::Audio audio;  // never opened: sounds are made but not heard
    engine::Lang lang;
    std::unique_ptr<dumoGame::GameRoot> root;
    bool loaded = false;
};

}  // namespace testsupport
