// Fuzz target: the engine's reader of text.json.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::textJson(data, size, fuzzing::scratchFolder("text"));
    return 0;
}
