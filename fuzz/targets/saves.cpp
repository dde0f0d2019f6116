// Fuzz target: the reader of save documents.
#include <cstddef>
#include <cstdint>

#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::saveDocument(data, size);
    return 0;
}
