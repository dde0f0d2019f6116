// Event routing with synthetic events, the gamepad's menu keys, the frame's
// stage and the capture.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "ImportHelpers.h"
#include "LogCapture.h"
#include "RgbaImage.h"
#include "SaveFile.h"
#include "SwfTags.h"

using namespace engine;
using testsupport::AppHarness;
using testsupport::keyDown;
using testsupport::LogCapture;
using testsupport::textInput;

namespace {

using Calls = std::vector<std::string>;

using Image = testsupport::RgbaImage;
using Pixel = std::array<uint8_t, 4>;
using testsupport::loadPng;

SDL_Event gamepadAxis(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
    event.gaxis.axis = axis;
    event.gaxis.value = value;
    return event;
}

SDL_Event gamepadButton(Uint8 button) {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    event.gbutton.button = button;
    event.gbutton.down = true;
    return event;
}

}  // namespace

using AppEvents = AppHarness;

TEST_F(AppEvents, EscapeQuitsFromEveryModeEvenDuringNameEntry) {
    App& running = startLevel();
    for (AppMode mode : {AppMode::Launcher, AppMode::Game, AppMode::SheetViewer, AppMode::SymbolViewer,
                         AppMode::Import}) {
        AppProbe::setMode(running, mode);
        EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE)), SDL_APP_SUCCESS) << int(mode);
        EXPECT_EQ(running.onEvent(keyDown(SDLK_AC_BACK)), SDL_APP_SUCCESS) << int(mode);
    }
    AppProbe::setMode(running, AppMode::Game);
    record.wantsTextInput = true;
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE)), SDL_APP_SUCCESS);
    EXPECT_TRUE(record.callsStartingWith("textKey").empty());

    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    EXPECT_EQ(running.onEvent(quit), SDL_APP_SUCCESS);
}

TEST_F(AppEvents, NameEntryTakesTextAndKeysBeforeTheProgramsKeys) {
    App& running = startLevel();
    record.wantsTextInput = true;
    EXPECT_EQ(running.onEvent(textInput("Zoë")), SDL_APP_CONTINUE);
    EXPECT_EQ(running.onEvent(keyDown(SDLK_BACKSPACE)), SDL_APP_CONTINUE);
    EXPECT_EQ(running.onEvent(keyDown(SDLK_TAB)), SDL_APP_CONTINUE);
    EXPECT_EQ(record.calls, (Calls{"textInput Zoë", "textKey 8", "textKey 9"}));
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Game);  // Tab went to the text, not to the mode

    record.wantsTextInput = false;
    record.clearCalls();
    running.onEvent(textInput("x"));
    running.onEvent(keyDown(SDLK_TAB));
    EXPECT_TRUE(record.calls.empty());
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::SheetViewer);
}

TEST_F(AppEvents, ThePointerFollowsTheGameButNeverTheGamePicker) {
    App& running = startLevel();
    AppProbe::setMode(running, AppMode::Launcher);
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, 700, 416));
    running.onEvent(finger(SDL_EVENT_FINGER_DOWN, 0.5f, 0.5f));
    EXPECT_EQ(AppProbe::input(running).pointer.x, -1);
    EXPECT_FALSE(AppProbe::input(running).pointer.down);

    AppProbe::setMode(running, AppMode::Game);
    // The 1400 x 832 window shows the 700 x 416 stage at twice its size.
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, 700, 416));
    EXPECT_EQ(AppProbe::input(running).pointer.x, 350);
    EXPECT_EQ(AppProbe::input(running).pointer.y, 208);
    EXPECT_TRUE(AppProbe::input(running).pointer.down && AppProbe::input(running).pointer.pressed);
    running.onEvent(mouseMotion(100, 50, -600, -366, SDL_BUTTON_LMASK));
    EXPECT_EQ(AppProbe::input(running).pointer.x, 50);
    EXPECT_EQ(AppProbe::input(running).pointer.y, 25);
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, 100, 50));
    EXPECT_FALSE(AppProbe::input(running).pointer.down);
    EXPECT_TRUE(AppProbe::input(running).pointer.released);

    // Other buttons move the point only.
    running.tick();
    running.onEvent(mouseButton(true, SDL_BUTTON_RIGHT, 200, 100));
    EXPECT_EQ(AppProbe::input(running).pointer.x, 100);
    EXPECT_FALSE(AppProbe::input(running).pointer.down || AppProbe::input(running).pointer.pressed);

    // Fingers are placed on the stage the same way.
    running.onEvent(finger(SDL_EVENT_FINGER_DOWN, 0.25f, 0.5f));
    EXPECT_EQ(AppProbe::input(running).pointer.x, 175);
    EXPECT_EQ(AppProbe::input(running).pointer.y, 208);
    EXPECT_TRUE(AppProbe::input(running).pointer.down && AppProbe::input(running).pointer.pressed);
    running.onEvent(finger(SDL_EVENT_FINGER_UP, 0.25f, 0.5f));
    EXPECT_TRUE(AppProbe::input(running).pointer.released);
    EXPECT_FALSE(AppProbe::input(running).pointer.down);
}

