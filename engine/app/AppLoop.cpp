// The main loop: fixed logic steps taken from the elapsed time, one frame per
// pass, and the order of work inside one logic step.
#include <algorithm>
#include <cmath>
#include <string>

#include "App.h"
#include "FramePacing.h"
#include "Numbers.h"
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

}  // namespace

SDL_AppResult App::iterate() { return iterate(SDL_GetTicksNS()); }

SDL_AppResult App::iterate(uint64_t now) {
    // What this pass's steps and frame use is kept through the pass.
    memoryBudget.nextUse();
    accumulatorNs = noClock ? stepNs : addElapsed(accumulatorNs, now - lastTicks, stepNs);
    const uint64_t previousTicks = lastTicks;
    lastTicks = now;
    // The steps stop where the run ends or a capture is due: a backlog of a
    // loaded machine adds no step to a scripted run, nor to what it captures.
    const auto lastStepDone = [this] {
        return quitRequested || (!capturePath.empty() && captureFrame != 0 && tickCount >= captureFrame);
    };
    while (accumulatorNs >= stepNs && !lastStepDone()) {
        // A tick may change the step length; it consumed the step it ran for.
        const uint64_t step = stepNs;
        tick();
        accumulatorNs -= step;
    }

    const FrameCapDecision cap = checkFrameCap(now, nextFrameNs, frameRateLimit());
    nextFrameNs = cap.nextFrameNs;
    if (!cap.due && !noClock) {
        SDL_DelayNS(cap.sleepNs);
        return SDL_APP_CONTINUE;
    }

    if (importScreen) {
        if (const std::string imported = importScreen->takeResult(); !imported.empty()) {
            frames.redraw();
            dataFound = true;
            // A new import: the game is given another start.
            launcher->setStartFailure(imported, std::nullopt);
            if (mode == AppMode::Game && game) {
                launcher->refreshImported();
            } else {
                enterLauncher();
                launcher->selectById(imported);
            }
        }
    }

    const float dt = std::min(float(double(now - previousTicks) / 1e9), kMaxFrameSeconds);
    if (launcher) {
        updateTitleMusic(dt);
        if (mode == AppMode::Launcher) launcher->update(dt);
    }
    if (mode == AppMode::Launcher && launcher) {
        if (const std::string chosen = launcher->takeChosenGame(); !chosen.empty()) {
            for (std::shared_ptr<SoundChannel>* track : {&titleTrack, &fadingTitleTrack}) {
                if (*track) (*track)->stop();
                track->reset();
            }
            loadGame(chosen);
        }
        if (launcher->quitRequested) return endResult();
    }

    // Without the clock a frame is drawn once a second of game time, for a
    // capture and at the end: a scripted run's time goes to its steps.
    if (noClock && tickCount % kNoClockFrameSteps != 0 && !(captureFrame != 0 && tickCount >= captureFrame) &&
        !quitRequested)
        return SDL_APP_CONTINUE;
    // Room came for something left out: whatever shows it is drawn, and asks for it again.
    if (memoryBudget.takeRoomForWaiting()) frames.redraw();
    const float alpha = settings.interpolation && !noClock ? float(accumulatorNs) / float(stepNs) : 1;
    if (!frames.due(frameView(alpha), mode == AppMode::Game ? game.get() : nullptr)) {
        // The window keeps the frame it shows until an event comes or the
        // next step runs.
        if (!noClock) idle(stepNs - std::min(accumulatorNs, stepNs));
        return SDL_APP_CONTINUE;
    }
    const std::optional<SDL_FRect> part = frames.changedPart();
    // What changed lies off the stage: the frame on screen shows the new one.
    const bool shown = part && !(part->w > 0 && part->h > 0);
    if (!shown) render(alpha, part);
    if (!startFinished) finishStart();
    frames.drawn();
    if (shown) {
        if (!noClock) idle(stepNs - std::min(accumulatorNs, stepNs));
        return SDL_APP_CONTINUE;
    }
    if (quitRequested) return endResult();

    ++framesInWindow;
    if (now - fpsWindowStart >= 1'000'000'000) {
        measuredFps = float(double(framesInWindow) * 1e9 / double(now - fpsWindowStart));
        framesInWindow = 0;
        fpsWindowStart = now;
    }
    return SDL_APP_CONTINUE;
}

