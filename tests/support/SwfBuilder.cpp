/*
 * Encodes SWF data from the bit level up to a whole file. BitWriter packs bit fields, Bytes
 * collects byte-aligned fields and takes in finished bit records, and tagRecord() puts a header
 * before a body. SwfBuilder gathers such records in call order, and build() wraps them in the file
 * header, compressing on request. Since build() leaves the builder unchanged, it can be called
 * again.
 */
#include "SwfBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <zlib.h>

namespace testsupport {

// A new byte opens only when the previous one is full, and unused low bits stay zero: ub(5, 3) on
// an empty writer gives 0xA0. A width of 0 writes nothing.
void BitWriter::ub(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        if (bit_ == 0) bytes_.push_back(0);
        if ((value >> i) & 1u) bytes_.back() |= uint8_t(0x80 >> bit_);
        bit_ = (bit_ + 1) & 7;
    }
}

// Keeps the low bits of the two's complement form, so sb(-2, 3) writes 110. A shift by 32 would be
// undefined, hence the separate full mask.
void BitWriter::sb(int32_t value, int bits) { ub(uint32_t(value) & (bits >= 32 ? ~0u : ((1u << bits) - 1)), bits); }

// The rest of the last byte is already zero, so resetting the position is enough to make the next
// bit open a new byte.
void BitWriter::align() { bit_ = 0; }

std::vector<uint8_t> BitWriter::take() {
    bit_ = 0;
    return std::move(bytes_);
}

int signedBits(std::initializer_list<int32_t> values) {
    int bits = 1;
    for (int32_t v : values) {
        // A field of n bits holds -2^(n-1) up to 2^(n-1) - 1: 127 and -128 need 8 bits, 128 needs
        // 9, and 0 needs 1.
        int n = 1;
        while (n < 32 && (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1)))) ++n;
        bits = std::max(bits, n);
    }
    return bits;
}

Bytes& Bytes::u8(uint8_t v) {
    data.push_back(v);
    return *this;
}

Bytes& Bytes::u16(uint16_t v) {
    data.push_back(uint8_t(v));
    data.push_back(uint8_t(v >> 8));
    return *this;
}

Bytes& Bytes::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(uint8_t(v >> (8 * i)));
    return *this;
}

Bytes& Bytes::f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }

Bytes& Bytes::str(const std::string& s) {
    data.insert(data.end(), s.begin(), s.end());
    data.push_back(0);
    return *this;
}

Bytes& Bytes::u30(uint32_t v) {
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 gives AC 02.
    // The test comes last so that zero still writes one byte.
    do {
        const uint8_t low = uint8_t(v & 0x7F);
        v >>= 7;
        data.push_back(v ? uint8_t(low | 0x80) : low);
    } while (v);
    return *this;
}

Bytes& Bytes::s24(int32_t v) {
    for (int i = 0; i < 3; ++i) data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
}

Bytes& Bytes::d64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) data.push_back(uint8_t(bits >> (8 * i)));
    return *this;
}

Bytes& Bytes::raw(const std::vector<uint8_t>& v) {
    data.insert(data.end(), v.begin(), v.end());
    return *this;
}

Bytes& Bytes::rect(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax) {
    BitWriter w;
    // One width serves all four sides. A stage of 14000 by 8320 twips needs 15 bits a side, so 5 +
    // 4 * 15 = 65 bits, padded to 9 bytes.
    const int n = signedBits({xMin, xMax, yMin, yMax});
    w.ub(uint32_t(n), 5);
    w.sb(xMin, n);
    w.sb(xMax, n);
    w.sb(yMin, n);
    w.sb(yMax, n);
    return raw(w.take());
}

Bytes& Bytes::matrix(double a, double b, double c, double d, double tx, double ty) {
    BitWriter w;
    // Scale is 16.16 fixed point, and both factors are written if either differs from 1. A factor
    // of 1.5 becomes 98304, which needs 18 bits.
    if (a != 1 || d != 1) {
        const int32_t fa = int32_t(std::lround(a * 65536)), fd = int32_t(std::lround(d * 65536));
        const int n = signedBits({fa, fd});
        w.ub(1, 1);
        w.ub(uint32_t(n), 5);
        w.sb(fa, n);
        w.sb(fd, n);
    } else {
        w.ub(0, 1);
    }
    if (b != 0 || c != 0) {
        const int32_t fb = int32_t(std::lround(b * 65536)), fc = int32_t(std::lround(c * 65536));
        const int n = signedBits({fb, fc});
        w.ub(1, 1);
        w.ub(uint32_t(n), 5);
        w.sb(fb, n);
        w.sb(fc, n);
    } else {
        w.ub(0, 1);
    }
    // Twips are twentieths of a pixel. A translation that rounds to zero gets width 0, and the two
    // sb() calls below then write nothing.
    const int32_t x = int32_t(std::lround(tx * 20)), y = int32_t(std::lround(ty * 20));
    const int n = (x == 0 && y == 0) ? 0 : signedBits({x, y});
    w.ub(uint32_t(n), 5);
    w.sb(x, n);
    w.sb(y, n);
    return raw(w.take());
}