TEST_F(AppEvents, TheWidescreenMarginShiftsThePointer) {
    SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,1920,1080");
    App& running = startLevel(5, {"--window", "1920x1080"});
    SDL_ResetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS);
    running.render(1);
    ASSERT_EQ(AppProbe::output(running).widescreenExtra, 19);
    int width = 0;
    int height = 0;
    SDL_RendererLogicalPresentation presentation;
    SDL_GetRenderLogicalPresentation(AppProbe::output(running).renderer, &width, &height, &presentation);
    EXPECT_EQ(width, 738);
    EXPECT_EQ(height, 416);
    EXPECT_EQ(record.callsStartingWith("setWidescreenExtra"), Calls{"setWidescreenExtra 19"});
    // The left edge of the window is 19 units left of the stage.
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, 0, 540));
    EXPECT_NEAR(AppProbe::input(running).pointer.x, -19, 1);

    // A busy screen takes the plain stage.
    record.busy = true;
    running.render(1);
    EXPECT_EQ(AppProbe::output(running).widescreenExtra, 0);
    SDL_GetRenderLogicalPresentation(AppProbe::output(running).renderer, &width, &height, &presentation);
    EXPECT_EQ(width, 700);
}

TEST(Widescreen, TheStageWidensToTheOutputsShapeWithinLimits) {
    const struct {
        int width, height;
        float extra;
    } cases[] = {
        {1920, 1080, 19}, {1400, 832, 0}, {1024, 768, 0},  {3840, 1080, 190},
        {2560, 1080, 143}, {700, 0, 0},    {0, 416, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widescreenExtraFor(c.width, c.height, 700, 416), c.extra) << c.width << "x" << c.height;
}

TEST_F(AppEvents, TheProgramsKeysActOnTheGame) {
    App& running = startLevel(5);
    const struct {
        SDL_Keycode key;
        bool busy;
        bool levelActive;
        Calls calls;
    } cases[] = {
        {SDLK_P, false, true, {"openPauseMenu"}},
        {SDLK_P, true, true, {}},
        {SDLK_P, false, false, {}},
        {SDLK_LEFTBRACKET, false, true, {"changeRoom 4"}},  // from room 0 to the last
        {SDLK_RIGHTBRACKET, false, true, {"changeRoom 1"}},
        {SDLK_RIGHTBRACKET, false, false, {"changeRoom 1"}},
        {SDLK_A, false, true, {}},
    };
    for (const auto& c : cases) {
        record.clearCalls();
        record.roomIndex = 0;
        record.busy = c.busy;
        record.levelActive = c.levelActive;
        EXPECT_EQ(running.onEvent(keyDown(c.key)), SDL_APP_CONTINUE);
        EXPECT_EQ(record.calls, c.calls) << SDL_GetKeyName(c.key);
    }

    const bool interpolation = AppProbe::session(running).settings.interpolation;
    running.onEvent(keyDown(SDLK_I));
    EXPECT_NE(AppProbe::session(running).settings.interpolation, interpolation);
    AppProbe::settings(running).fps_cap = 120;
    running.onEvent(keyDown(SDLK_F));
    EXPECT_EQ(AppProbe::session(running).settings.fps_cap, 0);
}

TEST_F(AppEvents, TabCyclesTheModes) {
    App& running = start({});
    running.onEvent(keyDown(SDLK_TAB));
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Import);  // no game to show
    running.onEvent(keyDown(SDLK_TAB));
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
    app.reset();
    SDL_Quit();

    App& withGame = startLevel();
    AppProbe::setMode(withGame, AppMode::Launcher);
    const AppMode order[] = {AppMode::Game, AppMode::SheetViewer, AppMode::SymbolViewer, AppMode::Import,
                             AppMode::Launcher};
    for (AppMode expected : order) {
        withGame.onEvent(keyDown(SDLK_TAB));
        EXPECT_EQ(AppProbe::session(withGame).mode, expected);
    }
}

TEST_F(AppEvents, ADragMovesTheDeveloperCameraAndIsNoTap) {
    App& running = startLevel();
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, 100, 100));
    running.onEvent(mouseMotion(120, 90, 20, -10, SDL_BUTTON_LMASK));
    // Stage units per window pixel: 416 / 832.
    EXPECT_EQ(AppProbe::views(running).devCameraDrag[0], 10);
    EXPECT_EQ(AppProbe::views(running).devCameraDrag[1], -5);
    EXPECT_TRUE(AppProbe::views(running).dragged);
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, 120, 90));
    EXPECT_FALSE(AppProbe::views(running).dragged);
    // Motion without the button held moves nothing.
    running.onEvent(mouseMotion(130, 90, 10, 0, 0));
    EXPECT_EQ(AppProbe::views(running).devCameraDrag[0], 10);
}

TEST_F(AppEvents, TapsOnTheTopStripOfTheDeveloperViewsSwitchThings) {
    App& running = start({});
    const bool interpolation = AppProbe::session(running).settings.interpolation;
    AppProbe::setMode(running, AppMode::Import);
    // The middle third goes back to the game picker.
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, 700, 50));
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, 700, 50));
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
    // Taps on the game picker's top strip do nothing here.
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, 1300, 50));
    EXPECT_EQ(AppProbe::session(running).settings.interpolation, interpolation);
    AppProbe::setMode(running, AppMode::SheetViewer);
    running.onEvent(finger(SDL_EVENT_FINGER_UP, 0.9f, 0.05f));
    EXPECT_NE(AppProbe::session(running).settings.interpolation, interpolation);
    running.onEvent(finger(SDL_EVENT_FINGER_UP, 0.5f, 0.5f));  // below the strip
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::SheetViewer);
}

