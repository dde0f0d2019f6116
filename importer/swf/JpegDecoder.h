#pragma once
// JPEG data decoded as a Flash player decodes it, so that colours and edges
// come out as in its pictures: libjpeg's accurate integer IDCT, 4:2:0 chroma
// brought to full size inside each block by an inverse DCT of twice the size
// or smoothly across the blocks' edges (other subsamplings always by libjpeg's
// smooth upsampling), and YCbCr turned into RGB with the player's rounding.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace swfimport {

struct JpegPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight, alpha 255, rows packed
};

// How 4:2:0 chroma is brought to the picture's size: inside each 16-pixel
// block, as a Flash player decodes DefineBits pictures (and here every opaque
// one), or smoothly, blending neighbouring samples across the blocks' edges,
// as it decodes the colours of a picture that carries an alpha plane.
enum class ChromaUpsampling { WithinBlocks, AcrossBlocks };

// Asked with a picture's pixel count once its header is read, before any
// pixel is decoded: false refuses the picture.
using AdmitPixels = std::function<bool(uint64_t pixels)>;

// Decodes one JPEG stream (fill bytes before its start-of-image marker
// allowed) into `picture`. Pictures of more than `maxPixels` pixels, and
// those that `admit` (when given) refuses, are refused from their header,
// before any pixel is decoded, and so are streams that need more working
// memory than such a picture would, or that hold more scans than any encoder
// writes. False with `reason` set when the data cannot be decoded or is
// refused; libjpeg's warnings on damaged data are not failures (the picture
// comes out with what could be read).
bool decodeJpeg(const uint8_t* data, size_t size, uint64_t maxPixels, const AdmitPixels& admit, ChromaUpsampling chroma,
                JpegPicture& picture, std::string& reason);

}  // namespace swfimport
