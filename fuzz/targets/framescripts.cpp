// Fuzz target: the frame-script extraction from bytecode.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::frameScripts(data, size);
    return 0;
}
