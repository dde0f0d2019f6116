/*
 * Indexes the file first; the rasteriser is built from that stored movie.
 */
#include "RasterMovie.h"

namespace testsupport {

RasterMovie::RasterMovie(const std::vector<uint8_t>& file)
    : movie(indexedSwf(file)), raster(std::make_unique<swfimport::Rasterizer::Impl>(movie.swf, movie.index)) {}

}  // namespace testsupport