TEST(GamepadKeys, TheLeftStickGivesOneKeyPerPush) {
    App app(nullptr);
    const struct {
        Uint8 axis;
        Sint16 value;
        int32_t key;
    } sequence[] = {
        {SDL_GAMEPAD_AXIS_LEFTX, 25000, int32_t(SDLK_RIGHT)},
        {SDL_GAMEPAD_AXIS_LEFTX, 15000, 0},   // between the thresholds: nothing
        {SDL_GAMEPAD_AXIS_LEFTX, 30000, 0},   // still the same push
        {SDL_GAMEPAD_AXIS_LEFTX, 5000, 0},    // re-arms
        {SDL_GAMEPAD_AXIS_LEFTX, 25000, int32_t(SDLK_RIGHT)},
        {SDL_GAMEPAD_AXIS_LEFTX, -25000, int32_t(SDLK_LEFT)},
        {SDL_GAMEPAD_AXIS_LEFTY, -20001, int32_t(SDLK_UP)},  // each axis has its own state
        {SDL_GAMEPAD_AXIS_LEFTY, 20000, 0},
        {SDL_GAMEPAD_AXIS_LEFTY, 20001, int32_t(SDLK_DOWN)},
        {SDL_GAMEPAD_AXIS_LEFTY, -7999, 0},
        {SDL_GAMEPAD_AXIS_LEFTY, 20001, int32_t(SDLK_DOWN)},
        {SDL_GAMEPAD_AXIS_RIGHTX, 32767, 0},
    };
    for (const auto& step : sequence)
        EXPECT_EQ(app.gamepadToKey(gamepadAxis(step.axis, step.value)), step.key) << step.value;

    const struct {
        Uint8 button;
        int32_t key;
    } buttons[] = {
        {SDL_GAMEPAD_BUTTON_SOUTH, 13},
        {SDL_GAMEPAD_BUTTON_EAST, 27},
        {SDL_GAMEPAD_BUTTON_START, int32_t(SDLK_F1)},
        {SDL_GAMEPAD_BUTTON_DPAD_UP, int32_t(SDLK_UP)},
        {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, int32_t(SDLK_RIGHT)},
        {SDL_GAMEPAD_BUTTON_WEST, 0},
    };
    for (const auto& b : buttons) EXPECT_EQ(app.gamepadToKey(gamepadButton(b.button)), b.key) << int(b.button);
    EXPECT_EQ(app.gamepadToKey(keyDown(SDLK_RETURN)), 0);
}

TEST_F(AppEvents, TheSymbolViewerShowsOneExportedSpriteAtATime) {
    using namespace testsupport;
    // A 100 x 50 box; "hero" plays it over three frames, the sergeant over one.
    SwfBuilder hero;
    hero.tag(placeObject(placeAt(1, 1))).showFrame().showFrame().showFrame();
    SwfBuilder sarge;
    sarge.tag(placeObject(placeAt(1, 1))).showFrame();
    SwfBuilder movie;
    movie.tag(defineShape(1, swfimport::Rect{0, 100 * 20, 0, 50 * 20}))
        .tag(defineSprite(2, 3, hero))
        .tag(defineSprite(3, 1, sarge))
        .tag(symbolClass({{2, "hero"}, {3, "enemysheet_sarge"}, {1, "box"}}));
    importGame("dk2", movie);

    const LogCapture log;
    App& running = start({"--view", "hero"});
    // Only sprites are listed, by name; the sergeant is shown first, then the named one.
    ASSERT_EQ(AppProbe::views(running).viewerSymbols.size(), 2u);
    EXPECT_EQ(AppProbe::views(running).viewerSymbols[0].name, "enemysheet_sarge");
    EXPECT_TRUE(log.contains("Viewer 1/2: enemysheet_sarge (id 3, 1 frames)"));
    EXPECT_TRUE(log.contains("Viewer 2/2: hero (id 2, 3 frames)"));
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::SymbolViewer);
    EXPECT_EQ(AppProbe::views(running).viewerIndex, 1);
    // Magnified four times at most, centred on the stage.
    EXPECT_EQ(AppProbe::views(running).viewerTransform.a, 4);
    EXPECT_EQ(AppProbe::views(running).viewerTransform.d, 4);
    EXPECT_EQ(AppProbe::views(running).viewerTransform.tx, 150);
    EXPECT_EQ(AppProbe::views(running).viewerTransform.ty, 108);

    ASSERT_NE(AppProbe::views(running).viewerClip, nullptr);
    running.tick();
    EXPECT_EQ(AppProbe::views(running).viewerClip->currentFrame, 1);

    const struct {
        SDL_Event event;
        int32_t index;
    } steps[] = {
        {keyDown(SDLK_RIGHT), 0},  // wraps
        {keyDown(SDLK_LEFT), 1},
        {keyDown(SDLK_SPACE), 0},
        {mouseButton(false, SDL_BUTTON_LEFT, 1000, 400), 1},  // the right half
        {mouseButton(false, SDL_BUTTON_LEFT, 200, 400), 0},
    };
    for (const auto& step : steps) {
        running.onEvent(step.event);
        EXPECT_EQ(AppProbe::views(running).viewerIndex, step.index);
    }
    EXPECT_EQ(AppProbe::views(running).viewerClip->timeline->id, 3);

    // Outside the viewer the arrows leave it alone.
    AppProbe::setMode(running, AppMode::Game);
    running.onEvent(keyDown(SDLK_RIGHT));
    EXPECT_EQ(AppProbe::views(running).viewerIndex, 0);
}

