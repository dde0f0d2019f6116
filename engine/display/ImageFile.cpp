#include "ImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <SDL3/SDL.h>
#include <stb_image.h>

#include "AssetLimits.h"
#include "JpegSegments.h"
#include "Paths.h"
#include "PngDecoder.h"
#include "RenderContext.h"
#include "Threads.h"

namespace engine {

namespace {

using Inflating = swfimport::PngDecoder::Inflating;

// A picture that an import cannot have written (too large, not a regular
// file, a corrupt PNG): its reason goes into the log with its file's path,
// whatever the caller says of it, and into SDL's error.
void refusePicture(const std::string& path, const std::string& reason) {
    SDL_SetError("%s", reason.c_str());
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", shownPath(path).c_str(), reason.c_str());
}

// Whether the renderer makes textures of `format` without converting them.
bool makesTexturesOf(SDL_Renderer* renderer, SDL_PixelFormat format) {
    const auto* formats = static_cast<const SDL_PixelFormat*>(SDL_GetPointerProperty(
        SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    for (; formats && *formats != SDL_PIXELFORMAT_UNKNOWN; ++formats)
        if (*formats == format) return true;
    return false;
}

// On SDL's software renderer, for a PNG: a texture of its size locked for
// decoding (lockedPixels); nothing where the picture goes through a surface.
// Its texture is null, with SDL's error text in `reason`, when it cannot be
// made.
std::optional<LockedPixels> lockedForDecoding(SDL_Renderer* renderer, const EncodedImage& image,
                                              std::string& reason) {
    if (!decodesInPlace(renderer, image)) return std::nullopt;
    LockedPixels locked = lockedPixels(renderer, image.width, image.height);
    if (!locked.texture) reason = SDL_GetError();
    return locked;
}

// What decodeImage makes, a PNG inflated as `inflating` says.
SDL_Surface* decodeSurface(EncodedImage& image, Inflating inflating) {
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
                        pngDecoder.decode(static_cast<uint8_t*>(pixels), size_t(width) * 4, reason, inflating))) {
            SDL_free(pixels);
            pixels = nullptr;
            refusePicture(image.path, reason);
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

// The rows of a picture decoded on a thread of its own, inflated whole, in
// SDL's memory and in a block of 2 MiB at least, which the game program
// places on a whole huge page (usePrefaultingAllocator): one fault where the
// rows' own size in fresh memory takes hundreds, which on some machines cost
// more than zlib's slower inflating of them as they come. Elsewhere it is
// plain memory, as the decoder's own would be.
constexpr size_t kThreadRowsBlock = size_t(2) << 20;
const swfimport::PngDecoder::RowsMemory kThreadRows{
    [](size_t size) { return SDL_malloc(std::max(size, kThreadRowsBlock)); }, SDL_free};

// The PNG decoded into the locked pixels. Safe on any thread.
bool decodeInto(const EncodedImage& image, const LockedPixels& locked, std::string& reason, Inflating inflating,
                const swfimport::PngDecoder::RowsMemory* memory = nullptr) {
    swfimport::PngDecoder pngDecoder;
    // The same bytes as readImageFile judged: the same header.
    if (!pngDecoder.open(reinterpret_cast<const uint8_t*>(image.bytes.data()), image.bytes.size(), reason) ||
        !pngDecoder.decode(locked.pixels, locked.pitch, reason, inflating, memory)) {
        refusePicture(image.path, reason);
        return false;
    }
    if (locked.argb) rgbaToArgb(locked.pixels, size_t(image.width), size_t(image.height), locked.pitch);
    return true;
}

// A decoded surface, null when decoding failed, made a texture by
// imageTexture and then destroyed.
SDL_Texture* textureOfDecoded(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* texture = imageTexture(renderer, surface);
    SDL_DestroySurface(surface);
    return texture;
}

}  // namespace

SDL_PixelFormat inPlaceFormat(SDL_Renderer* renderer) {
    if (!isSoftwareRenderer(renderer)) return SDL_PIXELFORMAT_UNKNOWN;
    for (const SDL_PixelFormat format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888})
        if (makesTexturesOf(renderer, format)) return format;
    return SDL_PIXELFORMAT_UNKNOWN;
}

LockedPixels lockedPixels(SDL_Renderer* renderer, int width, int height, SDL_Texture* reused) {
    const SDL_PixelFormat format = inPlaceFormat(renderer);
    LockedPixels locked;
    locked.argb = format == SDL_PIXELFORMAT_ARGB8888;
    locked.texture = reused ? reused : SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* pixels = nullptr;
    int pitch = 0;
    if (locked.texture && SDL_LockTexture(locked.texture, nullptr, &pixels, &pitch)) {
        locked.pixels = static_cast<uint8_t*>(pixels);
        locked.pitch = size_t(pitch);
    } else {
        SDL_DestroyTexture(locked.texture);
        locked.texture = nullptr;
    }
    return locked;
}

SDL_Texture* unlockWritten(LockedPixels& locked, bool written, const std::string& reason) {
    if (SDL_Texture* texture = std::exchange(locked.texture, nullptr)) {
        SDL_UnlockTexture(texture);
        if (written) {
            SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            return texture;
        }
        SDL_DestroyTexture(texture);
    }
    SDL_SetError("%s", reason.c_str());
    return nullptr;
}

bool decodesInPlace(SDL_Renderer* renderer, const EncodedImage& image) {
    const auto* data = reinterpret_cast<const uint8_t*>(image.bytes.data());
    return inPlaceFormat(renderer) != SDL_PIXELFORMAT_UNKNOWN && swfimport::isPng(data, image.bytes.size());
}

bool chargePicture(const EncodedImage& image, PictureCharge& charge) {
    const size_t bytes = pixelBytes(image.width, image.height) * size_t(charge.copies);
    if (chargeTo(charge.budget, charge.charge, bytes, image.path, charge.evict)) return true;
    charge.refusedBytes = bytes;
    SDL_SetError("no room for it in the memory budget");
    return false;
}

bool readImageFile(const std::string& path, EncodedImage& image, PictureCharge* charge) {
    // What an import cannot have made is worth a line of its own, whatever
    // the caller says of a picture that fails.
    const auto refuse = [&path](const std::string& reason) {
        refusePicture(path, reason);
        return false;
    };
    image = EncodedImage{path, {}, 0, 0};
    const LoadResult result = loadFile(path, kMaxImageFileSize, image.bytes);
    if (result == LoadResult::Missing) return false;
    if (result != LoadResult::Ok) return refuse(SDL_GetError());
    const auto* data = reinterpret_cast<const stbi_uc*>(image.bytes.data());
    const int size = int(image.bytes.size());
    if (size >= 1 && data[0] == 0xFF && !swfimport::jpegSegmentsSound(data, image.bytes.size())) {
        SDL_SetError("corrupt JPEG segment");
        return false;
    }
    // The size the header declares, judged before a pixel is decoded: a few
    // bytes of a file could otherwise ask for gigabytes. A PNG is decoded by
    // the header it is judged by, its image data inflated once and only as
    // far as its rows and check value go.
    int width = 0, height = 0, channels = 0;
    if (swfimport::isPng(data, image.bytes.size())) {
        swfimport::PngDecoder pngDecoder;
        std::string reason;
        if (!pngDecoder.open(data, image.bytes.size(), reason)) return refuse(reason);
        width = int(pngDecoder.width());
        height = int(pngDecoder.height());
    } else if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        SDL_SetError("%s", stbi_failure_reason());
        return false;
    }
    if (width > swfimport::kMaxImageSide || height > swfimport::kMaxImageSide ||
        uint64_t(width) * uint64_t(height) > swfimport::kMaxImagePixels)
        return refuse(std::to_string(width) + "x" + std::to_string(height) + " pixels, more than an import makes");
    image.width = width;
    image.height = height;
    // Before any of its data is inflated: a picture refused costs no more
    // than its header.
    return !charge || chargePicture(image, *charge);
}

SDL_Surface* decodeImage(EncodedImage& image) { return decodeSurface(image, Inflating::WholeWhereItCan); }

SDL_Surface* loadImageSurface(const std::string& path, PictureCharge* charge) {
    EncodedImage image;
    SDL_Surface* surface = readImageFile(path, image, charge) ? decodeImage(image) : nullptr;
    if (!surface && charge) charge->charge.release();
    return surface;
}

SDL_Texture* loadImageTexture(SDL_Renderer* renderer, const std::string& path, PictureCharge* charge) {
    EncodedImage image;
    if (!readImageFile(path, image)) return nullptr;
    if (charge) {
        charge->copies = decodedCopies(renderer, image);
        if (!chargePicture(image, *charge)) return nullptr;
    }
    const size_t onePicture = pixelBytes(image.width, image.height);
    SDL_Texture* texture = decodeImageTexture(renderer, image);
    if (charge) {
        if (texture)
            charge->charge.shrink(onePicture);
        else
            charge->charge.release();
    }
    return texture;
}

SDL_Texture* decodeImageTexture(SDL_Renderer* renderer, EncodedImage& image) {
    std::string reason;
    if (auto locked = lockedForDecoding(renderer, image, reason)) {
        const bool decoded = locked->texture && decodeInto(image, *locked, reason, Inflating::WholeWhereItCan);
        image.bytes = std::string();
        return unlockWritten(*locked, decoded, reason);
    }
    return textureOfDecoded(renderer, decodeImage(image));
}

TextureDecode::TextureDecode(SDL_Renderer* renderer, EncodedImage image)
    : renderer_(renderer), width_(image.width), height_(image.height), image_(std::move(image)) {
    if (auto locked = lockedForDecoding(renderer_, image_, reason_)) {
        inPlace_ = true;
        locked_ = *locked;
        if (!locked_.texture) return;
    }
    // On the software renderer the thread writes the texture's pixels while
    // the main thread draws other things: SDL hands a locked texture's
    // pixels to the caller as plain memory that it neither reads nor writes
    // until the texture is unlocked, and the texture is unlocked, drawn or
    // destroyed only once the thread has been joined.
    startOrRun(thread_, [this] {
        if (inPlace_) {
            decoded_ = decodeInto(image_, locked_, reason_, Inflating::WholeWhereItCan, &kThreadRows);
        } else {
            surface_ = decodeSurface(image_, Inflating::RowByRow);
            if (!surface_) reason_ = SDL_GetError();
        }
    });
}

TextureDecode::~TextureDecode() {
    if (thread_.joinable()) thread_.join();
    if (locked_.texture) {
        SDL_UnlockTexture(locked_.texture);
        SDL_DestroyTexture(locked_.texture);
    }
    if (surface_) SDL_DestroySurface(surface_);
}

SDL_Texture* TextureDecode::finish() {
    if (thread_.joinable()) thread_.join();
    image_.bytes = std::string();
    if (inPlace_) return unlockWritten(locked_, decoded_, reason_);
    if (!surface_) SDL_SetError("%s", reason_.c_str());
    return textureOfDecoded(renderer_, std::exchange(surface_, nullptr));
}

void rgbaToArgb(void* pixels, size_t width, size_t height, size_t pitch) {
    // Whole words, which the compiler turns into vector instructions for
    // several pixels at once: in little-endian words red and blue change
    // places, in big-endian ones alpha moves from the low byte to the high.
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(pixels) + y * pitch;
        for (size_t x = 0; x < width; ++x) {
            uint8_t* p = row + x * 4;
            uint32_t word;
            std::memcpy(&word, p, 4);
            word = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (word & 0xff00ff00u) | (word >> 16 & 0xffu) | (word & 0xffu) << 16
                                                   : word >> 8 | word << 24;
            std::memcpy(p, &word, 4);
        }
    }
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
