// Event routing: the game picker's pointer, the game's pointer, text entry and
// the program's own keys, and the developer views' taps.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "App.h"
#include "FlashKeys.h"
#include "Primitives.h"

namespace engine {

namespace {

// Between the two limits nothing changes, so a stick trembling near the push limit does not repeat
// its key. Going 21000, 15000, 21000 gives one key; the stick must come back to 7999 or less
// before the same direction counts again.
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

// Events that come in here count as the player's, so they may close the save message.
SDL_AppResult App::onEvent(const SDL_Event& event) { return routeEvent(event, true); }

// Offers the event to one handler after another; the first that returns true ends the routing. The
// order is the priority: renderer resets, overlays, the picker, the game's pointer, text entry,
// and last the program's keys and the developer views.
SDL_AppResult App::routeEvent(const SDL_Event& event, bool fromPlayer) {
    // Any event may change what is shown, a window exposed or resized among them.
    output_.frames.redraw();
    if (routeLifecycleEvent(event)) return SDL_APP_CONTINUE;
    if (routeOverlaysEvent(event, fromPlayer)) return SDL_APP_CONTINUE;

    // Comes after the overlays, so a button or stick move taken by the options panel does not
    // reach the game's controls.
    input_.controls.onGamepadEvent(event);

    // The picker's scaling divides by these sizes, so it is passed over while either is zero.
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(output_.window, &windowWidth, &windowHeight);

    // In the game picker the pointer and the gamepad are the picker's alone.
    if (session_.mode == AppMode::Launcher && panels_.launcher && windowWidth > 0 && windowHeight > 0 &&
        routeLauncherEvent(event, windowWidth, windowHeight))
        return SDL_APP_CONTINUE;
    // Runs before the switch so that the pointer state is current in the other modes too. Mouse
    // events always come back false from here and go on to the developer handling below.
    if (routeGamePointer(event)) return SDL_APP_CONTINUE;
    if (routeTextEntry(event)) return SDL_APP_CONTINUE;

    switch (event.type) {
    case SDL_EVENT_QUIT:
        return endResult();
    case SDL_EVENT_DISPLAY_CURRENT_MODE_CHANGED:
    case SDL_EVENT_WINDOW_DISPLAY_CHANGED:
        // The window may now be on a screen with another refresh rate, so the rate is read again.
        output_.displayHz = refreshRate();
        return SDL_APP_CONTINUE;
    case SDL_EVENT_KEY_DOWN:
        return routeProgramKey(event);
    default:
        routeDeveloperPointer(event, windowWidth, windowHeight);
        return SDL_APP_CONTINUE;
    }
}

// Returns true only for the two renderer resets, which concern no other handler. Background and
// foreground changes set the flag and still travel on through the routing.
bool App::routeLifecycleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_EVENT_WILL_ENTER_BACKGROUND:
    case SDL_EVENT_DID_ENTER_BACKGROUND:
        output_.backgrounded = true;
        return false;
    case SDL_EVENT_DID_ENTER_FOREGROUND:
        output_.backgrounded = false;
        return false;
    case SDL_EVENT_RENDER_TARGETS_RESET:
        recover(RenderReset::Targets);
        return true;
    case SDL_EVENT_RENDER_DEVICE_RESET:
        recover(RenderReset::Device);
        return true;
    default:
        return false;
    }
}

bool App::routeOverlaysEvent(const SDL_Event& event, bool fromPlayer) {
    // The save message lies under the options panel and over everything
    // else: while it is seen and the panel is closed, a click or tap
    // anywhere, a key or a button closes it and goes nowhere else. The tap
    // script's events replay a route through the game: the message, which is
    // the player's to close, does not take them.
    const bool overlaysShown = session_.mode == AppMode::Launcher || session_.mode == AppMode::Game;
    if (fromPlayer && panels_.saveNotice.take(event, overlaysShown && !panels_.options.open)) return true;
    // Outside the picker and the game the options panel gets no events, so the developer views
    // keep their keys and taps.
    return overlaysShown && routeOverlayEvent(event);
}

