// Fuzz target: the engine's reader of symbols.bin, with the clip trees of its classes.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::symbols(data, size);
    return 0;
}
