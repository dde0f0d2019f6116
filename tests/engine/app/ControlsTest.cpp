/*
 * Checks how keyboard state, touch buttons and a gamepad are merged into one set of control flags.
 * Each check sets up a source on a Controls object, polls it and compares the flags as a short
 * string of letters. Keys arrive as an array indexed by scancode and touches as a map from finger
 * to button, while the gamepad is a virtual SDL device whose added and removed events are handed
 * to Controls directly. The device must be announced that way before its axes and buttons can
 * count.
 */
#include "Controls.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

using namespace engine;

namespace {

// The flags that are set, as letters in the order left, right, up, down,
// jump, attack: "uj" is up and jump.
std::string flags(const ControlInput& in) {
    std::string s;
    if (in.left) s += 'l';
    if (in.right) s += 'r';
    if (in.up) s += 'u';
    if (in.down) s += 'd';
    if (in.jump) s += 'j';
    if (in.attack) s += 'a';
    return s;
}

using KeyState = std::array<bool, SDL_SCANCODE_COUNT>;

KeyState pressed(std::initializer_list<SDL_Scancode> keys) {
    KeyState state{};
    for (const SDL_Scancode k : keys) state[k] = true;
    return state;
}

std::string poll(const Controls& controls, const KeyState& keys) {
    ControlInput in;
    in.left = in.right = in.up = in.down = in.jump = in.attack = true;  // a poll starts from nothing
    controls.poll(in, keys);
    return flags(in);
}

}  // namespace

