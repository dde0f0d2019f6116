// Event routing: the game picker's pointer, the game's pointer, text entry and
// the program's own keys, and the developer views' taps.
#include <cmath>
#include <cstdlib>

#include "App.h"
#include "FlashKeys.h"

namespace engine {

namespace {

constexpr int kStickPush = 20000;     // beyond this the stick gives a key
constexpr int kStickRelease = 7999;  // within this the stick re-arms

bool isPointerEvent(Uint32 type) {
    switch (type) {
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_FINGER_DOWN:
    case SDL_EVENT_FINGER_UP:
    case SDL_EVENT_FINGER_MOTION:
        return true;
    default:
        return false;
    }
}

}  // namespace

SDL_AppResult App::onEvent(const SDL_Event& event) {
    // Any event may change what is shown, a window exposed or resized among them.
    frames.redraw();
    switch (event.type) {
    case SDL_EVENT_WILL_ENTER_BACKGROUND:
    case SDL_EVENT_DID_ENTER_BACKGROUND:
        backgrounded = true;
        break;
    case SDL_EVENT_DID_ENTER_FOREGROUND:
        backgrounded = false;
        break;
    case SDL_EVENT_RENDER_TARGETS_RESET:
        recover(RenderReset::Targets);
        return SDL_APP_CONTINUE;
    case SDL_EVENT_RENDER_DEVICE_RESET:
        recover(RenderReset::Device);
        return SDL_APP_CONTINUE;
    default:
        break;
    }

    if ((mode == AppMode::Launcher || mode == AppMode::Game) && routeOverlayEvent(event)) return SDL_APP_CONTINUE;

    controls.onGamepadEvent(event);

    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);

    // In the game picker the pointer and the gamepad are the picker's alone.
    if (mode == AppMode::Launcher && launcher && windowWidth > 0 && windowHeight > 0 &&
        routeLauncherEvent(event, windowWidth, windowHeight))
        return SDL_APP_CONTINUE;

    if (isPointerEvent(event.type)) {
        SDL_Event converted = event;
        SDL_ConvertEventToRenderCoordinates(renderer, &converted);
        const bool finger = event.type == SDL_EVENT_FINGER_DOWN || event.type == SDL_EVENT_FINGER_UP ||
                            event.type == SDL_EVENT_FINGER_MOTION;
        const bool leftButton = (event.type == SDL_EVENT_MOUSE_BUTTON_DOWN || event.type == SDL_EVENT_MOUSE_BUTTON_UP) &&
                                event.button.button == SDL_BUTTON_LEFT;
        if (finger) {
            pointer.x = converted.tfinger.x - widescreenExtra;
            pointer.y = converted.tfinger.y;
        } else if (event.type == SDL_EVENT_MOUSE_MOTION) {
            pointer.x = converted.motion.x - widescreenExtra;
            pointer.y = converted.motion.y;
        } else {
            pointer.x = converted.button.x - widescreenExtra;
            pointer.y = converted.button.y;
        }
        if (event.type == SDL_EVENT_FINGER_DOWN || (leftButton && event.type == SDL_EVENT_MOUSE_BUTTON_DOWN)) {
            pointer.down = true;
            pointer.pressed = true;
        } else if (event.type == SDL_EVENT_FINGER_UP || (leftButton && event.type == SDL_EVENT_MOUSE_BUTTON_UP)) {
            pointer.down = false;
            pointer.released = true;
        }
        // A touch on a button still moved the pointer, but goes no further.
        if (finger && mode == AppMode::Game && controls.touch.onFinger(event, window)) return SDL_APP_CONTINUE;
    }

    // Name entry takes the typed text and the editing keys; Escape still quits.
    if (game && game->wantsTextInput()) {
        if (event.type == SDL_EVENT_TEXT_INPUT) {
            game->textInput(event.text.text);
            return SDL_APP_CONTINUE;
        }
        if (event.type == SDL_EVENT_KEY_DOWN && event.key.key != SDLK_ESCAPE && event.key.key != SDLK_AC_BACK) {
            game->textKey(int32_t(event.key.key));
            return SDL_APP_CONTINUE;
        }
    }

