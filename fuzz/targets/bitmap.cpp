// Fuzz target: the decoders of the bitmaps a .swf embeds.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::bitmap(data, size);
    return 0;
}
