/*
 * Runs the whole app over a generated minimal game, on a clock that moves only when told to. The
 * constructor sets the SDL hints and writes the game data before start() builds the app;
 * driveClock() then takes the starting time from which steps() counts on.
 */
#include "GameInShell.h"

#include <gtest/gtest.h>

#include "MinimalGame.h"
#include "Offscreen.h"

namespace testsupport {

GameInShell::GameInShell(const char* renderer) {
    SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,1920,1080");
    // Override priority wins over an environment variable that names another driver.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderer, SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    writeMinimalGame(data.path() / "dk2");
}

GameInShell::~GameInShell() {
    // The app is destroyed while SDL is still up.
    app.reset();
    SDL_ResetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS);
    SDL_Quit();
}

engine::App& GameInShell::start(const std::vector<std::string>& args) {
    args_ = {"Ombrin", "--data", data.str(), "--game", "dk2"};
    args_.insert(args_.end(), args.begin(), args.end());
    argv_.clear();
    // Pointers are taken only once args_ is complete, since growing it could move the strings.
    for (std::string& a : args_) argv_.push_back(a.data());
    app = std::make_unique<engine::App>(
        [](const engine::GameStores& stores) { return std::make_unique<dumoGame::GameRootAdapter>(stores); });
    EXPECT_EQ(app->init(int(argv_.size()), argv_.data()), SDL_APP_CONTINUE);
    return *app;
}

void GameInShell::driveClock() {
    engine::AppProbe::settings(*app).fps_cap = 0;
    clock = SDL_GetTicksNS();
    // Start-up time is left out: the first pass comes exactly one stepNs later.
    engine::AppProbe::setLastPass(*app, clock);
}

void GameInShell::steps(int count) {
    for (int i = 0; i < count; ++i) {
        clock += engine::AppProbe::clock(*app).stepNs;
        EXPECT_EQ(app->iterate(clock), SDL_APP_CONTINUE);
    }
}

void GameInShell::pressKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.key = key;
    event.key.down = true;
    app->onEvent(event);
}

engine::App& GameInShell::pausedLevel(const std::string& window) {
    start({"--level", "6", "--window", window});
    driveClock();
    steps(10);
    pressKey(SDLK_P);
    // The key press is handled before these passes, 55 in all with the ten above.
    steps(45);
    return *app;
}

RgbaImage GameInShell::window() const { return imageOf(SDL_GetWindowSurface(engine::AppProbe::output(*app).window)); }

}  // namespace testsupport
