#include "PngImageData.h"

#include <cstring>
#include <utility>

#include <zlib.h>

#include "Swf.h"

namespace swfimport {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

constexpr uint32_t chunkType(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint32_t(uint8_t(name[3]));
}

// A chunk record: its length field at `start`, then its type, its data and
// its check value.
struct Chunk {
    size_t start;
    uint32_t length;
    uint32_t type;
};

struct Header {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colour = 0, interlace = 0;
};

// The bytes of a picture's rows before they are unfiltered, as the decoder
// reads them: a filter byte, then the row's samples packed, for every row of
// the picture, or of each of the seven passes of an interlaced one. 0 for a
// colour type that has no samples.
uint64_t rawSize(const Header& h) {
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const uint64_t bits = h.colour < 7 ? uint64_t(kChannels[h.colour]) * h.depth : 0;
    const auto rows = [&](uint64_t width, uint64_t height) {
        return width > 0 && height > 0 ? height * (1 + (width * bits + 7) / 8) : 0;
    };
    if (bits == 0) return 0;
    if (h.interlace == 0) return rows(h.width, h.height);
    static constexpr uint64_t kX[7] = {0, 4, 0, 2, 0, 1, 0}, kY[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr uint64_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass)
        total += rows((h.width + kStepX[pass] - 1 - kX[pass]) / kStepX[pass],
                      (h.height + kStepY[pass] - 1 - kY[pass]) / kStepY[pass]);
    return total;
}

void appendChunk(std::vector<uint8_t>& out, uint32_t type, const uint8_t* data, size_t length) {
    const size_t start = out.size();
    for (const uint32_t word : {uint32_t(length), type})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(word >> shift));
    out.insert(out.end(), data, data + length);
    const uLong check = crc32(0, out.data() + start + 4, uInt(length + 4));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(check >> shift));
}

}  // namespace

bool isPng(const uint8_t* data, size_t size) {
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool boundPngImageData(const uint8_t* data, size_t size, uint64_t maxPixels, std::vector<uint8_t>& cut,
                       std::string& reason) {
    cut.clear();
    // The chunks as the decoder walks them, up to the end chunk, where it
    // inflates the image data gathered so far.
    std::vector<Chunk> chunks;
    std::vector<uint8_t> stream;
    Header header;
    size_t p = sizeof kSignature;
    for (;;) {
        if (p > size || size - p < 8) {
            reason = "PNG chunks cut short";
            return false;
        }
        const Chunk chunk{p, bigEndian32(data + p), bigEndian32(data + p + 4)};
        if (chunk.type == chunkType("IEND")) break;
        if (chunk.length > size - p - 8 || size - p - 8 - chunk.length < 4) {
            reason = "PNG chunks cut short";
            return false;
        }
        const uint8_t* body = data + p + 8;
        if (chunk.type == chunkType("IHDR") && chunk.length == 13)
            header = Header{bigEndian32(body), bigEndian32(body + 4), body[8], body[9], body[12]};
        if (chunk.type == chunkType("IDAT")) stream.insert(stream.end(), body, body + chunk.length);
        chunks.push_back(chunk);
        p += 12 + size_t(chunk.length);
    }
    const uint64_t needed = uint64_t(header.width) * header.height <= maxPixels ? rawSize(header) : 0;
    if (needed == 0) {
        reason = "no PNG picture header";
        return false;
    }

    // One byte more than needed tells a stream that holds more.
    std::vector<uint8_t> rows = inflatePrefix(stream.data(), stream.size(), size_t(needed) + 1);
    std::vector<uint8_t>().swap(stream);
    if (rows.size() < needed) {
        reason = "PNG image data short or broken";
        return false;
    }
    if (rows.size() == needed) return true;

    // Stored as it is: what stb_image decodes next is all there is.
    rows.resize(size_t(needed));
    uLongf storedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> stored(storedSize);
    if (compress2(stored.data(), &storedSize, rows.data(), uLong(rows.size()), Z_NO_COMPRESSION) != Z_OK) {
        reason = "PNG image data could not be rewritten";
        return false;
    }
    std::vector<uint8_t>().swap(rows);
    cut.assign(data, data + sizeof kSignature);
    bool imageData = false;
    for (const Chunk& chunk : chunks) {
        if (chunk.type != chunkType("IDAT"))
            cut.insert(cut.end(), data + chunk.start, data + chunk.start + 12 + chunk.length);
        else if (!std::exchange(imageData, true))
            appendChunk(cut, chunk.type, stored.data(), storedSize);
    }
    appendChunk(cut, chunkType("IEND"), nullptr, 0);
    return true;
}

}  // namespace swfimport
