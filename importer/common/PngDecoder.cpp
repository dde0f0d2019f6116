#include "PngDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "Adler32.h"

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

// Whether every byte of a chunk type is a letter, as libpng requires of
// the chunks it reads.
bool typeValid(uint32_t type) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int letter = int(type >> shift & 0xFF) | 0x20;
        if (letter < 'a' || letter > 'z') return false;
    }
    return true;
}

// A fuzzer's mutations would hardly ever carry a matching CRC or check
// value: in its builds they are computed, and not enforced.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kChecksEnforced = false;
#else
constexpr bool kChecksEnforced = true;
#endif

// Whether the chunk at `chunk`, of `length` bytes of data, carries the CRC of
// its type and data.
bool crcMatches(const uint8_t* chunk, uint32_t length) {
    return uint32_t(crc32_z(0, chunk + 4, size_t(length) + 4)) == pngWord(chunk + 8 + length) || !kChecksEnforced;
}

std::string corruptChunk(const uint8_t* chunk) {
    return "PNG " + std::string(chunk + 4, chunk + 8) + " chunk corrupt (CRC mismatch)";
}

// Image data chunks smaller than this are gathered into pieces of up to
// this size before zlib is given them.
constexpr size_t kGathered = size_t(16) << 10;
// How far past its rows a picture's stream is inflated to reach its end and
// check value.
constexpr size_t kRunOn = size_t(64) << 10;
// The most bytes of rows, and of image data, that a picture may have to be
// inflated whole (see inflateWhole): what decoding takes beyond the picture
// stays bounded whatever the file.
constexpr size_t kWholeBytes = size_t(32) << 20;

// The run of image data chunks, given to zlib piece by piece: a large chunk
// as it is, small ones gathered, so that a file of millions of tiny chunks
// costs no more calls of zlib than one of a few. A chunk's CRC is checked
// before any of it is inflated.
class ImageDataChunks {
public:
    // The run that starts at `first`, in the `size` bytes at `file` that the
    // decoder has read whole.
    ImageDataChunks(const uint8_t* file, size_t size, size_t first) : file_(file), size_(size), at_(first) {}

    // The whole run's image data, every chunk's CRC checked: where it lies
    // when it is one piece, else joined in `joined`. False when a chunk fails
    // its CRC or the data passes `limit` bytes.
    bool whole(const uint8_t*& data, size_t& size, std::vector<uint8_t>& joined, size_t limit) {
        data = nullptr;
        size = 0;
        joined.clear();
        std::string reason;
        for (;;) {
            const uint8_t* piece = nullptr;
            size_t pieceSize = 0;
            if (!next(piece, pieceSize, reason)) return false;
            if (pieceSize == 0) return true;
            if (pieceSize > limit - size) return false;
            // A chunk given where it lies serves as it is while it is alone;
            // gathered ones are overwritten by the next call.
            if (size == 0 && piece != gathered_.data()) {
                data = piece;
                size = pieceSize;
                continue;
            }
            if (data != nullptr && joined.empty()) joined.assign(data, data + size);
            joined.insert(joined.end(), piece, piece + pieceSize);
            data = joined.data();
            size = joined.size();
        }
    }

    // The next piece of image data, empty when the run has ended. False, with
    // `reason`, when a chunk fails its CRC.
    bool next(const uint8_t*& piece, size_t& pieceSize, std::string& reason) {
        // The CRC of an empty chunk is its type's: checking a run of millions
        // costs no more than reading them.
        static const uint32_t kEmptyChunkCrc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4));
        gathered_.clear();
        while (size_ - at_ >= 12 && pngWord(file_ + at_ + 4) == chunkType("IDAT")) {
            const uint8_t* chunk = file_ + at_;
            const uint32_t length = pngWord(chunk);
            if (length == 0) {
                if (pngWord(chunk + 8) != kEmptyChunkCrc && kChecksEnforced) {
                    reason = corruptChunk(chunk);
                    return false;
                }
                at_ += 12;
                continue;
            }
            if (!gathered_.empty() && gathered_.size() + length > kGathered) break;
            if (!crcMatches(chunk, length)) {
                reason = corruptChunk(chunk);
                return false;
            }
            at_ += 12 + size_t(length);
            if (gathered_.empty() && length >= kGathered) {
                piece = chunk + 8;
                pieceSize = length;
                return true;
            }
            gathered_.insert(gathered_.end(), chunk + 8, chunk + 8 + length);
        }
        piece = gathered_.data();
        pieceSize = gathered_.size();
        return true;
    }

