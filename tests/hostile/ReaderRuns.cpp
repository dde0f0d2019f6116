/*
 * Runs a reader in a forked child whose output goes to a log in the working folder, then turns
 * that log and the wait status into an outcome. The second function judges the outcome, so a run
 * that could not start or died early still reaches it, with a peak of -1.
 */
#include "ReaderRuns.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ReaderOutcome runReader(const std::string& reader, const std::filesystem::path& file,
                        const std::filesystem::path& folder, const std::vector<std::string>& args) {
    const std::string log = (folder / "output.txt").string();
    std::vector<const char*> argv{READ_HOSTILE, reader.c_str(), file.c_str(), folder.c_str()};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    std::fflush(nullptr);  // or the child would write out what this process has not yet
    const pid_t child = fork();
    if (child == 0) {
        alarm(kSecondsAllowed);  // kept across exec
        // Freed memory that AddressSanitizer keeps back to catch late uses
        // would count as the reader's own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Appended last, so it overrides a quarantine size already in the inherited options.
        const std::string options = std::string(asan ? asan : "") + ":quarantine_size_mb=16";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        // Sanitizer reports go to stderr; joined to the log, they show up in the failure message.
        if (out) dup2(fileno(stdout), STDERR_FILENO);
        execv(READ_HOSTILE, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    ReaderOutcome outcome;
    if (child < 0 || waitpid(child, &outcome.status, 0) != child) {
        ADD_FAILURE() << "cannot run " << READ_HOSTILE;
        return outcome;
    }
    std::ifstream in(log);
    outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The last match counts, as the reader may print the word earlier; "peak 5120 kB" gives 5120,
    // since strtol stops at the space.
    const size_t peak = outcome.output.rfind("peak ");
    if (peak != std::string::npos) outcome.peakKb = std::strtol(outcome.output.c_str() + peak + 5, nullptr, 10);
    return outcome;
}

void expectWithinBounds(const ReaderOutcome& outcome, const std::string& name) {
    // The min keeps the subtraction from wrapping: 5000 bytes start at 1000, 10 bytes at 0.
    const std::string tail = outcome.output.substr(outcome.output.size() - std::min<size_t>(outcome.output.size(), 4000));
    if (WIFSIGNALED(outcome.status)) {
        ADD_FAILURE() << name << " ended by signal " << WTERMSIG(outcome.status)
                      << (WTERMSIG(outcome.status) == SIGALRM ? " (over the time allowed)" : "") << "\n" << tail;
    } else {
        EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << name << "\n" << tail;
    }
    // Without this, a missing peak (-1) would pass the upper bound below.
    EXPECT_GT(outcome.peakKb, 0) << name << ": no peak reported";
    EXPECT_LT(outcome.peakKb, kMemoryAllowedKb) << name;
}

}  // namespace testsupport
