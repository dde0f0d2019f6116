#pragma once
// Images in tests: straight 8-bit RGBA read from and written to PNG files,
// such as the ones the importer writes and the frames tests capture.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// Straight (not premultiplied) 8-bit RGBA, rows packed.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    RgbaImage() = default;
    // Every pixel (red, green, blue, alpha).
    RgbaImage(int width, int height, std::array<uint8_t, 4> fill);

    bool valid() const { return width > 0 && height > 0; }
    std::array<uint8_t, 4> at(int x, int y) const;
    int alpha(int x, int y) const { return at(x, y)[3]; }
    void set(int x, int y, std::array<uint8_t, 4> pixel);
    // Pixels whose alpha is not 0.
    size_t visiblePixels() const;
};

// The pixels that differ between two images; -1 when their sizes differ.
int differingPixels(const RgbaImage& a, const RgbaImage& b);

// An empty image (not valid) when the file is missing or does not decode.
RgbaImage loadPng(const std::filesystem::path& path);
bool savePng(const RgbaImage& image, const std::filesystem::path& path);

}  // namespace testsupport
