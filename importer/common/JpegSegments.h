#pragma once
// The check that JPEG data passes before stb_image decodes it, both in an
// import (the JPEG tags) and in the game program (pictures of a game folder).

#include <cstddef>
#include <cstdint>

namespace swfimport {

// Whether a JPEG stream's marker segments are what their lengths say: the
// Huffman tables of every DHT segment hold at most 256 symbols, and the DQT,
// SOF, SOS and DRI segments are as long as their contents. The decoder trusts
// these and writes out of bounds when they lie, so no data that it could take
// for JPEG (data whose first byte is 0xFF) reaches it unchecked.
bool jpegSegmentsSound(const uint8_t* data, size_t size);

}  // namespace swfimport
