/*
 * Gives each fuzzing process a folder named by its process id, so that processes running side by
 * side do not share files, and points XDG_DATA_HOME into it before the first input.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include <SDL3/SDL.h>
#include <unistd.h>

namespace fuzzing {

const std::string& scratchFolder() {
    // Never destroyed: the handler that removes the folder at exit runs
    // after the destructors of function-local statics.
    static const std::string* folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("ombrin-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        // Registered inside the static's one-time set-up, so once per process; by the time it
        // runs, scratchFolder() only returns the finished name.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return new std::string(path.string());
    }();
    return *folder;
}

std::string scratchFolder(const std::string& name) {
    const std::string folder = scratchFolder() + "/" + name;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("XDG_DATA_HOME", (fuzzing::scratchFolder() + "/preferences").c_str(), 1);
    // With OMBRIN_FUZZ_LOG set to any value, SDL's own log output stays.
    if (!std::getenv("OMBRIN_FUZZ_LOG"))
        SDL_SetLogOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    return 0;
}
