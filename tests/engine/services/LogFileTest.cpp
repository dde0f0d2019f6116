#include "LogFile.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "LogCapture.h"

using engine::LogFile;
namespace fs = std::filesystem;

namespace {

std::string folderOf(const testsupport::TempDir& dir) { return dir.str() + "/"; }

// The last run's log is moved aside in place of the one before; this run's
// starts empty, with the console's prefixes.
TEST(LogFile, KeepsThePreviousRunsLogBesideItsOwn) {
    const testsupport::TempDir dir;
    testsupport::writeText(dir.path() / "ombrin.log", "the last run\n");
    testsupport::writeText(dir.path() / "ombrin.previous.log", "the run before\n");
    {
        LogFile log(folderOf(dir));
        ASSERT_TRUE(log.isOpen()) << SDL_GetError();
        EXPECT_EQ(log.path(), folderOf(dir) + "ombrin.log");
        EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.previous.log"), "the last run\n");
        EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "");
        log.write(SDL_LOG_PRIORITY_INFO, "Data dir: data (found)");
        log.write(SDL_LOG_PRIORITY_WARN, "a warning");
        log.write(SDL_LOG_PRIORITY_ERROR, "an error");
        // On the disk line by line, not when the program ends.
        EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"),
                  "Data dir: data (found)\nWARNING: a warning\nERROR: an error\n");
    }
    // The first run of all has nothing to move aside.
    const testsupport::TempDir fresh;
    LogFile first(folderOf(fresh));
    EXPECT_TRUE(first.isOpen());
    EXPECT_FALSE(fs::exists(fresh.path() / "ombrin.previous.log"));
}

// A run that logs more than the bound keeps its first whole lines and a
// note saying that the log stops there; nothing after it.
TEST(LogFile, StaysWithinItsBound) {
    const testsupport::TempDir dir;
    constexpr uint64_t kBound = 200;
    {
        LogFile log(folderOf(dir), kBound);
        for (int i = 0; i < 100; ++i) log.write(SDL_LOG_PRIORITY_INFO, "line " + std::to_string(i));
        log.write(SDL_LOG_PRIORITY_INFO, "the last");
    }
    const std::string text = testsupport::readText(dir.path() / "ombrin.log");
    EXPECT_LE(text.size(), kBound);
    EXPECT_EQ(text.rfind("line 0\nline 1\n", 0), 0u);
    EXPECT_NE(text.find("(the log stops here: it reached its bound)\n"), std::string::npos);
    EXPECT_EQ(text.find("line 99"), std::string::npos);
    EXPECT_EQ(text.find("the last"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

// SDL's log reaches the file and still goes where it went; once the file is
// gone, SDL's log goes there alone.
TEST(LogFile, TakesSdlsLogAndGivesItBack) {
    const testsupport::TempDir dir;
    const testsupport::LogCapture console;
    {
        LogFile log(folderOf(dir));
        log.takeSdlLog();
        SDL_Log("shown in both");
    }
    SDL_Log("after the file");
    EXPECT_TRUE(console.contains("shown in both"));
    EXPECT_TRUE(console.contains("after the file"));
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "shown in both\n");
}

// Without a folder, or with one that cannot take the file, nothing is kept.
TEST(LogFile, WithoutAWritableFolderNothingIsKept) {
    LogFile none("");
    EXPECT_FALSE(none.isOpen());
    none.write(SDL_LOG_PRIORITY_INFO, "goes nowhere");
    const testsupport::TempDir dir;
    testsupport::writeText(dir.path() / "file", "x");
    LogFile underAFile(folderOf(dir) + "file/");
    EXPECT_FALSE(underAFile.isOpen());
}

}  // namespace
