#include "JpegSegments.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace swfimport {

namespace {

size_t bigEndian16(const uint8_t* p) { return size_t(p[0]) << 8 | p[1]; }

// The tables that the segments so far have defined, and the quantisation
// slots of the frame's components. The decoder keeps its tables in memory
// that it never clears, so a scan that names a table no segment defined
// reads whatever lay there, as indices into a table of 257 entries.
struct JpegTables {
    bool huffman[2][4] = {};  // [DC, AC][slot]
    bool quantisation[4] = {};
    std::vector<uint8_t> frameSlots;
};

// The tables of a DHT segment, each a class and slot byte, sixteen counts
// and as many symbols as they add up to: at most 256, the room the decoder
// has for them.
bool huffmanTablesFit(const uint8_t* p, size_t size, JpegTables& tables) {
    while (size > 0) {
        if (size < 17 || (p[0] >> 4) > 1 || (p[0] & 15) > 3) return false;
        size_t symbols = 0;
        for (int i = 1; i <= 16; ++i) symbols += p[i];
        if (symbols > 256 || size - 17 < symbols) return false;
        tables.huffman[p[0] >> 4][p[0] & 15] = true;
        p += 17 + symbols;
        size -= 17 + symbols;
    }
    return true;
}

// The tables of a DQT segment: a precision and slot byte, then 64 values of
// one or two bytes.
bool quantisationTablesFit(const uint8_t* p, size_t size, JpegTables& tables) {
    while (size > 0) {
        const size_t precision = p[0] >> 4;
        const size_t need = precision == 0 ? 65 : 129;
        if (precision > 1 || (p[0] & 15) > 3 || size < need) return false;
        tables.quantisation[p[0] & 15] = true;
        p += need;
        size -= need;
    }
    return true;
}

// A frame header: its components, each an id, sampling byte and
// quantisation slot.
bool frameFits(const uint8_t* p, size_t size, JpegTables& tables) {
    if (size < 6 || size != 6 + 3 * size_t(p[5])) return false;
    tables.frameSlots.clear();
    for (size_t i = 0; i < p[5]; ++i) tables.frameSlots.push_back(p[6 + 3 * i + 2]);
    return true;
}

// A scan header, whose components name the Huffman tables they are decoded
// with: the DC table when the scan holds the first coefficient, the AC table
// when it holds any other. By then the frame's quantisation tables are there.
bool scanFits(const uint8_t* p, size_t size, const JpegTables& tables) {
    if (size < 1 || size != 4 + 2 * size_t(p[0])) return false;
    const size_t count = p[0];
    const uint8_t first = p[1 + 2 * count], last = p[2 + 2 * count];
    for (size_t i = 0; i < count; ++i) {
        const uint8_t slots = p[2 + 2 * i];
        if (first == 0 && ((slots >> 4) > 3 || !tables.huffman[0][slots >> 4])) return false;
        if (last > 0 && ((slots & 15) > 3 || !tables.huffman[1][slots & 15])) return false;
    }
    return std::all_of(tables.frameSlots.begin(), tables.frameSlots.end(),
                       [&](uint8_t slot) { return slot <= 3 && tables.quantisation[slot]; });
}

// Whether a marker segment's stated length agrees with what it holds, for
// the segments whose contents the decoder sizes its tables by, and whether
// the tables a scan uses are defined.
bool segmentFits(uint8_t marker, const uint8_t* body, size_t size, JpegTables& tables) {
    switch (marker) {
    case 0xC4: return huffmanTablesFit(body, size, tables);
    case 0xDB: return quantisationTablesFit(body, size, tables);
    case 0xC0: case 0xC1: case 0xC2: return frameFits(body, size, tables);
    case 0xDA: return scanFits(body, size, tables);
    case 0xDD: return size == 2;
    default: return true;
    }
}

}  // namespace

bool jpegSegmentsSound(const uint8_t* data, size_t size) {
    // The decoder, like the format, lets fill bytes stand before a marker,
    // the first one included.
    size_t p = 0;
    while (p < size && data[p] == 0xFF) ++p;
    if (p == 0 || p >= size || data[p] != 0xD8) return false;
    ++p;
    JpegTables tables;
    while (p + 1 < size) {
        if (data[p] != 0xFF) {
            // Entropy-coded data of a scan runs up to the next marker; 0xFF 0x00
            // is a data byte and restart markers belong to the scan.
            ++p;
            continue;
        }
        const uint8_t marker = data[p + 1];
        if (marker == 0xD9) return true;
        if (marker == 0x00 || marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            p += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (size - p < 4) return false;
        const size_t length = bigEndian16(data + p + 2);
        if (length < 2 || length > size - p - 2) return false;
        if (!segmentFits(marker, data + p + 4, length - 2, tables)) return false;
        p += 2 + length;
    }
    return true;
}

}  // namespace swfimport
