// Fuzz target: the engine's reader of framescripts.txt.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::frameScriptsText(data, size);
    return 0;
}
