// Fuzz target: the importer's readers of a whole .swf file.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readers::swfReaders(data, size, fuzzing::scratchFolder("swf"));
    return 0;
}
