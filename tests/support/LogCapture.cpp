#include "LogCapture.h"

#include <algorithm>

namespace testsupport {

LogCapture::LogCapture() {
    SDL_GetLogOutputFunction(&previous_, &previousData_);
    SDL_SetLogOutputFunction(collect, this);
}

LogCapture::~LogCapture() { SDL_SetLogOutputFunction(previous_, previousData_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& line) const {
    std::lock_guard lock(mutex_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void SDLCALL LogCapture::collect(void* self, int, SDL_LogPriority, const char* message) {
    auto* capture = static_cast<LogCapture*>(self);
    std::lock_guard lock(capture->mutex_);
    capture->lines_.emplace_back(message);
}

}  // namespace testsupport
