#pragma once
// The game program's shell running the synthetic game, as the program runs
// it: SDL's own renderer on a plain framebuffer, as the shell's tests use it,
// or another of SDL's renderers, and a display of 1920 x 1080 usable pixels.

#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "AppProbe.h"
#include "Fixtures.h"
#include "GameRootAdapter.h"
#include "RgbaImage.h"

namespace testsupport {

class GameInShell {
public:
    explicit GameInShell(const char* renderer = "software");
    ~GameInShell();
    GameInShell(const GameInShell&) = delete;
    GameInShell& operator=(const GameInShell&) = delete;

    // Starts the shell on the game with `args` after "--data <dir> --game dk2".
    engine::App& start(const std::vector<std::string>& args);
    dumoGame::GameRootAdapter& game() const {
        return static_cast<dumoGame::GameRootAdapter&>(*engine::AppProbe::session(*app).game);
    }

    // The time of the main loop's passes is the test's from now on, and the
    // frame-rate cap is off.
    void driveClock();
    // Passes of the main loop, one logic step of time apart.
    void steps(int count);
    // A key pressed, as the window delivers it.
    void pressKey(SDL_Keycode key);
    // Level 6 in a window of that size, its pause menu opened and come to
    // rest after the level ran a little; the clock driven.
    engine::App& pausedLevel(const std::string& window);
    // The window's pixels as the last frame left them: SDL's software
    // renderer draws into them.
    RgbaImage window() const;

    TempDir data;
    std::unique_ptr<engine::App> app;
    uint64_t clock = 0;  // of the last pass, once driven

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

}  // namespace testsupport
