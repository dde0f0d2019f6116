#pragma once
// libpng's reading of a PNG file, the reference that the PNG decoder is held
// to: its pixels as 8-bit RGBA (sixteen-bit samples cut to their high byte,
// gray made red, green and blue, a transparent colour or palette entry made
// alpha, alpha 255 where the picture has none), or its error. Its defaults
// stand: a damaged critical chunk is an error, a damaged ancillary one a
// warning.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct LibpngPicture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // empty when libpng stopped with an error
    std::string error;
    std::vector<std::string> warnings;
};

LibpngPicture libpngPicture(const std::vector<uint8_t>& file);

}  // namespace testsupport