FrameView App::frameView(float alpha) const {
    FrameView view;
    view.mode = mode;
    view.tick = tickCount;
    view.alpha = alpha;
    view.interpolation = settings.interpolation;
    // The last frame, the overlay's frame counter and a capture are drawn
    // whatever else holds.
    view.forced = quitRequested || settings.show_overlay || !capturePath.empty();
    view.moving = mode == AppMode::Launcher && ((launcher && launcher->animating()) || coversDue());
    view.import = importStatus();
    SDL_GetRenderOutputSize(renderer, &view.outputWidth, &view.outputHeight);
    view.stageWidth = float(logicalWidth) + 2 * widescreenExtra;
    view.stageHeight = float(logicalHeight);
    return view;
}

bool App::coversDue() const {
    if (!coversPending || backgrounded || mode != AppMode::Launcher || !frames.showing(AppMode::Launcher) || !launcher)
        return false;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_OCCLUDED | SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return false;
    return std::any_of(launcher->cards.begin(), launcher->cards.end(),
                       [](const LauncherCard& card) { return card.imported && !card.cover; });
}

ImportStatus App::importStatus() const { return importScreen ? importScreen->status() : ImportStatus{}; }

int32_t App::frameRateLimit() const {
    const int32_t display = int32_t(std::lround(displayHz));
    if (settings.fps_cap < 1 || display < 1) return settings.fps_cap;
    return std::min(settings.fps_cap, display);
}

