#include "Swf.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <zlib.h>

namespace swfimport {

uint32_t BitReader::ub(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n && i < 32; ++i) {
        uint32_t b = 0;
        if (pos < size) b = (data[pos] >> (7 - bit)) & 1u;
        v = (v << 1) | b;
        if (++bit == 8) {
            bit = 0;
            ++pos;
        }
    }
    return v;
}

int32_t BitReader::sb(int n) {
    uint32_t v = ub(n);
    if (n > 0 && n < 32 && (v & (1u << (n - 1)))) return int32_t(int64_t(v) - (int64_t(1) << n));
    return int32_t(v);
}

uint64_t BitReader::align() {
    if (bit != 0) {
        bit = 0;
        ++pos;
    }
    return pos;
}

namespace {

BitReader bitsAt(const uint8_t* data, uint64_t end, uint64_t position) {
    BitReader r;
    r.data = data;
    r.size = end;
    r.pos = position;
    return r;
}

// The deflate format cannot expand data by more than about 1032:1, so
// `length` bytes of a stream can never legitimately inflate to more than
// this (zlib's deflateBound is the opposite: the most that deflating may
// give).
size_t largestInflatedSize(size_t length) {
    if (length > (kInflateCeiling - 64) / 1033) return kInflateCeiling;
    return length * 1033 + 64;
}

// The two header bytes of a zlib stream: deflate, a window that deflate
// allows, no preset dictionary, and the check bits right. The checksum after
// the data is not verified, so that a stream whose last bytes are damaged or
// missing still gives its data.
bool zlibHeaderFits(const uint8_t* data, size_t length) {
    if (length < 2) return false;
    const unsigned cmf = data[0], flg = data[1];
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && !(flg & 0x20);
}

struct RawInflater {
    z_stream stream{};
    bool open = false;
    RawInflater() { open = inflateInit2(&stream, -15) == Z_OK; }
    ~RawInflater() {
        if (open) inflateEnd(&stream);
    }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;
};

// Whether the tag records from `position` reach an end tag before `end`.
bool reachesEndTag(const uint8_t* data, uint64_t position, uint64_t end) {
    forEachTag(data, position, end, [&](const Tag& t) { position = uint64_t(t.data - data) + t.length; });
    return end - position >= 2 && readU16(data + position) >> 6 == 0;
}

// What decoding does once a stream's output reaches the most it may give:
// refuse the stream if it holds more, or stop reading it.
enum class AtBound { Refuse, Stop };

// Decodes one zlib stream into `out`, at most `allowed` bytes of it, of
// which `guess` are reserved at once; false, `out` as it was, on an error or
// (with AtBound::Refuse) on output past `allowed`.
bool decodeStream(std::vector<uint8_t>& out, const uint8_t* data, size_t length, size_t allowed, size_t guess,
                  AtBound atBound) {
    if (!data || length > UINT_MAX || !zlibHeaderFits(data, length)) return false;
    RawInflater inflater;
    if (!inflater.open) return false;
    z_stream& z = inflater.stream;
    z.next_in = const_cast<Bytef*>(data + 2);
    z.avail_in = uInt(length - 2);

    // One pass over the stream, its output appended as it comes. The first
    // piece goes straight into `out`, the rest into pieces of their own that
    // are moved over one by one at the end: the output is never held twice,
    // as a buffer that doubles would hold it. A stated size is believed only
    // as far as such data could compress.
    const size_t start = out.size();
    out.reserve(start + std::min({allowed, guess, length * 32 + 64, kInflatePiece}));
    std::vector<std::vector<uint8_t>> pieces;
    std::vector<uint8_t>* piece = &out;
    size_t pieceStart = start;
    size_t produced = 0;
    uint8_t window[1 << 16];
    while (atBound == AtBound::Refuse || produced < allowed) {
        // Stopping at the bound, zlib is given room for no more than that.
        const size_t room = atBound == AtBound::Stop ? std::min(sizeof window, allowed - produced) : sizeof window;
        z.next_out = window;
        z.avail_out = uInt(room);
        const int result = ::inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR: no progress is possible, the stream is cut short.
        const size_t n = room - z.avail_out;
        if ((result != Z_OK && result != Z_STREAM_END) || n > allowed - produced) {
            out.resize(start);
            return false;
        }
        if (piece->size() - pieceStart + n > kInflatePiece) {
            piece = &pieces.emplace_back();
            piece->reserve(std::min(kInflatePiece, allowed - produced));
            pieceStart = 0;
        }
        piece->insert(piece->end(), window, window + n);
        produced += n;
        if (result == Z_STREAM_END) break;
    }
    if (!pieces.empty()) {
        out.reserve(start + produced);
        for (std::vector<uint8_t>& p : pieces) {
            out.insert(out.end(), p.begin(), p.end());
            std::vector<uint8_t>().swap(p);
        }
    }
    return true;
}

}  // namespace

bool inflateInto(std::vector<uint8_t>& out, const uint8_t* data, size_t length, size_t expected) {
    const size_t limit = std::min(kInflateCeiling, largestInflatedSize(length));
    // A stream that turns out longer than announced is refused rather than
    // trusted to grow.
    const size_t allowed = expected > 0 ? std::min(expected, limit) : limit;
    return decodeStream(out, data, length, allowed, expected > 0 ? expected : length * 4, AtBound::Refuse);
}

