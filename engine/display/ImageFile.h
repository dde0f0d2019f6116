#pragma once
// Images of an imported game (shape pictures, sprite sheets) read from disk
// into SDL surfaces and textures.

#include <cstddef>
#include <string>

#include "AssetLimits.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The largest picture file read: the bytes of the largest image an import
// makes, stored uncompressed, and 16 MB for the format's own.
constexpr size_t kMaxImageFileSize = size_t(4 * swfimport::kMaxImagePixels) + (size_t(16) << 20);

// The PNG, JPEG or GIF file as a surface of SDL_PIXELFORMAT_RGBA32 (bytes
// red, green, blue, alpha; straight alpha), owned by the caller. Null when
// the file cannot be read or decoded, with SDL's error text saying why. What
// is not a regular file, or is larger than kMaxImageFileSize, is not read,
// and what declares more pixels than an import makes is not decoded: each
// with a log line.
SDL_Surface* loadImageSurface(const std::string& path);

// The file as a texture with linear filtering and ordinary alpha blending;
// null, with SDL's error text saying why, when it cannot be loaded.
SDL_Texture* loadImageTexture(SDL_Renderer* renderer, const std::string& path);

// The surface as such a texture; the surface stays the caller's.
SDL_Texture* imageTexture(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace engine
