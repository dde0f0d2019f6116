/*
 * Assembles picture data in memory: lossless bitmap bodies, PNG files and JPEG streams, whole or
 * damaged in one chosen place. PNGs are joined from chunks that are sealed with a CRC as they are
 * made, so damage done before sealing leaves the CRC matching and damage done after it does not.
 * JPEGs come from stb's encoder and are then altered by walking their marker segments. No state is
 * kept between calls, and declared sizes and formats are not checked against the data given, which
 * lets a test make the two disagree.
 */
#include "BitmapBuilder.h"

#include <algorithm>

#include <stb_image_write.h>
#include <zlib.h>

#include "SwfBuilder.h"

namespace testsupport {

// Compresses `pixels` exactly as given, so any row padding the format needs must already be in
// them.
std::vector<uint8_t> losslessBody(uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                                  const std::vector<uint8_t>& pixels, uint8_t tableSizeMinusOne) {
    Bytes b;
    b.u16(id).u8(format).u16(width).u16(height);
    // Written for format 3 only; in another format this byte would be read as the start of the
    // zlib data.
    if (format == 3) b.u8(tableSizeMinusOne);
    return b.raw(zlibCompress(pixels)).data;
}

std::vector<uint8_t> argbBitmapBody(uint16_t id, uint16_t width, uint16_t height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> pixels;
    // Highest byte first: 0x80402010 becomes 80 40 20 10, alpha leading. Four-byte pixels need no
    // row padding.
    for (uint32_t p : argb)
        for (int shift = 24; shift >= 0; shift -= 8) pixels.push_back(uint8_t(p >> shift));
    return losslessBody(id, 5, width, height, pixels);
}

std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    // Room for the whole chunk first: GCC 12 at -O2 takes the growing vector's
    // bytes for a write past its end otherwise (-Wstringop-overflow).
    out.reserve(12 + data.size());
    const auto word = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
    };
    word(uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the skipped 4 bytes. For an empty
    // IEND, `out` holds 8 bytes here and 4 are summed.
    word(uint32_t(crc32(0, out.data() + 4, uInt(out.size() - 4))));
    return out;
}

std::vector<uint8_t> withCrcBroken(std::vector<uint8_t> chunk) {
    // The last byte belongs to the CRC, so length, type and data stay readable. The chunk must not
    // be empty.
    chunk.back() ^= 0x01;
    return chunk;
}

std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, bool interlaced) {
    std::vector<uint8_t> header;
    for (const uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(v >> shift));
    // The two zeros are the compression and filter methods, the only values PNG defines.
    header.insert(header.end(), {depth, colour, 0, 0, uint8_t(interlaced ? 1 : 0)});
    return pngChunk("IHDR", header);
}

std::vector<uint8_t> pngOfChunks(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const std::vector<uint8_t>& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::vector<DamagedPng> damagedPngs() {
    // One row: filter byte 0, then two RGBA pixels, 1 + 2 * 4 = 9 bytes, matching the 2 x 1 header
    // below.
    const std::vector<uint8_t> stream = zlibCompress({0, 10, 20, 30, 255, 40, 50, 60, 128});
    std::vector<uint8_t> wrongCheck = stream;
    // A zlib stream ends with its Adler-32, so the compressed data stays intact. pngChunk later
    // computes the CRC over the altered bytes, leaving this check as the only one to fail.
    wrongCheck.back() ^= 0x01;
    const std::vector<uint8_t> header = pngHeader(2, 1, 8, 6, false), data = pngChunk("IDAT", stream),
                               end = pngChunk("IEND", {});
    return {
        {"header.png", pngOfChunks({withCrcBroken(header), data, end}), "PNG IHDR chunk corrupt (CRC mismatch)"},
        {"palette.png",
         pngOfChunks({pngHeader(2, 1, 8, 3, false), withCrcBroken(pngChunk("PLTE", {1, 2, 3})),
                      pngChunk("IDAT", zlibCompress({0, 0, 0})), end}),
         "PNG PLTE chunk corrupt (CRC mismatch)"},
        {"data.png", pngOfChunks({header, withCrcBroken(data), end}), "PNG IDAT chunk corrupt (CRC mismatch)"},
        {"end.png", pngOfChunks({header, data, withCrcBroken(end)}), "PNG IEND chunk corrupt (CRC mismatch)"},
        {"check.png", pngOfChunks({header, pngChunk("IDAT", wrongCheck), end}),
         "PNG image data corrupt (Adler-32 mismatch)"},
    };
}

std::vector<uint8_t> pngFile(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, bool interlaced,
                             const std::vector<uint8_t>& imageData, const std::vector<uint8_t>& palette) {
    std::vector<std::vector<uint8_t>> chunks{pngHeader(width, height, depth, colour, interlaced)};
    // The palette has to stand before the image data.
    if (!palette.empty()) chunks.push_back(pngChunk("PLTE", palette));
    chunks.push_back(pngChunk("IDAT", imageData));
    chunks.push_back(pngChunk("IEND", {}));
    return pngOfChunks(chunks);
}

std::vector<uint8_t> jpegImage(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 13 + i / 7);
    return jpegOf(width, height, rgb);
}

