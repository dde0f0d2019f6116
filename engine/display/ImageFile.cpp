#include "ImageFile.h"

#include <cstring>
#include <vector>

#include <SDL3/SDL.h>
#include <stb_image.h>

#include "AssetLimits.h"
#include "Bitmaps.h"
#include "Paths.h"
#include "PngImageData.h"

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
    // bytes of a file could otherwise ask for gigabytes.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        SDL_SetError("%s", stbi_failure_reason());
        return nullptr;
    }
    if (width > swfimport::kMaxImageSide || height > swfimport::kMaxImageSide ||
        uint64_t(width) * uint64_t(height) > swfimport::kMaxImagePixels) {
        SDL_SetError("%dx%d pixels, more than an import makes", width, height);
        return refuse();
    }
    // stb_image inflates the whole of a PNG's image data, however far past
    // the picture's bytes it runs: a few kilobytes of it can make gigabytes.
    std::vector<uint8_t> cut;
    if (swfimport::isPng(data, bytes.size())) {
        std::string reason;
        if (!swfimport::boundPngImageData(data, bytes.size(), swfimport::kMaxImagePixels, cut, reason)) {
            SDL_SetError("%s", reason.c_str());
            return nullptr;
        }
    }
    stbi_uc* pixels = cut.empty() ? stbi_load_from_memory(data, size, &width, &height, &channels, 4)
                                   : stbi_load_from_memory(cut.data(), int(cut.size()), &width, &height, &channels, 4);
    bytes = std::string();
    cut = std::vector<uint8_t>();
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
