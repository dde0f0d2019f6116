// Fuzz target: the game picker's cached pictures (covers and its screen).
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::cachedPicture(data, size);
    return 0;
}
