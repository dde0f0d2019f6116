// Fuzz target: the whole import of a .swf file, then the engine reading what it wrote.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzing::scratchFolder("import");
    const std::string path = folder + "/input.swf";
    if (readers::writeBytes(path, data, size)) readers::import(path, folder);
    return 0;
}
