#pragma once
// Counts the pixel buffers that SDL allocates while it lives: every surface
// SDL makes (its software renderer's scratch surfaces among them) takes one
// block at least the size of its pixels, and its small records take less
// than a surface of 16 x 16 pixels. Only one counts at a time; main thread
// only.

#include <cstddef>

namespace testsupport {

class SurfaceCount {
public:
    // Counts the blocks of at least `smallest` bytes.
    explicit SurfaceCount(size_t smallest = kSmallSurface);
    ~SurfaceCount();
    SurfaceCount(const SurfaceCount&) = delete;
    SurfaceCount& operator=(const SurfaceCount&) = delete;

    // Blocks allocated since it began.
    size_t blocks() const;
    static constexpr size_t kSmallSurface = 16 * 16 * 4;
};

}  // namespace testsupport