void App::idle(uint64_t ns) const {
    // SDL waits on the window system's events where it has one to wait on;
    // offscreen it would poll every millisecond instead.
    if (eventsWake)
        SDL_WaitEventTimeout(nullptr, Sint32(std::min<uint64_t>((ns + 999'999) / 1'000'000, 1000)));
    else
        SDL_DelayNS(ns);
}

void App::tick() {
    // The open options panel pauses everything.
    if (options.open) return;
    ++tickCount;
    if (game) {
        if (paradeTick != 0 && paradeTick == tickCount) game->showParadeScreen(true);
        if (reenterTick != 0 && reenterTick == tickCount) {
            const double level = game->levelNumber();
            SDL_Log("DEV: enter level %lld again", static_cast<long long>(toInt64(level)));
            game->startLevel(level);
        }
        game->processOutcome();
        if (game->levelActive()) levelInputStep();
    }
    playTaps();
    if (game) {
        const bool wantsText = game->wantsTextInput();
        if (wantsText != SDL_TextInputActive(window)) {
            if (wantsText)
                SDL_StartTextInput(window);
            else
                SDL_StopTextInput(window);
        }
        game->updateScreens(pointer, settings.wait_intro_music);
        noteSaveFailures();
        if (const double rate = adoptFrameRate(game->requestedFrameRate(), fps); rate != fps) {
            fps = rate;
            stepNs = stepLength(fps);
        }
        game->updateMusic(1000.0 / fps);
        if (game->quitRequested()) {
            game.reset();
            fps = kDefaultFps;
            stepNs = stepLength(fps);
            enterLauncher();
        }
    }
    // The edges of the pointer last exactly one step.
    pointer.pressed = false;
    pointer.released = false;
    if (framesLeft >= 0 && framesLeft-- == 1) quitRequested = true;
    audio.update();
    // The names are taken every step, traced or not, so that they never pile up.
    std::string started;
    for (const std::string& name : audio.takeStartedNames()) started += " " + name;
    if (trace && !started.empty()) SDL_Log("S%s", started.c_str());
    if (viewerClip) viewerClip->advanceFrame();

    sheetViewerPrevX = sheetViewerX;
    sheetViewerX += 3 * sheetViewerDir;
    if (sheetViewerX > logicalWidth - 100 || sheetViewerX < 100) sheetViewerDir = -sheetViewerDir;
    sheetViewerFrame = (sheetViewerFrame + 1) % 16;
}

void App::noteSaveFailures() {
    if (!game) return;
    for (const std::string& reason : game->takeSaveFailures())
        if (saveNotice.failed(reason, SaveFile::folder())) frames.redraw();
}

SDL_AppResult App::endResult() {
    noteSaveFailures();
    if (saveNotice.failures() > 0)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Saves failed %zu times: the program ends with a failure status",
                     saveNotice.failures());
    return captureFailed || saveNotice.failures() > 0 ? SDL_APP_FAILURE : SDL_APP_SUCCESS;
}

void App::levelInputStep() {
    game->beginLevelStep();
    const bool* keys = SDL_GetKeyboardState(nullptr);
    const bool devCam = keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT];

    // Rebinding counts from the next step: the bindings are read every step.
    controls.bindings = game->keyBindings();
    InputFlags input{};
    if (!devCam) {
        ControlInput held;
        controls.poll(held, keyboardWithScriptedKeys());
        input = {held.left, held.right, held.up, held.down, held.jump, held.attack};
    }
    if (scriptTick >= 0) applyInputScript(inputScript, ++scriptTick, input);

    // Nothing in the play step before the player's update moves the camera.
    const CameraView before = game->camera();
    for (const ScriptedHit& hit : hitScript)
        if (hit.tick == scriptTick) game->hitEnemies(hit.enemyType, hit.weapon);
    game->playLevelStep(input);
    if (trace)
        for (const std::string& line : game->traceLines(scriptTick)) SDL_Log("%s", line.c_str());
    applyDevCamera(input, before, devCam);
}

// The developer camera: dragging the world with the mouse, or the arrow keys
// with Shift held, moves the view instead of the follow of the play step.
std::span<const bool> App::keyboardWithScriptedKeys() {
    int count = 0;
    const bool* keys = SDL_GetKeyboardState(&count);
    scriptedKeyboard.fill(false);
    if (keys) std::copy_n(keys, std::min(size_t(std::max(count, 0)), scriptedKeyboard.size()), scriptedKeyboard.begin());
    for (const Tap& tap : tapScript) {
        if (tap.key.empty() || tickCount < tap.tick || tickCount > tap.lastTick) continue;
        const SDL_Scancode code = SDL_GetScancodeFromKey(SDL_GetKeyFromName(tap.key.c_str()), nullptr);
        if (code > SDL_SCANCODE_UNKNOWN && size_t(code) < scriptedKeyboard.size()) scriptedKeyboard[size_t(code)] = true;
    }
    return scriptedKeyboard;
}

void App::applyDevCamera(const InputFlags& input, const CameraView& before, bool devCam) {
    double dx = -devCameraDrag[0];
    double dy = -devCameraDrag[1];
    devCameraDrag[0] = devCameraDrag[1] = 0;
    if (devCam) {
        const bool* keys = SDL_GetKeyboardState(nullptr);
        if (keys[SDL_SCANCODE_LEFT]) dx -= kDevCameraKeyStep;
        if (keys[SDL_SCANCODE_RIGHT]) dx += kDevCameraKeyStep;
        if (keys[SDL_SCANCODE_UP]) dy -= kDevCameraKeyStep;
        if (keys[SDL_SCANCODE_DOWN]) dy += kDevCameraKeyStep;
    }
    if (input[kInputLeft] || input[kInputRight] || input[kInputJump] || input[kInputDown]) cameraLocked = false;
    if (!devCam && !dragged && !cameraLocked) return;
    const CameraView now = game->camera();
    game->moveCamera(clampToBounds(before.x + dx, now.minX, now.maxX), clampToBounds(before.y + dy, now.minY, now.maxY),
                     false);
}

void App::updateTitleMusic(float dt) {
    const std::string wanted = mode == AppMode::Launcher ? launcher->selectedId() : std::string();
    if (wanted != titleGameId) {
        titleGameId = wanted;
        if (fadingTitleTrack) fadingTitleTrack->stop();
        fadingTitleTrack = std::move(titleTrack);
        titleTrack.reset();
        if (!wanted.empty() && launcher->isImported(wanted)) {
            audio.setSoundsDir(dataDir + "/" + wanted + "/sounds");
            titleTrack = audio.play("TitleTrack", kLoopForever, 0, 0);
        }
    }
    if (titleTrack) titleTrack->setVolumeAndPan(std::min(titleTrack->volume.load() + dt / kTitleFadeInSeconds, 1.0), 0);
    if (fadingTitleTrack) {
        const double volume = fadingTitleTrack->volume.load() - dt / kTitleFadeOutSeconds;
        if (volume <= 0) {
            fadingTitleTrack->stop();
            fadingTitleTrack.reset();
        } else {
            fadingTitleTrack->setVolumeAndPan(volume, 0);
        }
    }
}

void App::playLauncherTap(const Tap& tap, bool down) {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GetRenderOutputSize(renderer, &outputWidth, &outputHeight);
    float x = 0;
    float y = 0;
    SDL_RenderCoordinatesToWindow(renderer, tap.x + widescreenExtra, tap.y, &x, &y);
    if (windowWidth > 0 && windowHeight > 0) {
        x *= float(outputWidth) / float(windowWidth);
        y *= float(outputHeight) / float(windowHeight);
    }
    // A scripted tap changes the picker as an event would.
    frames.redraw();
    if (down)
        launcher->pointerDown(x, y, float(outputWidth), float(outputHeight));
    else
        launcher->pointerUp(x, y, float(outputWidth), float(outputHeight));
    SDL_Log("TAP %.0f,%.0f %s (game picker)", double(tap.x), double(tap.y), down ? "down" : "up");
}

void App::playScriptedKey(const Tap& tap) {
    SDL_Event event{};
    if (!tap.text.empty()) {
        event.type = SDL_EVENT_TEXT_INPUT;
        event.text.windowID = SDL_GetWindowID(window);
        event.text.text = tap.text.c_str();
        SDL_Log("TEXT %s", tap.text.c_str());
        if (onEvent(event) != SDL_APP_CONTINUE) quitRequested = true;
        return;
    }
    const SDL_Keycode key = SDL_GetKeyFromName(tap.key.c_str());
    if (key == SDLK_UNKNOWN) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "KEY %s: no such key", tap.key.c_str());
        return;
    }
    event.key.windowID = SDL_GetWindowID(window);
    event.key.key = key;
    event.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    // A held key goes down at its first step and up after its last.
    if (tickCount == tap.tick) SDL_Log("KEY %s", tap.key.c_str());
    for (const bool down : {true, false}) {
        if (tickCount != (down ? tap.tick : tap.lastTick)) continue;
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.down = down;
        if (onEvent(event) != SDL_APP_CONTINUE) quitRequested = true;
    }
}

void App::playTaps() {
    for (const Tap& tap : tapScript) {
        if (!tap.key.empty() || !tap.text.empty()) {
            if (tickCount == tap.tick || (!tap.key.empty() && tickCount == tap.lastTick)) playScriptedKey(tap);
            continue;
        }
        if (mode == AppMode::Launcher && launcher) {
            if (tickCount == tap.tick || tickCount == tap.tick + 2) playLauncherTap(tap, tickCount == tap.tick);
        } else if (tickCount == tap.tick) {
            pointer.x = tap.x;
            pointer.y = tap.y;
            pointer.down = true;
            pointer.pressed = true;
            SDL_Log("TAP %.0f,%.0f %s", double(tap.x), double(tap.y), "down");
        } else if (tickCount == tap.tick + 1) {
            pointer.x = tap.x;
            pointer.y = tap.y;
        } else if (tickCount == tap.tick + 2) {
            pointer.x = tap.x;
            pointer.y = tap.y;
            pointer.down = false;
            pointer.released = true;
            SDL_Log("TAP %.0f,%.0f %s", double(tap.x), double(tap.y), "up");
        }
    }
}

}  // namespace engine