// Records the pointer in the game's coordinates. The result is true only when the touch controls
// take a finger in game mode.
bool App::routeGamePointer(const SDL_Event& event) {
    if (!isPointerEvent(event.type)) return false;
    // The conversion rewrites the event in place, so it works on a copy. The touch controls and
    // the later handlers still need the original coordinates.
    SDL_Event converted = event;
    SDL_ConvertEventToRenderCoordinates(output_.renderer, &converted);
    const bool finger = event.type == SDL_EVENT_FINGER_DOWN || event.type == SDL_EVENT_FINGER_UP ||
                        event.type == SDL_EVENT_FINGER_MOTION;
    // The type is tested first because the button field only has meaning in a mouse button event.
    // Other buttons move the pointer but do not press or release it.
    const bool leftButton = (event.type == SDL_EVENT_MOUSE_BUTTON_DOWN || event.type == SDL_EVENT_MOUSE_BUTTON_UP) &&
                            event.button.button == SDL_BUTTON_LEFT;
    if (finger) {
        // Render coordinates start at the left edge of the widened picture, the game's own at the
        // edge of its stage. With an extra of 100, a render x of 130 becomes 30, and a touch in
        // the left margin comes out negative.
        input_.pointer.x = converted.tfinger.x - output_.widescreenExtra;
        input_.pointer.y = converted.tfinger.y;
    } else if (event.type == SDL_EVENT_MOUSE_MOTION) {
        input_.pointer.x = converted.motion.x - output_.widescreenExtra;
        input_.pointer.y = converted.motion.y;
    } else {
        input_.pointer.x = converted.button.x - output_.widescreenExtra;
        input_.pointer.y = converted.button.y;
    }
    if (event.type == SDL_EVENT_FINGER_DOWN || (leftButton && event.type == SDL_EVENT_MOUSE_BUTTON_DOWN)) {
        input_.pointer.down = true;
        // Down is the present state, while pressed and released are marks that this function only
        // sets. A quick tap whose two events come together leaves down false but both marks set,
        // so it is not lost.
        input_.pointer.pressed = true;
    } else if (event.type == SDL_EVENT_FINGER_UP || (leftButton && event.type == SDL_EVENT_MOUSE_BUTTON_UP)) {
        input_.pointer.down = false;
        input_.pointer.released = true;
    }
    // A touch on a button still moved the pointer, but goes no further.
    return finger && session_.mode == AppMode::Game && input_.controls.touch.onFinger(event, output_.window);
}

bool App::routeTextEntry(const SDL_Event& event) {
    // Name entry takes the typed text and the editing keys; Escape still quits.
    if (!session_.game || !session_.game->wantsTextInput()) return false;
    if (event.type == SDL_EVENT_TEXT_INPUT) {
        session_.game->textInput(event.text.text);
        return true;
    }
    // Every other key is taken here, whether or not the game has a use for it, so Tab does not
    // change the mode during name entry. The Back key passes along with Escape.
    if (event.type == SDL_EVENT_KEY_DOWN && event.key.key != SDLK_ESCAPE && event.key.key != SDLK_AC_BACK) {
        session_.game->textKey(int32_t(event.key.key));
        return true;
    }
    return false;
}

