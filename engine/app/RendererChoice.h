#pragma once
// The renderer a window gets. A user who names one (SDL_RENDER_DRIVER) gets
// it. Otherwise SDL's first choice, unless that is OpenGL drawn on the
// processor by Mesa's software rasteriser (llvmpipe or softpipe, on a
// machine without a graphics device): for this program's frames and level
// starts it costs several times the processor time of SDL's software
// renderer (docs/benchmarks.md#figures), so the software renderer is taken
// in its place.

#include <SDL3/SDL_render.h>

#include <string>

namespace engine {

struct RendererChoice {
    SDL_Renderer* renderer = nullptr;  // null when none could be made
    std::string reason;                // why this one, for the log
};

// What an OpenGL renderer's driver says it draws with (GL_RENDERER), read
// right after the renderer was made; empty for other renderers.
std::string glRendererName(SDL_Renderer* renderer);

// True when an OpenGL renderer string (GL_RENDERER) names one of Mesa's
// software rasterisers.
bool isSoftwareRasteriser(const char* glRenderer);

// Whether the machine has a device OpenGL could draw on: on Linux, a DRM
// node (/dev/dri) or NVIDIA's driver's (/dev/nvidia*). Elsewhere true: the
// renderer made tells.
bool hasGraphicsDevice();

// The renderer for `window`. Without a graphics device, OpenGL could only
// draw on the processor, and the software renderer is made without loading
// it; with one, SDL's choice is made and, when it turns out to be OpenGL
// on a software rasteriser, replaced.
RendererChoice createRenderer(SDL_Window* window, bool graphicsDevice);

}  // namespace engine
