/*
 * Makes a window's renderer and puts the reason for the choice in words. createRenderer follows
 * the driver hint first, then the caller's word on the graphics device, then SDL's default, which
 * it judges by the name glRendererName reads from the driver. That name has to be read before
 * another renderer is made, because glGetString answers for the current context.
 */
#include "RendererChoice.h"

#include <SDL3/SDL.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "RenderContext.h"
#include "StartupHints.h"

namespace engine {

namespace {

// OpenGL's glGetString and its name for the renderer string, without
// OpenGL's headers (which bring windows.h on Windows).
constexpr unsigned kGlRenderer = 0x1F01;
#ifdef _WIN32
using GlGetString = const unsigned char*(__stdcall*)(unsigned);
#else
using GlGetString = const unsigned char* (*)(unsigned);
#endif

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    presentFramesAsPixels();
    return SDL_CreateRenderer(window, SDL_SOFTWARE_RENDERER);
}

}  // namespace

std::string glRendererName(SDL_Renderer* renderer) {
    if (!isOpenGlRenderer(renderer)) return {};
    // SDL makes a new renderer's context current, and keeps it so until another is made.
    const auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool isSoftwareRasteriser(const char* glRenderer) {
    if (!glRenderer) return false;
    const std::string_view text(glRenderer);
    return text.find("llvmpipe") != std::string_view::npos || text.find("softpipe") != std::string_view::npos;
}

bool hasGraphicsDevice() {
#ifdef __linux__
    namespace fs = std::filesystem;
    // With an error code, a missing /dev/dri gives an empty loop instead of an exception, and
    // NVIDIA's nodes are still looked for.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return fs::exists("/dev/nvidiactl", error) || fs::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

RendererChoice createRenderer(SDL_Window* window, bool graphicsDevice) {
    // An empty hint counts as none. A named driver that fails is not replaced: the renderer is
    // then null although the reason is filled in.
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked && *asked)
        return {SDL_CreateRenderer(window, nullptr), std::string("named by SDL_RENDER_DRIVER (") + asked + ")"};
    if (!graphicsDevice) {
        if (SDL_Renderer* renderer = softwareRenderer(window))
            return {renderer, "no graphics device: OpenGL would draw on the processor, which costs more"};
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, nullptr);
    if (!renderer) return {};
    const std::string drawsWith = glRendererName(renderer);
    if (!isSoftwareRasteriser(drawsWith.c_str())) return {renderer, "SDL's first choice"};
    // A window holds one renderer at a time, so the first must go before another is made. Its name
    // was copied into drawsWith and outlives it.
    SDL_DestroyRenderer(renderer);
    if (SDL_Renderer* software = softwareRenderer(window))
        return {software, "OpenGL draws on the processor (" + drawsWith + "), which costs more"};
    return {SDL_CreateRenderer(window, nullptr), "SDL's first choice; the software renderer could not be made"};
}

}  // namespace engine
