#pragma once
// Collects the messages logged through SDL while it lives, in place of the
// usual output, so that a test can check what a run reported.

#include <mutex>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> messages() const;

private:
    static void collect(void* self, int category, SDL_LogPriority priority, const char* message);

    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

}  // namespace testsupport