    switch (event.type) {
    case SDL_EVENT_QUIT:
        return endResult();
    case SDL_EVENT_DISPLAY_CURRENT_MODE_CHANGED:
    case SDL_EVENT_WINDOW_DISPLAY_CHANGED:
        displayHz = refreshRate();
        break;
    case SDL_EVENT_KEY_DOWN:
        // A menu waiting for a key to bind takes every key, Escape included.
        if (mode == AppMode::Game && game && game->isWaitingForKey()) {
            game->onKeyDown(scancodeToFlashKey(event.key.scancode));
            return SDL_APP_CONTINUE;
        }
        switch (event.key.key) {
        case SDLK_TAB:
            cycleMode();
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return endResult();
        case SDLK_SPACE:
        case SDLK_RIGHT:
            if (mode == AppMode::SymbolViewer) selectViewerSymbol(viewerIndex + 1);
            break;
        case SDLK_LEFT:
            if (mode == AppMode::SymbolViewer) selectViewerSymbol(viewerIndex - 1);
            break;
        case SDLK_LEFTBRACKET:
            if (game)
                if (const int32_t count = game->roomCount(); count > 0)
                    game->changeRoom(wrapIndex(int64_t(game->roomIndex()) - 1, count));
            break;
        case SDLK_RIGHTBRACKET:
            stepRoom(1);
            break;
        case SDLK_F:
            settings.cycleFpsCap(int32_t(std::lround(fps)));
            settings.save();
            break;
        case SDLK_I:
            settings.interpolation = !settings.interpolation;
            settings.save();
            break;
        case SDLK_P:
            if (mode == AppMode::Game && game && !game->isBusy() && game->levelActive()) game->openPauseMenu();
            break;
        default:
            break;
        }
        break;
    case SDL_EVENT_MOUSE_MOTION:
        if (mode == AppMode::Game && (event.motion.state & SDL_BUTTON_LMASK) && windowWidth > 0 && windowHeight > 0) {
            const float scale = std::max(float(logicalHeight) / float(windowHeight),
                                         (2 * widescreenExtra + float(logicalWidth)) / float(windowWidth));
            devCameraDrag[0] += scale * event.motion.xrel;
            devCameraDrag[1] += scale * event.motion.yrel;
            if (std::fabs(event.motion.xrel) + std::fabs(event.motion.yrel) > 0) dragged = true;
        }
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        dragged = false;
        break;
    case SDL_EVENT_MOUSE_BUTTON_UP:
        if (dragged)
            dragged = false;
        else
            onTap(event.button.x, event.button.y);
        break;
    case SDL_EVENT_FINGER_UP:
        onTap(float(windowWidth) * event.tfinger.x, float(windowHeight) * event.tfinger.y);
        break;
    default:
        break;
    }
    return SDL_APP_CONTINUE;
}

void App::recover(RenderReset reset) {
    SDL_Log("Renderer reset: %s lost", reset == RenderReset::Device ? "every texture" : "the render targets");
    // The game bakes and draws from the stores: they are made again first.
    sheets.recover(reset);
    shapes.recover(reset);
    text.recover(reset);
    masks.recover(reset);
    if (launcher) {
        launcher->recover(reset);
        if (reset == RenderReset::Device) coversPending = true;
    }
    if (game) game->recover(reset);
}

bool App::routeOverlayEvent(const SDL_Event& event) {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (windowWidth < 1 || windowHeight < 1) return false;
    SDL_GetRenderOutputSize(renderer, &outputWidth, &outputHeight);
    const float width = float(outputWidth);
    const float height = float(outputHeight);
    options.gameRate = int32_t(std::lround(fps));
    switch (event.type) {
    case SDL_EVENT_KEY_DOWN: return options.handleKey(int32_t(event.key.key));
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_FINGER_MOTION: return options.open;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: {
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        const float x = event.button.x * width / float(windowWidth);
        const float y = event.button.y * height / float(windowHeight);
        return event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? pointerDownOnOverlays(x, y, width, height)
                                                         : pointerUpOnOverlays(x, y, width, height);
    }
    case SDL_EVENT_FINGER_DOWN:
    case SDL_EVENT_FINGER_UP: {
        const float x = width * event.tfinger.x;
        const float y = height * event.tfinger.y;
        return event.type == SDL_EVENT_FINGER_DOWN ? pointerDownOnOverlays(x, y, width, height)
                                                   : pointerUpOnOverlays(x, y, width, height);
    }
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        if (event.gbutton.button == SDL_GAMEPAD_BUTTON_START) {
            options.handleKey(gamepadToKey(event));
            return true;
        }
        [[fallthrough]];
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
        if (!options.open) return false;
        if (const int32_t key = gamepadToKey(event); key != 0) options.handleKey(key);
        return true;
    default: return false;
    }
}

bool App::pointerDownOnOverlays(float x, float y, float width, float height) {
    // The save message lies under the options panel and clear of its gear.
    return options.pointerDown(x, y, width, height) || saveNotice.pointerDown(x, y, width, height);
}

bool App::pointerUpOnOverlays(float x, float y, float width, float height) {
    return options.pointerUp(x, y, width, height) || saveNotice.pointerUp(x, y, width, height);
}

