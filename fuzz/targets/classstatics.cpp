// Fuzz target: the evaluation of class statics from bytecode.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::classStatics(data, size);
    return 0;
}
