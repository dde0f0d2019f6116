#pragma once
// The tests' door into the application shell: the records the App keeps to
// itself, to read only, and the few steps a test takes that no event or
// command line takes for it. For the test programs that link the shell
// (ombrin_app).

#include <cstdint>
#include <string>

#include "App.h"

namespace engine {

struct AppProbe {
    // What the tests read.
    static const App::Session& session(const App& app) { return app.session_; }
    static const App::Clock& clock(const App& app) { return app.clock_; }
    static const App::Output& output(const App& app) { return app.output_; }
    static const App::Stores& stores(const App& app) { return app.stores_; }
    static const App::DeveloperViews& views(const App& app) { return app.views_; }
    static const App::Input& input(const App& app) { return app.input_; }
    static const App::Run& run(const App& app) { return app.run_; }
    static const App::Panels& panels(const App& app) { return app.panels_; }

    // The player's settings, changed as the options panel changes them, so
    // that a test sets the frame-rate cap, interpolation or the wide stage
    // its case needs without going through the panel's rows.
    static Settings& settings(App& app) { return app.session_.settings; }
    // The stores and services as the game is lent them, for a test that
    // plays a sound, holds memory, changes the language or hands the masks
    // on as the game does.
    static GameStores lent(App& app) { return app.lentStores(); }
    // A save that failed, told to the save message as the game's failures are.
    static void saveFailed(App& app, const std::string& reason, const std::string& folder) {
        app.panels_.saveNotice.failed(reason, folder);
    }
    // The view shown, set at once where Tab would cycle through the others.
    static void setMode(App& app, AppMode mode) { app.session_.mode = mode; }

    // The main loop's time, which a test drives: the last pass ran at
    // `ticks` and left `backlogNs` of time for the next pass's steps.
    static void setLastPass(App& app, uint64_t ticks, uint64_t backlogNs) {
        app.clock_.lastTicks = ticks;
        app.clock_.accumulatorNs = backlogNs;
    }
    // The last pass ran at `ticks`, its backlog left as it is.
    static void setLastPass(App& app, uint64_t ticks) { app.clock_.lastTicks = ticks; }
    // The picker's animations and the title music last moved on at `ticks`.
    static void setLastFrame(App& app, uint64_t ticks) { app.clock_.lastFrameTicks = ticks; }
    // The frame-rate cap's schedule: no frame is drawn before `ticks`.
    static void setNextFrame(App& app, uint64_t ticks) { app.clock_.nextFrameNs = ticks; }
    // A whole frame is drawn at the next pass, as after an event.
    static void redraw(App& app) { app.output_.frames.redraw(); }

    // A capture of the frame of step `frame` to `path` (none: the step is
    // drawn, nothing saved), as --capture and --capture-frame ask it.
    static void captureAt(App& app, const std::string& path, uint64_t frame) {
        app.run_.capturePath = path;
        app.run_.captureFrame = frame;
    }
    // Whether the program is to end after this pass: a capture asks for it,
    // and a test that goes on after one takes it back.
    static void setQuitRequested(App& app, bool quit) { app.run_.quitRequested = quit; }

    static void setOptionsOpen(App& app, bool open) { app.panels_.options.open = open; }
    // The pointer handed to the game as before any event.
    static void resetPointer(App& app) { app.input_.pointer = {}; }

    // The developer camera dragged by (dx, dy) logical units since the last step.
    static void dragCamera(App& app, float dx, float dy) {
        app.views_.devCameraDrag[0] = dx;
        app.views_.devCameraDrag[1] = dy;
        app.views_.dragged = true;
    }
    // The camera held where --cam put it, no drag under way.
    static void lockCamera(App& app) {
        app.views_.dragged = false;
        app.views_.cameraLocked = true;
    }
    // The sheet viewer's walking figure placed at `x`.
    static void placeSheetViewerFigure(App& app, double x) { app.views_.sheetViewerX = x; }
};

}  // namespace engine
