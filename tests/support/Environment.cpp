/*
 * Changes environment variables for a limited time and then puts back what was there, and keeps
 * SDL's video running once started.
 */
#include "Environment.h"

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // A copy is kept, and a variable that was set but empty stays distinct from one that was
    // unset.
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

void keepGraphicsDriversLoaded() {
    // The static's initialiser runs once, so a failed start is not tried again.
    static const bool loaded = [] {
        if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return false;
        SDL_GL_LoadLibrary(nullptr);  // without GL, no driver to keep
        return true;
    }();
    (void)loaded;
}

void PrivateDataHome::SetUp() {
    home_.emplace();
    env_.emplace("XDG_DATA_HOME", home_->str().c_str());
}

void PrivateDataHome::TearDown() {
    // The variable goes back before the folder it names is deleted.
    env_.reset();
    home_.reset();
}

}  // namespace testsupport
