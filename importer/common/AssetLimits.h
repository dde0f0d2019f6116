#pragma once
// Bounds of what an import writes into a game's folder. The game program
// holds the files it reads there to the same bounds, so that a folder made or
// changed by other hands cannot make it take more than an import could.

#include <cstddef>
#include <cstdint>

namespace swfimport {

// The largest image written (shape pictures, sprite sheets, glyph pages,
// bitmaps) and decoded: 16384 pixels a side, and 2^25 pixels, a square of
// 5792 a side. No game's art comes near it.
constexpr int kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 25;

// Pictures of one shape drawn at the scales the movie shows it, besides its own.
constexpr size_t kMaxScaledPerShape = 4;

}  // namespace swfimport
