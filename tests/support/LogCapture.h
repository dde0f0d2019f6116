#pragma once
// Collects what is logged through SDL while it lives, from any thread, and
// passes it on to the usual output only when asked to.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <SDL3/SDL_log.h>

namespace testsupport {

class LogCapture {
public:
    explicit LogCapture(bool passOn = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when one line contains `text`.
    bool contains(std::string_view text) const;
    // How many lines contain `text`.
    size_t count(std::string_view text) const;

private:
    static void SDLCALL collect(void* self, int category, SDL_LogPriority priority, const char* message);

    bool passOn_;
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testsupport
