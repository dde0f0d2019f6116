// Every file of the hostile inputs' folder goes through the reader it was
// made to break, in a process of its own under the sanitizers, which must
// end normally within a bound of time and of memory. The bounds catch work
// and memory without end; they are no measure of speed.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "ReaderRuns.h"

namespace fs = std::filesystem;

namespace {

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

class HostileInput : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(HostileInput, EndsNormallyWithinItsBounds) {
    const std::string& name = GetParam();
    const std::string reader = readerFor(name);
    ASSERT_FALSE(reader.empty()) << "no reader is known for " << name << ": add it to readerFor";
    const testsupport::TempDir folder;
    const testsupport::ReaderOutcome outcome =
        testsupport::runReader(reader, testsupport::hostileDir() / name, folder.path());
    testsupport::expectWithinBounds(outcome, name);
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
