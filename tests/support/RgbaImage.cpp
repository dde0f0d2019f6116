/*
 * Holds pixels as straight RGBA and moves them to and from PNG files: stb decodes on loading,
 * Cairo encodes on saving. Cairo wants premultiplied colour, so saving converts each pixel on the
 * way, and faint pixels lose colour precision in a round trip.
 */
#include "RgbaImage.h"

#include <stb_image.h>

#include "Fixtures.h"
#include "Image.h"

namespace testsupport {

RgbaImage::RgbaImage(int w, int h, std::array<uint8_t, 4> fill) : width(w), height(h) {
    rgba.reserve(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) rgba.insert(rgba.end(), fill.begin(), fill.end());
}

// Neither this nor set checks its range: x and y must lie inside the image.
std::array<uint8_t, 4> RgbaImage::at(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::set(int x, int y, std::array<uint8_t, 4> pixel) {
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    for (int c = 0; c < 4; ++c) p[c] = pixel[size_t(c)];
}

size_t RgbaImage::visiblePixels() const {
    size_t n = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] != 0;
    return n;
}

RgbaImage loadPng(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = readFile(path);
    RgbaImage image;
    if (bytes.empty()) return image;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &image.width, &image.height, &channels, 4);
    // A fresh image, since the sizes in the other may have been written already.
    if (!pixels) return RgbaImage{};
    image.rgba.assign(pixels, pixels + size_t(image.width) * size_t(image.height) * 4);
    stbi_image_free(pixels);
    return image;
}

bool savePng(const RgbaImage& image, const std::filesystem::path& path) {
    swfimport::SurfacePtr surface = swfimport::createImage(image.width, image.height);
    if (!surface) return false;
    cairo_surface_flush(surface.get());
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface.get()));
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        const uint32_t a = p[3];
        // Adding 127 rounds to the nearest: red 200 at alpha 128 gives 25727 / 255 = 100. Alpha 0
        // wipes the colour.
        out[i] = swfimport::packArgb(a, (p[0] * a + 127) / 255, (p[1] * a + 127) / 255, (p[2] * a + 127) / 255);
    }
    // Tells Cairo that the pixels changed behind its back, as the flush before the writes
    // requires.
    cairo_surface_mark_dirty(surface.get());
    const std::u8string name = path.u8string();  // Cairo takes UTF-8 names on every system
    return cairo_surface_write_to_png(surface.get(), reinterpret_cast<const char*>(name.c_str())) ==
           CAIRO_STATUS_SUCCESS;
}

}  // namespace testsupport
