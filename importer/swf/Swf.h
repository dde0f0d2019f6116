#pragma once
// The outer layer of a SWF file and the bounded primitive readers every other
// reader of the importer is built on. Past the end of their data the bit
// readers and the string reader give zeros and empty strings, never a fault.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LittleEndian.h"

namespace swfimport {

// Twips (1/20 pixel).
struct Rect {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
};

// (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty); tx and ty are in pixels.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// Multipliers, then offsets as fractions of full intensity (255 = 1.0).
struct Cxform {
    float rMul = 1, gMul = 1, bMul = 1, aMul = 1;
    float rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;
};

struct Tag {
    uint16_t code = 0;
    const uint8_t* data = nullptr;  // first byte of the body
    uint32_t length = 0;            // of the body
};

struct Swf {
    std::vector<uint8_t> bytes;  // the 8 header bytes as stored, then the uncompressed body
    uint8_t version = 0;
    Rect frameRect;
    double frameRate = 0;
    uint16_t frameCount = 0;
    uint64_t firstTagOffset = 0;

    // Fills this from the bytes of a file (moved in: an uncompressed file is
    // kept as it is); on failure `error` says why.
    bool load(std::vector<uint8_t> file, std::string& error);
};

// Most significant bit first; bits at or past `size` read as 0.
struct BitReader {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t pos = 0;  // byte
    int bit = 0;       // 0 = most significant bit of data[pos]

    uint32_t ub(int n);
    int32_t sb(int n);
    uint64_t align();
};

// Largest output the inflating functions below ever produce, whatever the
// input claims.
constexpr size_t kInflateCeiling = size_t(512) << 20;

// Decoded output is gathered in pieces of this size.
constexpr size_t kInflatePiece = size_t(32) << 20;

// Decodes one zlib stream (header included) in one pass, appending the output
// to `out`. With `expected` > 0 the output may not be larger than that; with 0
// it is bounded by what deflate can expand the input to. False on any error,
// `out` then as it was.
bool inflateInto(std::vector<uint8_t>& out, const uint8_t* data, size_t length, size_t expected);
// The first `needed` bytes that one zlib stream (header included) decodes
// to, or all of them when it holds fewer: decoding stops there, so that
// whatever a stream holds past what its reader uses costs nothing. Empty on
// an error met before then.
std::vector<uint8_t> inflatePrefix(const uint8_t* data, size_t length, size_t needed);

// Calls `callback` once per tag record from `position` up to `end`, stopping
// at the end tag or at a record that does not fit.
void forEachTag(const uint8_t* data, uint64_t position, uint64_t end,
                const std::function<void(const Tag&)>& callback);

std::string sha256Hex(const uint8_t* data, size_t size);

// Each reads one bit-packed record starting at byte `position` and leaves
// `position` on the first whole byte after it.
Rect readRect(const uint8_t* data, uint64_t end, uint64_t& position);
Matrix readMatrix(const uint8_t* data, uint64_t end, uint64_t& position);
Cxform readCxformWithAlpha(const uint8_t* data, uint64_t end, uint64_t& position, bool alpha);

// Bytes up to the first zero or `end`; `position` ends after the zero, else at `end`.
std::string readCString(const uint8_t* data, uint64_t end, uint64_t& position);

}  // namespace swfimport
