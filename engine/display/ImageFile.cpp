#include "ImageFile.h"

#include <cstring>

#include <SDL3/SDL.h>
#include <stb_image.h>

#include "Bitmaps.h"

namespace engine {

SDL_Surface* loadImageSurface(const std::string& path) {
    size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    if (!bytes) return nullptr;
    if (size > size_t(INT32_MAX)) {
        SDL_free(bytes);
        SDL_SetError("file too large");
        return nullptr;
    }
    const auto* data = static_cast<const stbi_uc*>(bytes);
    if (size >= 1 && data[0] == 0xFF && !swfimport::jpegSegmentsSound(data, size)) {
        SDL_free(bytes);
        SDL_SetError("corrupt JPEG segment");
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    SDL_free(bytes);
    if (!pixels) {
        SDL_SetError("%s", stbi_failure_reason());
        return nullptr;
    }
    // The decoder's buffer becomes the surface's pixels, freed with it: a
    // large sheet is neither copied nor cleared on its way in.
    SDL_Surface* surface = SDL_CreateSurfaceFrom(width, height, SDL_PIXELFORMAT_RGBA32, pixels, width * 4);
    if (!surface ||
        !SDL_SetPointerPropertyWithCleanup(SDL_GetSurfaceProperties(surface), "ombrin.decoded", pixels,
                                           [](void*, void* value) { stbi_image_free(value); }, nullptr)) {
        // The property's cleanup has run when setting it failed.
        if (!surface) stbi_image_free(pixels);
        SDL_DestroySurface(surface);
        return nullptr;
    }
    return surface;
}

SDL_Texture* loadImageTexture(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* surface = loadImageSurface(path);
    if (!surface) return nullptr;
    SDL_Texture* texture = imageTexture(renderer, surface);
    SDL_DestroySurface(surface);
    return texture;
}

SDL_Texture* imageTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

}  // namespace engine
