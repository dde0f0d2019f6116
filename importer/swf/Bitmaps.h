#pragma once
// Decoding of the bitmaps a SWF embeds: JPEG (with or without the file's
// shared tables and with an alpha plane), PNG and GIF in the JPEG tags, and the
// lossless formats.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AssetLimits.h"
#include "Image.h"
#include "JpegSegments.h"
#include "PixelBudget.h"
#include "Swf.h"

namespace swfimport {

// The largest bitmap decoded, in pixels: that of any image, so that a file
// cannot make the decoders fill gigabytes from a few bytes of data.
constexpr uint64_t kMaxBitmapPixels = kMaxImagePixels;

// Both decoders below charge `budget`, when given, with a bitmap's pixels as
// its header declares them, before any of its data is decoded; a bitmap that
// would take the budget past its total is left out undecoded, with a log
// line. A bitmap whose data then fails keeps its charge: the budget bounds
// the work of decoding, whatever comes of it.

// DefineBitsLossless (20) and DefineBitsLossless2 (36): colour-mapped, 15-bit
// and 32-bit pixels. Null when the body is short or holds too few pixels.
std::unique_ptr<Bitmap> decodeLossless(const Tag& tag, PixelBudget* budget = nullptr);

// DefineBits (6, completed by `jpegTables`), DefineBitsJPEG2 (21),
// DefineBitsJPEG3 (35) and DefineBitsJPEG4 (90). Null, with a log line naming
// `id`, when the image data cannot be decoded.
std::unique_ptr<Bitmap> decodeJpegBits(uint16_t id, const Tag& tag, const std::vector<uint8_t>& jpegTables,
                                       PixelBudget* budget = nullptr);

// A JPEG stream written as several SOI..EOI pieces (tables, then the image) as
// one: every end-of-image marker followed by a start-of-image marker between
// the segments before the scan is dropped. Other data comes back unchanged.
std::vector<uint8_t> joinJpegStreams(const std::vector<uint8_t>& data);

}  // namespace swfimport