private:
    const uint8_t* file_;
    size_t size_, at_;
    std::vector<uint8_t> gathered_;
};

struct Inflater {
    z_stream stream{};
    bool open = false;
    // The check value is computed as the rows come out, several bytes a
    // step, rather than by zlib a byte at a time. The window is the one the
    // stream's header declares, as libpng takes it: a stream that reaches
    // back farther is broken.
    Inflater() { open = inflateInit2(&stream, 0) == Z_OK && inflateValidate(&stream, 0) == Z_OK; }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// Rows inflated whole, in the decoder's own memory or in memory lent.
struct ReleaseRows {
    void (*release)(void*) = nullptr;  // null: the decoder's own
    void operator()(uint8_t* rows) const {
        if (release)
            release(rows);
        else
            delete[] rows;
    }
};
using InflatedRows = std::unique_ptr<uint8_t[], ReleaseRows>;

// The picture's image data inflated in one call of libdeflate, at several
// times zlib's speed, into `rows`, `size` bytes made here (in `memory` when
// it is lent), which the rows must fill exactly. Only
// the plain case passes: every chunk's CRC matching, a stream that declares
// zlib's largest window (as every encoder writes; libdeflate reaches back as
// far as a stream asks, zlib no farther than it declared) and ends exactly
// after the rows with its check value matching, at most kWholeBytes of each.
// Any other picture is inflated by zlib as it comes, which finds the reason
// of a refusal and reads a stream no farther than libpng does.
bool inflateWhole(ImageDataChunks chunks, size_t size, const PngDecoder::RowsMemory* memory, InflatedRows& rows) {
    if (size > kWholeBytes) return false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    std::vector<uint8_t> joined;
    if (!chunks.whole(data, dataSize, joined, kWholeBytes) || dataSize < 2 || data[0] >> 4 != 7) return false;
    const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) return false;
    rows = memory ? InflatedRows(static_cast<uint8_t*>(memory->allocate(size)), ReleaseRows{memory->release})
                  : InflatedRows(new uint8_t[size]);
    if (!rows) return false;
    size_t used = 0, made = 0;
    if (libdeflate_zlib_decompress_ex(decompressor.get(), data, dataSize, rows.get(), size, &used, &made) ==
            LIBDEFLATE_SUCCESS &&
        made == size)
        return true;
    rows.reset();
    return false;
}

}  // namespace

