#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>

#include <SDL3/SDL.h>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace swfimport {
namespace {

// The "up" filter for every row: art is mostly flat colour and transparency
// repeated from row to row. With the long matches of the compressor behind
// it, a filter chosen per row by trial makes files barely smaller for far
// more time (`writeShapes` measures it: docs/benchmarks.md#what-each-measures).
constexpr uint8_t kPngFilterUp = 2;
// Compressed bytes per data chunk of the file.
constexpr size_t kChunkBytes = size_t(1) << 16;
// Filtered rows handed to the compressor at once, at most (and at least one row).
constexpr size_t kBatchBytes = size_t(16) << 10;
// Buffers larger than this, left by a large image, are given back after it.
constexpr size_t kKeptBufferBytes = size_t(16) << 20;
// The image data is one raw deflate stream from ISA-L's level 1, made for
// speed: on flat art it takes about half the time of zlib's fastest
// (run-length) compression, in files a fifth smaller. The zlib header
// around it (a window of 32 KiB, the fastest level) and the checksum are
// written here.
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};

// Adler-32, the zlib stream's checksum, sixteen bytes at a time, where
// zlib's loop goes a byte at a time. In blocks of this many bytes no sum
// leaves 32 bits before they are reduced.
constexpr size_t kAdlerBlock = 5552;
constexpr uint32_t kAdlerBase = 65521;

// What a block of chunks of sixteen bytes adds to the checksum: the sum of
// its bytes, the sum over its chunks of the bytes before each, and each
// byte weighted by its place from its chunk's end (16 for the first, 1 for
// the last).
struct ChunkSums {
    uint64_t sum = 0, before = 0, weighted = 0;
};

ChunkSums chunkSums(const uint8_t* bytes, size_t chunks) {
    ChunkSums sums;
#if defined(__SSE2__)
    // Byte sums and weighted pairs in vector registers, eight bytes to a
    // lane: the compiler's own vectors of the loop below widen every byte
    // to 32 bits first.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i lastWeights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    __m128i sum = zero, before = zero, weighted = zero;
    for (size_t c = 0; c < chunks; ++c, bytes += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        before = _mm_add_epi32(before, sum);
        sum = _mm_add_epi32(sum, _mm_sad_epu8(v, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), firstWeights));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), lastWeights));
    }
    uint32_t lanes[3][4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[0]), sum);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[1]), before);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
    for (int j = 0; j < 4; ++j) {
        sums.sum += lanes[0][j];
        sums.before += lanes[1][j];
        sums.weighted += lanes[2][j];
    }
#else
    // Each lane keeps its bytes' sum and the sum of its sums.
    uint32_t lane[16] = {}, lanePrefix[16] = {};
    for (size_t c = 0; c < chunks; ++c, bytes += 16) {
        for (int j = 0; j < 16; ++j) {
            lanePrefix[j] += lane[j];
            lane[j] += bytes[j];
        }
    }
    for (int j = 0; j < 16; ++j) {
        sums.sum += lane[j];
        sums.before += lanePrefix[j];
        sums.weighted += uint64_t(16 - j) * lane[j];
    }
#endif
    return sums;
}

uint32_t adler32Of(uint32_t adler, const uint8_t* bytes, size_t size) {
    uint64_t a = adler & 0xFFFF, b = adler >> 16;
    while (size >= 16) {
        const size_t chunks = std::min(size, kAdlerBlock) / 16;
        const ChunkSums sums = chunkSums(bytes, chunks);
        // A byte counts towards `b` once for every byte from it to the
        // block's end: sixteen times per later chunk, and its weight in its own.
        b = (b + a * 16 * chunks + 16 * sums.before + sums.weighted) % kAdlerBase;
        a = (a + sums.sum) % kAdlerBase;
        bytes += 16 * chunks;
        size -= 16 * chunks;
    }
    for (; size > 0; --size, ++bytes) {
        a += *bytes;
        b += a;
    }
    return uint32_t((b % kAdlerBase) << 16 | (a % kAdlerBase));
}

