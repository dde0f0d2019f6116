// The main loop: fixed logic steps taken from the elapsed time, one frame per
// pass, and the order of work inside one logic step.
#include <cmath>
#include <string>

#include "App.h"
#include "FramePacing.h"
#include "Numbers.h"

namespace engine {

namespace {

constexpr double kDefaultFps = 30;
constexpr float kDevCameraKeyStep = 12;

}  // namespace

SDL_AppResult App::iterate() {
    const uint64_t now = SDL_GetTicksNS();
    accumulatorNs = addElapsed(accumulatorNs, now - lastTicks, stepNs);
    lastTicks = now;
    while (accumulatorNs >= stepNs) {
        // A tick may change the step length; it consumed the step it ran for.
        const uint64_t step = stepNs;
        tick();
        accumulatorNs -= step;
    }

    const FrameCapDecision cap = checkFrameCap(now, nextFrameNs, settings.fps_cap);
    nextFrameNs = cap.nextFrameNs;
    if (!cap.due) {
        SDL_DelayNS(cap.sleepNs);
        return SDL_APP_CONTINUE;
    }

    render(float(accumulatorNs) / float(stepNs));
    if (quitRequested) return captureFailed ? SDL_APP_FAILURE : SDL_APP_SUCCESS;

    ++framesInWindow;
    if (now - fpsWindowStart >= 1'000'000'000) {
        measuredFps = float(double(framesInWindow) * 1e9 / double(now - fpsWindowStart));
        framesInWindow = 0;
        fpsWindowStart = now;
    }
    return SDL_APP_CONTINUE;
}

void App::tick() {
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

void App::levelInputStep() {
    game->beginLevelStep();
    const bool* keys = SDL_GetKeyboardState(nullptr);
    const bool devCam = keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT];

    // Rebinding counts from the next step: the bindings are read every step.
    controls.bindings = game->keyBindings();
    InputFlags input{};
    if (!devCam) {
        ControlInput held;
        controls.poll(held);
        input = {held.left, held.right, held.up, held.down, held.jump, held.attack};
    }
    if (scriptTick >= 0) applyInputScript(inputScript, ++scriptTick, input);

    // Nothing in the play step before the player's update moves the camera.
    const CameraView before = game->camera();
    game->playLevelStep(input);
    if (trace)
        for (const std::string& line : game->traceLines(scriptTick)) SDL_Log("%s", line.c_str());
    applyDevCamera(input, before, devCam);
}

// The developer camera: dragging the world with the mouse, or the arrow keys
// with Shift held, moves the view instead of the follow of the play step.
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

void App::playTaps() {
    // Taps in the game picker are the picker's own.
    if (mode == AppMode::Launcher) return;
    for (const Tap& tap : tapScript) {
        if (tickCount == tap.tick) {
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
