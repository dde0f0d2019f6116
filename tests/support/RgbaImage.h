#pragma once
// Images in tests: straight 8-bit RGBA read from and written to PNG files.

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

    std::array<uint8_t, 4> at(int x, int y) const;
    void set(int x, int y, std::array<uint8_t, 4> pixel);
};

// An empty image when the file cannot be read or decoded.
RgbaImage loadPng(const std::filesystem::path& path);
bool savePng(const RgbaImage& image, const std::filesystem::path& path);

}  // namespace testsupport