// The checksum after `count` zero bytes: each adds nothing to the sum of
// bytes and that sum to the other.
uint32_t adler32OfZeros(uint32_t adler, size_t count) {
    const uint64_t a = adler & 0xFFFF, b = adler >> 16;
    return uint32_t((b + a * (count % kAdlerBase)) % kAdlerBase) << 16 | uint32_t(a);
}

void putBigEndian(uint8_t* out, uint32_t v) {
    out[0] = uint8_t(v >> 24);
    out[1] = uint8_t(v >> 16);
    out[2] = uint8_t(v >> 8);
    out[3] = uint8_t(v);
}

// Writes the chunks of one PNG file; the first failed write makes every
// later one fail too, and a file not closed whole is removed.
class ChunkWriter {
public:
    ChunkWriter(const std::string& path, WriteRoom* room) : file_(path, room) {
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        file_.write(kSignature, sizeof kSignature);
    }

    bool ok() const { return file_.ok(); }

    void chunk(const char (&type)[5], const uint8_t* data, size_t size) {
        if (!file_.ok()) return;
        uint8_t head[8];
        putBigEndian(head, uint32_t(size));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (size > 0) crc = crc32(crc, data, uInt(size));
        uint8_t tail[4];
        putBigEndian(tail, uint32_t(crc));
        file_.write(head, 8) && file_.write(data, size) && file_.write(tail, 4);
    }

    bool close() { return file_.close(); }

private:
    OutputFile file_;
};

uint64_t eightBytes(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// A row of bits (one per pixel, 64 to a word) with each set bit spread to
// its neighbours on either side.
void spreadAcross(const uint64_t* row, size_t words, uint64_t* out) {
    for (size_t k = 0; k < words; ++k) {
        uint64_t v = row[k] | row[k] << 1 | row[k] >> 1;
        if (k > 0) v |= row[k - 1] >> 63;
        if (k + 1 < words) v |= row[k + 1] << 63;
        out[k] = v;
    }
}

// Whether every byte is 0, eight at a time: the compiler vectorises the loop.
bool isClear(const uint8_t* bytes, size_t size) {
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) any |= eightBytes(bytes + i);
    for (; i < size; ++i) any |= bytes[i];
    return any == 0;
}

bool bitAt(const uint64_t* row, size_t x) { return (row[x / 64] >> (x % 64) & 1) != 0; }

// What a row of pixels held: any visible, any wholly transparent, any partly.
struct PixelKinds {
    uint32_t visible = 0, transparent = 0, partial = 0;
    void add(const PixelKinds& row) {
        visible |= row.visible;
        transparent |= row.transparent;
        partial |= row.partial;
    }
};

// Every straight channel value, by alpha (the row) and premultiplied value
// (the column): the value divided by alpha and rounded, capped at 255. One
// look-up a channel costs less than dividing.
constexpr std::array<uint8_t, 256 * 256> kStraight = [] {
    std::array<uint8_t, 256 * 256> table{};
    for (uint32_t a = 1; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) table[a * 256 + c] = uint8_t(std::min((c * 255 + a / 2) / a, 255u));
    return table;
}();

// 2^16 / n rounded up, for the one to nine neighbours that a bleeding pixel
// averages: for a sum of at most nine bytes, sum * kNinths[n] >> 16 is
// sum / n exactly (its error, under 0.04, stays below the 1 / 9 that the
// quotient's fraction leaves free), without a division.
constexpr std::array<uint32_t, 10> kNinths = [] {
    std::array<uint32_t, 10> table{};
    for (uint32_t n = 1; n < 10; ++n) table[n] = ((uint32_t(1) << 16) + n - 1) / n;
    return table;
}();

// The pixels of up to 64 straight RGBA pixels whose alpha is 0, and those
// whose alpha is 255, as bits (the first pixel the lowest bit).
void alphaMarks(const uint8_t* pixels, size_t count, uint64_t& clear, uint64_t& opaque) {
    clear = opaque = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen alphas gathered into one register's bytes, and compared there.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi8(char(0xFF));
    for (; i + 16 <= count; i += 16) {
        const auto alphas = [&](size_t at) {
            return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + (i + at) * 4)), 24);
        };
        const __m128i a = _mm_packus_epi16(_mm_packs_epi32(alphas(0), alphas(4)), _mm_packs_epi32(alphas(8), alphas(12)));
        clear |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero)))) << i;
        opaque |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, full)))) << i;
    }
