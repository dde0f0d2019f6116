#pragma once
// A game root over the minimal imported game of the test support, loaded as
// the game program loads one: its symbols from symbols.bin, then the root
// with the program's stores (no window: no renderer, sheets or shapes).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Audio.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "Lang.h"
#include "MovieClip.h"
#include "Offscreen.h"
#include "PropValue.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "SheetStore.h"
#include "SymbolLibrary.h"

namespace testsupport {

struct LoadedGame {
    // Writes `files` as the game folder and makes the root; with `load`, also
    // runs loadGameData and keeps its result. A level is drawn on `renderer`
    // from `sheets`, which first reads the game's sheet index.
    explicit LoadedGame(const std::map<std::string, std::string>& files, bool load = true,
                        SDL_Renderer* renderer = nullptr, engine::SheetStore* sheets = nullptr);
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

// The minimal game's files with a symbol library that exports nothing: no
// screen's symbol is there.
std::map<std::string, std::string> gameWithoutSymbols();

// A level row as text, to compare rows whole: numbers bare, texts quoted ("'Coin',4,9").
std::string rowText(const dumoGame::data::PropRow& row);

// The named child of the clip; a missing one, or a missing clip, fails the test and gives null.
inline engine::MovieClip* childOf(const engine::MovieClip* clip, const std::string& name) {
    EXPECT_NE(clip, nullptr);
    engine::MovieClip* child = clip ? clip->getChildByName(name) : nullptr;
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The text that code set on the clip's field `name`; "<unset>" when none.
inline std::string textOf(const engine::MovieClip& clip, const std::string& name) {
    for (const auto& [key, value] : clip.textOverrides)
        if (key == name) return value;
    return "<unset>";
}

// The loaded game drawn on the renderer named by the test's parameter, with
// the shape textures of its import.
class DrawnGame : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen);
        shapes.init(screen.renderer(), game.gameDir().string(), 2);
        game.root->shapes = &shapes;
    }

    // A cleared black target of that size, `draw` run with a plain context, and what it shows.
    template <typename Draw>
    RgbaImage drawn(int width, int height, Draw&& draw) {
        screen.target(width, height, {0, 0, 0, 255});
        engine::RenderContext context{screen.renderer(), game.root->symbols, &shapes, nullptr, false, 1, nullptr, false};
        draw(context);
        return screen.read();
    }

    OffscreenRenderer screen{GetParam(), 200, 100};
    LoadedGame game;
    engine::ShapeTextures shapes;
};

// A loaded game that draws its levels on `renderer`, from its own sheets.
struct DrawnLevel {
    DrawnLevel(SDL_Renderer* renderer, const std::map<std::string, std::string>& files)
        : game(files, true, renderer, &sheets) {}

    engine::SheetStore sheets;  // outlives the root, which draws from it
    LoadedGame game;
};

}  // namespace testsupport
