// The main loop: fixed logic steps taken from the elapsed time, one frame per
// pass, and the order of work inside one logic step.
#include <algorithm>
#include <cmath>
#include <string>

#include "App.h"
#include "FramePacing.h"
#include "Numbers.h"
#include "Paths.h"
#include "SaveFile.h"

namespace engine {

namespace {

constexpr double kDefaultFps = 30;
constexpr float kDevCameraKeyStep = 12;
constexpr float kMaxFrameSeconds = 0.1f;
// Loop counts above 2^30 - 2 play for ever.
constexpr int kLoopForever = 1 << 30;
constexpr float kTitleFadeInSeconds = 0.8f;
constexpr float kTitleFadeOutSeconds = 0.4f;
// Steps between the frames drawn without the clock.
constexpr uint64_t kNoClockFrameSteps = 30;
// Steps of time between two looks at the memory the process freed: a second.
constexpr uint64_t kStepsBetweenFreedMemoryLooks = 30;

}  // namespace

SDL_AppResult App::iterate() { return iterate(SDL_GetTicksNS()); }

SDL_AppResult App::iterate(uint64_t now) {
    clock_.accumulatorNs =
        clock_.noClock ? clock_.stepNs : addElapsed(clock_.accumulatorNs, now - clock_.lastTicks, clock_.stepNs);
    clock_.lastTicks = now;
    // What this pass's steps and frame use is kept through the pass, and
    // what was used before is kept for the budget's steps of game time,
    // however many passes a frame cap makes of them.
    stores_.memoryBudget.nextUse(clock_.accumulatorNs / clock_.stepNs);
    // The steps stop where the run ends or a capture is due: a backlog of a
    // loaded machine adds no step to a scripted run, nor to what it captures.
    const auto lastStepDone = [this] {
        return run_.quitRequested ||
               (!run_.capturePath.empty() && run_.captureFrame != 0 && clock_.tickCount >= run_.captureFrame);
    };
    while (clock_.accumulatorNs >= clock_.stepNs && !lastStepDone()) {
        // A tick may change the step length; it consumed the step it ran for.
        const uint64_t step = clock_.stepNs;
        tick();
        clock_.accumulatorNs -= step;
        ++stores_.stepsSinceFreedMemoryLook;
    }
    if (stores_.stepsSinceFreedMemoryLook >= kStepsBetweenFreedMemoryLooks) {
        stores_.stepsSinceFreedMemoryLook = 0;
        stores_.freedMemory.giveBackOverBound();
    }

    const FrameCapDecision cap = checkFrameCap(now, clock_.nextFrameNs, frameRateLimit());
    clock_.nextFrameNs = cap.nextFrameNs;
    if (!cap.due && !clock_.noClock) {
        SDL_DelayNS(cap.sleepNs);
        return SDL_APP_CONTINUE;
    }

    if (panels_.importScreen) {
        if (const std::string imported = panels_.importScreen->takeResult(); !imported.empty()) {
            output_.frames.redraw();
            session_.dataFound = true;
            // A new import: the game is given another start.
            panels_.launcher->setStartFailure(imported, std::nullopt);
            if (session_.mode == AppMode::Game && session_.game) {
                panels_.launcher->refreshImported();
            } else {
                enterLauncher();
                panels_.launcher->selectById(imported);
            }
        }
    }

    const float dt = std::min(float(double(now - clock_.lastFrameTicks) / 1e9), kMaxFrameSeconds);
    clock_.lastFrameTicks = now;
    if (panels_.launcher) {
        updateTitleMusic(dt);
        if (session_.mode == AppMode::Launcher) panels_.launcher->update(dt);
    }
    if (session_.mode == AppMode::Launcher && panels_.launcher) {
        if (const std::string chosen = panels_.launcher->takeChosenGame(); !chosen.empty()) {
            for (std::shared_ptr<SoundChannel>* track : {&panels_.titleTrack, &panels_.fadingTitleTrack}) {
                if (*track) (*track)->stop();
                track->reset();
            }
            loadGame(chosen);
        }
        if (panels_.launcher->quitRequested) return endResult();
        // The game's check of files it has not checked as they are follows
        // the picker's first screen, on a thread of its own. A scripted run
        // (a capture, no clock) waits for it: what it shows at a given step
        // does not hang on the machine's speed.
        if (panels_.launcher->checkDue() && output_.frames.showing(AppMode::Launcher))
            panels_.launcher->startCheck();
        if (panels_.launcher->finishCheck(!run_.capturePath.empty() || clock_.noClock)) output_.frames.redraw();
    }

    // Without the clock a frame is drawn once a second of game time, for a
    // capture and at the end: a scripted run's time goes to its steps.
    if (clock_.noClock && clock_.tickCount % kNoClockFrameSteps != 0 &&
        !(run_.captureFrame != 0 && clock_.tickCount >= run_.captureFrame) && !run_.quitRequested)
        return SDL_APP_CONTINUE;
    // Room came for something refused: whatever shows it is drawn, and asks for it again.
    if (stores_.memoryBudget.takeRoomForWaiting()) output_.frames.redraw();
    const float alpha =
        session_.settings.interpolation && !clock_.noClock ? float(clock_.accumulatorNs) / float(clock_.stepNs) : 1;
    if (!output_.frames.due(frameView(alpha), session_.mode == AppMode::Game ? session_.game.get() : nullptr)) {
        // The window keeps the frame it shows until an event comes or the
        // next step runs.
        if (!clock_.noClock) idle(clock_.stepNs - std::min(clock_.accumulatorNs, clock_.stepNs));
        return SDL_APP_CONTINUE;
    }
    const std::optional<SDL_FRect> part = output_.frames.changedPart();
    // What changed lies off the stage: the frame on screen shows the new one.
    const bool shown = part && !(part->w > 0 && part->h > 0);
    if (!shown) render(alpha, part);
    if (!output_.startFinished) finishStart();
    output_.frames.drawn();
    lookAtLevelsFreedMemory();
    if (shown) {
        if (!clock_.noClock) idle(clock_.stepNs - std::min(clock_.accumulatorNs, clock_.stepNs));
        return SDL_APP_CONTINUE;
    }
    if (run_.quitRequested) return endResult();

    ++output_.framesInWindow;
    if (now - output_.fpsWindowStart >= 1'000'000'000) {
        output_.measuredFps = float(double(output_.framesInWindow) * 1e9 / double(now - output_.fpsWindowStart));
        output_.framesInWindow = 0;
        output_.fpsWindowStart = now;
    }
    return SDL_APP_CONTINUE;
}

void App::lookAtLevelsFreedMemory() {
    if (session_.mode != AppMode::Game || !session_.game) return;
    switch (session_.game->takeLevelChange()) {
    case LevelChange::none: return;
    case LevelChange::setUp: stores_.freedMemory.giveBackOverBoundAtLevel(); break;
    case LevelChange::left: stores_.freedMemory.giveBackOverBound(); break;
    }
    stores_.stepsSinceFreedMemoryLook = 0;
}

FrameView App::frameView(float alpha) const {
    FrameView view;
    view.mode = session_.mode;
    view.tick = clock_.tickCount;
    view.alpha = alpha;
    view.interpolation = session_.settings.interpolation;
    // The last frame, the overlay's frame counter and a capture are drawn
    // whatever else holds.
    view.forced = run_.quitRequested || session_.settings.show_overlay || !run_.capturePath.empty();
    view.moving =
        session_.mode == AppMode::Launcher && ((panels_.launcher && panels_.launcher->animating()) || coversDue());
    view.import = importStatus();
    SDL_GetRenderOutputSize(output_.renderer, &view.outputWidth, &view.outputHeight);
    view.stageWidth = float(output_.logicalWidth) + 2 * output_.widescreenExtra;
    view.stageHeight = float(output_.logicalHeight);
    return view;
}

bool App::coversDue() const {
    if (!panels_.coversPending || output_.backgrounded || session_.mode != AppMode::Launcher ||
        !output_.frames.showing(AppMode::Launcher) || !panels_.launcher)
        return false;
    if (SDL_GetWindowFlags(output_.window) & (SDL_WINDOW_OCCLUDED | SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))
        return false;
    return coversWanted();
}

bool App::coversWanted() const {
    return panels_.coversPending && panels_.launcher &&
           std::any_of(panels_.launcher->cards.begin(), panels_.launcher->cards.end(),
                       [](const LauncherCard& card) { return card.imported && !card.coverDrawn; });
}

ImportStatus App::importStatus() const {
    return panels_.importScreen ? panels_.importScreen->status() : ImportStatus{};
}

int32_t App::frameRateLimit() const {
    const int32_t display = int32_t(std::lround(output_.displayHz));
    if (session_.settings.fps_cap < 1 || display < 1) return session_.settings.fps_cap;
    return std::min(session_.settings.fps_cap, display);
}

void App::idle(uint64_t ns) const {
    // SDL waits on the window system's events where it has one to wait on;
    // offscreen it would poll every millisecond instead.
    if (clock_.eventsWake)
        SDL_WaitEventTimeout(nullptr, Sint32(std::min<uint64_t>((ns + 999'999) / 1'000'000, 1000)));
    else
        SDL_DelayNS(ns);
}

void App::tick() {
    // The open options panel pauses everything.
    if (panels_.options.open) return;
    ++clock_.tickCount;
    if (session_.game) {
        if (run_.paradeTick != 0 && run_.paradeTick == clock_.tickCount) session_.game->showParadeScreen(true);
        if (run_.reenterTick != 0 && run_.reenterTick == clock_.tickCount) {
            const double level = session_.game->levelNumber();
            SDL_Log("DEV: enter level %lld again", static_cast<long long>(toInt64(level)));
            session_.game->startLevel(level);
        }
        session_.game->processOutcome();
        if (session_.game->levelActive()) levelInputStep();
    }
    playTaps();
    if (session_.game) {
        const bool wantsText = session_.game->wantsTextInput();
        if (wantsText != SDL_TextInputActive(output_.window)) {
            if (wantsText)
                SDL_StartTextInput(output_.window);
            else
                SDL_StopTextInput(output_.window);
        }
        session_.game->updateScreens(input_.pointer, session_.settings.wait_intro_music);
        noteSaveFailures();
        if (const double rate = adoptFrameRate(session_.game->requestedFrameRate(), clock_.fps); rate != clock_.fps) {
            clock_.fps = rate;
            clock_.stepNs = stepLength(clock_.fps);
        }
        session_.game->updateMusic(1000.0 / clock_.fps);
        if (session_.game->quitRequested()) {
            session_.game.reset();
            clock_.fps = kDefaultFps;
            clock_.stepNs = stepLength(clock_.fps);
            enterLauncher();
        }
    }
    // The edges of the pointer last exactly one step.
    input_.pointer.pressed = false;
    input_.pointer.released = false;
    if (run_.framesLeft >= 0 && run_.framesLeft-- == 1) run_.quitRequested = true;
    stores_.audio.update();
    // The names are taken every step, traced or not, so that they never pile up.
    std::string started;
    for (const std::string& name : stores_.audio.takeStartedNames()) started += " " + name;
    if (run_.trace && !started.empty()) SDL_Log("S%s", started.c_str());
    if (views_.viewerClip) views_.viewerClip->advanceFrame();

    views_.sheetViewerPrevX = views_.sheetViewerX;
    views_.sheetViewerX += 3 * views_.sheetViewerDir;
    if (views_.sheetViewerX > output_.logicalWidth - 100 || views_.sheetViewerX < 100)
        views_.sheetViewerDir = -views_.sheetViewerDir;
    views_.sheetViewerFrame = (views_.sheetViewerFrame + 1) % 16;
}

void App::noteSaveFailures() {
    if (!session_.game) return;
    for (const std::string& reason : session_.game->takeSaveFailures())
        if (panels_.saveNotice.failed(reason, shownPath(SaveFile::folder()))) output_.frames.redraw();
}

SDL_AppResult App::endResult() {
    noteSaveFailures();
    if (panels_.saveNotice.failures() > 0)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Saves failed %zu times: the program ends with a failure status",
                     panels_.saveNotice.failures());
    return run_.captureFailed || panels_.saveNotice.failures() > 0 ? SDL_APP_FAILURE : SDL_APP_SUCCESS;
}

void App::levelInputStep() {
    session_.game->beginLevelStep();
    const bool* keys = SDL_GetKeyboardState(nullptr);
    const bool devCam = keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT];

    // Rebinding counts from the next step: the bindings are read every step.
    input_.controls.bindings = session_.game->keyBindings();
    InputFlags input{};
    if (!devCam) {
        ControlInput held;
        input_.controls.ignoredButton = panels_.saveNotice.heldButton();
        input_.controls.poll(held, keyboardWithScriptedKeys());
        input = {held.left, held.right, held.up, held.down, held.jump, held.attack};
    }
    if (run_.scriptTick >= 0) applyInputScript(run_.inputScript, ++run_.scriptTick, input);

    // Nothing in the play step before the player's update moves the camera.
    const CameraView before = session_.game->camera();
    for (const ScriptedHit& hit : run_.hitScript)
        if (hit.tick == run_.scriptTick) session_.game->hitEnemies(hit.enemyType, hit.weapon);
    session_.game->playLevelStep(input);
    if (run_.trace)
        for (const std::string& line : session_.game->traceLines(run_.scriptTick)) SDL_Log("%s", line.c_str());
    applyDevCamera(input, before, devCam);
}

// The developer camera: dragging the world with the mouse, or the arrow keys
// with Shift held, moves the view instead of the follow of the play step.
std::span<const bool> App::keyboardWithScriptedKeys() {
    int count = 0;
    const bool* keys = SDL_GetKeyboardState(&count);
    run_.scriptedKeyboard.fill(false);
    if (keys)
        std::copy_n(keys, std::min(size_t(std::max(count, 0)), run_.scriptedKeyboard.size()),
                    run_.scriptedKeyboard.begin());
    for (const Tap& tap : run_.tapScript) {
        if (tap.key.empty() || clock_.tickCount < tap.tick || clock_.tickCount > tap.lastTick) continue;
        const SDL_Scancode code = SDL_GetScancodeFromKey(SDL_GetKeyFromName(tap.key.c_str()), nullptr);
        if (code > SDL_SCANCODE_UNKNOWN && size_t(code) < run_.scriptedKeyboard.size())
            run_.scriptedKeyboard[size_t(code)] = true;
    }
    // The key that closed the save message steers nothing until released.
    if (const SDL_Scancode held = panels_.saveNotice.heldKey(); size_t(held) < run_.scriptedKeyboard.size())
        run_.scriptedKeyboard[size_t(held)] = false;
    return run_.scriptedKeyboard;
}

void App::applyDevCamera(const InputFlags& input, const CameraView& before, bool devCam) {
    double dx = -views_.devCameraDrag[0];
    double dy = -views_.devCameraDrag[1];
    views_.devCameraDrag[0] = views_.devCameraDrag[1] = 0;
    if (devCam) {
        const bool* keys = SDL_GetKeyboardState(nullptr);
        if (keys[SDL_SCANCODE_LEFT]) dx -= kDevCameraKeyStep;
        if (keys[SDL_SCANCODE_RIGHT]) dx += kDevCameraKeyStep;
        if (keys[SDL_SCANCODE_UP]) dy -= kDevCameraKeyStep;
        if (keys[SDL_SCANCODE_DOWN]) dy += kDevCameraKeyStep;
    }
    if (input[kInputLeft] || input[kInputRight] || input[kInputJump] || input[kInputDown]) views_.cameraLocked = false;
    if (!devCam && !views_.dragged && !views_.cameraLocked) return;
    const CameraView now = session_.game->camera();
    session_.game->moveCamera(clampToBounds(before.x + dx, now.minX, now.maxX),
                              clampToBounds(before.y + dy, now.minY, now.maxY), false);
}

void App::updateTitleMusic(float dt) {
    const std::string wanted = session_.mode == AppMode::Launcher ? panels_.launcher->selectedId() : std::string();
    if (wanted != panels_.titleGameId) {
        panels_.titleGameId = wanted;
        if (panels_.fadingTitleTrack) panels_.fadingTitleTrack->stop();
        panels_.fadingTitleTrack = std::move(panels_.titleTrack);
        panels_.titleTrack.reset();
        if (!wanted.empty() && panels_.launcher->isImported(wanted)) {
            stores_.audio.setSoundsDir(session_.dataDir + "/" + wanted + "/sounds");
            panels_.titleTrack = stores_.audio.play("TitleTrack", kLoopForever, 0, 0);
        }
    }
    if (panels_.titleTrack)
        panels_.titleTrack->setVolumeAndPan(std::min(panels_.titleTrack->volume.load() + dt / kTitleFadeInSeconds, 1.0),
                                            0);
    if (panels_.fadingTitleTrack) {
        const double volume = panels_.fadingTitleTrack->volume.load() - dt / kTitleFadeOutSeconds;
        if (volume <= 0) {
            panels_.fadingTitleTrack->stop();
            panels_.fadingTitleTrack.reset();
        } else {
            panels_.fadingTitleTrack->setVolumeAndPan(volume, 0);
        }
    }
}

void App::playLauncherTap(const Tap& tap, bool down) {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(output_.window, &windowWidth, &windowHeight);
    SDL_GetRenderOutputSize(output_.renderer, &outputWidth, &outputHeight);
    float x = 0;
    float y = 0;
    SDL_RenderCoordinatesToWindow(output_.renderer, tap.x + output_.widescreenExtra, tap.y, &x, &y);
    if (windowWidth > 0 && windowHeight > 0) {
        x *= float(outputWidth) / float(windowWidth);
        y *= float(outputHeight) / float(windowHeight);
    }
    // A scripted tap changes the picker as an event would.
    output_.frames.redraw();
    if (down)
        panels_.launcher->pointerDown(x, y, float(outputWidth), float(outputHeight));
    else
        panels_.launcher->pointerUp(x, y, float(outputWidth), float(outputHeight));
    SDL_Log("TAP %.0f,%.0f %s (game picker)", double(tap.x), double(tap.y), down ? "down" : "up");
}

void App::playScriptedKey(const Tap& tap) {
    SDL_Event event{};
    if (!tap.text.empty()) {
        event.type = SDL_EVENT_TEXT_INPUT;
        event.text.windowID = SDL_GetWindowID(output_.window);
        event.text.text = tap.text.c_str();
        SDL_Log("TEXT %s", tap.text.c_str());
        if (routeEvent(event, false) != SDL_APP_CONTINUE) run_.quitRequested = true;
        return;
    }
    const SDL_Keycode key = SDL_GetKeyFromName(tap.key.c_str());
    if (key == SDLK_UNKNOWN) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "KEY %s: no such key", tap.key.c_str());
        return;
    }
    event.key.windowID = SDL_GetWindowID(output_.window);
    event.key.key = key;
    event.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    // A held key goes down at its first step and up after its last.
    if (clock_.tickCount == tap.tick) SDL_Log("KEY %s", tap.key.c_str());
    for (const bool down : {true, false}) {
        if (clock_.tickCount != (down ? tap.tick : tap.lastTick)) continue;
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.down = down;
        if (routeEvent(event, false) != SDL_APP_CONTINUE) run_.quitRequested = true;
    }
}

void App::playTaps() {
    for (const Tap& tap : run_.tapScript) {
        if (!tap.key.empty() || !tap.text.empty()) {
            if (clock_.tickCount == tap.tick || (!tap.key.empty() && clock_.tickCount == tap.lastTick))
                playScriptedKey(tap);
            continue;
        }
        if (session_.mode == AppMode::Launcher && panels_.launcher) {
            if (clock_.tickCount == tap.tick || clock_.tickCount == tap.tick + 2)
                playLauncherTap(tap, clock_.tickCount == tap.tick);
        } else if (clock_.tickCount == tap.tick) {
            input_.pointer.x = tap.x;
            input_.pointer.y = tap.y;
            input_.pointer.down = true;
            input_.pointer.pressed = true;
            SDL_Log("TAP %.0f,%.0f %s", double(tap.x), double(tap.y), "down");
        } else if (clock_.tickCount == tap.tick + 1) {
            input_.pointer.x = tap.x;
            input_.pointer.y = tap.y;
        } else if (clock_.tickCount == tap.tick + 2) {
            input_.pointer.x = tap.x;
            input_.pointer.y = tap.y;
            input_.pointer.down = false;
            input_.pointer.released = true;
            SDL_Log("TAP %.0f,%.0f %s", double(tap.x), double(tap.y), "up");
        }
    }
}

}  // namespace engine
