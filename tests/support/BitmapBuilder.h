#pragma once
// Builds the bitmap tags of a SWF for tests.

#include <cstdint>
#include <vector>

namespace testsupport {

// A DefineBitsLossless or DefineBitsLossless2 body (the same layout): the
// header, the colour-table size for format 3, then `pixels` (colour table first for
// format 3) compressed with zlib.
std::vector<uint8_t> losslessBody(uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                                  const std::vector<uint8_t>& pixels, uint8_t tableSizeMinusOne = 0);

// A DefineBitsLossless2 body of 32-bit pixels given as premultiplied ARGB words.
std::vector<uint8_t> argbBitmapBody(uint16_t id, uint16_t width, uint16_t height, const std::vector<uint32_t>& argb);

// A baseline JPEG file of an RGB gradient, made by stb's encoder.
std::vector<uint8_t> jpegImage(int width, int height);

}  // namespace testsupport
