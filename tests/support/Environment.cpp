#include "Environment.h"

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = SDL_getenv(name)) old_ = old;
    if (value)
        SDL_setenv_unsafe(name, value, 1);
    else
        SDL_unsetenv_unsafe(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        SDL_setenv_unsafe(name_.c_str(), old_->c_str(), 1);
    else
        SDL_unsetenv_unsafe(name_.c_str());
}

LogCapture::LogCapture(bool passOn) : passOn_(passOn) {
    SDL_GetLogOutputFunction(&previous_, &previousData_);
    SDL_SetLogOutputFunction(&LogCapture::output, this);
}

LogCapture::~LogCapture() { SDL_SetLogOutputFunction(previous_, previousData_); }

bool LogCapture::contains(std::string_view text) const {
    for (const std::string& m : messages_)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

void SDLCALL LogCapture::output(void* self, int category, SDL_LogPriority priority, const char* message) {
    auto* capture = static_cast<LogCapture*>(self);
    capture->messages_.emplace_back(message);
    if (capture->passOn_ && capture->previous_) capture->previous_(capture->previousData_, category, priority, message);
}

void PrivateDataHome::SetUp() {
    home_.emplace();
    env_.emplace("XDG_DATA_HOME", home_->str().c_str());
}

void PrivateDataHome::TearDown() {
    env_.reset();
    home_.reset();
}

}  // namespace testsupport
