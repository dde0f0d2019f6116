#pragma once
// Reads back the PNG files the importer writes.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

struct PngImage {
    int width = 0, height = 0;  // 0 when the file is missing or does not decode
    std::vector<uint8_t> rgba;  // straight R, G, B, A, rows packed

    bool valid() const { return width > 0 && height > 0; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
    // Pixels whose alpha is not 0.
    size_t visiblePixels() const;
};

PngImage readPng(const std::filesystem::path& path);

}  // namespace testsupport