SDL_AppResult App::routeProgramKey(const SDL_Event& event) {
    // A menu waiting for a key to bind takes every key, Escape included.
    if (session_.mode == AppMode::Game && session_.game && session_.game->isWaitingForKey()) {
        // Uses the scancode, the physical key, where the program's own keys below go by the key's
        // meaning in the current layout.
        session_.game->onKeyDown(scancodeToFlashKey(event.key.scancode));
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
        if (session_.mode == AppMode::SymbolViewer) selectViewerSymbol(views_.viewerIndex + 1);
        break;
    case SDLK_LEFT:
        if (session_.mode == AppMode::SymbolViewer) selectViewerSymbol(views_.viewerIndex - 1);
        break;
    case SDLK_LEFTBRACKET:
        // The same step as stepRoom(-1): the index is widened before the subtraction, and a game
        // without rooms is left alone.
        if (session_.game)
            if (const int32_t count = session_.game->roomCount(); count > 0)
                session_.game->changeRoom(wrapIndex(int64_t(session_.game->roomIndex()) - 1, count));
        break;
    case SDLK_RIGHTBRACKET:
        stepRoom(1);
        break;
    case SDLK_F:
        // The measured rate is rounded to a whole number first, so 59.94 is passed as 60.
        session_.settings.cycleFpsCap(int32_t(std::lround(clock_.fps)));
        session_.settings.save();
        break;
    case SDLK_I:
        session_.settings.interpolation = !session_.settings.interpolation;
        session_.settings.save();
        break;
    case SDLK_P:
        // The pause menu opens only in a running level, and not while the game is busy.
        if (session_.mode == AppMode::Game && session_.game && !session_.game->isBusy() &&
            session_.game->levelActive())
            session_.game->openPauseMenu();
        break;
    default:
        break;
    }
    return SDL_APP_CONTINUE;
}

void App::routeDeveloperPointer(const SDL_Event& event, int windowWidth, int windowHeight) {
    switch (event.type) {
    case SDL_EVENT_MOUSE_MOTION:
        if (session_.mode == AppMode::Game && (event.motion.state & SDL_BUTTON_LMASK) && windowWidth > 0 &&
            windowHeight > 0) {
            // Turns window distances into stage units. The larger ratio belongs to the side that
            // limits the fit. With a stage of 550 by 400, no extra width and a window of 1000 by
            // 800, the ratios are 0.5 and 0.55, so a drag of 10 moves the camera 5.5.
            const float scale =
                std::max(float(output_.logicalHeight) / float(windowHeight),
                         (2 * output_.widescreenExtra + float(output_.logicalWidth)) / float(windowWidth));
            // Moves are added up, since several motion events may arrive before the drag is read.
            views_.devCameraDrag[0] += scale * event.motion.xrel;
            views_.devCameraDrag[1] += scale * event.motion.yrel;
            if (std::fabs(event.motion.xrel) + std::fabs(event.motion.yrel) > 0) views_.dragged = true;
        }
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        // Each press starts afresh, so an earlier drag cannot swallow the tap that follows.
        views_.dragged = false;
        break;
    case SDL_EVENT_MOUSE_BUTTON_UP:
        // The release that ends a drag is not a tap; it only clears the mark.
        if (views_.dragged)
            views_.dragged = false;
        else
            onTap(event.button.x, event.button.y);
        break;
    case SDL_EVENT_FINGER_UP:
        // Finger positions are fractions of the window, while onTap expects window coordinates:
        // 0.5 in a window 800 wide becomes 400.
        onTap(float(windowWidth) * event.tfinger.x, float(windowHeight) * event.tfinger.y);
        break;
    default:
        break;
    }
}

// Brings back what the renderer lost. Losing the targets leaves ordinary textures usable; losing
// the device takes them all, hence the extra steps for that case.
void App::recover(RenderReset reset) {
    SDL_Log("Renderer reset: %s lost", reset == RenderReset::Device ? "every texture" : "the render targets");
    // The game bakes and draws from the stores: they are made again first.
    stores_.sheets.recover(reset);
    stores_.shapes.recover(reset);
    stores_.text.recover(reset);
    stores_.masks.recover(reset);
    if (reset == RenderReset::Device) forgetWhitePixel(output_.renderer);
    if (panels_.launcher) {
        panels_.launcher->recover(reset);
        if (reset == RenderReset::Device) {
            // The pointer is cleared in the same step as the texture is destroyed, so no later
            // code can draw with the dead handle.
            if (panels_.cachedScreen) SDL_DestroyTexture(std::exchange(panels_.cachedScreen, nullptr));
            // Set before the call below, so the covers count as still to come when
            // takeCachedCovers runs.
            panels_.coversPending = true;
            takeCachedCovers();
        }
    }
    if (session_.game) session_.game->recover(reset);
}

