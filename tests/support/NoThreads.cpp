#include "NoThreads.h"

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>

namespace {

std::atomic<int> refusing{0};

}  // namespace

// Found before the C library's (and a sanitizer's, to which it hands on)
// by every caller in the program, std::thread's among them.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (refusing.load() > 0 || !next) return EAGAIN;
    return next(thread, attributes, start, argument);
}

namespace testsupport {

NoThreads::NoThreads() { ++refusing; }

NoThreads::~NoThreads() { --refusing; }

}  // namespace testsupport
