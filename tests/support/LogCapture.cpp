#include "LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    SDL_GetLogOutputFunction(&previous_, &previousData_);
    SDL_SetLogOutputFunction(&LogCapture::receive, this);
}

LogCapture::~LogCapture() { SDL_SetLogOutputFunction(previous_, previousData_); }

void SDLCALL LogCapture::receive(void* self, int, SDL_LogPriority, const char* message) {
    auto* capture = static_cast<LogCapture*>(self);
    std::lock_guard<std::mutex> lock(capture->mutex_);
    capture->lines_.emplace_back(message ? message : "");
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

size_t LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const std::string& line : lines_) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace testsupport