// Feeds the options panel, whose pointer positions are in output pixels. True means the event
// stops here.
bool App::routeOverlayEvent(const SDL_Event& event) {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(output_.window, &windowWidth, &windowHeight);
    // The mouse positions below are divided by these sizes.
    if (windowWidth < 1 || windowHeight < 1) return false;
    SDL_GetRenderOutputSize(output_.renderer, &outputWidth, &outputHeight);
    const float width = float(outputWidth);
    const float height = float(outputHeight);
    // Refreshed before each event is handled, so the panel works with the current rate when a key
    // or click changes something.
    panels_.options.gameRate = int32_t(std::lround(clock_.fps));
    switch (event.type) {
    case SDL_EVENT_KEY_DOWN: return panels_.options.handleKey(int32_t(event.key.key));
    case SDL_EVENT_MOUSE_MOTION:
    // Movement does nothing in the panel, but while it is open the views beneath must not see it.
    case SDL_EVENT_FINGER_MOTION: return panels_.options.open;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: {
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        // Window units and output pixels differ on a dense display: with a window 800 wide and an
        // output of 1600, a click at 100 lands at 200.
        const float x = event.button.x * width / float(windowWidth);
        const float y = event.button.y * height / float(windowHeight);
        return event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? panels_.options.pointerDown(x, y, width, height)
                                                         : panels_.options.pointerUp(x, y, width, height);
    }
    case SDL_EVENT_FINGER_DOWN:
    case SDL_EVENT_FINGER_UP: {
        const float x = width * event.tfinger.x;
        const float y = height * event.tfinger.y;
        return event.type == SDL_EVENT_FINGER_DOWN ? panels_.options.pointerDown(x, y, width, height)
                                                   : panels_.options.pointerUp(x, y, width, height);
    }
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        // Start reaches the panel as F1 even while it is closed, and is always used up here.
        if (event.gbutton.button == SDL_GAMEPAD_BUTTON_START) {
            panels_.options.handleKey(gamepadToKey(event));
            return true;
        }
        [[fallthrough]];
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
        // Tested before gamepadToKey, which changes the stick's state: a closed panel must not use
        // up a push meant for the picker.
        if (!panels_.options.open) return false;
        if (const int32_t key = gamepadToKey(event); key != 0) panels_.options.handleKey(key);
        return true;
    default: return false;
    }
}

// Works in output pixels like the options panel. Pointer and gamepad events handled here are used
// up even when they do nothing, so they cannot act on the views behind the picker.
bool App::routeLauncherEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRenderOutputSize(output_.renderer, &outputWidth, &outputHeight);
    const float width = float(outputWidth);
    const float height = float(outputHeight);
    const float sx = width / float(windowWidth);
    const float sy = height / float(windowHeight);
    switch (event.type) {
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN: {
        const int32_t key = gamepadToKey(event);
        // Only confirm and the four directions pass. The east button, which maps to Escape, is
        // dropped.
        if (key == SDLK_RETURN || key == int32_t(SDLK_UP) || key == int32_t(SDLK_DOWN) || key == int32_t(SDLK_LEFT) ||
            key == int32_t(SDLK_RIGHT))
            panels_.launcher->handleKey(key);
        return true;
    }
    // A key the picker does not take goes on to the program's keys, such as Tab.
    case SDL_EVENT_KEY_DOWN: return panels_.launcher->handleKey(int32_t(event.key.key));
    case SDL_EVENT_MOUSE_MOTION:
        panels_.launcher->pointerMove(sx * event.motion.x, sy * event.motion.y, width, height);
        return true;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            panels_.launcher->pointerDown(sx * event.button.x, sy * event.button.y, width, height);
        return true;
    case SDL_EVENT_MOUSE_BUTTON_UP:
        if (event.button.button == SDL_BUTTON_LEFT)
            panels_.launcher->pointerUp(sx * event.button.x, sy * event.button.y, width, height);
        return true;
    case SDL_EVENT_FINGER_DOWN:
        panels_.launcher->pointerDown(width * event.tfinger.x, height * event.tfinger.y, width, height);
        return true;
    case SDL_EVENT_FINGER_UP:
        panels_.launcher->pointerUp(width * event.tfinger.x, height * event.tfinger.y, width, height);
        return true;
    case SDL_EVENT_FINGER_MOTION: return true;
    default: return false;
    }
}

