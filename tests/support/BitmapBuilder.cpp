#include "BitmapBuilder.h"

#include <stb_image_write.h>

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

std::vector<uint8_t> jpegImage(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 13 + i / 7);
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 3, rgb.data(), 90);
    return out;
}

}  // namespace testsupport
