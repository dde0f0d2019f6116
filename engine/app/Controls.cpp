/*
 * Merges keyboard, gamepad and touch into one ControlInput per poll. Each source can only switch
 * an action on, so releasing a key does not cancel the same action held on the pad or by a finger.
 * Gamepad events open and close the one pad handle that poll reads and the destructor releases.
 */
#include "Controls.h"

#include <SDL3/SDL_keyboard.h>

#include <algorithm>

#include "FlashKeys.h"

namespace engine {

namespace {

// Stick deflections past these count as a direction; the stick rests more
// easily off-centre sideways than up and down.
constexpr double kStickSideways = 0.4;
// With the scaling in poll, a raw axis value counts from 13107 sideways and from 19661 up or down.
constexpr double kStickUpDown = 0.6;

// An unmapped key or an index past the end reads as not held, so an empty span means no key is
// down.
bool isDown(std::span<const bool> keys, SDL_Scancode scancode) {
    const auto index = size_t(scancode);
    return scancode != SDL_SCANCODE_UNKNOWN && index < keys.size() && keys[index];
}

}  // namespace

Controls::~Controls() {
    if (gamepad_) SDL_CloseGamepad(gamepad_);
}

void Controls::poll(ControlInput& out) const {
    int count = 0;
    const bool* keys = SDL_GetKeyboardState(&count);
    // SDL owns the key array, so it is only viewed here, and a null pointer becomes an empty span.
    poll(out, std::span<const bool>(keys, keys ? size_t(std::max(count, 0)) : 0));
}

void Controls::poll(ControlInput& out, std::span<const bool> keys) const {
    out = ControlInput{};

    // This loop must finish before defaultHeld is used, because that searches all of bound.
    std::array<SDL_Scancode, BindingCount> bound{};
    std::array<bool, BindingCount> held{};
    for (size_t i = 0; i < bound.size(); ++i) {
        bound[i] = flashKeyToScancode(bindings[i]);
        held[i] = isDown(keys, bound[i]);
    }
    // A default key that the player has bound to anything does only that.
    const auto defaultHeld = [&](SDL_Scancode scancode) {
        // With attack bound to A, holding A attacks but no longer moves left.
        return isDown(keys, scancode) && std::find(bound.begin(), bound.end(), scancode) == bound.end();
    };
    // W and Z give both up and jump, while a key bound to one of the two gives just that one.
    const bool upAndJump = defaultHeld(SDL_SCANCODE_W) || defaultHeld(SDL_SCANCODE_Z);
    out.left = held[BindLeft] || defaultHeld(SDL_SCANCODE_A);
    out.right = held[BindRight] || defaultHeld(SDL_SCANCODE_D);
    out.up = held[BindUp] || upAndJump;
    out.down = held[BindDown] || defaultHeld(SDL_SCANCODE_S);
    out.jump = held[BindJump] || upAndJump;
    out.attack = held[BindAttack] || defaultHeld(SDL_SCANCODE_X);

    if (gamepad_) {
        const auto button = [this](SDL_GamepadButton b) {
            // The button whose number equals ignoredButton reads as released here; the stick is
            // not affected.
            return int(b) != ignoredButton && SDL_GetGamepadButton(gamepad_, b);
        };
        const double x = SDL_GetGamepadAxis(gamepad_, SDL_GAMEPAD_AXIS_LEFTX) / 32767.0;
        // SDL's vertical axis grows downwards, so a negative y means up.
        const double y = SDL_GetGamepadAxis(gamepad_, SDL_GAMEPAD_AXIS_LEFTY) / 32767.0;
        if (button(SDL_GAMEPAD_BUTTON_DPAD_LEFT) || x < -kStickSideways) out.left = true;
        if (button(SDL_GAMEPAD_BUTTON_DPAD_RIGHT) || x > kStickSideways) out.right = true;
        if (button(SDL_GAMEPAD_BUTTON_DPAD_DOWN) || y > kStickUpDown) out.down = true;
        if (button(SDL_GAMEPAD_BUTTON_DPAD_UP) || y < -kStickUpDown) out.up = true;
        if (button(SDL_GAMEPAD_BUTTON_SOUTH)) out.jump = out.up = true;
        if (button(SDL_GAMEPAD_BUTTON_WEST) || button(SDL_GAMEPAD_BUTTON_EAST)) out.attack = true;
    }

    for (const auto& [finger, button] : touch.fingers) {
        switch (button) {
        case TouchButtons::Left: out.left = true; break;
        case TouchButtons::Right: out.right = true; break;
        case TouchButtons::Down: out.down = true; break;
        case TouchButtons::Jump: out.jump = out.up = true; break;
        case TouchButtons::Attack: out.attack = true; break;
        default: break;
        }
    }
}

void Controls::onGamepadEvent(const SDL_Event& event) {
    if (event.type == SDL_EVENT_GAMEPAD_ADDED) {
        // While one pad is open, others that are added are ignored.
        if (!gamepad_) gamepad_ = SDL_OpenGamepad(event.gdevice.which);
    } else if (event.type == SDL_EVENT_GAMEPAD_REMOVED) {
        // Matching the instance id keeps the open pad when a different one is unplugged. Clearing
        // the pointer stops poll and the destructor from using a closed handle.
        if (gamepad_ && SDL_GetGamepadID(gamepad_) == event.gdevice.which) {
            SDL_CloseGamepad(gamepad_);
            gamepad_ = nullptr;
        }
    }
}

}  // namespace engine
