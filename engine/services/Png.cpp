#include "Png.h"

#include <SDL3/SDL.h>
#include <stb_image_write.h>

#include "SystemFiles.h"

namespace engine {

namespace {

void appendChunk(void* context, void* data, int size) {
    if (size > 0) static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return SDL_SetError("no pixels to save");
    SDL_Surface* rgba = SDL_ConvertSurface(surface, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) return false;
    std::string png;
    const bool encoded = stbi_write_png_to_func(appendChunk, &png, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_DestroySurface(rgba);
    if (!encoded) return SDL_SetError("the image could not be encoded");
    // Only into a regular file: a name that Windows gives a device (aux.png,
    // nul.png, com1.png) would take the bytes and keep none of them.
    return swfimport::writeRegularFile(path, png);
}

}  // namespace engine
