#pragma once
// A piece of a test run in a process of its own, forked from the test's, so
// that the memory it holds and the faults it meets are its own.

#include <functional>
#include <string>

namespace testsupport {

struct ChildOutcome {
    bool ran = false;    // false when no child could be started
    int status = 0;      // as waitpid gives it
    std::string report;  // what the child handed back
    double seconds = 0;  // from its start to its end, in wall time
};

// Runs `body` in a forked child, which ends with the status `body` returns
// and hands back what `body` wrote into its argument; waits for it.
ChildOutcome runInChild(const std::function<int(std::string& report)>& body);

}  // namespace testsupport
