#include "PngWriter.h"

#include <climits>
#include <cstring>

#include <SDL3/SDL.h>
#include <stb_image_write.h>

namespace swfimport {
namespace {

// The "up" filter: art is mostly flat runs of colour and transparency
// repeated from row to row, where it does about as well as stb's choice per
// row at a fraction of the cost.
constexpr int kPngFilter = 2;

void useFixedFilter() {
    // stb reads the setting on every save; it is written once, before any
    // drawing thread saves.
    static const bool set = [] {
        stbi_write_force_png_filter = kPngFilter;
        return true;
    }();
    (void)set;
}

uint32_t pixelAt(const uint8_t* pixels, int stride, int x, int y) {
    uint32_t v;
    std::memcpy(&v, pixels + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
    return v;
}

// One bleeding pass: every unknown pixel with known neighbours takes their
// mean colour and becomes known for the next pass.
void bleed(std::vector<uint8_t>& rgba, std::vector<uint8_t>& known, int width, int height) {
    std::vector<uint8_t> next = known;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (known[at]) continue;
            unsigned r = 0, g = 0, b = 0, count = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                if (ny < 0 || ny >= height) continue;
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (nx < 0 || nx >= width) continue;
                    const size_t n = size_t(ny) * size_t(width) + size_t(nx);
                    if (!known[n]) continue;
                    r += rgba[n * 4];
                    g += rgba[n * 4 + 1];
                    b += rgba[n * 4 + 2];
                    ++count;
                }
            }
            if (count == 0) continue;
            rgba[at * 4] = uint8_t(r / count);
            rgba[at * 4 + 1] = uint8_t(g / count);
            rgba[at * 4 + 2] = uint8_t(b / count);
            next[at] = 1;
        }
    }
    known.swap(next);
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> straightRgba(const uint8_t* pixels, int width, int height, int stride) {
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> rgba(count * 4, 0);
    std::vector<uint8_t> known(count, 0);
    bool anyUnknown = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixelAt(pixels, stride, x, y);
            const uint32_t a = p >> 24;
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            uint8_t* out = &rgba[at * 4];
            out[3] = uint8_t(a);
            if (a == 0) {
                anyUnknown = true;
                continue;
            }
            known[at] = 1;
            const uint32_t c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            for (int i = 0; i < 3; ++i) {
                if (a == 255) {
                    out[i] = uint8_t(c[i]);
                } else {
                    const uint32_t v = (a / 2 + c[i] * 255) / a;
                    out[i] = uint8_t(v < 255 ? v : 255);
                }
            }
        }
    }
    if (anyUnknown) {
        bleed(rgba, known, width, height);
        bleed(rgba, known, width, height);
    }
    return rgba;
}

bool savePng(cairo_surface_t* image, const std::string& path) {
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const uint8_t* pixels = cairo_image_surface_get_data(image);
    if (width <= 0 || height <= 0 || !pixels) return false;
    // The encoder counts the filtered rows in an int.
    if ((int64_t(width) * 4 + 1) * height > INT_MAX) return false;

    const std::vector<uint8_t> rgba = straightRgba(pixels, width, height, cairo_image_surface_get_stride(image));
    useFixedFilter();
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) return false;
    return SDL_SaveFile(path.c_str(), png.data(), png.size());
}

}  // namespace swfimport
