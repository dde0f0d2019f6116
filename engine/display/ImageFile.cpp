#include "ImageFile.h"

#include <cstring>

#include <SDL3/SDL.h>
#include <stb_image.h>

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
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), int(size), &width, &height, &channels, 4);
    SDL_free(bytes);
    if (!pixels) {
        SDL_SetError("%s", stbi_failure_reason());
        return nullptr;
    }
    // A surface of its own, so that the decoder's buffer can go at once.
    SDL_Surface* surface = SDL_CreateSurface(width, height, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        const size_t row = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                        pixels + size_t(y) * row, row);
    }
    stbi_image_free(pixels);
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
