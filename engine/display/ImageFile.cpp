#include "ImageFile.h"

#include <cstdint>
#include <string>

#include <SDL3/SDL.h>
#include <stb_image.h>

#include "AssetLimits.h"
#include "JpegSegments.h"
#include "Paths.h"
#include "PngDecoder.h"

namespace engine {

SDL_Surface* loadImageSurface(const std::string& path) {
    // What an import cannot have made is worth a line of its own, whatever
    // the caller says of a picture that fails.
    const auto refuse = [&path]() -> SDL_Surface* {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    };
    std::string bytes;
    const LoadResult result = loadFile(path, kMaxImageFileSize, bytes);
    if (result == LoadResult::Missing) return nullptr;
    if (result != LoadResult::Ok) return refuse();
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = int(bytes.size());
    if (size >= 1 && data[0] == 0xFF && !swfimport::jpegSegmentsSound(data, bytes.size())) {
        SDL_SetError("corrupt JPEG segment");
        return nullptr;
    }
    // The size the header declares, judged before a pixel is decoded: a few
    // bytes of a file could otherwise ask for gigabytes. A PNG is decoded by
    // the header it is judged by, its image data inflated once and only as
    // far as its rows go.
    const bool png = swfimport::isPng(data, bytes.size());
    swfimport::PngDecoder pngDecoder;
    int width = 0, height = 0, channels = 0;
    if (png) {
        std::string reason;
        if (!pngDecoder.open(data, bytes.size(), reason)) {
            SDL_SetError("%s", reason.c_str());
            return nullptr;
        }
        width = int(pngDecoder.width());
        height = int(pngDecoder.height());
    } else if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        SDL_SetError("%s", stbi_failure_reason());
        return nullptr;
    }
    if (width > swfimport::kMaxImageSide || height > swfimport::kMaxImageSide ||
        uint64_t(width) * uint64_t(height) > swfimport::kMaxImagePixels) {
        SDL_SetError("%dx%d pixels, more than an import makes", width, height);
        return refuse();
    }
    // The decoded buffer becomes the surface's pixels, freed with it: a large
    // sheet is neither copied nor cleared on its way in.
    void* pixels = nullptr;
    SDL_CleanupPropertyCallback release = nullptr;
    if (png) {
        pixels = SDL_malloc(size_t(width) * size_t(height) * 4);
        release = [](void*, void* value) { SDL_free(value); };
        std::string reason;
        if (!pixels) SDL_OutOfMemory();
        if (pixels && !pngDecoder.decode(static_cast<uint8_t*>(pixels), size_t(width) * 4, reason)) {
            SDL_free(pixels);
            SDL_SetError("%s", reason.c_str());
            return nullptr;
        }
    } else {
        pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
        release = [](void*, void* value) { stbi_image_free(value); };
        if (!pixels) SDL_SetError("%s", stbi_failure_reason());
    }
    bytes = std::string();
    if (!pixels) return nullptr;
    SDL_Surface* surface = SDL_CreateSurfaceFrom(width, height, SDL_PIXELFORMAT_RGBA32, pixels, width * 4);
    if (!surface ||
        !SDL_SetPointerPropertyWithCleanup(SDL_GetSurfaceProperties(surface), "ombrin.decoded", pixels, release,
                                           nullptr)) {
        // The property's cleanup has run when setting it failed.
        if (!surface) release(nullptr, pixels);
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