using AppFrame = AppHarness;

TEST_F(AppFrame, ACaptureSavesTheWholeOutputAtItsTickAndEndsTheProgram) {
    const std::string path = dataDir() + "/shot.png";
    App& running = startWithoutData({"--data", dataDir() + "/none", "--capture-frame", "2", "--capture", path});
    // A view that draws nothing without data: the clear colour shows.
    AppProbe::setMode(running, AppMode::SheetViewer);
    const LogCapture log;
    running.tick();
    running.render(0);
    EXPECT_FALSE(AppProbe::run(running).quitRequested);
    running.tick();
    running.render(0);
    EXPECT_TRUE(AppProbe::run(running).quitRequested);
    EXPECT_TRUE(log.contains("Capture " + path + ": saved"));
    const Image image = loadPng(path);
    EXPECT_EQ(image.width, 1400);
    EXPECT_EQ(image.height, 832);
    // Without data the frame is dark red.
    ASSERT_FALSE(image.rgba.empty());
    EXPECT_EQ(image.at(700, 416)[0], 110);
    EXPECT_EQ(image.at(700, 416)[1], 28);
    EXPECT_EQ(image.at(700, 416)[2], 28);
}

TEST_F(AppFrame, TheGamesStageIsLightBetweenBlackBars) {
    const std::string path = dataDir() + "/stage.png";
    App& running = startLevel(5, {"--window", "1000x416", "--capture-frame", "2", "--capture", path});
    AppProbe::settings(running).widescreen = false;
    // SDL places the first frame's stage before it knows the window's size: capture the second.
    running.tick();
    running.render(0);
    running.tick();
    running.render(0);
    EXPECT_EQ(record.callsStartingWith("renderLevel"), (Calls{"renderLevel interpolated", "renderLevel interpolated"}));
    EXPECT_EQ(record.callsStartingWith("render"),
              (Calls{"renderLevel interpolated", "renderScreens interpolated", "renderLevel interpolated",
                     "renderScreens interpolated"}))
        << "the screens over the level";
    const Image image = loadPng(path);
    ASSERT_EQ(image.width, 1000);
    EXPECT_EQ(image.at(10, 200)[0], 0);  // letterbox bar
    EXPECT_EQ(image.at(500, 200)[0], 200);
    EXPECT_EQ(image.at(500, 200)[2], 210);
}

TEST_F(AppFrame, TheGamesScreensAreDrawnWithoutALevel) {
    importGame();
    App& running = start({"--game", "dk2"});
    ASSERT_EQ(AppProbe::session(running).mode, AppMode::Game);
    AppProbe::settings(running).interpolation = false;
    running.render(0);
    EXPECT_EQ(record.callsStartingWith("render"), Calls{"renderScreens"});
    AppProbe::setMode(running, AppMode::SheetViewer);
    running.render(0);
    EXPECT_EQ(record.callsStartingWith("render").size(), 1u);
}

TEST_F(AppFrame, ACaptureThatCannotBeWrittenEndsWithAFailure) {
    const std::string path = dataDir() + "/missing/shot.png";
    App& running = start({"--capture-frame", "1", "--capture", path});
    const LogCapture log;
    running.tick();
    running.render(0);
    EXPECT_TRUE(AppProbe::run(running).quitRequested);
    EXPECT_TRUE(AppProbe::run(running).captureFailed);
    EXPECT_TRUE(log.contains("Capture " + path + ": "));
    EXPECT_FALSE(log.contains("saved"));
    // The main loop ends with the failure status.
    AppProbe::captureAt(running, path, AppProbe::clock(running).tickCount + 1);
    AppProbe::setQuitRequested(running, false);
    AppProbe::settings(running).fps_cap = 0;
    AppProbe::setLastPass(running, SDL_GetTicksNS(), AppProbe::clock(running).stepNs);
    EXPECT_EQ(running.iterate(AppProbe::clock(running).lastTicks), SDL_APP_FAILURE);
}

