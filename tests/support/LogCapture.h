#pragma once
// Collects what is logged through SDL while it lives, from any thread.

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
    bool contains(const std::string& line) const;  // a whole line

private:
    static void SDLCALL collect(void* self, int category, SDL_LogPriority priority, const char* message);

    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testsupport
