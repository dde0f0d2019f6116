/*
 * Builds the command line, settings file and SDL hints that an engine::App needs, starts the App
 * in-process and makes input events for it. The start functions all end in startWith, which
 * replaces `app` and runs its init. The shell's games come from a factory given `record`, so a
 * test sets up `record`, settingsText and filesCheck before it starts. The mouse and finger events
 * carry the window's ID and so need a started app.
 */
#include "AppHarness.h"

#include "IndexedSwf.h"
#include "Settings.h"

namespace testsupport {

AppHarness::AppHarness() { SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,1920,1080"); }

AppHarness::~AppHarness() {
    // Members are destroyed only after this body, which would be after SDL_Quit; the reset lets
    // the App go while SDL still runs.
    app.reset();
    SDL_Quit();
}

void AppHarness::importGame(const std::string& id, const SwfBuilder& movie) {
    std::filesystem::create_directories(data.path() / id);
    writeFile(data.path() / id / "symbols.bin", symbolsOf(movie.build()));
}

engine::App& AppHarness::start(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--data", dataDir()};
    all.insert(all.end(), args.begin(), args.end());
    return startWith(all);
}

engine::App& AppHarness::startWithoutData(const std::vector<std::string>& args) { return startWith(args); }

engine::App& AppHarness::startLevel(int32_t rooms, const std::vector<std::string>& args) {
    importGame();
    record.levelActive = true;
    record.roomCount = rooms;
    std::vector<std::string> all = {"--game", "dk2"};
    all.insert(all.end(), args.begin(), args.end());
    engine::App& started = start(all);
    EXPECT_EQ(engine::AppProbe::session(started).mode, engine::AppMode::Game);
    // Drops the calls recorded during the start, so a test counts only those it causes itself.
    record.clearCalls();
    return started;
}

engine::App& AppHarness::startWith(std::vector<std::string> args) {
    strings_ = {"Ombrin"};
    strings_.insert(strings_.end(), args.begin(), args.end());
    argv_.clear();
    // argv_ points into the strings themselves, so strings_ must be complete first: a later
    // insertion could move them and leave the pointers dangling. start({"--options"}) gives four
    // strings and five pointers, the last null and not counted in argc.
    for (std::string& s : strings_) argv_.push_back(s.data());
    argv_.push_back(nullptr);
    // SDL's own renderer on a plain framebuffer: no OpenGL driver is loaded
    // (Mesa's keep allocations past their unloading), and pixels are exact.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    // Every start begins from the default settings (or settingsText), whatever an earlier start saved.
    std::filesystem::remove(engine::settingsPath());
    if (!settingsText.empty()) writeText(engine::settingsPath(), settingsText);
    // The new App is constructed before the assignment destroys an old one; a test that starts
    // again calls app.reset() first to keep the two apart.
    app = std::make_unique<engine::App>(recordingFactory(record), swfimport::newImporter, filesCheck);
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value; after a
    // failed init the caller still gets the App.
    EXPECT_EQ(app->init(int(strings_.size()), argv_.data()), SDL_APP_CONTINUE);
    return *app;
}

SDL_Event keyDown(SDL_Keycode key, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.key = key;
    event.key.scancode = scancode;
    event.key.down = true;
    return event;
}

SDL_Event AppHarness::mouseButton(bool down, Uint8 button, float x, float y) const {
    SDL_Event event{};
    event.button.windowID = SDL_GetWindowID(engine::AppProbe::output(*app).window);
    event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.button = button;
    event.button.down = down;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event AppHarness::mouseMotion(float x, float y, float dx, float dy, SDL_MouseButtonFlags buttons) const {
    SDL_Event event{};
    event.motion.windowID = SDL_GetWindowID(engine::AppProbe::output(*app).window);
    event.type = SDL_EVENT_MOUSE_MOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    event.motion.state = buttons;
    return event;
}

SDL_Event AppHarness::finger(Uint32 type, float fx, float fy) const {
    SDL_Event event{};
    // With a window 1400 wide, output x 350 is passed as 0.25.
    event.tfinger.windowID = SDL_GetWindowID(engine::AppProbe::output(*app).window);
    event.type = type;
    event.tfinger.x = fx;
    event.tfinger.y = fy;
    return event;
}

SDL_Event textInput(const char* text) {
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    // Only the pointer is stored, so the text must outlive the event's handling.
    event.text.text = text;
    return event;
}

}  // namespace testsupport