// A save that fails is shown to the player over the game, with its reason
// and the saves' folder, until a click; a reason already shown is not
// shown again, a new one is. The program then ends with a failure status,
// however it ends.
TEST_F(AppFrame, AFailedSaveIsShownOnceForEachReasonAndTheProgramEndsWithAFailure) {
    importGame();
    App& running = start({"--game", "dk2"});
    ASSERT_EQ(AppProbe::session(running).mode, AppMode::Game);
    AppProbe::settings(running).interpolation = false;
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE)), SDL_APP_SUCCESS) << "no save failed yet";

    // Pixels of the message's dark red panel in a capture of the frame.
    running.tick();
    const auto panelPixels = [&] {
        const std::string path = dataDir() + "/notice.png";
        AppProbe::captureAt(running, path, 1);
        running.render(0);
        AppProbe::setQuitRequested(running, false);
        const Image image = loadPng(path);
        const SDL_FRect box = AppProbe::panels(running).saveNotice.box(float(image.width), float(image.height));
        size_t count = 0;
        for (int y = int(box.y); y < int(box.y + box.h); ++y)
            for (int x = int(box.x); x < int(box.x + box.w); ++x) {
                const Pixel p = image.at(x, y);
                count += p[0] > 70 && p[0] < 95 && p[1] < 30 && p[2] < 30;
            }
        return count;
    };
    EXPECT_EQ(panelPixels(), 0u);

    record.saveFailures = {"Not a directory", "Not a directory"};
    {
        const LogCapture log;
        running.tick();
        EXPECT_TRUE(AppProbe::panels(running).saveNotice.shown());
        const std::vector<std::string> lines = AppProbe::panels(running).saveNotice.lines();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0], "Your progress could not be saved: Not a directory");
        EXPECT_EQ(lines[1], "Saves are kept in this folder:");
        EXPECT_EQ(lines[2], SaveFile::folder());
        EXPECT_EQ(lines[3], "Make it a folder you can write to, on a disk with free room.");
        EXPECT_EQ(lines[4], "Progress since the last save is kept only once a save works.");
        EXPECT_EQ(lines[5], "Click, tap, or press any key or button to close this message");
        EXPECT_EQ(log.count("Save message shown: "), 1u);
        EXPECT_TRUE(log.contains("Save message shown: Your progress could not be saved: Not a directory | Saves are "
                                 "kept in this folder: | " + SaveFile::folder()));
    }
    EXPECT_GT(panelPixels(), 20000u);

    // A click on it closes it, and the game never sees it.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(AppProbe::output(running).window, &width, &height);
    const SDL_FRect box = AppProbe::panels(running).saveNotice.box(float(width), float(height));
    AppProbe::resetPointer(running);
    EXPECT_EQ(running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, box.x + 10, box.y + 10)), SDL_APP_CONTINUE);
    EXPECT_FALSE(AppProbe::input(running).pointer.down);
    EXPECT_FALSE(AppProbe::panels(running).saveNotice.shown());
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, box.x + 20, box.y + 12));
    EXPECT_FALSE(AppProbe::input(running).pointer.released);
    EXPECT_EQ(panelPixels(), 0u);

    // The same reason again stays hidden; another shows.
    record.saveFailures = {"Not a directory"};
    running.tick();
    EXPECT_FALSE(AppProbe::panels(running).saveNotice.shown());
    record.saveFailures = {"No space left on device"};
    running.tick();
    EXPECT_TRUE(AppProbe::panels(running).saveNotice.shown());
    EXPECT_EQ(AppProbe::panels(running).saveNotice.lines()[0],
              "Your progress could not be saved: No space left on device");
    EXPECT_EQ(AppProbe::panels(running).saveNotice.failures(), 4u);

    // Escape closes the message first, and does nothing else.
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE)), SDL_APP_CONTINUE);
    EXPECT_FALSE(AppProbe::panels(running).saveNotice.shown());
    const LogCapture log;
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE)), SDL_APP_FAILURE);
    EXPECT_TRUE(log.contains("Saves failed 4 times: the program ends with a failure status"));
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    EXPECT_EQ(running.onEvent(quit), SDL_APP_FAILURE);
    AppProbe::setQuitRequested(running, true);
    AppProbe::settings(running).fps_cap = 0;
    AppProbe::setLastPass(running, SDL_GetTicksNS());
    EXPECT_EQ(running.iterate(AppProbe::clock(running).lastTicks), SDL_APP_FAILURE);
}

// A key or a gamepad button closes the message and does nothing else: the
// key that would end the program and the button that would open the file
// dialog only close it, also while held; released, they work again.
TEST_F(AppFrame, AKeyOrAGamepadButtonClosesTheSaveMessageAndDoesNothingElse) {
    App& running = start({});
    testsupport::recordDialogs(*AppProbe::panels(running).importScreen);
    const SaveNotice& notice = AppProbe::panels(running).saveNotice;
    const std::string folder = "/home/Kim/.local/share/Quenwick/Ombrin/saves";
    AppProbe::saveFailed(running, "Permission denied", folder);
    // The folder as it is spelled, on a line of its own.
    ASSERT_TRUE(notice.folderLine().has_value());
    EXPECT_EQ(notice.lines()[*notice.folderLine()], folder);

    SDL_Event escape = keyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(running.onEvent(escape), SDL_APP_CONTINUE);
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(notice.heldKey(), SDL_SCANCODE_ESCAPE);
    escape.key.repeat = true;
    EXPECT_EQ(running.onEvent(escape), SDL_APP_CONTINUE) << "a held key repeats";
    SDL_Event release = escape;
    release.type = SDL_EVENT_KEY_UP;
    EXPECT_EQ(running.onEvent(release), SDL_APP_CONTINUE);
    EXPECT_EQ(notice.heldKey(), SDL_SCANCODE_UNKNOWN);

    AppProbe::saveFailed(running, "No space left on device", folder);
    ASSERT_TRUE(notice.shown());
    SDL_Event button{};
    button.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    button.gbutton.button = SDL_GAMEPAD_BUTTON_SOUTH;
    EXPECT_EQ(running.onEvent(button), SDL_APP_CONTINUE);
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(notice.heldButton(), int(SDL_GAMEPAD_BUTTON_SOUTH));
    EXPECT_TRUE(testsupport::dialogRequests.empty()) << "the button only closed the message";
    button.type = SDL_EVENT_GAMEPAD_BUTTON_UP;
    running.onEvent(button);
    EXPECT_EQ(notice.heldButton(), -1);

    // With the message closed and nothing held, the keys are the picker's again.
    button.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    running.onEvent(button);
    EXPECT_EQ(testsupport::dialogRequests.size(), 1u);
    testsupport::answerAllDialogs();
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)), SDL_APP_FAILURE);
}