// The slots run left, right, up, down, jump, attack, and hold key codes that differ from SDL
// scancodes: A is 65 here but scancode 4. A default key works until its code appears in a slot.
// With 65 in the attack slot, A gives "a" and no longer "l"; with 87 in the left slot, W gives "l"
// while Z keeps "uj".
TEST(ControlsKeyboard, BindingsAndDefaultKeys) {
    using Bindings = std::array<int32_t, Controls::BindingCount>;
    struct Case {
        const char* what;
        std::optional<Bindings> bindings;  // the defaults when empty
        // The list's array lives as long as cases because Case is an aggregate; a constructor
        // taking the list would end that.
        std::initializer_list<SDL_Scancode> keys;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing held", {}, {}, ""},
        {"the up arrow is bound to up and jump", {}, {SDL_SCANCODE_UP}, "uj"},
        {"arrows", {}, {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, "ld"},
        {"right arrow", {}, {SDL_SCANCODE_RIGHT}, "r"},
        {"space attacks", {}, {SDL_SCANCODE_SPACE}, "a"},
        {"default A", {}, {SDL_SCANCODE_A}, "l"},
        {"default D", {}, {SDL_SCANCODE_D}, "r"},
        {"default S", {}, {SDL_SCANCODE_S}, "d"},
        {"default W", {}, {SDL_SCANCODE_W}, "uj"},
        {"default Z", {}, {SDL_SCANCODE_Z}, "uj"},
        {"default X", {}, {SDL_SCANCODE_X}, "a"},
        {"keys that do nothing", {}, {SDL_SCANCODE_Q, SDL_SCANCODE_RETURN, SDL_SCANCODE_RSHIFT}, ""},
        {"A bound to attack no longer moves left", Bindings{37, 39, 38, 40, 38, 65}, {SDL_SCANCODE_A}, "a"},
        {"W bound to left no longer jumps", Bindings{87, 39, 38, 40, 38, 32}, {SDL_SCANCODE_W}, "l"},
        {"Z stays a default while W is bound", Bindings{87, 39, 38, 40, 38, 32}, {SDL_SCANCODE_Z}, "uj"},
        {"a rebound key leaves its old key free", Bindings{37, 39, 38, 40, 38, 88}, {SDL_SCANCODE_SPACE}, ""},
        {"separate up and jump", Bindings{37, 39, 38, 40, 75, 32}, {SDL_SCANCODE_K}, "j"},
        {"a binding of 0 never fires", Bindings{0, 39, 38, 40, 38, 32}, {SDL_SCANCODE_UNKNOWN}, ""},
        {"a code without a key never fires", Bindings{1, 300, -5, 40, 38, 32}, {SDL_SCANCODE_UNKNOWN}, ""},
        {"two sources of one flag", {}, {SDL_SCANCODE_LEFT, SDL_SCANCODE_A, SDL_SCANCODE_X}, "la"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controls controls;
        if (c.bindings) controls.bindings = *c.bindings;
        EXPECT_EQ(poll(controls, pressed(c.keys)), c.expected);
    }
}

// A is 4 and D is 7, inside the ten entries, hence "lr". S, W and the arrow keys lie past the end
// and must not be looked up.
TEST(ControlsKeyboard, AShortKeyStateIsReadOnlyAsFarAsItGoes) {
    Controls controls;
    const std::array<bool, 10> keys{true, true, true, true, true, true, true, true, true, true};  // A (4) to F (9)
    ControlInput in;
    controls.poll(in, keys);
    EXPECT_EQ(flags(in), "lr");
}

TEST(ControlsTouch, HeldButtonsSetTheirFlags) {
    struct Case {
        int button;
        const char* expected;
    };
    for (const Case c : {Case{TouchButtons::Left, "l"}, Case{TouchButtons::Right, "r"}, Case{TouchButtons::Down, "d"},
                         Case{TouchButtons::Jump, "uj"}, Case{TouchButtons::Attack, "a"}}) {
        Controls controls;
        // The map key is a finger id, so 42 is arbitrary. Jump sets up as well, giving "uj".
        controls.touch.fingers[42] = c.button;
        EXPECT_EQ(poll(controls, {}), c.expected) << c.button;
    }
    Controls controls;
    controls.touch.fingers[1] = TouchButtons::Right;
    controls.touch.fingers[2] = TouchButtons::Attack;
    EXPECT_EQ(poll(controls, pressed({SDL_SCANCODE_A})), "lra");
}

// A virtual gamepad stands in for a real one.
class ControlsGamepad : public ::testing::Test {
protected:
    // The added event is built by hand instead of being taken from SDL's queue, so Controls opens
    // the device at a known moment.
    void SetUp() override {
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_GAMEPAD)) << SDL_GetError();
        first = attach();
        ASSERT_NE(first, 0u) << SDL_GetError();
        controls.onGamepadEvent(deviceEvent(SDL_EVENT_GAMEPAD_ADDED, first));
        ASSERT_NE(controls.gamepad(), nullptr) << SDL_GetError();
    }
    // The removed event comes first so that Controls drops the gamepad while the device and the
    // subsystem still exist. The controls member is destroyed only after this method.
    void TearDown() override {
        controls.onGamepadEvent(deviceEvent(SDL_EVENT_GAMEPAD_REMOVED, first));
        SDL_DetachVirtualJoystick(first);
        if (second) SDL_DetachVirtualJoystick(second);
        SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
    }

    static SDL_JoystickID attach() {
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;       // in the gamepad's own order
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;  // likewise
        return SDL_AttachVirtualJoystick(&desc);
    }
    static SDL_Event deviceEvent(SDL_EventType type, SDL_JoystickID id) {
        SDL_Event e{};
        e.type = type;
        e.gdevice.which = id;
        return e;
    }
    // Sets one axis or button of the open gamepad and returns the poll.
    std::string withAxis(SDL_GamepadAxis axis, int16_t value) {
        SDL_SetJoystickVirtualAxis(SDL_GetGamepadJoystick(controls.gamepad()), axis, value);
        // A value set on a virtual joystick takes effect at the next update, hence one update
        // before the poll and another after the reset, which leaves the stick centred for the next
        // case.
        SDL_UpdateJoysticks();
        const std::string result = poll(controls, {});
        SDL_SetJoystickVirtualAxis(SDL_GetGamepadJoystick(controls.gamepad()), axis, 0);
        SDL_UpdateJoysticks();
        return result;
    }
    std::string withButton(SDL_GamepadButton button) {
        SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(controls.gamepad()), button, true);
        SDL_UpdateJoysticks();
        const std::string result = poll(controls, {});
        SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(controls.gamepad()), button, false);
        SDL_UpdateJoysticks();
        return result;
    }

    Controls controls;
    SDL_JoystickID first = 0, second = 0;
};

