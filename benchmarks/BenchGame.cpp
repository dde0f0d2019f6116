/*
 * Builds the setting the benchmarks draw in: SDL started with a hidden window and a renderer, and
 * a game loaded from a folder to draw through that renderer. A Screen has to exist before a Game
 * is made and outlast it, since the Game borrows its renderer and the Screen's end shuts SDL down.
 * Each frame is drawn by the Game, then finished or presented by the Screen.
 */
#include "BenchGame.h"

#include <cstdlib>

#include <SDL3/SDL.h>

#include "Game.h"
#include "GameRoot.h"
#include "RenderContext.h"
#include "StartupHints.h"

namespace benchgame {

namespace {

constexpr int kStageWidth = 700, kStageHeight = 416;

// The window's size: the game program's own, or OMBRIN_BENCH_WINDOW=WxH.
SDL_Point windowSize() {
    SDL_Point size{2 * kStageWidth, 2 * kStageHeight};
    const char* asked = SDL_getenv("OMBRIN_BENCH_WINDOW");
    SDL_Point read{};
    // Both numbers must be read and positive: "1400x" or "0x832" leaves the default of 1400 x 832.
    if (asked && SDL_sscanf(asked, "%dx%d", &read.x, &read.y) == 2 && read.x > 0 && read.y > 0) size = read;
    return size;
}

}  // namespace

Screen::Screen(const char* rendererName) {
    // SDL's memory functions and the allocator's settings of the program.
    engine::keepFreedMemory();
    engine::usePrefaultingAllocator();
    // Set before SDL_Init, which picks the video driver by this hint.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    // The window presents the renderer's frames as the program's does.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, rendererName);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    engine::presentSoftwareFramesDirectly();
    if (!SDL_Init(SDL_INIT_VIDEO)) std::abort();
    engine::requestPlainWindowSurface();
    const SDL_Point size = windowSize();
    window_ = SDL_CreateWindow("bench", size.x, size.y, SDL_WINDOW_HIDDEN);
    // A failed window leaves the renderer null too, so one check below catches both.
    renderer_ = window_ ? SDL_CreateRenderer(window_, rendererName) : nullptr;
    if (!renderer_) {
        SDL_Log("No %s renderer: %s", rendererName, SDL_GetError());
        std::abort();
    }
    // Drawing stays in stage units: a 1400 x 1000 window scales them by 2 and leaves bars of 84
    // pixels above and below.
    SDL_SetRenderLogicalPresentation(renderer_, kStageWidth, kStageHeight, SDL_LOGICAL_PRESENTATION_LETTERBOX);
}

Screen::~Screen() {
    // The renderer goes before its window, and both before SDL_Quit.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Screen::finish() const { engine::finishDrawing(renderer_); }

void Screen::present() const {
    SDL_RenderPresent(renderer_);
    finish();
}

Game::Game(SDL_Renderer* renderer, const std::filesystem::path& gameDir) {
    const std::string directory = gameDir.string();
    symbols.loadSymbols(directory + "/symbols.bin");
    symbols.loadFrameScripts(directory + "/framescripts.txt");
    shapes.init(renderer, directory, 2);
    text.load(renderer, directory);
    sheets.loadIndex(renderer, directory, 2);
    audio.setSoundsDir(directory + "/sounds");
    lang.setLanguage("en");
    // Holds the addresses of this Game's own members, so they must outlive the adapter.
    const engine::GameStores stores{renderer, &sheets, &symbols, &shapes, &text, &audio, &lang, &masks, &memory};
    adapter = std::make_unique<dumoGame::GameRootAdapter>(stores);
    std::vector<std::string> unread;
    if (!adapter->loadData(directory, unread)) std::abort();
    root = &adapter->root();
}

Game::~Game() {
    // The adapter goes first, so the flush runs after its teardown, while the stores still exist;
    // `root` dangles from here.
    adapter.reset();
    engine::MovieClip::flushDeferredDeletes();
}

void Game::drawFrame() {
    SDL_Renderer* renderer = root->renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The level is drawn first so that the screens cover it.
    if (adapter->levelActive()) adapter->renderLevel(1, true);
    adapter->renderScreens(1, true);
}

void Game::lookAtFreedMemory(engine::FreedMemory& freed) {
    switch (adapter->takeLevelChange()) {
    case engine::LevelChange::none: return;
    case engine::LevelChange::setUp: freed.giveBackOverBoundAtLevel(); return;
    case engine::LevelChange::left: freed.giveBackOverBound(); return;
    }
}

}  // namespace benchgame
