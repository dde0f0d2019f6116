#pragma once
// Starts the application shell as the program does, with a RecordingGame as
// its game, a data directory of its own and the offscreen video driver.

#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "AppProbe.h"
#include "Fixtures.h"
#include "RecordingGame.h"
#include "SwfBuilder.h"

namespace testsupport {

class AppHarness : public ::testing::Test {
protected:
    // The display's usable area is 1920 x 1080, which holds the window of
    // twice the stage that the tests' frames are drawn in (the offscreen
    // driver's own display, 1024 x 768, does not); a test may set another.
    AppHarness();
    ~AppHarness() override;

    // Writes the symbols.bin of `movie` as the game `id`'s, which the shell can load.
    void importGame(const std::string& id = "dk2", const SwfBuilder& movie = SwfBuilder());
    // Makes and starts the shell with "--data <data dir>" and `args`; the
    // start-up's result must be "continue".
    engine::App& start(const std::vector<std::string>& args);
    // The same without the data option.
    engine::App& startWithoutData(const std::vector<std::string>& args);
    // A game running a level of `rooms` rooms, in mode Game.
    engine::App& startLevel(int32_t rooms = 5, const std::vector<std::string>& args = {});

    std::string dataDir() const { return data.str(); }

    // Synthetic input events as SDL delivers them to the shell's window.
    SDL_Event mouseButton(bool down, Uint8 button, float x, float y) const;
    SDL_Event mouseMotion(float x, float y, float dx, float dy, SDL_MouseButtonFlags buttons) const;
    // A finger event at a position given as fractions of the window.
    SDL_Event finger(Uint32 type, float fx, float fy) const;

    TempDir data;
    GameRecord record;
    std::string settingsText;  // when not empty, the settings.ini that the next start reads
    engine::GameFilesCheck filesCheck;  // what the next start's picker checks before PLAY
    std::unique_ptr<engine::App> app;

private:
    engine::App& startWith(std::vector<std::string> args);

    std::vector<std::string> strings_;
    std::vector<char*> argv_;
};

SDL_Event keyDown(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN);
SDL_Event textInput(const char* text);

}  // namespace testsupport
