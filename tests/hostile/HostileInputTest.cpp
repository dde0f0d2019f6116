// Every file of the hostile inputs' folder goes through the reader it was
// made to break, in a process of its own under the sanitizers, which must
// end normally within a bound of time and of memory. The bounds catch work
// and memory without end; they are no measure of speed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kSecondsAllowed = 600;
constexpr long kMemoryAllowedKb = 1024 * 1024;

// The reader of a file, from its name; empty when none is known.
std::string readerFor(const std::string& name) {
    const auto ends = [&](const char* s) { return name.ends_with(s); };
    const auto starts = [&](const char* s) { return name.starts_with(s); };
    if (ends(".swf")) return "import";
    if (ends(".abc")) return "bytecode";
    if (starts("symbols_") && ends(".bin")) return "symbols";
    if (starts("readers_jpeg") && ends(".bin")) return "jpeg";
    if (starts("save_") && ends(".json")) return "save";
    return {};
}

std::vector<std::string> hostileFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(testsupport::hostileDir(), error))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Outcome {
    int status = 0;  // as waitpid gives it
    long peakKb = -1;  // as the reader reports it on its last line
    std::string output;
};

// Runs the reader in a child process that an alarm ends after the time
// allowed; waits for it and takes the peak memory it reports. (The kernel's
// count for the child would include the memory of this process, which the
// child shares until its exec.)
Outcome runReader(const std::string& reader, const fs::path& file, const fs::path& folder) {
    const std::string log = (folder / "output.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        alarm(kSecondsAllowed);  // kept across exec
        // Freed memory that AddressSanitizer keeps back to catch late uses
        // would count as the reader's own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + ":quarantine_size_mb=16";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        if (out) dup2(fileno(stdout), STDERR_FILENO);
        execl(READ_HOSTILE, READ_HOSTILE, reader.c_str(), file.c_str(), folder.c_str(), nullptr);
        _exit(127);
    }
    Outcome outcome;
    if (child < 0 || waitpid(child, &outcome.status, 0) != child) {
        ADD_FAILURE() << "cannot run " << READ_HOSTILE;
        return outcome;
    }
    std::ifstream in(log);
    outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const size_t peak = outcome.output.rfind("peak ");
    if (peak != std::string::npos) outcome.peakKb = std::strtol(outcome.output.c_str() + peak + 5, nullptr, 10);
    return outcome;
}

class HostileInput : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(HostileInput, EndsNormallyWithinItsBounds) {
    const std::string& name = GetParam();
    const std::string reader = readerFor(name);
    ASSERT_FALSE(reader.empty()) << "no reader is known for " << name << ": add it to readerFor";
    const testsupport::TempDir folder;
    const Outcome outcome = runReader(reader, testsupport::hostileDir() / name, folder.path());
    const std::string tail = outcome.output.substr(outcome.output.size() - std::min<size_t>(outcome.output.size(), 4000));
    if (WIFSIGNALED(outcome.status)) {
        ADD_FAILURE() << name << " ended by signal " << WTERMSIG(outcome.status)
                      << (WTERMSIG(outcome.status) == SIGALRM ? " (over the time allowed)" : "") << "\n" << tail;
    } else {
        EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << name << "\n" << tail;
    }
    EXPECT_GT(outcome.peakKb, 0) << name << ": no peak reported";
    EXPECT_LT(outcome.peakKb, kMemoryAllowedKb) << name;
    RecordProperty("peak_kb", std::to_string(outcome.peakKb));
    std::printf("%s: %s, peak %ld MB\n", name.c_str(), reader.c_str(), outcome.peakKb / 1024);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileInput, ::testing::ValuesIn(hostileFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HostileInput);
