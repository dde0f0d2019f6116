#pragma once
// The memory this process holds, and the most it has held, from the
// kernel's count of its resident pages (shadow memory of the sanitizers
// included), in kB; -1 where the kernel does not say.

#include <cstdlib>
#include <fstream>
#include <string>

namespace testsupport {

// A line "<field>: <n> kB" of the process's status.
inline long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// The high-water mark.
inline long peakMemoryKb() { return statusKb("VmHWM"); }

inline long residentMemoryKb() { return statusKb("VmRSS"); }

}  // namespace testsupport
