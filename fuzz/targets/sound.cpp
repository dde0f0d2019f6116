// Fuzz target: the MP3 decoding of a sound.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::sound(data, size);
    return 0;
}