bool isPng(const uint8_t* data, size_t size) {
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool PngDecoder::open(const uint8_t* data, size_t size, std::string& reason) {
    header_ = Header{};
    file_ = data;
    fileSize_ = size;
    imageData_ = 0;
    keyed_ = false;
    for (uint8_t(&entry)[4] : palette_) {
        std::fill_n(entry, 3, uint8_t(0));
        entry[3] = 255;
    }
    if (!isPng(data, size)) {
        reason = "not a PNG file";
        return false;
    }
    bool headed = false, paletted = false, transparent = false;
    size_t paletteSize = 0;
    enum { Before, Within, After } imageRun = Before;
    size_t p = sizeof kSignature;
    for (;;) {
        if (size - p < 12) {
            reason = "PNG chunks cut short";
            return false;
        }
        uint32_t length = pngWord(data + p);
        const uint32_t type = pngWord(data + p + 4);
        if (length > 0x7FFFFFFF || length > size - p - 12) {
            reason = "PNG chunks cut short";
            return false;
        }
        const uint8_t* chunk = data + p;
        const uint8_t* body = chunk + 8;
        if (type != chunkType("IDAT") && !typeValid(type)) {
            reason = "PNG chunk type invalid";
            return false;
        }
        if (!headed && type != chunkType("IHDR")) {
            reason = "no PNG picture header";
            return false;
        }
        // A critical chunk (its first letter a capital) that is damaged
        // refuses the picture; those of the image data are checked as they
        // are inflated. An ancillary one is checked only where it is used.
        const bool critical = !(type & 0x20000000);
        if (critical && type != chunkType("IDAT") && !crcMatches(chunk, length)) {
            reason = corruptChunk(chunk);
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
        case chunkType("PLTE"): {
            if (paletted) {
                reason = "PNG palette repeated";
                return false;
            }
            // As libpng does: a palette after the image data is passed over
            // (a picture of colour indices without one before has been
            // refused), and so is one of a gray picture, and a malformed
            // one of a picture that only suggests its colours with it.
            const uint8_t colour = header_.colour;
            if (!beforeImage) break;
            paletted = true;
            if (colour == 0 || colour == 4) break;
            if (length == 0 || (colour == 3 && (length % 3 != 0 || length > 3 * 256))) {
                reason = "PNG palette malformed";
                return false;
            }
            if (length % 3 != 0 || length > 3 * 256) break;
            // Colours past those that indices of the depth reach are never
            // shown, nor made transparent.
            paletteSize = std::min<size_t>(length / 3, colour == 3 ? size_t(1) << header_.depth : 256);
            for (size_t i = 0; i < paletteSize; ++i) std::copy_n(body + 3 * i, 3, palette_[i]);
            // A transparent colour given before the palette is dropped by it.
            keyed_ = false;
            break;
        }
        case chunkType("tRNS"): {
            // libpng takes the first transparency that fits the picture, given
            // after its palette and before its image data with its CRC whole,
            // and passes over any other.
            const uint8_t colour = header_.colour;
            const bool fits = colour == 3   ? paletted && length > 0 && length <= paletteSize
                              : colour == 0 ? length == 2
                              : colour == 2 ? length == 6
                                            : false;
            if (!beforeImage || transparent || !fits || !crcMatches(chunk, length)) break;
            transparent = true;
            if (colour == 3) {
                for (size_t i = 0; i < length; ++i) palette_[i][3] = body[i];
            } else {
                // Compared with the samples as libpng compares them: at their depth.
                keyed_ = true;
                const uint16_t mask = uint16_t((1u << header_.depth) - 1);
                for (size_t i = 0; i < length / 2; ++i) key_[i] = pngHalfWord(body + 2 * i) & mask;
            }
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
            if (imageRun == Before) imageData_ = p;
            imageRun = Within;
            // The rest of the run, whatever its number of chunks, at the cost
            // of reading their lengths: each is checked as it is inflated.
            while (size - p - 12 - length >= 12 && pngWord(body + length + 8) == chunkType("IDAT")) {
                const uint32_t next = pngWord(body + length + 4);
                if (next > 0x7FFFFFFF || next > size - p - 24 - length) break;
                p += 12 + size_t(length);
                length = next;
                body = data + p + 8;
            }
            break;
        case chunkType("IEND"):
            if (imageRun == Before) {
                reason = "no PNG image data";
                return false;
            }
            return true;
        default:
            // A critical chunk changes how the picture is read: one not known
            // here cannot be passed over.
            if (critical) {
                reason = "unknown critical PNG chunk";
                return false;
            }
        }
        p += 12 + size_t(length);
    }
}

bool PngDecoder::decode(uint8_t* rgba, size_t pitch, std::string& reason, Inflating inflating,
                        const RowsMemory* memory) const {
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

    // Every pass's rows, each after its filter's byte.
    const size_t count = h.interlace ? std::size(kAdam7) : 1;
    size_t allRows = 0;
    for (size_t pass = 0; pass < count; ++pass) {
        const Pass& at = h.interlace ? kAdam7[pass] : kWhole;
        const uint32_t width = (h.width + at.stepX - 1 - at.x) / at.stepX;
        const uint32_t height = (h.height + at.stepY - 1 - at.y) / at.stepY;
        if (width == 0 || height == 0) continue;
        const size_t size = 1 + (size_t(width) * bits + 7) / 8;
        const bool fits = size <= SIZE_MAX / height && size * height <= SIZE_MAX - allRows;
        allRows = fits ? allRows + size * height : SIZE_MAX;
    }
    InflatedRows inflated;
    const uint8_t* ready = nullptr;  // the next row of `inflated`, when the data was inflated whole
    if (inflating == Inflating::WholeWhereItCan &&
        inflateWhole(ImageDataChunks(file_, fileSize_, imageData_), allRows, memory, inflated))
        ready = inflated.get();

    Inflater inflater;
    if (!ready && !inflater.open) {
        reason = "PNG image data could not be inflated";
        return false;
    }
    z_stream& z = inflater.stream;
    ImageDataChunks chunks(file_, fileSize_, imageData_);
    enum class Stream { Open, Ended, RanOut, Broken, Damaged } stream = Stream::Open;
    // The piece of image data zlib reads, and the last four bytes of those
    // before it: the stream's own check value is its last four bytes.
    const uint8_t* piece = nullptr;
    size_t pieceSize = 0;
    uint8_t passed[4] = {};
    uint32_t adler = 1;
    // Inflates into `out` until it holds `size` bytes or the stream has ended
    // or failed; what comes out is added to the check value. The bytes
    // inflated.
    const auto inflateInto = [&](uint8_t* out, size_t size) {
        if (ready) {
            std::memcpy(out, ready, size);
            ready += size;
            return size;
        }
        z.next_out = out;
        z.avail_out = uInt(size);
        while (z.avail_out > 0 && stream == Stream::Open) {
            if (z.avail_in == 0) {
                for (size_t i = pieceSize - std::min<size_t>(pieceSize, 4); i < pieceSize; ++i) {
                    std::memmove(passed, passed + 1, 3);
                    passed[3] = piece[i];
                }
                if (!chunks.next(piece, pieceSize, reason)) {
                    stream = Stream::Damaged;
                    break;
                }
                if (pieceSize == 0) {
                    stream = Stream::RanOut;
                    break;
                }
                z.next_in = const_cast<Bytef*>(piece);
                z.avail_in = uInt(pieceSize);
            }
            // zlib may hold output back from one call to the next: it is
            // asked again while it has input.
            const int result = ::inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                stream = Stream::Ended;
            else if (result != Z_OK && !(result == Z_BUF_ERROR && z.avail_in == 0))
                stream = Stream::Broken;
        }
        const size_t made = size - z.avail_out;
        adler = updateAdler32(adler, out, made);
        return made;
    };
    const auto failure = [&] {
        if (stream == Stream::Broken)
            reason = std::string("PNG image data broken (") + (z.msg ? z.msg : "zlib error") + ")";
        else if (stream != Stream::Damaged)
            reason = "PNG image data cut short";
        return false;
    };

    for (size_t pass = 0; pass < count; ++pass) {
        const Pass& at = h.interlace ? kAdam7[pass] : kWhole;
        const uint32_t width = (h.width + at.stepX - 1 - at.x) / at.stepX;
        const uint32_t height = (h.height + at.stepY - 1 - at.y) / at.stepY;
        if (width == 0 || height == 0) continue;
        const size_t size = (size_t(width) * bits + 7) / 8;
        std::fill_n(above, size + 1, uint8_t(0));
        for (uint32_t y = 0; y < height; ++y) {
            if (inflateInto(row, size + 1) < size + 1) return failure();
            if (!unfilter(row[0], row + 1, above + 1, size, step)) {
                reason = "PNG row filter unknown";
                return false;
            }
            uint8_t* out = rgba + (size_t(at.y) + size_t(y) * at.stepY) * pitch + size_t(at.x) * 4;
            expandRow(row + 1, width, out, size_t(at.stepX) * 4);
            std::swap(row, above);
        }
    }

    // Inflated whole, the stream ended with the rows, its check value and
    // every chunk's CRC matching.
    if (inflated) return true;
    // Past the rows, the stream's end and check value, unless it runs on
    // far past them: a few bytes of it may stand for gigabytes.
    uint8_t rest[4096];
    for (size_t runOn = 0; stream == Stream::Open && runOn < kRunOn;) runOn += inflateInto(rest, sizeof rest);
    if (stream == Stream::Open) return true;
    if (stream != Stream::Ended) return failure();
    const size_t used = size_t(z.next_in - piece), fromPiece = std::min<size_t>(used, 4);
    uint8_t last[8];
    std::copy_n(passed, 4, last);
    std::copy_n(piece + used - fromPiece, fromPiece, last + 4);
    if (pngWord(last + fromPiece) != adler && kChecksEnforced) {
        reason = "PNG image data corrupt (Adler-32 mismatch)";
        return false;
    }
    // The chunks of image data past the stream's end are checked as libpng
    // checks them.
    for (;;) {
        if (!chunks.next(piece, pieceSize, reason)) return false;
        if (pieceSize == 0) return true;
    }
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
