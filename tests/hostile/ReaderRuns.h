#pragma once
// Runs of read_hostile: one reader on one input, in a process of its own
// under the sanitizers, which must end normally within a bound of time and of
// memory. The bounds catch work and memory without end; they are no measure
// of speed.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr unsigned kSecondsAllowed = 600;
inline constexpr long kMemoryAllowedKb = 1024 * 1024;

struct ReaderOutcome {
    int status = 0;    // as waitpid gives it
    long peakKb = -1;  // as the reader reports it on its last line
    std::string output;
};

// Runs `read_hostile <reader> <file> <folder> <args...>` in a child process
// that an alarm ends after the time allowed; waits for it and takes the peak
// memory it reports. (The kernel's count for the child would include the
// memory of this process, which the child shares until its exec.)
ReaderOutcome runReader(const std::string& reader, const std::filesystem::path& file,
                        const std::filesystem::path& folder, const std::vector<std::string>& args = {});

// Fails the calling test unless the run ended by itself with status 0 within
// the memory allowed; `name` names the input in the messages.
void expectWithinBounds(const ReaderOutcome& outcome, const std::string& name);

}  // namespace testsupport