// As the message says, a click or a tap anywhere closes it, beside it as on
// it, with any mouse button; the press, its drag and its release go nowhere
// else: not to the game's pointer, not to the picker, not to the gear. The
// next click is the game's again.
TEST_F(AppFrame, AClickOrATapAnywhereClosesTheSaveMessageAndGoesNowhereElse) {
    App& running = startLevel();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(AppProbe::output(running).window, &width, &height);
    const SaveNotice& notice = AppProbe::panels(running).saveNotice;
    const SDL_FRect box = notice.box(float(width), float(height));
    const float besideX = box.x + box.w / 2;
    const float besideY = box.y + box.h + 0.3f * float(height);
    const std::string folder = "/home/Kim/.local/share/Quenwick/Ombrin/saves";

    const auto taken = [&](const SDL_Event& event) {
        const bool wasShown = notice.shown();
        AppProbe::resetPointer(running);
        EXPECT_EQ(running.onEvent(event), SDL_APP_CONTINUE);
        const PointerState& pointer = AppProbe::input(running).pointer;
        return wasShown != notice.shown() ||
               (!pointer.down && !pointer.pressed && !pointer.released && pointer.x < 0 && pointer.y < 0);
    };
    // A left click beside the box, dragged on the way.
    AppProbe::saveFailed(running, "Permission denied", folder);
    ASSERT_TRUE(notice.shown());
    EXPECT_TRUE(taken(mouseButton(true, SDL_BUTTON_LEFT, besideX, besideY)));
    EXPECT_FALSE(notice.shown());
    EXPECT_TRUE(taken(mouseMotion(besideX + 50, besideY, 50, 0, SDL_BUTTON_LMASK)));
    EXPECT_TRUE(taken(mouseButton(false, SDL_BUTTON_LEFT, besideX + 50, besideY)));
    EXPECT_EQ(AppProbe::views(running).devCameraDrag[0], 0.0f) << "the drag moved no camera";
    // The click after it is the game's.
    EXPECT_FALSE(taken(mouseButton(true, SDL_BUTTON_LEFT, besideX, besideY)));
    EXPECT_TRUE(AppProbe::input(running).pointer.down);
    EXPECT_FALSE(taken(mouseButton(false, SDL_BUTTON_LEFT, besideX, besideY)));

    // A right click in the far corner; a tap at the bottom of the window.
    AppProbe::saveFailed(running, "No space left on device", folder);
    EXPECT_TRUE(taken(mouseButton(true, SDL_BUTTON_RIGHT, 2, float(height) - 2)));
    EXPECT_FALSE(notice.shown());
    EXPECT_TRUE(taken(mouseButton(false, SDL_BUTTON_RIGHT, 2, float(height) - 2)));
    AppProbe::saveFailed(running, "Read-only file system", folder);
    SDL_Event tap = finger(SDL_EVENT_FINGER_DOWN, 0.5f, 0.9f);
    tap.tfinger.fingerID = 7;
    EXPECT_TRUE(taken(tap));
    EXPECT_FALSE(notice.shown());
    tap.type = SDL_EVENT_FINGER_MOTION;
    EXPECT_TRUE(taken(tap));
    tap.type = SDL_EVENT_FINGER_UP;
    EXPECT_TRUE(taken(tap));
    tap.type = SDL_EVENT_FINGER_DOWN;
    EXPECT_FALSE(taken(tap)) << "the next tap is the game's";
    tap.type = SDL_EVENT_FINGER_UP;
    EXPECT_FALSE(taken(tap));

    // On the gear it closes the message; the options stay closed.
    AppProbe::saveFailed(running, "Input/output error", folder);
    const OptionsOverlay::Layout gear = AppProbe::panels(running).options.layout(float(width), float(height));
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, gear.buttonX, gear.buttonY));
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, gear.buttonX, gear.buttonY));
    EXPECT_FALSE(notice.shown());
    EXPECT_FALSE(AppProbe::panels(running).options.open);
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, gear.buttonX, gear.buttonY));
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, gear.buttonX, gear.buttonY));
    EXPECT_TRUE(AppProbe::panels(running).options.open) << "the next click on the gear opens them";
}

// In the picker a click on a button beside the message closes the message
// and presses nothing; the next click presses the button.
TEST_F(AppFrame, AClickBesideTheSaveMessageInThePickerOnlyClosesIt) {
    App& running = start({});
    testsupport::recordDialogs(*AppProbe::panels(running).importScreen);
    AppProbe::saveFailed(running, "Permission denied", "/home/Kim/saves");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(AppProbe::output(running).window, &width, &height);
    // The card's button asks for the game's file.
    const SDL_FRect button = AppProbe::panels(running).launcher->layout(float(width), float(height)).primary;
    const float x = button.x + button.w / 2;
    const float y = button.y + button.h / 2;
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, x, y));
    EXPECT_FALSE(AppProbe::panels(running).saveNotice.shown());
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, x, y));
    EXPECT_TRUE(testsupport::dialogRequests.empty()) << "the click only closed the message";
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, x, y));
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, x, y));
    EXPECT_EQ(testsupport::dialogRequests.size(), 1u);
    testsupport::answerAllDialogs();
}

