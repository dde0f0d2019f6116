#pragma once
// A game played as the game program plays it, for the benchmarks: a hidden
// window of 1400 x 832 pixels (or the size OMBRIN_BENCH_WINDOW=WxH gives)
// showing the 700 x 416 stage, on one of SDL's renderers, with the program's
// memory functions and allocator settings, and a game root loaded from an
// imported game's folder with the program's stores.

#include <filesystem>
#include <memory>

#include "Audio.h"
#include "GameRootAdapter.h"
#include "Lang.h"
#include "MaskStack.h"
#include "MemoryBudget.h"
#include "PrefaultingAllocator.h"
#include "ShapeTextures.h"
#include "SheetStore.h"
#include "SymbolLibrary.h"
#include "TextRenderer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace benchgame {

class Screen {
public:
    // "opengl" or "software"; offscreen unless SDL_VIDEO_DRIVER says otherwise.
    explicit Screen(const char* rendererName);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Waits until everything drawn so far is in the window's pixels.
    void finish() const;
    // Presents the frame drawn, as the program does, and waits until it is shown.
    void present() const;

    // What the process keeps of the memory it freed, looked at as the
    // program looks at it once a level's first frame is drawn.
    engine::FreedMemory freedMemory{engine::FreedMemory::kProgramBound};

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// The game of `gameDir` loaded as the program loads it, shapes and sheets at 2x.
struct Game {
    Game(SDL_Renderer* renderer, const std::filesystem::path& gameDir);
    ~Game();

    // One frame of the level and the screens over it, as the program draws it.
    void drawFrame();
    // After a frame, what the program does once a level's set-up or end is
    // followed by one.
    void lookAtFreedMemory(engine::FreedMemory& freed);

    engine::MemoryBudget memory;  // as the program's, lent to the stores
    engine::SymbolLibrary symbols;
    engine::SheetStore sheets{&memory};
    engine::ShapeTextures shapes{&memory};
    engine::TextRenderer text{&memory};
    engine::Audio audio{&memory};  // never opened
    engine::Lang lang;
    engine::MaskStack masks;
    std::unique_ptr<dumoGame::GameRootAdapter> adapter;
    dumoGame::GameRoot* root = nullptr;
};

}  // namespace benchgame
