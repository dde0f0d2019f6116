#pragma once
// Work handed to a thread of its own where the system gives one.

#include <functional>
#include <thread>

namespace engine {

// Starts `work` on a new thread held by `thread`, which the caller joins.
// Where the system has no thread to give (std::thread throws), `work` runs
// here and now instead, so that whatever waits for it finds it done. True
// when it runs on a thread of its own.
bool startOrRun(std::thread& thread, const std::function<void()>& work);

}  // namespace engine
