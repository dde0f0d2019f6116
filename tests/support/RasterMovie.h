#pragma once
// A movie loaded and indexed, with the rasteriser's record over it.

#include <cstdint>
#include <memory>
#include <vector>

#include "IndexedSwf.h"
#include "RasterizerImpl.h"

namespace testsupport {

struct RasterMovie {
    IndexedSwf movie;
    std::unique_ptr<swfimport::Rasterizer::Impl> raster;

    explicit RasterMovie(const std::vector<uint8_t>& file);
    const swfimport::SwfIndex& index() const { return movie.index; }
};

}  // namespace testsupport
