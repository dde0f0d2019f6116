// Fuzz target: the PNG decoder alone, on a whole PNG file.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::png(data, size);
    return 0;
}
