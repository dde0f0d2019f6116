/*
 * Forks the test process, runs the body in the child and carries its report back to the waiting
 * parent through a pipe.
 */
#include "ChildProcess.h"

#include <chrono>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ChildOutcome runInChild(const std::function<int(std::string& report)>& body) {
    ChildOutcome outcome;
    int ends[2];
    if (pipe(ends) != 0) return outcome;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string report;
        const int status = body(report);
        [[maybe_unused]] const ssize_t wrote = write(ends[1], report.data(), report.size());
        // _exit leaves out the exit handlers and the stdio buffers copied from the parent.
        _exit(status);
    }
    // While the parent holds a write end itself, read never reports the end of the pipe.
    close(ends[1]);
    char buffer[256];
    // The pipe is emptied before waitpid, since a child whose report overfills it blocks in write
    // until someone reads.
    ssize_t got = 0;
    while (child > 0 && (got = read(ends[0], buffer, sizeof buffer)) > 0) outcome.report.append(buffer, size_t(got));
    close(ends[0]);
    outcome.ran = child > 0 && waitpid(child, &outcome.status, 0) == child;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

}  // namespace testsupport