// The key that closes the message types nothing into a name being entered:
// neither the key nor its text, nor their repeats while it is held. The
// next key and its text are the name's.
TEST_F(AppFrame, TheKeyThatClosesTheSaveMessageTypesNothingIntoAName) {
    App& running = startLevel();
    record.wantsTextInput = true;
    const SaveNotice& notice = AppProbe::panels(running).saveNotice;
    AppProbe::saveFailed(running, "Permission denied", "/home/Kim/saves");
    ASSERT_TRUE(notice.shown());

    SDL_Event a = keyDown(SDLK_A, SDL_SCANCODE_A);
    EXPECT_EQ(running.onEvent(a), SDL_APP_CONTINUE);
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(running.onEvent(textInput("a")), SDL_APP_CONTINUE);
    a.key.repeat = true;
    running.onEvent(a);
    running.onEvent(textInput("a"));
    EXPECT_TRUE(record.calls.empty()) << record.calls.front();
    SDL_Event release = a;
    release.type = SDL_EVENT_KEY_UP;
    release.key.down = false;
    release.key.repeat = false;
    running.onEvent(release);
    EXPECT_EQ(notice.heldKey(), SDL_SCANCODE_UNKNOWN);

    // Released, the same key types again; so does another key pressed while
    // the closing one is held.
    a.key.repeat = false;
    running.onEvent(a);
    running.onEvent(textInput("a"));
    EXPECT_EQ(record.calls, (Calls{"textKey 97", "textInput a"}));
    running.onEvent(release);

    record.clearCalls();
    AppProbe::saveFailed(running, "No space left on device", "/home/Kim/saves");
    SDL_Event z = keyDown(SDLK_Z, SDL_SCANCODE_Z);
    running.onEvent(z);
    running.onEvent(textInput("z"));
    running.onEvent(keyDown(SDLK_B, SDL_SCANCODE_B));
    running.onEvent(textInput("b"));
    EXPECT_EQ(record.calls, (Calls{"textKey 98", "textInput b"}));
    EXPECT_EQ(notice.heldKey(), SDL_SCANCODE_Z);
}

// The message lies on the output, clear of the options gear, whatever the
// window's shape; in Spanish it speaks Spanish.
TEST_F(AppFrame, TheSaveMessageKeepsClearOfTheGear) {
    App& running = start({});
    AppProbe::saveFailed(running, "Permission denied", "/home/player/.local/share/Quenwick/Ombrin/saves");
    for (const auto& [width, height] : std::vector<std::pair<float, float>>{
             {1400, 832}, {700, 416}, {832, 1400}, {3840, 1080}, {320, 200}}) {
        const SDL_FRect box = AppProbe::panels(running).saveNotice.box(width, height);
        const OptionsOverlay::Layout gear = AppProbe::panels(running).options.layout(width, height);
        EXPECT_GE(box.x, 0) << width << "x" << height;
        EXPECT_LE(box.x + box.w, width) << width << "x" << height;
        EXPECT_LE(box.y + box.h, height / 2) << width << "x" << height;
        EXPECT_GT(box.w, width / 3) << width << "x" << height;
        EXPECT_LT(box.x + box.w, gear.buttonX - 1.25f * gear.buttonRadius) << width << "x" << height;
    }
    AppProbe::lent(running).lang->setLanguage("es");
    EXPECT_EQ(AppProbe::panels(running).saveNotice.lines()[0], "No se pudo guardar tu progreso: Permission denied");
}