bool App::routeLauncherEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRenderOutputSize(renderer, &outputWidth, &outputHeight);
    const float width = float(outputWidth);
    const float height = float(outputHeight);
    const float sx = width / float(windowWidth);
    const float sy = height / float(windowHeight);
    switch (event.type) {
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN: {
        const int32_t key = gamepadToKey(event);
        if (key == SDLK_RETURN || key == int32_t(SDLK_UP) || key == int32_t(SDLK_DOWN) || key == int32_t(SDLK_LEFT) ||
            key == int32_t(SDLK_RIGHT))
            launcher->handleKey(key);
        return true;
    }
    case SDL_EVENT_KEY_DOWN: return launcher->handleKey(int32_t(event.key.key));
    case SDL_EVENT_MOUSE_MOTION:
        launcher->pointerMove(sx * event.motion.x, sy * event.motion.y, width, height);
        return true;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            launcher->pointerDown(sx * event.button.x, sy * event.button.y, width, height);
        return true;
    case SDL_EVENT_MOUSE_BUTTON_UP:
        if (event.button.button == SDL_BUTTON_LEFT)
            launcher->pointerUp(sx * event.button.x, sy * event.button.y, width, height);
        return true;
    case SDL_EVENT_FINGER_DOWN:
        launcher->pointerDown(width * event.tfinger.x, height * event.tfinger.y, width, height);
        return true;
    case SDL_EVENT_FINGER_UP:
        launcher->pointerUp(width * event.tfinger.x, height * event.tfinger.y, width, height);
        return true;
    case SDL_EVENT_FINGER_MOTION: return true;
    default: return false;
    }
}

int32_t App::gamepadToKey(const SDL_Event& event) {
    if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN) {
        switch (event.gbutton.button) {
        case SDL_GAMEPAD_BUTTON_SOUTH: return SDLK_RETURN;
        case SDL_GAMEPAD_BUTTON_EAST: return SDLK_ESCAPE;
        case SDL_GAMEPAD_BUTTON_START: return int32_t(SDLK_F1);
        case SDL_GAMEPAD_BUTTON_DPAD_UP: return int32_t(SDLK_UP);
        case SDL_GAMEPAD_BUTTON_DPAD_DOWN: return int32_t(SDLK_DOWN);
        case SDL_GAMEPAD_BUTTON_DPAD_LEFT: return int32_t(SDLK_LEFT);
        case SDL_GAMEPAD_BUTTON_DPAD_RIGHT: return int32_t(SDLK_RIGHT);
        default: return 0;
        }
    }
    if (event.type != SDL_EVENT_GAMEPAD_AXIS_MOTION) return 0;
    const int axis = event.gaxis.axis;
    if (axis != SDL_GAMEPAD_AXIS_LEFTX && axis != SDL_GAMEPAD_AXIS_LEFTY) return 0;
    const int value = event.gaxis.value;
    int direction = 0;
    int32_t key = 0;
    if (value < -kStickPush) {
        direction = -1;
        key = int32_t(axis == SDL_GAMEPAD_AXIS_LEFTX ? SDLK_LEFT : SDLK_UP);
    } else if (value > kStickPush) {
        direction = 1;
        key = int32_t(axis == SDL_GAMEPAD_AXIS_LEFTX ? SDLK_RIGHT : SDLK_DOWN);
    } else if (std::abs(value) <= kStickRelease) {
        stickState[axis] = 0;
        return 0;
    } else {
        return 0;
    }
    if (direction == stickState[axis]) return 0;
    stickState[axis] = direction;
    return key;
}

void App::onTap(float x, float y) {
    if (mode == AppMode::Game && game && game->isBusy()) return;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const float fx = x / float(windowWidth);
    const float fy = y / float(windowHeight);
    const bool developerView =
        mode == AppMode::SheetViewer || mode == AppMode::SymbolViewer || mode == AppMode::Import;
    if (developerView && fy < 0.15f) {
        if (fx < 0.33f) {
            settings.cycleFpsCap(int32_t(std::lround(fps)));
            settings.save();
        } else if (fx <= 0.67f) {
            cycleMode();
        } else {
            settings.interpolation = !settings.interpolation;
            settings.save();
        }
    } else if (mode == AppMode::Import) {
        float renderX = 0;
        float renderY = 0;
        SDL_RenderCoordinatesFromWindow(renderer, x, y, &renderX, &renderY);
        importScreen->clickAt(renderX, renderY);
    } else if (mode == AppMode::SymbolViewer) {
        selectViewerSymbol(fx >= 0.5f ? viewerIndex + 1 : viewerIndex - 1);
    }
}

void App::cycleMode() {
    switch (mode) {
    case AppMode::Launcher: mode = game ? AppMode::Game : AppMode::Import; break;
    case AppMode::Game: mode = AppMode::SheetViewer; break;
    case AppMode::SheetViewer: mode = AppMode::SymbolViewer; break;
    case AppMode::SymbolViewer: mode = AppMode::Import; break;
    case AppMode::Import: enterLauncher(); break;
    }
}

void App::stepRoom(int32_t delta) {
    if (!game) return;
    const int32_t count = game->roomCount();
    if (count <= 0) return;
    game->changeRoom(wrapIndex(int64_t(delta) + game->roomIndex(), count));
}

}  // namespace engine
