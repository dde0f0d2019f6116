/*
 * Decodes a PNG file into four bytes a pixel, whatever channels it holds, copying stb's buffer
 * before freeing it.
 */
#include "PngFile.h"

#include <stb_image.h>

#include "Fixtures.h"

namespace testsupport {

size_t PngImage::visiblePixels() const {
    size_t n = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] != 0;
    return n;
}

PngImage readPng(const std::filesystem::path& path) {
    const std::vector<uint8_t> file = readFile(path);
    PngImage image;
    if (file.empty()) return image;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &image.width, &image.height, &channels, 4);
    if (!pixels) {
        // Clears whatever the decoder left in the sizes, so that valid() is false after a failed
        // read.
        image.width = image.height = 0;
        return image;
    }
    image.rgba.assign(pixels, pixels + size_t(image.width) * size_t(image.height) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace testsupport
