#pragma once
// The most memory this process has held, from the kernel's high-water mark
// of its resident pages (shadow memory of the sanitizers included), in kB;
// -1 where the kernel does not say.

#include <cstdlib>
#include <fstream>
#include <string>

namespace testsupport {

inline long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace testsupport
