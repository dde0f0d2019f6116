// Fuzz target: the readers of fonts, static texts and text fields.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::fontAndText(data, size);
    return 0;
}
