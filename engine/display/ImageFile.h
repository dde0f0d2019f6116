#pragma once
// Images of an imported game (shape pictures, sprite sheets) read from disk
// into SDL surfaces and textures, their pixels charged to the memory budget
// before one is decoded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include <SDL3/SDL_pixels.h>

#include "AssetLimits.h"
#include "MemoryBudget.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The largest picture file read: the bytes of the largest image an import
// makes, stored uncompressed, and 16 MB for the format's own.
constexpr size_t kMaxImageFileSize = size_t(4 * swfimport::kMaxImagePixels) + (size_t(16) << 20);

// What a picture's decoding charges to a memory budget: `copies` times the
// pixels its header declares (the decoded surface, and what is made of it
// while that lasts), before a pixel is decoded.
struct PictureCharge {
    PictureCharge(MemoryBudget* budget, MemoryBudget::Evict evict, int copies = 1)
        : budget(budget), evict(std::move(evict)), copies(copies) {}

    MemoryBudget* budget;       // none: nothing is charged
    MemoryBudget::Evict evict;  // how its holder evicts it; none: it is never evicted
    int copies;
    MemoryBudget::Charge charge;  // what was charged
    size_t refusedBytes = 0;      // the bytes it needed, when the budget had no room for them
};

// A picture file read whole, its header checked and its pixels charged, not
// yet decoded.
struct EncodedImage {
    std::string path;
    std::string bytes;  // the file
    int width = 0, height = 0;
};

// Reads the PNG, JPEG or GIF file and judges its header (a PNG its chunks).
// False when the file cannot be read or is no picture, with SDL's error text
// saying why; what is not a regular file, or is larger than
// kMaxImageFileSize, is not read, and what declares more pixels than an
// import makes, or is a PNG whose chunks are corrupt, is refused: each with a
// log line of its path and reason. Given `charge`, false too when the budget
// has no room for its pixels (`charge->refusedBytes` then says how many
// bytes it needed).
bool readImageFile(const std::string& path, EncodedImage& image, PictureCharge* charge = nullptr);

// Charges the pixels that `image`'s header declares, `charge.copies` times,
// to the charge's budget. False when the budget has no room for them
// (`charge.refusedBytes` then says how many bytes they needed), with SDL's
// error text saying so.
bool chargePicture(const EncodedImage& image, PictureCharge& charge);

// Whether decodeImageTexture decodes `image` straight into its texture's
// pixels: a PNG on SDL's software renderer.
bool decodesInPlace(SDL_Renderer* renderer, const EncodedImage& image);
// The copies of `image`'s pixels that making it a texture holds at once:
// the texture alone where it is decoded into it, else its decoded surface too.
inline int decodedCopies(SDL_Renderer* renderer, const EncodedImage& image) {
    return decodesInPlace(renderer, image) ? 1 : 2;
}

// What readImageFile read as a surface of SDL_PIXELFORMAT_RGBA32 (bytes red,
// green, blue, alpha; straight alpha), owned by the caller, and the file's
// bytes freed. Null when it cannot be decoded, with SDL's error text saying
// why and, for a PNG, a log line of its path and reason. Safe on any thread.
SDL_Surface* decodeImage(EncodedImage& image);

// Both: the file as a surface, or null.
SDL_Surface* loadImageSurface(const std::string& path, PictureCharge* charge = nullptr);

// The file as a texture with linear filtering and ordinary alpha blending;
// null, with SDL's error text saying why, when it cannot be loaded. Given
// `charge`, what decoding it holds at its peak (decodedCopies) is charged,
// and only the texture once that is made.
SDL_Texture* loadImageTexture(SDL_Renderer* renderer, const std::string& path, PictureCharge* charge = nullptr);

// The surface as such a texture; the surface stays the caller's.
SDL_Texture* imageTexture(SDL_Renderer* renderer, SDL_Surface* surface);

// What readImageFile read as such a texture, the file's bytes freed; null,
// with SDL's error text saying why, when it cannot be decoded. Main thread
// only.
SDL_Texture* decodeImageTexture(SDL_Renderer* renderer, EncodedImage& image);

// A texture's pixels locked for a picture to be decoded into them.
struct LockedPixels {
    SDL_Texture* texture = nullptr;
    uint8_t* pixels = nullptr;
    size_t pitch = 0;
    bool argb = false;  // the texture is ARGB8888: the decoded RGBA is made so
};

// The format of the textures whose pixels the renderer hands out to be
// written whole, SDL's software renderer: that which
// SDL_CreateTextureFromSurface gives a decoded surface there (RGBA32 where
// the renderer makes it, else ARGB8888). SDL_PIXELFORMAT_UNKNOWN on another
// renderer, whose textures' pixels go through a copy.
SDL_PixelFormat inPlaceFormat(SDL_Renderer* renderer);
// On such a renderer, a streaming texture of `width` x `height` in that
// format, its pixels locked to be written: `reused`, one made so before,
// or a new one. Its texture null, with SDL's error text, when it cannot be
// made or locked (`reused` is then destroyed).
LockedPixels lockedPixels(SDL_Renderer* renderer, int width, int height, SDL_Texture* reused = nullptr);
// Unlocks the texture: with the modes imageTexture gives when its pixels
// were written, else destroyed, and null with `reason` as SDL's error.
SDL_Texture* unlockWritten(LockedPixels& locked, bool written, const std::string& reason);

// What readImageFile read, decoded into a texture on a thread of its own
// while the caller goes on: on SDL's software renderer straight into the
// pixels of the texture, made at once, a PNG inflated whole into a block
// that the game program places on one huge page; elsewhere into a surface,
// which becomes the texture when finished, a PNG inflated row by row as it
// comes. The new thread's memory for the rows whole, fresh small pages,
// would cost more than zlib's slower inflating. Made and finished on the
// main thread; the renderer outlives it.
class TextureDecode {
public:
    TextureDecode(SDL_Renderer* renderer, EncodedImage image);
    // Waits for the thread; a texture not finished is destroyed.
    ~TextureDecode();
    TextureDecode(const TextureDecode&) = delete;
    TextureDecode& operator=(const TextureDecode&) = delete;

    // Waits for the decoding: the texture as decodeImageTexture makes it, or
    // null, with SDL's error text saying why. Once.
    SDL_Texture* finish();
    int width() const { return width_; }
    int height() const { return height_; }
    // The copies of the picture's pixels it holds at once (decodedCopies).
    int copies() const { return inPlace_ ? 1 : 2; }

private:
    SDL_Renderer* renderer_;
    int width_, height_;
    EncodedImage image_;
    bool inPlace_ = false;
    LockedPixels locked_;  // in place: the texture until finished
    SDL_Surface* surface_ = nullptr;
    // Written by the thread, read once it is joined.
    bool decoded_ = false;
    std::string reason_;
    std::thread thread_;
};

// Pixels of SDL_PIXELFORMAT_RGBA32 made SDL_PIXELFORMAT_ARGB8888 where they
// lie: `height` rows of `width` pixels, `pitch` bytes apart.
void rgbaToArgb(void* pixels, size_t width, size_t height, size_t pitch);

}  // namespace engine