std::vector<uint8_t> inflatePrefix(const uint8_t* data, size_t length, size_t needed) {
    std::vector<uint8_t> out;
    const size_t allowed = std::min({needed, kInflateCeiling, largestInflatedSize(length)});
    if (allowed > 0) decodeStream(out, data, length, allowed, allowed, AtBound::Stop);
    return out;
}

bool Swf::load(std::vector<uint8_t> file, std::string& error) {
    if (file.size() < 8 || file[1] != 'W' || file[2] != 'S') {
        error = "not a SWF file";
        return false;
    }
    version = file[3];
    if (file[0] == 'F') {
        bytes = std::move(file);
    } else if (file[0] == 'C') {
        const uint32_t total = readU32(&file[4]);
        const size_t expected = total > 8 ? size_t(total) - 8 : 0;
        bytes.assign(file.begin(), file.begin() + 8);
        if (!inflateInto(bytes, file.data() + 8, file.size() - 8, expected) || bytes.size() == 8) {
            error = "could not decompress the SWF";
            return false;
        }
    } else if (file[0] == 'Z') {
        error = "LZMA-compressed SWF files are not supported yet";
        return false;
    } else {
        error = "not a SWF file";
        return false;
    }
    uint64_t pos = 8;
    frameRect = readRect(bytes.data(), bytes.size(), pos);
    if (pos > bytes.size() || bytes.size() - pos < 4) {
        error = "truncated SWF header";
        return false;
    }
    frameRate = readU16(&bytes[pos]) / 256.0;
    frameCount = readU16(&bytes[pos + 2]);
    firstTagOffset = pos + 4;
    // A plain file shorter than its header says was cut short, unless its
    // tags end whole all the same (only the stated length is wrong): as with
    // a compressed stream cut short, what is left is refused, for the art,
    // sounds and code past the cut would be missing from the import.
    const uint32_t stated = readU32(&bytes[4]);
    if (bytes[0] == 'F' && stated > bytes.size() && !reachesEndTag(bytes.data(), firstTagOffset, bytes.size())) {
        error = "truncated SWF file (" + std::to_string(bytes.size()) + " of " + std::to_string(stated) + " bytes)";
        return false;
    }
    return true;
}

void forEachTag(const uint8_t* data, uint64_t position, uint64_t end,
                const std::function<void(const Tag&)>& callback) {
    while (position <= end && end - position >= 2) {
        const uint16_t header = readU16(data + position);
        const uint16_t code = header >> 6;
        uint64_t length = header & 63;
        uint64_t body = position + 2;
        if (length == 63) {
            if (end - position < 6) return;
            length = readU32(data + position + 2);
            body = position + 6;
        }
        if (length > end - body) return;
        if (code == 0) return;
        callback(Tag{code, data + body, uint32_t(length)});
        position = body + length;
    }
}

Rect readRect(const uint8_t* data, uint64_t end, uint64_t& position) {
    BitReader r = bitsAt(data, end, position);
    const int n = int(r.ub(5));
    Rect rect;
    rect.xMin = r.sb(n);
    rect.xMax = r.sb(n);
    rect.yMin = r.sb(n);
    rect.yMax = r.sb(n);
    position = r.align();
    return rect;
}

Matrix readMatrix(const uint8_t* data, uint64_t end, uint64_t& position) {
    BitReader r = bitsAt(data, end, position);
    Matrix m;
    if (r.ub(1)) {
        const int n = int(r.ub(5));
        m.a = float(r.sb(n) / 65536.0);
        m.d = float(r.sb(n) / 65536.0);
    }
    if (r.ub(1)) {
        const int n = int(r.ub(5));
        m.b = float(r.sb(n) / 65536.0);
        m.c = float(r.sb(n) / 65536.0);
    }
    const int n = int(r.ub(5));
    m.tx = float(r.sb(n) / 20.0);
    m.ty = float(r.sb(n) / 20.0);
    position = r.align();
    return m;
}

Cxform readCxformWithAlpha(const uint8_t* data, uint64_t end, uint64_t& position, bool alpha) {
    BitReader r = bitsAt(data, end, position);
    const bool hasAdd = r.ub(1);
    const bool hasMul = r.ub(1);
    const int n = int(r.ub(4));
    Cxform cx;
    if (hasMul) {
        cx.rMul = float(r.sb(n) / 256.0);
        cx.gMul = float(r.sb(n) / 256.0);
        cx.bMul = float(r.sb(n) / 256.0);
        if (alpha) cx.aMul = float(r.sb(n) / 256.0);
    }
    if (hasAdd) {
        cx.rAdd = float(r.sb(n) / 255.0);
        cx.gAdd = float(r.sb(n) / 255.0);
        cx.bAdd = float(r.sb(n) / 255.0);
        if (alpha) cx.aAdd = float(r.sb(n) / 255.0);
    }
    position = r.align();
    return cx;
}

std::string readCString(const uint8_t* data, uint64_t end, uint64_t& position) {
    std::string s;
    if (position >= end) {
        position = std::max(position, end);
        return s;
    }
    const uint8_t* start = data + position;
    const void* zero = std::memchr(start, 0, size_t(end - position));
    if (zero) {
        const size_t n = size_t(static_cast<const uint8_t*>(zero) - start);
        s.assign(reinterpret_cast<const char*>(start), n);
        position += n + 1;
    } else {
        s.assign(reinterpret_cast<const char*>(start), size_t(end - position));
        position = end;
    }
    return s;
}

}  // namespace swfimport
