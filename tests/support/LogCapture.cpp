#include "LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    SDL_GetLogOutputFunction(&previous_, &previousData_);
    SDL_SetLogOutputFunction(&LogCapture::collect, this);
}

LogCapture::~LogCapture() { SDL_SetLogOutputFunction(previous_, previousData_); }

std::vector<std::string> LogCapture::messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
}

void LogCapture::collect(void* self, int, SDL_LogPriority, const char* message) {
    auto* capture = static_cast<LogCapture*>(self);
    const std::lock_guard lock(capture->mutex_);
    capture->messages_.emplace_back(message);
}

}  // namespace testsupport
