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

// A PNG chunk: its length, its type, `data` and its check value.
std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& data);
// A copy of the PNG chunk `chunk` whose CRC is wrong.
std::vector<uint8_t> withCrcBroken(std::vector<uint8_t> chunk);
// A PNG header chunk of a `width` x `height` picture of `depth`-bit samples
// of colour type `colour`, interlaced or not.
std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, bool interlaced);
// The PNG signature followed by `chunks`, as they are.
std::vector<uint8_t> pngOfChunks(const std::vector<std::vector<uint8_t>>& chunks);

// A PNG file of 2 x 1 pixels damaged as libpng refuses it: a CRC of its
// header, palette, image data or end, or its image data's check value.
struct DamagedPng {
    const char* name;  // the file's name
    std::vector<uint8_t> bytes;
    const char* reason;  // the decoder's
};
std::vector<DamagedPng> damagedPngs();

// A PNG file of a `width` x `height` picture of `depth`-bit samples of
// colour type `colour`, interlaced or not, whose image data is `imageData`
// (a zlib stream) in one IDAT chunk; a PLTE chunk of `palette` when that is
// given.
std::vector<uint8_t> pngFile(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, bool interlaced,
                             const std::vector<uint8_t>& imageData, const std::vector<uint8_t>& palette = {});

// A baseline JPEG file of an RGB gradient, made by stb's encoder.
std::vector<uint8_t> jpegImage(int width, int height);
// A baseline JPEG file of `rgb` (three bytes a pixel, rows packed), made by
// stb's encoder at quality 90, which halves the chroma both ways (4:2:0).
std::vector<uint8_t> jpegOf(int width, int height, const std::vector<uint8_t>& rgb);

// A copy of a JPEG stream whose frame header declares `width` x `height`
// pixels over the data of the picture it holds: decoders fill the rest.
std::vector<uint8_t> withDeclaredSize(const std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height);
// A copy of a JPEG stream without its quantisation tables: its header reads
// whole, and decoding it fails where its scan starts.
std::vector<uint8_t> withoutQuantisationTables(const std::vector<uint8_t>& jpeg);

// A JPEG marker segment: the marker, its length (the body's size plus two)
// and the body.
std::vector<uint8_t> jpegSegment(uint8_t marker, const std::vector<uint8_t>& body);
// A copy of a JPEG stream with `segment` right after its start-of-image marker.
std::vector<uint8_t> withJpegSegment(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segment);
// A table of a DHT segment: the class and slot byte, sixteen counts (the
// missing ones 0), then as many symbols.
std::vector<uint8_t> huffmanTable(uint8_t classAndSlot, const std::vector<uint8_t>& counts);

}  // namespace testsupport