// Gives the key that a gamepad event stands for, or 0 for none. It remembers stick directions, so
// it should be called once for each event: a second call for the same push returns 0.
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
    // The axis also serves as the index into stickState, so anything but the left stick must be
    // turned away here.
    if (axis != SDL_GAMEPAD_AXIS_LEFTX && axis != SDL_GAMEPAD_AXIS_LEFTY) return 0;
    const int value = event.gaxis.value;
    int direction = 0;
    int32_t key = 0;
    if (value < -kStickPush) {
        direction = -1;
        // On the vertical axis negative values mean up.
        key = int32_t(axis == SDL_GAMEPAD_AXIS_LEFTX ? SDLK_LEFT : SDLK_UP);
    } else if (value > kStickPush) {
        direction = 1;
        key = int32_t(axis == SDL_GAMEPAD_AXIS_LEFTX ? SDLK_RIGHT : SDLK_DOWN);
    } else if (std::abs(value) <= kStickRelease) {
        input_.stickState[axis] = 0;
        return 0;
    } else {
        return 0;
    }
    // A held stick sends many events but gives one key. Swinging straight from left to right gives
    // the second key without a stop in the middle, because the direction differs.
    if (direction == input_.stickState[axis]) return 0;
    input_.stickState[axis] = direction;
    return key;
}

// Takes window coordinates. In the developer views the top strip acts as three buttons; below it
// the tap belongs to the view.
void App::onTap(float x, float y) {
    if (session_.mode == AppMode::Game && session_.game && session_.game->isBusy()) return;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(output_.window, &windowWidth, &windowHeight);
    const float fx = x / float(windowWidth);
    const float fy = y / float(windowHeight);
    const bool developerView = session_.mode == AppMode::SheetViewer || session_.mode == AppMode::SymbolViewer ||
                               session_.mode == AppMode::Import;
    // In a window of 900 by 600 the strip is the top 90. Taps left of 297 change the frame cap,
    // those up to 603 the mode, and the rest switch interpolation.
    if (developerView && fy < 0.15f) {
        if (fx < 0.33f) {
            session_.settings.cycleFpsCap(int32_t(std::lround(clock_.fps)));
            session_.settings.save();
        } else if (fx <= 0.67f) {
            cycleMode();
        } else {
            session_.settings.interpolation = !session_.settings.interpolation;
            session_.settings.save();
        }
    } else if (session_.mode == AppMode::Import) {
        float renderX = 0;
        float renderY = 0;
        // The import screen is clicked in render coordinates, so the window position is converted
        // first.
        SDL_RenderCoordinatesFromWindow(output_.renderer, x, y, &renderX, &renderY);
        panels_.importScreen->clickAt(renderX, renderY);
    } else if (session_.mode == AppMode::SymbolViewer) {
        // The right half steps forward, the left half back.
        selectViewerSymbol(fx >= 0.5f ? views_.viewerIndex + 1 : views_.viewerIndex - 1);
    }
}

void App::cycleMode() {
    switch (session_.mode) {
    // Without a game the round goes straight to the import screen, since game mode would have
    // nothing to show.
    case AppMode::Launcher: session_.mode = session_.game ? AppMode::Game : AppMode::Import; break;
    case AppMode::Game: session_.mode = AppMode::SheetViewer; break;
    case AppMode::SheetViewer: session_.mode = AppMode::SymbolViewer; break;
    case AppMode::SymbolViewer: session_.mode = AppMode::Import; break;
    // Goes through enterLauncher instead of setting the mode directly, unlike the other steps.
    case AppMode::Import: enterLauncher(); break;
    }
}

void App::stepRoom(int32_t delta) {
    if (!session_.game) return;
    const int32_t count = session_.game->roomCount();
    if (count <= 0) return;
    // The sum is made in 64 bits, so a large delta cannot overflow before wrapIndex sees it.
    session_.game->changeRoom(wrapIndex(int64_t(delta) + session_.game->roomIndex(), count));
}

}  // namespace engine
