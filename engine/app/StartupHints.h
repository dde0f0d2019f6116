#pragma once
// What SDL is told before it opens a window, shared by the game program and
// the start-up benchmark's bare program so that both start alike.

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_stdinc.h>

#include <string_view>

namespace engine {

// The software renderer's frames reach the window as plain pixels. Otherwise
// SDL presents them through an OpenGL texture, which loads the OpenGL driver
// (Mesa and its compiler back end, most of a start's time) only to copy a
// picture. A user's own setting of the hint wins.
inline void presentFramesAsPixels() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

// So, when the software renderer is the one asked for first.
inline void presentSoftwareFramesDirectly() {
    const char* drivers = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!drivers) return;
    const std::string_view first = std::string_view(drivers).substr(0, std::string_view(drivers).find(','));
    if (first.size() == 8 && SDL_strncasecmp(first.data(), "software", first.size()) == 0) presentFramesAsPixels();
}

}  // namespace engine