#endif
    for (; i < count; ++i) {
        const uint8_t a = pixels[i * 4 + 3];
        clear |= uint64_t(a == 0) << i;
        opaque |= uint64_t(a == 255) << i;
    }
}

// Makes a row of premultiplied ARGB32 pixels straight R, G, B, A bytes in
// place and sets the bits of its visible ones in `known` (one bit a pixel,
// none past the row's end). Wholly opaque and wholly transparent pixels,
// most of a picture, are only reordered (or cleared) in a loop without
// branches that the compiler vectorises; the pixels' kinds are then read
// from their alphas sixteen at a time, and only the partly transparent ones
// are divided (looked up), found by their bits.
PixelKinds straightenRow(uint8_t* row, uint64_t* known, size_t width) {
    for (size_t x = 0; x < width; ++x) {
        uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        const uint32_t a = p >> 24;
        uint32_t straight;
        if constexpr (std::endian::native == std::endian::little)
            straight = (p & 0xFF00FF00) | (p >> 16 & 0xFF) | (p & 0xFF) << 16;
        else
            straight = p << 8 | a;
        straight = a == 0 ? 0 : straight;
        std::memcpy(row + x * 4, &straight, 4);
    }
    PixelKinds kinds;
    for (size_t first = 0, k = 0; first < width; first += 64, ++k) {
        const size_t count = std::min<size_t>(64, width - first);
        const uint64_t inRow = count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
        uint64_t clear, opaque;
        alphaMarks(row + first * 4, count, clear, opaque);
        known[k] = ~clear & inRow;
        const uint64_t partial = ~(clear | opaque) & inRow;
        kinds.visible |= known[k] != 0;
        kinds.transparent |= clear != 0;
        kinds.partial |= partial != 0;
        for (uint64_t marks = partial; marks != 0; marks &= marks - 1) {
            uint8_t* pixel = row + (first + size_t(std::countr_zero(marks))) * 4;
            const uint8_t* straight = kStraight.data() + size_t(pixel[3]) * 256;
            const uint8_t r = pixel[0], g = pixel[1], b = pixel[2];
            pixel[0] = straight[r];
            pixel[1] = straight[g];
            pixel[2] = straight[b];
        }
    }
    return kinds;
}

}  // namespace

// The compressor's state, and the buffer of its level's tables, kept from
// one image to the next.
struct PngWriter::Deflater {
    isal_zstream stream{};
    std::vector<uint8_t> levelBuffer = std::vector<uint8_t>(ISAL_DEF_LVL1_DEFAULT);

    // A new raw stream at level 1.
    void start() {
        isal_deflate_init(&stream);
        stream.level = 1;
        stream.level_buf = levelBuffer.data();
        stream.level_buf_size = uint32_t(levelBuffer.size());
        stream.gzip_flag = IGZIP_DEFLATE;
    }
};

PngWriter::PngWriter(WriteRoom* room) : room_(room) {}
PngWriter::~PngWriter() = default;

// The colours of a column's known pixels, summed, and their number.
struct ColumnSum {
    unsigned r = 0, g = 0, b = 0, count = 0;
};

