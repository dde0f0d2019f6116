#pragma once
// PNG data of the JPEG tags made fit for stb_image, which inflates the whole
// of a PNG's image data, however far past what the picture needs it goes: a
// few kilobytes of it can make gigabytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace swfimport {

// Whether the `size` bytes at `data` begin with the PNG signature.
bool isPng(const uint8_t* data, size_t size);

// PNG data whose image data (its IDAT chunks together) decodes to no more
// than the bytes its header's picture needs is fit as it is: `cut` is left
// empty. Data whose image data holds more is rewritten into `cut` with that
// cut to those bytes, decoded only that far. False, with `reason`, when the
// chunks before the end chunk do not read whole, the header is not one of a
// picture of at most `maxPixels` pixels, or the image data breaks off before
// the picture's bytes are out: stb_image would not make a picture of it
// either.
bool boundPngImageData(const uint8_t* data, size_t size, uint64_t maxPixels, std::vector<uint8_t>& cut,
                       std::string& reason);

}  // namespace swfimport
