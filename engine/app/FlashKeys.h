#pragma once
// The game's key bindings and its key handler use Flash key codes, the numbers
// its ActionScript read from keyboard events; SDL reports scancodes. These
// convert between the two.

#include <SDL3/SDL_scancode.h>

#include <cstdint>

namespace engine {

// The key of a Flash key code, or SDL_SCANCODE_UNKNOWN (0) for a code
// without one. A key with a left and a right variant maps to the left one.
SDL_Scancode flashKeyToScancode(int32_t code);

// The Flash key code of a key, or 0 for a key the game cannot name. The right
// shift, control and alt keys and the keypad's enter give the codes of their
// main keys.
int32_t scancodeToFlashKey(SDL_Scancode scancode);

}  // namespace engine
