// Fuzz target: the shape and morph shape readers, and the drawing of what they read.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::shape(data, size);
    return 0;
}
