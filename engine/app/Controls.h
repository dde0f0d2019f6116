#pragma once
// The six flags that steer the player during a level, read once per logic
// step from the keyboard (the player's six bindings plus fixed default keys),
// the first gamepad and the on-screen touch buttons. The sources only ever
// set flags, so pressing any of them counts.

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_gamepad.h>

#include <array>
#include <cstdint>
#include <span>

#include "TouchButtons.h"

namespace engine {

struct ControlInput {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool jump = false;
    bool attack = false;
};

class Controls {
public:
    enum Binding { BindLeft = 0, BindRight, BindUp, BindDown, BindJump, BindAttack, BindingCount };

    Controls() = default;
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Fills `out` from SDL's keyboard state, the gamepad and the touch buttons.
    void poll(ControlInput& out) const;
    // The same with the keyboard given as one down flag per SDL scancode.
    void poll(ControlInput& out, std::span<const bool> keys) const;

    // Opens the first gamepad that is added and closes it when it is removed;
    // other events are ignored.
    void onGamepadEvent(const SDL_Event& event);

    SDL_Gamepad* gamepad() const { return gamepad_; }

    // Flash key codes of left, right, up, down, jump and attack; the App sets
    // them from the player's saved choice before every poll.
    std::array<int32_t, BindingCount> bindings{37, 39, 38, 40, 38, 32};
    // A gamepad button that steers nothing while it is held: the one that
    // closed a message. -1 for none.
    int ignoredButton = -1;
    TouchButtons touch;

private:
    SDL_Gamepad* gamepad_ = nullptr;
};

}  // namespace engine
