// Fuzz target: the bytecode reader.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::bytecode(data, size);
    return 0;
}