// One bleeding pass: every unknown pixel next to pixels known before the
// pass takes their mean colour and becomes known for the next one. The
// pixels to colour are found 64 at a time, as bits, and only they are
// visited: most of a picture is inside its art or far from it.
void PngWriter::bleed(uint8_t* rgba, int width, int height) {
    const size_t w = size_t(width), words = (w + 63) / 64;
    const uint64_t lastWord = w % 64 == 0 ? ~uint64_t(0) : (uint64_t(1) << (w % 64)) - 1;
    knownAfter_.resize(known_.size());
    for (auto& row : near_) row.assign(words, 0);
    uint64_t* above = near_[0].data();
    uint64_t* here = near_[1].data();
    uint64_t* below = near_[2].data();
    const uint64_t* known = known_.data();
    uint64_t* after = knownAfter_.data();
    spreadAcross(known, words, here);
    for (int y = 0; y < height; ++y) {
        if (y + 1 < height)
            spreadAcross(known + size_t(y + 1) * words, words, below);
        else
            std::fill(below, below + words, 0);
        const size_t top = size_t(std::max(0, y - 1)), bottom = size_t(std::min(height - 1, y + 1));
        const uint64_t* row = known + size_t(y) * words;
        // The known pixels of a column of the three rows, summed. Each
        // counts by its bit, without a branch: which neighbours are known
        // follows no pattern a branch could learn.
        const auto column = [&](size_t nx) {
            ColumnSum sum;
            for (size_t ny = top; ny <= bottom; ++ny) {
                const unsigned counts = bitAt(known + ny * words, nx);
                const uint8_t* neighbour = rgba + (ny * w + nx) * 4;
                sum.r += counts * neighbour[0];
                sum.g += counts * neighbour[1];
                sum.b += counts * neighbour[2];
                sum.count += counts;
            }
            return sum;
        };
        // The sums of the columns about the last pixel coloured: the next
        // pixel along shares two of them. Only unknown pixels are coloured,
        // and only known ones summed, so the sums hold through the row.
        ColumnSum sums[3];
        size_t shiftAt = SIZE_MAX;
        for (size_t k = 0; k < words; ++k) {
            uint64_t colour = (above[k] | here[k] | below[k]) & ~row[k];
            if (k + 1 == words) colour &= lastWord;
            after[size_t(y) * words + k] = row[k] | colour;
            for (; colour != 0; colour &= colour - 1) {
                const size_t x = k * 64 + size_t(std::countr_zero(colour));
                if (x == shiftAt) {
                    sums[0] = sums[1];
                    sums[1] = sums[2];
                } else {
                    sums[0] = x > 0 ? column(x - 1) : ColumnSum{};
                    sums[1] = column(x);
                }
                sums[2] = x + 1 < w ? column(x + 1) : ColumnSum{};
                shiftAt = x + 1;
                const unsigned r = sums[0].r + sums[1].r + sums[2].r, g = sums[0].g + sums[1].g + sums[2].g,
                               b = sums[0].b + sums[1].b + sums[2].b,
                               count = sums[0].count + sums[1].count + sums[2].count;
                const size_t at = size_t(y) * w + x;
                const uint32_t reciprocal = kNinths[count];
                rgba[at * 4] = uint8_t(r * reciprocal >> 16);
                rgba[at * 4 + 1] = uint8_t(g * reciprocal >> 16);
                rgba[at * 4 + 2] = uint8_t(b * reciprocal >> 16);
            }
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    known_.swap(knownAfter_);
}

void PngWriter::straightenInto(uint8_t* rgba, const uint8_t* pixels, int width, int height, int stride) {
    const size_t rowBytes = size_t(width) * 4;
    const size_t words = (size_t(width) + 63) / 64;
    // Every word is written below, bits past a row's end 0, so the bits are
    // not cleared first.
    known_.resize(size_t(height) * words);
    PixelKinds kinds;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rgba + size_t(y) * rowBytes;
        const uint8_t* source = pixels + size_t(y) * size_t(stride);
        if (row != source) std::memcpy(row, source, rowBytes);
        uint64_t* bits = known_.data() + size_t(y) * words;
        // A wholly transparent row, as a picture's margins are, is straight
        // already.
        if (isClear(row, rowBytes)) {
            std::fill(bits, bits + words, 0);
            kinds.transparent = 1;
            continue;
        }
        kinds.add(straightenRow(row, bits, size_t(width)));
    }
    // Colour bleeds only from visible pixels into transparent ones.
    if (kinds.visible && kinds.transparent) {
        bleed(rgba, width, height);
        bleed(rgba, width, height);
    }
}

const std::vector<uint8_t>& PngWriter::straighten(const uint8_t* pixels, int width, int height, int stride) {
    rgba_.resize(size_t(width) * size_t(height) * 4);
    straightenInto(rgba_.data(), pixels, width, height, stride);
    return rgba_;
}

bool PngWriter::save(cairo_surface_t* image, const std::string& path, Pixels use) {
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    uint8_t* pixels = cairo_image_surface_get_data(image);
    if (width <= 0 || height <= 0 || !pixels || width > INT_MAX / 4) return false;

    const uint8_t* rgba = pixels;
    if (use == Pixels::UseUp && stride == width * 4) {
        straightenInto(pixels, pixels, width, height, stride);
        cairo_surface_mark_dirty(image);
    } else {
        rgba = straighten(pixels, width, height, stride).data();
    }

    ChunkWriter file(path, room_);
    uint8_t header[13] = {};
    putBigEndian(header, uint32_t(width));
    putBigEndian(header + 4, uint32_t(height));
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    file.chunk("IHDR", header, sizeof header);

    if (!deflater_) deflater_ = std::make_unique<Deflater>();
    deflater_->start();
    isal_zstream& z = deflater_->stream;
    bool compressed = true;
    const size_t rowBytes = size_t(width) * 4, rowSize = rowBytes + 1;
    // Rows are filtered into a batch that the compressor takes in one call:
    // a call of its own for each row costs more than a short row's compression.
    const size_t batchRows = std::max<size_t>(1, kBatchBytes / rowSize);
    rows_.resize(batchRows * rowSize);
    // Room for one more call's output after less than a chunk's worth, sized
    // once: growing a vector for each call would clear the room again at
    // every row.
    packed_.resize(2 * kChunkBytes);
    uint8_t* packed = packed_.data();
    std::memcpy(packed, kZlibHeader, sizeof kZlibHeader);
    size_t filled = sizeof kZlibHeader;
    uint32_t adler = 1;
    for (int y = 0; compressed && file.ok() && y < height;) {
        size_t batched = 0;
        do {
            const uint8_t* line = rgba + size_t(y) * rowBytes;
            uint8_t* const row = rows_.data() + batched;
            row[0] = kPngFilterUp;
            uint8_t* filtered = row + 1;  // a raw pointer, so that the loop below is vectorised
            uint8_t changed = 1;
            if (y == 0) {
                std::memcpy(filtered, line, rowBytes);
            } else {
                const uint8_t* above = line - rowBytes;
                changed = 0;
                for (size_t i = 0; i < rowBytes; ++i) {
                    filtered[i] = uint8_t(line[i] - above[i]);
                    changed |= filtered[i];
                }
            }
            // A row the same as the one above, as a quarter of the rows
            // are, filters to zeros, which the checksum counts without
            // reading them.
            adler = changed ? adler32Of(adler, row, rowSize) : adler32OfZeros(adler32Of(adler, row, 1), rowBytes);
            batched += rowSize;
            ++y;
        } while (y < height && batched < rows_.size());
        z.next_in = rows_.data();
        z.avail_in = uint32_t(batched);
        z.end_of_stream = y == height;
        z.flush = NO_FLUSH;
        // Until it has taken every row and, after the last, ended the stream.
        do {
            z.next_out = packed + filled;
            z.avail_out = uint32_t(kChunkBytes);
            compressed = isal_deflate(&z) == COMP_OK;
            filled += kChunkBytes - z.avail_out;
            if (filled >= kChunkBytes) {
                file.chunk("IDAT", packed, filled);
                filled = 0;
            }
        } while (compressed && z.avail_out == 0);
        compressed = compressed && z.avail_in == 0;
    }
    compressed = compressed && z.internal_state.state == ZSTATE_END;
    // Less than a chunk is waiting: the buffer has room for the checksum.
    putBigEndian(packed + filled, adler);
    filled += 4;
    file.chunk("IDAT", packed, filled);
    file.chunk("IEND", nullptr, 0);
    const bool written = compressed && file.close();
    trim();
    return written;
}

void PngWriter::trim() {
    const auto trimmed = [](auto& buffer) {
        if (buffer.capacity() * sizeof buffer[0] > kKeptBufferBytes) {
            buffer.clear();
            buffer.shrink_to_fit();
        }
    };
    trimmed(rgba_);
    trimmed(known_);
    trimmed(knownAfter_);
    trimmed(rows_);
}

std::vector<uint8_t> straightRgba(const uint8_t* pixels, int width, int height, int stride) {
    PngWriter writer;
    return writer.straighten(pixels, width, height, stride);
}

bool savePng(cairo_surface_t* image, const std::string& path, WriteRoom* room, PngWriter::Pixels pixels) {
    PngWriter writer(room);
    return writer.save(image, path, pixels);
}

}  // namespace swfimport
