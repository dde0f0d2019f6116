#include "PngDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include <zlib.h>

namespace swfimport {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t pngWord(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint16_t pngHalfWord(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

constexpr uint32_t chunkType(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint32_t(uint8_t(name[3]));
}

// Samples a pixel of each colour type holds: gray, -, red green blue, an
// index, gray and alpha, -, red green blue alpha.
constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};

bool depthFits(uint8_t colour, uint8_t depth) {
    switch (colour) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

// The seven passes of an interlaced picture: where each starts and how far
// apart its pixels lie. A picture that is not interlaced is the one pass
// {0, 0, 1, 1}.
struct Pass {
    uint32_t x, y, stepX, stepY;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kWhole = {0, 0, 1, 1};

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place, against the row above (zeros for a pass's
// first); `step` is the bytes of a pixel, at least one.
bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* above, size_t size, size_t step) {
    switch (filter) {
    case 0: return true;
    case 1:
        for (size_t i = step; i < size; ++i) row[i] = uint8_t(row[i] + row[i - step]);
        return true;
    case 2:
        for (size_t i = 0; i < size; ++i) row[i] = uint8_t(row[i] + above[i]);
        return true;
    case 3:
        for (size_t i = 0; i < size; ++i) {
            const int left = i >= step ? row[i - step] : 0;
            row[i] = uint8_t(row[i] + ((left + above[i]) >> 1));
        }
        return true;
    case 4:
        for (size_t i = 0; i < std::min(step, size); ++i) row[i] = uint8_t(row[i] + above[i]);
        for (size_t i = step; i < size; ++i) row[i] = uint8_t(row[i] + paeth(row[i - step], above[i], above[i - step]));
        return true;
    default: return false;
    }
}

struct Inflater {
    z_stream stream{};
    bool open = false;
    // The image data's check value is not computed: rows that come out
    // whole are the picture, whatever the stream's last bytes say.
    Inflater() { open = inflateInit(&stream) == Z_OK && inflateValidate(&stream, 0) == Z_OK; }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

}  // namespace

bool isPng(const uint8_t* data, size_t size) {
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool PngDecoder::open(const uint8_t* data, size_t size, std::string& reason) {
    header_ = Header{};
    imageData_.clear();
    keyed_ = false;
    for (uint8_t(&entry)[4] : palette_) {
        std::fill_n(entry, 3, uint8_t(0));
        entry[3] = 255;
    }
    if (!isPng(data, size)) {
        reason = "not a PNG file";
        return false;
    }
    bool headed = false, paletted = false;
    size_t paletteSize = 0;
    enum { Before, Within, After } imageRun = Before;
    size_t p = sizeof kSignature;
    for (;;) {
        if (size - p < 12) {
            reason = "PNG chunks cut short";
            return false;
        }
        const uint32_t length = pngWord(data + p), type = pngWord(data + p + 4);
        if (length > 0x7FFFFFFF || length > size - p - 12) {
            reason = "PNG chunks cut short";
            return false;
        }
        const uint8_t* body = data + p + 8;
        if (!headed && type != chunkType("IHDR")) {
            reason = "no PNG picture header";
            return false;
        }
        if (imageRun == Within && type != chunkType("IDAT")) imageRun = After;
        const bool beforeImage = imageRun == Before;
        switch (type) {
        case chunkType("IHDR"):
            if (headed) {
                reason = "PNG picture header repeated";
                return false;
            }
            headed = true;
            if (length != 13) {
                reason = "PNG picture header malformed";
                return false;
            }
            header_ = Header{pngWord(body), pngWord(body + 4), body[8], body[9], body[12]};
            if (header_.width == 0 || header_.height == 0 || header_.width > 0x7FFFFFFF ||
                header_.height > 0x7FFFFFFF || !depthFits(header_.colour, header_.depth) || body[10] != 0 ||
                body[11] != 0 || header_.interlace > 1) {
                reason = "PNG picture header malformed";
                return false;
            }
            break;
        case chunkType("PLTE"):
            if (!beforeImage || paletted || keyed_) {
                reason = "PNG palette out of order";
                return false;
            }
            if (length == 0 || length % 3 != 0 || length > 3 * 256) {
                reason = "PNG palette malformed";
                return false;
            }
            paletted = true;
            paletteSize = length / 3;
            for (size_t i = 0; i < paletteSize; ++i) std::copy_n(body + 3 * i, 3, palette_[i]);
            break;
        case chunkType("tRNS"): {
            const uint8_t colour = header_.colour;
            if (!beforeImage || keyed_ || (colour == 3 && !paletted)) {
                reason = "PNG transparency out of order";
                return false;
            }
            const bool fits = colour == 3   ? length <= paletteSize
                              : colour == 0 ? length == 2
                              : colour == 2 ? length == 6
                                            : false;
            if (!fits) {
                reason = "PNG transparency malformed";
                return false;
            }
            keyed_ = true;
            if (colour == 3)
                for (size_t i = 0; i < length; ++i) palette_[i][3] = body[i];
            else
                for (size_t i = 0; i < length / 2; ++i) key_[i] = pngHalfWord(body + 2 * i);
            break;
        }
        case chunkType("IDAT"):
            if (imageRun == After) {
                reason = "PNG image data not in one run";
                return false;
            }
            if (header_.colour == 3 && !paletted) {
                reason = "PNG palette missing";
                return false;
            }
            imageRun = Within;
            imageData_.push_back({body, length});
            break;
        case chunkType("IEND"):
            if (imageData_.empty()) {
                reason = "no PNG image data";
                return false;
            }
            // Transparent indices are the palette's alpha; a key is for samples only.
            if (header_.colour == 3) keyed_ = false;
            return true;
        default:
            // A critical chunk (its first letter a capital) changes how the
            // picture is read: one not known here cannot be passed over.
            if (!(type & 0x20000000)) {
                reason = "unknown critical PNG chunk";
                return false;
            }
        }
        p += 12 + size_t(length);
    }
}

bool PngDecoder::decode(uint8_t* rgba, size_t pitch, std::string& reason) const {
    const Header& h = header_;
    const size_t bits = size_t(kChannels[h.colour]) * h.depth;
    const size_t step = std::max<size_t>(1, bits / 8);
    const size_t widest = 1 + (size_t(h.width) * bits + 7) / 8;
    if (widest > UINT_MAX) {
        reason = "PNG rows too long";
        return false;
    }
    std::vector<uint8_t> rows(2 * widest);
    uint8_t* row = rows.data();
    uint8_t* above = rows.data() + rows.size() / 2;

    Inflater inflater;
    if (!inflater.open) {
        reason = "PNG image data could not be inflated";
        return false;
    }
    z_stream& z = inflater.stream;
    size_t nextSpan = 0;
    // Exactly `size` bytes of the image data into `out`; false when it ends
    // or breaks first. zlib may hold output back from one call to the next,
    // so it is asked again before its input is found spent.
    const auto inflateExactly = [&](uint8_t* out, size_t size) {
        z.next_out = out;
        z.avail_out = uInt(size);
        for (;;) {
            if (z.avail_in == 0 && nextSpan < imageData_.size()) {
                z.next_in = const_cast<Bytef*>(imageData_[nextSpan].data);
                z.avail_in = imageData_[nextSpan++].size;
            }
            const int result = ::inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0) return true;
            // Z_BUF_ERROR: nothing could be done with the input given, as
            // with an empty chunk; more input may follow.
            if (result != Z_OK && result != Z_BUF_ERROR) return false;
            if (z.avail_in == 0 && nextSpan == imageData_.size()) return false;
        }
    };

    const size_t count = h.interlace ? std::size(kAdam7) : 1;
    for (size_t pass = 0; pass < count; ++pass) {
        const Pass& at = h.interlace ? kAdam7[pass] : kWhole;
        const uint32_t width = (h.width + at.stepX - 1 - at.x) / at.stepX;
        const uint32_t height = (h.height + at.stepY - 1 - at.y) / at.stepY;
        if (width == 0 || height == 0) continue;
        const size_t size = (size_t(width) * bits + 7) / 8;
        std::fill_n(above, size + 1, uint8_t(0));
        for (uint32_t y = 0; y < height; ++y) {
            if (!inflateExactly(row, size + 1)) {
                reason = "PNG image data short or broken";
                return false;
            }
            if (!unfilter(row[0], row + 1, above + 1, size, step)) {
                reason = "PNG row filter unknown";
                return false;
            }
            uint8_t* out = rgba + (size_t(at.y) + size_t(y) * at.stepY) * pitch + size_t(at.x) * 4;
            expandRow(row + 1, width, out, size_t(at.stepX) * 4);
            std::swap(row, above);
        }
    }
    return true;
}

void PngDecoder::expandRow(const uint8_t* row, uint32_t count, uint8_t* out, size_t stride) const {
    const uint8_t depth = header_.depth;
    const auto put = [&](uint32_t i, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* px = out + size_t(i) * stride;
        px[0] = r;
        px[1] = g;
        px[2] = b;
        px[3] = a;
    };
    // A sample of fewer than eight bits, packed from the high bits down.
    const auto packed = [&](uint32_t i) {
        const size_t bit = size_t(i) * depth;
        return uint8_t(row[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1));
    };
    const bool wide = depth == 16;
    // The sample at `index` of a pixel of `samples`, of its high byte when wide.
    const auto sample = [&](uint32_t i, size_t samples, size_t index) {
        return wide ? row[(size_t(i) * samples + index) * 2] : row[size_t(i) * samples + index];
    };
    const auto full = [&](uint32_t i, size_t samples, size_t index) -> uint16_t {
        return wide ? pngHalfWord(row + (size_t(i) * samples + index) * 2) : row[size_t(i) * samples + index];
    };
    switch (header_.colour) {
    case 0:
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t value = depth < 8 ? packed(i) : full(i, 1, 0);
            const uint8_t gray = depth < 8 ? uint8_t(value * (255 / ((1u << depth) - 1))) : sample(i, 1, 0);
            put(i, gray, gray, gray, keyed_ && value == key_[0] ? 0 : 255);
        }
        break;
    case 2:
        for (uint32_t i = 0; i < count; ++i) {
            const bool clear = keyed_ && full(i, 3, 0) == key_[0] && full(i, 3, 1) == key_[1] && full(i, 3, 2) == key_[2];
            put(i, sample(i, 3, 0), sample(i, 3, 1), sample(i, 3, 2), clear ? 0 : 255);
        }
        break;
    case 3:
        for (uint32_t i = 0; i < count; ++i) std::copy_n(palette_[depth < 8 ? packed(i) : row[i]], 4, out + size_t(i) * stride);
        break;
    case 4:
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t gray = sample(i, 2, 0);
            put(i, gray, gray, gray, sample(i, 2, 1));
        }
        break;
    default:
        if (!wide && stride == 4) {
            std::memcpy(out, row, size_t(count) * 4);
            break;
        }
        for (uint32_t i = 0; i < count; ++i) put(i, sample(i, 4, 0), sample(i, 4, 1), sample(i, 4, 2), sample(i, 4, 3));
    }
}

}  // namespace swfimport