// Sideways needs 0.4 and vertical 0.6. The -13107 row also fixes the divisor: over 32768 it would
// be 0.39999 and fall short. Stick up gives "u" without the jump that the up arrow adds.
TEST_F(ControlsGamepad, StickDirectionsNeedAClearDeflection) {
    struct Case {
        SDL_GamepadAxis axis;
        int16_t value;
        const char* expected;
    };
    // 13107 / 32767 is just past 0.4, 13106 just short of it; likewise 19661 and 0.6.
    const Case cases[] = {
        {SDL_GAMEPAD_AXIS_LEFTX, -13106, ""}, {SDL_GAMEPAD_AXIS_LEFTX, -13107, "l"},
        {SDL_GAMEPAD_AXIS_LEFTX, -13435, "l"}, {SDL_GAMEPAD_AXIS_LEFTX, 13106, ""},
        {SDL_GAMEPAD_AXIS_LEFTX, 13107, "r"},  {SDL_GAMEPAD_AXIS_LEFTX, 32767, "r"},
        {SDL_GAMEPAD_AXIS_LEFTY, 19660, ""},   {SDL_GAMEPAD_AXIS_LEFTY, 19661, "d"},
        {SDL_GAMEPAD_AXIS_LEFTY, -19660, ""},  {SDL_GAMEPAD_AXIS_LEFTY, -19661, "u"},
        {SDL_GAMEPAD_AXIS_LEFTY, -32768, "u"}, {SDL_GAMEPAD_AXIS_RIGHTX, -32768, ""},
        {SDL_GAMEPAD_AXIS_RIGHTY, 32767, ""},
    };
    EXPECT_EQ(poll(controls, {}), "");
    for (const Case& c : cases) EXPECT_EQ(withAxis(c.axis, c.value), c.expected) << c.axis << " " << c.value;
}

TEST_F(ControlsGamepad, Buttons) {
    struct Case {
        SDL_GamepadButton button;
        const char* expected;
    };
    const Case cases[] = {
        {SDL_GAMEPAD_BUTTON_DPAD_LEFT, "l"}, {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, "r"}, {SDL_GAMEPAD_BUTTON_DPAD_UP, "u"},
        {SDL_GAMEPAD_BUTTON_DPAD_DOWN, "d"}, {SDL_GAMEPAD_BUTTON_SOUTH, "uj"},     {SDL_GAMEPAD_BUTTON_WEST, "a"},
        {SDL_GAMEPAD_BUTTON_EAST, "a"},      {SDL_GAMEPAD_BUTTON_NORTH, ""},       {SDL_GAMEPAD_BUTTON_START, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(withButton(c.button), c.expected) << c.button;
}

TEST_F(ControlsGamepad, AllSourcesCombine) {
    SDL_Joystick* joystick = SDL_GetGamepadJoystick(controls.gamepad());
    SDL_SetJoystickVirtualAxis(joystick, SDL_GAMEPAD_AXIS_LEFTX, 20000);
    SDL_SetJoystickVirtualButton(joystick, SDL_GAMEPAD_BUTTON_WEST, true);
    SDL_UpdateJoysticks();
    controls.touch.fingers[3] = TouchButtons::Jump;
    // The stick at 20000 / 32767, about 0.61, gives r, the west button a, the touch uj, and the
    // keys l and d. The letters follow the order in flags(), not the sources.
    EXPECT_EQ(poll(controls, pressed({SDL_SCANCODE_A, SDL_SCANCODE_S})), "lrudja");
    // No source clears what another set.
    EXPECT_EQ(poll(controls, pressed({SDL_SCANCODE_LEFT})), "lruja");
}

TEST_F(ControlsGamepad, OnlyTheFirstGamepadIsUsedUntilItIsRemoved) {
    SDL_Gamepad* open = controls.gamepad();
    // Kept in the fixture's member so that TearDown detaches it.
    second = attach();
    ASSERT_NE(second, 0u);
    controls.onGamepadEvent(deviceEvent(SDL_EVENT_GAMEPAD_ADDED, second));
    EXPECT_EQ(controls.gamepad(), open);
    controls.onGamepadEvent(deviceEvent(SDL_EVENT_GAMEPAD_REMOVED, second));
    EXPECT_EQ(controls.gamepad(), open);
    // The event carries the open gamepad's id but is no device event, so the type has to be
    // checked before the id.
    controls.onGamepadEvent(deviceEvent(SDL_EVENT_KEY_DOWN, first));
    EXPECT_EQ(controls.gamepad(), open);

    controls.onGamepadEvent(deviceEvent(SDL_EVENT_GAMEPAD_REMOVED, first));
    // The second device is still attached, yet it is not taken over until another added event
    // names it.
    EXPECT_EQ(controls.gamepad(), nullptr);
    EXPECT_EQ(poll(controls, {}), "");
    controls.onGamepadEvent(deviceEvent(SDL_EVENT_GAMEPAD_ADDED, second));
    ASSERT_NE(controls.gamepad(), nullptr);
    EXPECT_EQ(SDL_GetGamepadID(controls.gamepad()), second);
    // TearDown announces the removal of first alone, so the second gamepad has to be released
    // here.
    controls.onGamepadEvent(deviceEvent(SDL_EVENT_GAMEPAD_REMOVED, second));
}
