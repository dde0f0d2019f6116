#pragma once

#include <cstddef>
#include <cstdint>

namespace swfimport {

// Values stored least significant byte first, as SWF, WAV and symbols.bin store
// them. The caller has checked that the bytes exist.
inline uint64_t readLittleEndian(const uint8_t* p, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= uint64_t(p[i]) << (8 * i);
    return value;
}
inline uint16_t readU16(const uint8_t* p) { return uint16_t(readLittleEndian(p, 2)); }
inline uint32_t readU32(const uint8_t* p) { return uint32_t(readLittleEndian(p, 4)); }

}  // namespace swfimport
