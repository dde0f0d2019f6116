#include "PngWriter.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <SDL3/SDL.h>
#include <stb_image_write.h>

namespace swfimport {
namespace {

// The "up" filter for every row: art is mostly flat colour and transparency
// repeated from row to row. With the run-length compression behind it, files
// come out within a few percent of stb's choice of a filter per row, which
// costs five trial encodings of every row, and a quarter smaller than with
// stb's own compressor.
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

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Marks the pixels of row `y` that are known, or beside a known one, as of
// before the pass. Raw pointers throughout: byte stores could alias a
// vector's own pointers and keep these loops from running at full speed.
void markNearKnown(const uint8_t* known, int y, size_t width, int height, uint8_t* out) {
    if (y < 0 || y >= height) {
        std::fill(out, out + width, 0);
        return;
    }
    const uint8_t* row = known + size_t(y) * width;
    for (size_t x = 0; x < width; ++x) out[x] = row[x] == 1;
    uint8_t left = 0;
    for (size_t x = 0; x < width; ++x) {
        const uint8_t self = out[x];
        const uint8_t right = x + 1 < width ? uint8_t(row[x + 1] == 1) : 0;
        out[x] = left | self | right;
        left = self;
    }
}

}  // namespace

// One bleeding pass: every unknown pixel next to pixels known before the
// pass takes their mean colour and becomes known for the next one.
void PngWriter::bleed(int width, int height) {
    const size_t w = size_t(width);
    for (auto& row : near_) row.resize(w);
    uint8_t* above = near_[0].data();
    uint8_t* here = near_[1].data();
    uint8_t* below = near_[2].data();
    uint8_t* known = known_.data();
    uint8_t* rgba = rgba_.data();
    markNearKnown(known, -1, w, height, above);
    markNearKnown(known, 0, w, height, here);
    for (int y = 0; y < height; ++y) {
        markNearKnown(known, y + 1, w, height, below);
        const size_t top = size_t(std::max(0, y - 1)), bottom = size_t(std::min(height - 1, y + 1));
        for (size_t x = 0; x < w; ++x) {
            const size_t at = size_t(y) * w + x;
            if (known[at] || !(above[x] | here[x] | below[x])) continue;
            unsigned r = 0, g = 0, b = 0, count = 0;
            const size_t left = x > 0 ? x - 1 : 0, right = std::min(w - 1, x + 1);
            for (size_t ny = top; ny <= bottom; ++ny) {
                for (size_t n = ny * w + left; n <= ny * w + right; ++n) {
                    if (known[n] != 1) continue;
                    r += rgba[n * 4];
                    g += rgba[n * 4 + 1];
                    b += rgba[n * 4 + 2];
                    ++count;
                }
            }
            rgba[at * 4] = uint8_t(r / count);
            rgba[at * 4 + 1] = uint8_t(g / count);
            rgba[at * 4 + 2] = uint8_t(b / count);
            known[at] = 2;
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    for (size_t i = 0, n = known_.size(); i < n; ++i) known[i] = known[i] != 0;
}

const std::vector<uint8_t>& PngWriter::straighten(const uint8_t* pixels, int width, int height, int stride) {
    const size_t count = size_t(width) * size_t(height);
    // Every byte is written below, so the buffers are not cleared first.
    rgba_.resize(count * 4);
    known_.resize(count);
    bool anyUnknown = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixelAt(pixels, stride, x, y);
            const uint32_t a = p >> 24;
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            uint8_t* out = &rgba_[at * 4];
            out[3] = uint8_t(a);
            known_[at] = a != 0;
            if (a == 0) {
                out[0] = out[1] = out[2] = 0;
                anyUnknown = true;
                continue;
            }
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
        bleed(width, height);
        bleed(width, height);
    }
    return rgba_;
}

bool PngWriter::save(cairo_surface_t* image, const std::string& path) {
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

    straighten(pixels, width, height, cairo_image_surface_get_stride(image));
    useFixedFilter();
    png_.clear();
    if (!stbi_write_png_to_func(append, &png_, width, height, 4, rgba_.data(), width * 4)) return false;
    return SDL_SaveFile(path.c_str(), png_.data(), png_.size());
}

std::vector<uint8_t> straightRgba(const uint8_t* pixels, int width, int height, int stride) {
    PngWriter writer;
    return writer.straighten(pixels, width, height, stride);
}

bool savePng(cairo_surface_t* image, const std::string& path) {
    PngWriter writer;
    return writer.save(image, path);
}

}  // namespace swfimport
