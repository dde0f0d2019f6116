#pragma once
// The game program's shell running the synthetic game, as the program runs
// it: SDL's own renderer on a plain framebuffer, as the shell's tests use it,
// and a display of 1920 x 1080 usable pixels.

#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "Fixtures.h"
#include "GameRootAdapter.h"

namespace testsupport {

class GameInShell {
public:
    GameInShell();
    ~GameInShell();
    GameInShell(const GameInShell&) = delete;
    GameInShell& operator=(const GameInShell&) = delete;

    // Starts the shell on the game with `args` after "--data <dir> --game dk2".
    engine::App& start(const std::vector<std::string>& args);
    dumoGame::GameRootAdapter& game() const { return static_cast<dumoGame::GameRootAdapter&>(*app->game); }

    TempDir data;
    std::unique_ptr<engine::App> app;

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

}  // namespace testsupport
