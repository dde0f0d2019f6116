#pragma once
// A program linked with this object starts its threads through it: while a
// NoThreads lives, starting one fails as on a system that has none to give
// (pthread_create says EAGAIN, and std::thread throws std::system_error);
// otherwise it starts as it would. Linux only.

namespace testsupport {

class NoThreads {
public:
    NoThreads();
    ~NoThreads();
    NoThreads(const NoThreads&) = delete;
    NoThreads& operator=(const NoThreads&) = delete;
};

}  // namespace testsupport
