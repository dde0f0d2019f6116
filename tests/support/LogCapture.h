#pragma once
// Collects what the code under test logs through SDL while it is alive.

#include <mutex>
#include <string>
#include <vector>

#include <SDL3/SDL_log.h>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // How many lines contain `text`.
    size_t count(const std::string& text) const;

private:
    static void SDLCALL receive(void* self, int category, SDL_LogPriority priority, const char* message);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};

}  // namespace testsupport
