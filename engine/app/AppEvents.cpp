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
    switch (event.type) {
    case SDL_EVENT_WILL_ENTER_BACKGROUND:
    case SDL_EVENT_DID_ENTER_BACKGROUND:
        backgrounded = true;
        break;
    case SDL_EVENT_DID_ENTER_FOREGROUND:
        backgrounded = false;
        break;
    default:
        break;
    }

    controls.onGamepadEvent(event);

    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);

    // In the game picker the pointer and the gamepad are the picker's alone.
    if (mode == AppMode::Launcher && windowWidth > 0 && windowHeight > 0 &&
        (isPointerEvent(event.type) || event.type == SDL_EVENT_GAMEPAD_AXIS_MOTION ||
         event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN))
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
        return SDL_APP_SUCCESS;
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
            return SDL_APP_SUCCESS;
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
