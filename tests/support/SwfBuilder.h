#pragma once
// Builds small SWF files in memory for tests: a header, a stage, and tags.

#include <cstdint>
#include <string>
#include <vector>

#include "Swf.h"

namespace testsupport {

// Writes bit fields most significant bit first, as SWF records store them.
class BitWriter {
public:
    void ub(uint32_t value, int bits);
    void sb(int32_t value, int bits);
    void align();
    std::vector<uint8_t> take();

private:
    std::vector<uint8_t> bytes_;
    int bit_ = 0;
};

// Number of bits of the smallest signed field that holds every value.
int signedBits(std::initializer_list<int32_t> values);

// Little-endian byte buffer with the field writers tags need.
struct Bytes {
    std::vector<uint8_t> data;

    Bytes& u8(uint8_t v);
    Bytes& u16(uint16_t v);
    Bytes& u32(uint32_t v);
    Bytes& f32(float v);  // IEEE single precision
    Bytes& str(const std::string& s);  // zero-terminated
    // The variable-length integer of ActionScript bytecode (u30, u32, s32).
    Bytes& u30(uint32_t v);
    Bytes& s24(int32_t v);
    Bytes& d64(double v);
    Bytes& raw(const std::vector<uint8_t>& v);
    Bytes& rect(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax);
    // Scale, rotate-skew and translation in pixels, encoded in SWF's fixed-point units.
    Bytes& matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0);
    Bytes& matrix(const swfimport::Matrix& m) { return matrix(m.a, m.b, m.c, m.d, m.tx, m.ty); }
    // CXFORMWITHALPHA: multipliers in 1/256 steps, offsets in 1/255 steps; a
    // group that is the identity is left out.
    Bytes& cxform(const swfimport::Cxform& c);
};

// One tag record before encoding.
struct SwfTag {
    uint16_t code = 0;
    std::vector<uint8_t> body;
};

// zlib stream of `data`, header included.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data);
// zlib stream of `data` followed by `zeros` zero bytes, which are never held
// all at once: a few hundred kilobytes of stream for hundreds of megabytes.
std::vector<uint8_t> zlibCompressPadded(const std::vector<uint8_t>& data, size_t zeros);

class SwfBuilder {
public:
    SwfBuilder& stage(int32_t widthPx, int32_t heightPx);
    SwfBuilder& stageTwips(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax);
    SwfBuilder& frameRate(uint16_t fixed8_8);
    SwfBuilder& frameCount(uint16_t count);
    SwfBuilder& version(uint8_t v);
    // Appends a tag; long form when the body needs it or `forceLong` is set.
    SwfBuilder& tag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong = false);
    SwfBuilder& tag(uint16_t code, const Bytes& body, bool forceLong = false) { return tag(code, body.data, forceLong); }
    SwfBuilder& tag(const SwfTag& t) { return tag(t.code, t.body); }
    SwfBuilder& showFrame() { return tag(1, std::vector<uint8_t>{}); }

    // The uncompressed movie ("FWS") or its zlib form ("CWS"); an end tag is appended.
    std::vector<uint8_t> build(bool compressed = false) const;
    // The tag records alone, as they follow the header.
    const std::vector<uint8_t>& tagBytes() const { return tags_; }

private:
    int32_t xMin_ = 0, xMax_ = 700 * 20, yMin_ = 0, yMax_ = 416 * 20;
    uint16_t frameRate_ = 30 << 8;
    uint16_t frameCount_ = 1;
    uint8_t version_ = 10;
    std::vector<uint8_t> tags_;
};

// Encodes one tag record (header and body) the way SwfBuilder::tag does.
std::vector<uint8_t> tagRecord(uint16_t code, const std::vector<uint8_t>& body, bool forceLong = false);

// A tag of that code over `body`, as the importer's readers take one; `body`
// must outlive it.
inline swfimport::Tag tagOf(uint16_t code, const std::vector<uint8_t>& body) {
    return swfimport::Tag{code, body.data(), uint32_t(body.size())};
}

}  // namespace testsupport