// The debug lines are drawn small, in output pixels, at the first corner
// (top left, bottom left, bottom right) where they cover nothing that the
// game shows; the level's line only while the level is what is shown.
TEST_F(AppFrame, TheDebugOverlayDrawsItsLinesAtAFreeCorner) {
    constexpr int kW = 1400, kH = 832;
    const struct {
        const char* what;
        bool busy;
        engine::ShownBoxes shown;  // in stage units, doubled on the output
        bool bottom, right;        // the corner
        int lines;
    } cases[] = {
        {"a level", false, {}, false, false, 2},
        {"a menu over the level", true, {}, false, false, 1},
        {"a button at the top left", false, {{{10, 5, 60, 20}}, {}}, true, false, 2},
        {"a title at the bottom left too", true, {{{10, 5, 60, 20}}, {{0, 400, 40, 10}}}, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dataDir() + "/overlay.png";
        App& running = startLevel(5, {"--capture-frame", "2", "--capture", path});
        AppProbe::settings(running).show_overlay = true;
        record.busy = c.busy;
        record.shownBoxes = c.shown;
        running.tick();
        running.render(0);
        running.tick();
        running.render(0);
        const Image image = loadPng(path);
        ASSERT_EQ(image.width, kW);
        // Dark bands 12 pixels high, 14 apart, two pixels in from the corner,
        // over the light stage; the letters start two pixels into a band.
        const int x = c.right ? kW - 4 : 3;
        const int top = c.bottom ? kH - (14 * c.lines + 2) + 2 : 2;
        for (int line = -1; line <= 2; ++line) {
            const int y = top + 1 + 14 * line;
            if (y >= 0 && y < kH) {
                EXPECT_EQ(image.at(x, y)[0] < 150, line >= 0 && line < c.lines) << "line " << line;
            }
        }
        EXPECT_EQ(image.at(c.right ? 3 : kW - 4, top + 1)[0], 200) << "the other side";
        app.reset();
    }
}

// Runs two steps, drawing each, and returns the capture of the second: SDL
// places the first frame's stage before it knows the window's size.
Image secondFrame(App& running, const std::string& path) {
    running.tick();
    running.render(0);
    running.tick();
    running.render(0);
    return loadPng(path);
}

// The options gear and the touch buttons belong to the window, not the
// stage: at a shape other than the stage's they lie on the bars.
TEST_F(AppFrame, TheGearAndTheTouchButtonsAreDrawnOnTheBars) {
    const std::string path = dataDir() + "/bars.png";
    App& running = startLevel(5, {"--window", "1000x416", "--touch", "--capture-frame", "2", "--capture", path});
    AppProbe::settings(running).widescreen = false;
    const Image image = secondFrame(running, path);
    ASSERT_EQ(image.width, 1000);
    // The stage is 700 wide in the middle: bars of 150 on each side.
    EXPECT_EQ(image.at(120, 200)[0], 0);
    EXPECT_EQ(image.at(880, 200)[0], 0);
    const auto lit = [&](int left, int top, int right, int bottom) {
        size_t n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += image.at(x, y)[0] > 40;
        return n;
    };
    // The gear at the top right corner, the left arrow at the bottom left.
    EXPECT_GT(lit(940, 0, 1000, 60), 100u);
    EXPECT_GT(lit(10, 300, 110, 410), 100u);
}

TEST_F(AppFrame, TheSymbolViewerDrawsTheSymbolsShapes) {
    using namespace testsupport;
    // A 100 x 50 red box, shown four times magnified in the middle of the stage.
    SwfBuilder hero;
    hero.tag(placeObject(placeAt(1, 1))).showFrame();
    SwfBuilder movie;
    movie.tag(defineShape(1, swfimport::Rect{0, 100 * 20, 0, 50 * 20}))
        .tag(defineSprite(2, 1, hero))
        .tag(symbolClass({{2, "hero"}}));
    importGame("dk2", movie);
    std::filesystem::create_directories(data.path() / "dk2" / "shapes" / "2x");
    ASSERT_TRUE(savePng(RgbaImage(200, 100, {220, 0, 0, 255}), data.path() / "dk2" / "shapes" / "2x" / "1.png"));
    record.loadSucceeds = false;

    const std::string path = dataDir() + "/viewer.png";
    App& running = start({"--game", "dk2", "--view", "hero", "--capture-frame", "2", "--capture", path});
    ASSERT_EQ(AppProbe::session(running).mode, AppMode::SymbolViewer);
    EXPECT_EQ(AppProbe::stores(running).shapes.scale, 2);
    EXPECT_EQ(AppProbe::stores(running).shapes.directory, dataDir() + "/dk2/shapes/2x/");
    const Image image = secondFrame(running, path);
    ASSERT_EQ(image.width, 1400);
    // The box covers the stage from (150, 108) to (550, 308): window pixels 300 to 1100 by 216 to 616.
    EXPECT_EQ(image.at(700, 416), (Pixel{220, 0, 0, 255}));
    EXPECT_EQ(image.at(302, 218), (Pixel{220, 0, 0, 255}));
    EXPECT_EQ(image.at(296, 416), (Pixel{200, 200, 210, 255}));
    EXPECT_EQ(image.at(700, 620), (Pixel{200, 200, 210, 255}));
}

TEST_F(AppFrame, TheSheetViewerDrawsItsSheets) {
    using namespace testsupport;
    importGame();
    const auto sheets = data.path() / "dk2" / "sheets";
    writeText(sheets / "index.txt",
              "tilesheet1_bg 0 0 bitmap 0 0\ntilesheet1_solid 0 0 bitmap 0 0\nenemysheet_sarge 0 0 bitmap 0 0\n");
    std::filesystem::create_directories(sheets / "1x");
    const Pixel blue{0, 0, 200, 255}, green{0, 200, 0, 255}, red{220, 0, 0, 255};
    ASSERT_TRUE(savePng(RgbaImage(700, 416, blue), sheets / "1x" / "tilesheet1_bg.png"));
    ASSERT_TRUE(savePng(RgbaImage(100, 100, green), sheets / "1x" / "tilesheet1_solid.png"));
    // Only the cell the walking figure shows after two steps is painted:
    // 16 + 2, row 1, column 7.
    RgbaImage sarge(2112, 320, {0, 0, 0, 0});
    for (int y = 160; y < 320; ++y)
        for (int x = 7 * 192; x < 8 * 192; ++x) sarge.set(x, y, red);
    ASSERT_TRUE(savePng(sarge, sheets / "1x" / "enemysheet_sarge.png"));
    record.loadSucceeds = false;

    const std::string path = dataDir() + "/sheets.png";
    App& running = start({"--game", "dk2", "--capture-frame", "2", "--capture", path});
    // The game's data does not load: its sheets are shown by the view alone.
    ASSERT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
    AppProbe::setMode(running, AppMode::SheetViewer);
    AppProbe::settings(running).interpolation = true;
    const Image image = secondFrame(running, path);
    ASSERT_EQ(image.width, 1400);
    // Stage units are two window pixels.
    const struct {
        const char* what;
        int x, y;  // stage units
        Pixel expected;
    } probes[] = {
        {"background", 350, 100, blue},
        {"tiles along the bottom", 50, 370, green},
        {"past the tiles", 300, 370, blue},
        // Two steps took the figure from 200 to 203 and 206; drawn at the
        // start of the step (alpha 0), its 192-unit cell starts at 203 - 96.
        {"the walking figure", 107, 265, red},
        {"the figure's right end", 298, 265, red},
        {"before the figure", 106, 265, blue},
        {"after the figure", 299, 265, blue},
    };
    for (const auto& p : probes) {
        const auto pixel = image.at(2 * p.x + 1, 2 * p.y + 1);
        EXPECT_EQ(pixel, p.expected) << p.what;
    }
}
