// Fuzz target: the reader of settings.ini.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::settings(data, size);
    return 0;
}
