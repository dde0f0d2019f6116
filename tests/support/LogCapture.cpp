/*
 * Puts itself in SDL's place for log output on construction and gives the earlier function back on
 * destruction, so nested captures must end in reverse order. The mutex guards the lines, as
 * messages may arrive while a test reads them.
 */
#include "LogCapture.h"

namespace testsupport {

LogCapture::LogCapture(bool passOn) : passOn_(passOn) {
    SDL_GetLogOutputFunction(&previous_, &previousData_);
    SDL_SetLogOutputFunction(collect, this);
}

LogCapture::~LogCapture() { SDL_SetLogOutputFunction(previous_, previousData_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

size_t LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const std::string& line : lines_) n += line.find(text) != std::string::npos;
    return n;
}

void SDLCALL LogCapture::collect(void* self, int category, SDL_LogPriority priority, const char* message) {
    auto* capture = static_cast<LogCapture*>(self);
    {
        std::lock_guard lock(capture->mutex_);
        capture->lines_.emplace_back(message);
    }
    // Called with the lock released, so an output function that reads this capture does not
    // deadlock.
    if (capture->passOn_ && capture->previous_) capture->previous_(capture->previousData_, category, priority, message);
}

}  // namespace testsupport
