#include "BitmapBuilder.h"

#include "SwfBuilder.h"

namespace testsupport {

std::vector<uint8_t> losslessBody(uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                                  const std::vector<uint8_t>& pixels, uint8_t tableSizeMinusOne) {
    Bytes b;
    b.u16(id).u8(format).u16(width).u16(height);
    if (format == 3) b.u8(tableSizeMinusOne);
    return b.raw(zlibCompress(pixels)).data;
}

std::vector<uint8_t> argbBitmapBody(uint16_t id, uint16_t width, uint16_t height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> pixels;
    for (uint32_t p : argb)
        for (int shift = 24; shift >= 0; shift -= 8) pixels.push_back(uint8_t(p >> shift));
    return losslessBody(id, 5, width, height, pixels);
}

}  // namespace testsupport
