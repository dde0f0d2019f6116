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

bool readImageFile(const std::string& path, EncodedImage& image, PictureCharge* charge) {
    // What an import cannot have made is worth a line of its own, whatever
    // the caller says of a picture that fails.
    const auto refuse = [&path] {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", path.c_str(), SDL_GetError());
        return false;
    };
    image = EncodedImage{path, {}, 0, 0};
    const LoadResult result = loadFile(path, kMaxImageFileSize, image.bytes);
    if (result == LoadResult::Missing) return false;
    if (result != LoadResult::Ok) return refuse();
    const auto* data = reinterpret_cast<const stbi_uc*>(image.bytes.data());
    const int size = int(image.bytes.size());
    if (size >= 1 && data[0] == 0xFF && !swfimport::jpegSegmentsSound(data, image.bytes.size())) {
        SDL_SetError("corrupt JPEG segment");
        return false;
    }
    // The size the header declares, judged before a pixel is decoded: a few
    // bytes of a file could otherwise ask for gigabytes. A PNG is decoded by
    // the header it is judged by, its image data inflated once and only as
    // far as its rows go.
    int width = 0, height = 0, channels = 0;
    if (swfimport::isPng(data, image.bytes.size())) {
        swfimport::PngDecoder pngDecoder;
        std::string reason;
        if (!pngDecoder.open(data, image.bytes.size(), reason)) {
            SDL_SetError("%s", reason.c_str());
            return false;
        }
        width = int(pngDecoder.width());
        height = int(pngDecoder.height());
    } else if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        SDL_SetError("%s", stbi_failure_reason());
        return false;
    }
    if (width > swfimport::kMaxImageSide || height > swfimport::kMaxImageSide ||
        uint64_t(width) * uint64_t(height) > swfimport::kMaxImagePixels) {
        SDL_SetError("%dx%d pixels, more than an import makes", width, height);
        return refuse();
    }
    // Before any of its data is inflated: a picture left out costs no more
    // than its header.
    if (charge) {
        const size_t bytes = pixelBytes(width, height) * size_t(charge->copies);
        if (!chargeTo(charge->budget, charge->charge, bytes, path, charge->evict)) {
            charge->leftOut = bytes;
            SDL_SetError("no room for it in the memory budget");
            return false;
        }
    }
    image.width = width;
    image.height = height;
    return true;
}

SDL_Surface* decodeImage(EncodedImage& image) {
    const auto* data = reinterpret_cast<const stbi_uc*>(image.bytes.data());
    const size_t size = image.bytes.size();
    int width = image.width, height = image.height, channels = 0;
    // The decoded buffer becomes the surface's pixels, freed with it: a large
    // sheet is neither copied nor cleared on its way in.
    void* pixels = nullptr;
    SDL_CleanupPropertyCallback release = nullptr;
    if (swfimport::isPng(data, size)) {
        swfimport::PngDecoder pngDecoder;
        std::string reason;
        pixels = SDL_malloc(pixelBytes(width, height));
        release = [](void*, void* value) { SDL_free(value); };
        if (!pixels) SDL_OutOfMemory();
        // The same bytes as readImageFile judged: the same header.
        if (pixels && !(pngDecoder.open(data, size, reason) &&
                        pngDecoder.decode(static_cast<uint8_t*>(pixels), size_t(width) * 4, reason))) {
            SDL_free(pixels);
            pixels = nullptr;
            SDL_SetError("%s", reason.c_str());
        }
    } else {
        pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
        release = [](void*, void* value) { stbi_image_free(value); };
        if (!pixels) SDL_SetError("%s", stbi_failure_reason());
    }
    image.bytes = std::string();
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

SDL_Surface* loadImageSurface(const std::string& path, PictureCharge* charge) {
    EncodedImage image;
    SDL_Surface* surface = readImageFile(path, image, charge) ? decodeImage(image) : nullptr;
    if (!surface && charge) charge->charge.release();
    return surface;
}

SDL_Texture* loadImageTexture(SDL_Renderer* renderer, const std::string& path, PictureCharge* charge) {
    if (charge) charge->copies = 2;
    SDL_Surface* surface = loadImageSurface(path, charge);
    if (!surface) return nullptr;
    SDL_Texture* texture = imageTexture(renderer, surface);
    if (charge) {
        if (texture)
            charge->charge.shrink(pixelBytes(surface->w, surface->h));
        else
            charge->charge.release();
    }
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
