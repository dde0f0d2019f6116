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

std::vector<uint8_t> jpegSegment(uint8_t marker, const std::vector<uint8_t>& body) {
    const size_t length = body.size() + 2;
    std::vector<uint8_t> out = {0xFF, marker, uint8_t(length >> 8), uint8_t(length)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> withJpegSegment(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segment) {
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::vector<uint8_t> huffmanTable(uint8_t classAndSlot, const std::vector<uint8_t>& counts) {
    std::vector<uint8_t> table = {classAndSlot};
    size_t symbols = 0;
    for (size_t i = 0; i < 16; ++i) {
        const uint8_t n = i < counts.size() ? counts[i] : 0;
        table.push_back(n);
        symbols += n;
    }
    table.resize(table.size() + symbols, 0);
    return table;
}

}  // namespace testsupport