std::vector<uint8_t> jpegOf(int width, int height, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> out;
    // stb hands over the file in pieces, so the callback appends each to `out`, passed as the
    // context. `rgb` must hold width * height * 3 bytes, as stb is not told its size.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 3, rgb.data(), 90);
    return out;
}

namespace {

// A copy of a JPEG stream with each marker segment before the scan passed
// through `edit`, which may change it or drop it (by emptying it).
template <typename Edit>
std::vector<uint8_t> editedSegments(const std::vector<uint8_t>& jpeg, const Edit& edit) {
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + std::min<size_t>(2, jpeg.size()));
    size_t p = out.size();
    // Stops at the start of scan (0xDA), since the coded data after it is not laid out as
    // segments.
    while (p + 3 < jpeg.size() && jpeg[p] == 0xFF && jpeg[p + 1] != 0xDA) {
        // The length counts its own two bytes but not the marker: a stored 67 makes a 69-byte
        // segment. Clamping keeps a cut-off stream in bounds, and even a stored 0 moves on by two
        // bytes, so `edit` can rely on segment[1].
        const size_t end = std::min(jpeg.size(), p + 2 + (size_t(jpeg[p + 2]) << 8 | jpeg[p + 3]));
        std::vector<uint8_t> segment(jpeg.begin() + std::ptrdiff_t(p), jpeg.begin() + std::ptrdiff_t(end));
        edit(segment);
        out.insert(out.end(), segment.begin(), segment.end());
        p = end;
    }
    out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(p), jpeg.end());
    return out;
}

}  // namespace

std::vector<uint8_t> withDeclaredSize(const std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height) {
    return editedSegments(jpeg, [&](std::vector<uint8_t>& segment) {
        // Baseline (0xC0) and progressive (0xC2) frame headers. Marker, length and sample
        // precision take bytes 0 to 4, then height comes before width.
        if (segment.size() < 9 || (segment[1] != 0xC0 && segment[1] != 0xC2)) return;
        segment[5] = uint8_t(height >> 8);
        segment[6] = uint8_t(height);
        segment[7] = uint8_t(width >> 8);
        segment[8] = uint8_t(width);
    });
}

std::vector<uint8_t> withoutQuantisationTables(const std::vector<uint8_t>& jpeg) {
    return editedSegments(jpeg, [](std::vector<uint8_t>& segment) {
        if (segment[1] == 0xDB) segment.clear();
    });
}

std::vector<uint8_t> jpegSegment(uint8_t marker, const std::vector<uint8_t>& body) {
    // The length field has 16 bits, so a body can have at most 65533 bytes.
    const size_t length = body.size() + 2;
    std::vector<uint8_t> out = {0xFF, marker, uint8_t(length >> 8), uint8_t(length)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> withJpegSegment(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segment) {
    // The stream must hold at least its two-byte start marker.
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::vector<uint8_t> huffmanTable(uint8_t classAndSlot, const std::vector<uint8_t>& counts) {
    std::vector<uint8_t> table = {classAndSlot};
    size_t symbols = 0;
    for (size_t i = 0; i < 16; ++i) {
        const uint8_t n = i < counts.size() ? counts[i] : 0;
        table.push_back(n);
        symbols += n;
    }
    // The symbols are all 0, and only their number follows the counts: {0, 2, 1} gives 1 + 16 + 3
    // = 20 bytes. Counts past the sixteenth are ignored.
    table.resize(table.size() + symbols, 0);
    return table;
}

}  // namespace testsupport