Bytes& Bytes::cxform(const swfimport::Cxform& c) {
    const int32_t mul[] = {int32_t(std::lround(c.rMul * 256)), int32_t(std::lround(c.gMul * 256)),
                           int32_t(std::lround(c.bMul * 256)), int32_t(std::lround(c.aMul * 256))};
    const int32_t add[] = {int32_t(std::lround(c.rAdd * 255)), int32_t(std::lround(c.gAdd * 255)),
                           int32_t(std::lround(c.bAdd * 255)), int32_t(std::lround(c.aAdd * 255))};
    // The test uses the rounded terms, so a multiplier of 1.001 becomes 256 and counts as
    // identity.
    const bool hasMul = mul[0] != 256 || mul[1] != 256 || mul[2] != 256 || mul[3] != 256;
    const bool hasAdd = add[0] != 0 || add[1] != 0 || add[2] != 0 || add[3] != 0;
    int n = 1;
    if (hasMul) n = std::max(n, signedBits({mul[0], mul[1], mul[2], mul[3]}));
    if (hasAdd) n = std::max(n, signedBits({add[0], add[1], add[2], add[3]}));
    // Both groups share one width, stored in four bits. Fifteen signed bits end at 16383, so a
    // multiplier of 64, which is 16384, throws.
    if (n > 15) throw std::invalid_argument("colour transform term too large");
    BitWriter w;
    // The flag for the offsets comes first, yet the multipliers are the first values written.
    w.ub(hasAdd, 1);
    w.ub(hasMul, 1);
    w.ub(uint32_t(n), 4);
    if (hasMul)
        for (int32_t v : mul) w.sb(v, n);
    if (hasAdd)
        for (int32_t v : add) w.sb(v, n);
    return raw(w.take());
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data) {
    // The buffer starts at zlib's worst-case size; compress2 then sets size to the length used,
    // and the resize trims to it.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), 9) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(size);
    return out;
}

std::vector<uint8_t> zlibCompressPadded(const std::vector<uint8_t>& data, size_t zeros) {
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("zlib compress failed");
    std::vector<uint8_t> out;
    // One block of zeros is fed again and again, so memory does not grow with the padding.
    const std::vector<uint8_t> piece(size_t(1) << 20, 0);
    uint8_t window[1 << 16];
    const auto feed = [&](const uint8_t* bytes, size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(bytes);
        z.avail_in = uInt(size);
        int result = Z_OK;
        // A full window may mean more output is pending, so the loop goes on. The finishing call
        // must also run until zlib reports the stream's end, or its tail would be missing.
        do {
            z.next_out = window;
            z.avail_out = sizeof window;
            result = deflate(&z, flush);
            out.insert(out.end(), window, window + (sizeof window - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    };
    feed(data.data(), data.size(), Z_NO_FLUSH);
    for (size_t left = zeros; left > 0; left -= std::min(left, piece.size()))
        feed(piece.data(), std::min(left, piece.size()), Z_NO_FLUSH);
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return out;
}

std::vector<uint8_t> tagRecord(uint16_t code, const std::vector<uint8_t>& body, bool forceLong) {
    Bytes out;
    // The short header has six bits for the length, and 63 there announces a 32-bit length
    // instead. Code 26 with 10 bytes gives 0x068A, stored as 8A 06.
    if (body.size() >= 63 || forceLong) {
        out.u16(uint16_t((code << 6) | 63));
        out.u32(uint32_t(body.size()));
    } else {
        out.u16(uint16_t((code << 6) | body.size()));
    }
    return out.raw(body).data;
}

SwfBuilder& SwfBuilder::stage(int32_t widthPx, int32_t heightPx) { return stageTwips(0, widthPx * 20, 0, heightPx * 20); }

SwfBuilder& SwfBuilder::stageTwips(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax) {
    xMin_ = xMin;
    xMax_ = xMax;
    yMin_ = yMin;
    yMax_ = yMax;
    return *this;
}

SwfBuilder& SwfBuilder::frameRate(uint16_t fixed8_8) {
    frameRate_ = fixed8_8;
    return *this;
}

SwfBuilder& SwfBuilder::frameCount(uint16_t count) {
    frameCount_ = count;
    return *this;
}

SwfBuilder& SwfBuilder::version(uint8_t v) {
    version_ = v;
    return *this;
}

SwfBuilder& SwfBuilder::tag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong) {
    const std::vector<uint8_t> record = tagRecord(code, body, forceLong);
    tags_.insert(tags_.end(), record.begin(), record.end());
    return *this;
}

std::vector<uint8_t> SwfBuilder::build(bool compressed) const {
    Bytes body;
    // The frame count is the one set by the caller, not a tally of the show-frame tags. The final
    // zero is the end tag.
    body.rect(xMin_, xMax_, yMin_, yMax_).u16(frameRate_).u16(frameCount_).raw(tags_).u16(0);
    Bytes file;
    // The length covers the 8 bytes of this header and the body before compression, in both forms;
    // just the body is compressed.
    file.u8(compressed ? 'C' : 'F').u8('W').u8('S').u8(version_).u32(uint32_t(body.data.size() + 8));
    file.raw(compressed ? zlibCompress(body.data) : body.data);
    return file.data;
}

}  // namespace testsupport
