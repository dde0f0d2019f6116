#include "GameInShell.h"

#include <gtest/gtest.h>

#include "MinimalGame.h"

namespace testsupport {

GameInShell::GameInShell() {
    SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,1920,1080");
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    writeMinimalGame(data.path() / "dk2");
}

GameInShell::~GameInShell() {
    app.reset();
    SDL_ResetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS);
    SDL_Quit();
}

engine::App& GameInShell::start(const std::vector<std::string>& args) {
    args_ = {"Ombrin", "--data", data.str(), "--game", "dk2"};
    args_.insert(args_.end(), args.begin(), args.end());
    argv_.clear();
    for (std::string& a : args_) argv_.push_back(a.data());
    app = std::make_unique<engine::App>(
        [](const engine::GameStores& stores) { return std::make_unique<dumoGame::GameRootAdapter>(stores); });
    EXPECT_EQ(app->init(int(argv_.size()), argv_.data()), SDL_APP_CONTINUE);
    return *app;
}

}  // namespace testsupport
