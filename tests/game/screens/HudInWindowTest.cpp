// The HUD's menu button pressed as a user presses it: the game program's
// shell runs the game in a window of its own shape, and a mouse click or a
// touch on the button, given to the shell as SDL gives it, reaches the HUD
// past the options gear and opens the pause menu.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App.h"
#include "AppProbe.h"
#include "GameInShell.h"
#include "GameRoot.h"
#include "GameRootAdapter.h"
#include "LogCapture.h"

namespace {

using engine::AppProbe;

// The minimal game's HUD places its menu button at (650, 10), 40 x 20 units.
constexpr float kMenuButtonX = 650, kMenuButtonY = 10, kMenuButtonW = 40, kMenuButtonH = 20;

struct HudPress {
    const char* window;
    bool finger;
};

class HudInWindow : public ::testing::TestWithParam<HudPress> {
protected:
    // The shell with the game, in level 6 at the window's shape.
    engine::App& startLevel(const std::string& window) { return shell.start({"--level", "6", "--window", window}); }

    testsupport::GameInShell shell;
};

TEST_P(HudInWindow, APressOnTheMenuButtonOpensThePauseMenu) {
    const HudPress press = GetParam();
    engine::App& running = startLevel(press.window);
    ASSERT_NE(AppProbe::session(running).game, nullptr);
    dumoGame::GameRootAdapter& game = shell.game();
    for (int step = 0; step < 10; ++step) running.tick();
    ASSERT_TRUE(game.levelActive());
    ASSERT_FALSE(game.isBusy());
    // The frame the user sees, where the stage is widened to the window's shape.
    running.render(1);
    running.render(1);

    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(AppProbe::output(running).window, &windowWidth, &windowHeight);
    SDL_GetRenderOutputSize(AppProbe::output(running).renderer, &outputWidth, &outputHeight);
    EXPECT_EQ(std::to_string(windowWidth) + "x" + std::to_string(windowHeight), press.window);
    // The HUD's part right of x 222 moves by twice the widening to the right edge.
    const float shift = 2 * AppProbe::output(running).widescreenExtra;
    float left = 0, top = 0, right = 0, bottom = 0;
    SDL_Renderer* renderer = AppProbe::output(running).renderer;
    SDL_RenderCoordinatesToWindow(renderer, kMenuButtonX + shift, kMenuButtonY, &left, &top);
    SDL_RenderCoordinatesToWindow(renderer, kMenuButtonX + kMenuButtonW + shift, kMenuButtonY + kMenuButtonH, &right,
                                  &bottom);
    const float x = (left + right) / 2;
    const float y = (top + bottom) / 2;

    // The gear is drawn clear of the button.
    const engine::OptionsOverlay::Layout gear =
        AppProbe::panels(running).options.layout(float(outputWidth), float(outputHeight));
    const float dx = std::max({left - gear.buttonX, 0.0f, gear.buttonX - right});
    const float dy = std::max({top - gear.buttonY, 0.0f, gear.buttonY - bottom});
    EXPECT_GT(std::hypot(dx, dy), 1.25f * gear.buttonRadius);

    const testsupport::LogCapture log;
    SDL_Event event{};
    if (press.finger) {
        event.tfinger.windowID = SDL_GetWindowID(AppProbe::output(running).window);
        event.tfinger.x = x / float(windowWidth);
        event.tfinger.y = y / float(windowHeight);
        event.type = SDL_EVENT_FINGER_DOWN;
    } else {
        event.button.windowID = SDL_GetWindowID(AppProbe::output(running).window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        event.button.down = true;
        event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    }
    running.onEvent(event);
    running.tick();
    event.type = press.finger ? SDL_EVENT_FINGER_UP : SDL_EVENT_MOUSE_BUTTON_UP;
    if (!press.finger) event.button.down = false;
    running.onEvent(event);
    running.tick();

    EXPECT_FALSE(AppProbe::panels(running).options.open) << "the gear took the press";
    EXPECT_TRUE(game.isBusy());
    EXPECT_EQ(game.root().apiScreen, "PauseMenu");
    EXPECT_TRUE(log.contains("API screen: PauseMenu"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudInWindow,
                         ::testing::Values(HudPress{"1400x832", false}, HudPress{"1920x1080", false},
                                           HudPress{"1920x1080", true}, HudPress{"800x800", true}),
                         [](const ::testing::TestParamInfo<HudPress>& info) {
                             return std::string(info.param.finger ? "Touch" : "Click") + "At" + info.param.window;
                         });

}  // namespace
