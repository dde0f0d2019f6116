#include "LogFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL3/SDL_error.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>

#include <cstdio>
#endif

#include "Fixtures.h"
#include "LogCapture.h"
#include "Paths.h"

using engine::LogFile;
using engine::shownPath;
namespace fs = std::filesystem;

namespace {

// The file's line end: Windows's own there, which Notepad before Windows 10
// needs to show lines at all.
#ifdef _WIN32
const std::string kEnd = "\r\n";
#else
const std::string kEnd = "\n";
#endif

std::string folderOf(const testsupport::TempDir& dir) { return dir.str() + "/"; }

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The last run's log is moved aside in place of the one before; this run's
// starts empty, with the console's prefixes, and the account says both.
TEST(LogFile, KeepsThePreviousRunsLogBesideItsOwn) {
    const testsupport::TempDir dir;
    testsupport::writeText(dir.path() / "ombrin.log", "the last run\n");
    testsupport::writeText(dir.path() / "ombrin.previous.log", "the run before\n");
    {
        LogFile log(folderOf(dir));
        ASSERT_TRUE(log.isOpen()) << log.account();
        EXPECT_EQ(log.path(), folderOf(dir) + "ombrin.log");
        EXPECT_EQ(log.previousPath(), folderOf(dir) + "ombrin.previous.log");
        EXPECT_EQ(log.account(),
                  "Log kept in " + shownPath(log.path()) + ", the previous run's in " + shownPath(log.previousPath()));
        EXPECT_TRUE(log.notes().empty());
        EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.previous.log"), "the last run\n");
        EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "");
        log.write(SDL_LOG_PRIORITY_INFO, "Data dir: data (found)");
        log.write(SDL_LOG_PRIORITY_WARN, "a warning");
        log.write(SDL_LOG_PRIORITY_ERROR, "an error");
        // On the disk line by line, not when the program ends.
        EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"),
                  "Data dir: data (found)" + kEnd + "WARNING: a warning" + kEnd + "ERROR: an error" + kEnd);
    }
    // The first run of all has nothing to move aside, and claims nothing.
    const testsupport::TempDir fresh;
    LogFile first(folderOf(fresh));
    EXPECT_TRUE(first.isOpen());
    EXPECT_FALSE(fs::exists(fresh.path() / "ombrin.previous.log"));
    EXPECT_EQ(first.previousPath(), "");
    EXPECT_EQ(first.account(), "Log kept in " + shownPath(first.path()));
}

// Each line ends as the system's text files' lines do, the lines within a
// message too (one that ends as Windows's do already keeps its end).
TEST(LogFile, EndsItsLinesAsTheSystemsTextFilesDo) {
    const testsupport::TempDir dir;
    {
        LogFile log(folderOf(dir));
        log.write(SDL_LOG_PRIORITY_INFO, "one\ntwo");
        log.write(SDL_LOG_PRIORITY_INFO, "three\r\nfour");
    }
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"),
              "one" + kEnd + "two" + kEnd + "three\r\nfour" + kEnd);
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
    EXPECT_EQ(text.rfind("line 0" + kEnd + "line 1" + kEnd, 0), 0u);
    EXPECT_NE(text.find("(the log stops here: it reached its bound)" + kEnd), std::string::npos);
    EXPECT_EQ(text.find("line 99"), std::string::npos);
    EXPECT_EQ(text.find("the last"), std::string::npos);
    EXPECT_TRUE(text.ends_with(kEnd));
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
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "shown in both" + kEnd);
}

// Without a folder, or with one that cannot take the file, nothing is kept,
// and the account says why.
TEST(LogFile, WithoutAWritableFolderNothingIsKept) {
    LogFile none("");
    EXPECT_FALSE(none.isOpen());
    none.write(SDL_LOG_PRIORITY_INFO, "goes nowhere");
    EXPECT_EQ(none.account(), "The log is not kept in a file: there is no preference folder");
    const testsupport::TempDir dir;
    testsupport::writeText(dir.path() / "file", "x");
    LogFile underAFile(folderOf(dir) + "file/");
    EXPECT_FALSE(underAFile.isOpen());
    EXPECT_EQ(underAFile.account(), "The log is not kept in a file: file is not a folder");
    EXPECT_EQ(testsupport::readText(dir.path() / "file"), "x");
}

// What stands at a name of the log and is not a file (a folder, a link, a
// pipe) is set aside under a free name, never followed, written or removed;
// the last run's log is moved aside only where it is a file, and only then
// does the account say so. A log that another program writes, where the last
// run's would go, is left as it is, and this run's log goes elsewhere.
TEST(LogFile, SetsAsideWhatIsNotAFileAndClaimsOnlyTheLogItKept) {
    enum class Kind { Folder, LinkToNothing, LinkToAFile, Pipe, HeldFile };
    const struct {
        const char* name;  // where it stands
        Kind kind;
        const char* what;
        bool asideTaken = false;  // "<name>.aside" is taken already
    } cases[] = {
        {"ombrin.log", Kind::Folder, "a folder"},
        {"ombrin.previous.log", Kind::Folder, "a folder"},
        {"ombrin.previous.log", Kind::Folder, "a folder", true},
        {"ombrin.previous.log", Kind::HeldFile, ""},
#ifndef _WIN32
        {"ombrin.log", Kind::LinkToNothing, "a link"},
        {"ombrin.log", Kind::LinkToAFile, "a link"},
        {"ombrin.previous.log", Kind::LinkToAFile, "a link"},
        {"ombrin.log", Kind::Pipe, "a pipe"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " is " + (c.what[0] ? c.what : "held"));
        const testsupport::TempDir dir;
        const std::string folder = folderOf(dir);
        const fs::path there = dir.path() / c.name;
        const fs::path outside = dir.path() / "outside" / "target.log";
        std::unique_ptr<swfimport::AppendedFile> writer;
        if (c.name != std::string("ombrin.log")) testsupport::writeText(dir.path() / "ombrin.log", "the last run\n");
        if (c.asideTaken) testsupport::writeText(there.string() + ".aside", "set aside before");
        switch (c.kind) {
        case Kind::Folder:
            fs::create_directories(there / "inside");
            break;
        case Kind::LinkToNothing: fs::create_symlink(outside, there); break;
        case Kind::LinkToAFile:
            testsupport::writeText(outside, "a file elsewhere\n");
            fs::create_symlink(outside, there);
            break;
        case Kind::Pipe:
#ifndef _WIN32
            ASSERT_EQ(mkfifo(there.c_str(), 0600), 0);
#endif
            break;
        case Kind::HeldFile: {
            bool taken = false;
            writer = std::make_unique<swfimport::AppendedFile>(there.string(), taken);
            ASSERT_TRUE(writer->isOpen()) << SDL_GetError();
            ASSERT_TRUE(writer->append("another program's log\n"));
            break;
        }
        }

        LogFile log(folder);
        ASSERT_TRUE(log.isOpen()) << log.account();
        log.write(SDL_LOG_PRIORITY_INFO, "this run");
        if (c.kind == Kind::HeldFile) {
            // The last run's log cannot go where another program writes: both stay.
            EXPECT_EQ(log.path(), folder + "ombrin.2.log");
            EXPECT_EQ(log.previousPath(), "");
            EXPECT_EQ(log.account(), "Log kept in " + shownPath(folder + "ombrin.2.log"));
            EXPECT_TRUE(contains(log.notes(), shownPath(there.string()) +
                                                  " is in use by another program, such as another copy of this one"
                                                  " writing its log: left as it is"))
                << testing::PrintToString(log.notes());
            EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "the last run\n");
            ASSERT_TRUE(writer->append("and on\n"));
            EXPECT_EQ(testsupport::readText(there), "another program's log\nand on\n");
            EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.2.log"), "this run" + kEnd);
            continue;
        }
        const std::string aside = there.string() + (c.asideTaken ? ".aside-2" : ".aside");
        EXPECT_EQ(log.notes(), std::vector<std::string>{shownPath(there.string()) + " is not a file (" + c.what +
                                                        "): set aside as " + shownPath(aside)});
        EXPECT_EQ(log.path(), folder + "ombrin.log");
        EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "this run" + kEnd);
        if (c.name == std::string("ombrin.log")) {
            // No log of the last run was there to keep.
            EXPECT_EQ(log.previousPath(), "");
            EXPECT_EQ(log.account(), "Log kept in " + shownPath(log.path()));
        } else {
            EXPECT_EQ(log.previousPath(), folder + "ombrin.previous.log");
            EXPECT_EQ(testsupport::readText(there), "the last run\n");
        }
        if (c.asideTaken) {
            EXPECT_EQ(testsupport::readText(there.string() + ".aside"), "set aside before");
        }
        const fs::file_status moved = fs::symlink_status(aside);
        switch (c.kind) {
        case Kind::Folder:
            EXPECT_TRUE(fs::is_directory(fs::path(aside) / "inside"));
            break;
        case Kind::LinkToNothing:
            EXPECT_TRUE(fs::is_symlink(moved));
            EXPECT_EQ(fs::read_symlink(aside), outside);
            EXPECT_FALSE(fs::exists(outside)) << "the link was followed";
            break;
        case Kind::LinkToAFile:
            EXPECT_TRUE(fs::is_symlink(moved));
            EXPECT_EQ(testsupport::readText(outside), "a file elsewhere\n");
            break;
        case Kind::Pipe: EXPECT_TRUE(fs::is_fifo(moved)); break;
        case Kind::HeldFile: break;
        }
    }
}

// A second copy of the program, started while the first runs, keeps a log
// of its own: the first copy's is neither moved, emptied nor cut, on either
// system, and goes on. Once the first copy ends, the next start takes the
// first name again, its log moved aside whole.
TEST(LogFile, ACopyStartedWhileAnotherRunsKeepsALogOfItsOwn) {
    const testsupport::TempDir dir;
    const std::string folder = folderOf(dir);
    testsupport::writeText(dir.path() / "ombrin.log", "the last run\n");
    auto first = std::make_unique<LogFile>(folder);
    ASSERT_EQ(first->path(), folder + "ombrin.log");
    first->write(SDL_LOG_PRIORITY_INFO, "first, before");

    LogFile second(folder);
    ASSERT_TRUE(second.isOpen()) << second.account();
    EXPECT_EQ(second.path(), folder + "ombrin.2.log");
    EXPECT_EQ(second.previousPath(), "");
    EXPECT_EQ(second.notes(), std::vector<std::string>{shownPath(folder + "ombrin.log") +
                                                       " is in use by another program, such as another copy of this"
                                                       " one writing its log: left as it is"});
    second.write(SDL_LOG_PRIORITY_INFO, "second");
    first->write(SDL_LOG_PRIORITY_INFO, "first, after");
    LogFile third(folder);
    EXPECT_EQ(third.path(), folder + "ombrin.3.log");

    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "first, before" + kEnd + "first, after" + kEnd);
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.previous.log"), "the last run\n");
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.2.log"), "second" + kEnd);

    first.reset();
    LogFile next(folder);
    EXPECT_EQ(next.path(), folder + "ombrin.log");
    EXPECT_EQ(next.previousPath(), folder + "ombrin.previous.log");
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.previous.log"),
              "first, before" + kEnd + "first, after" + kEnd);
    second.write(SDL_LOG_PRIORITY_INFO, "second, on");
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.2.log"), "second" + kEnd + "second, on" + kEnd);
}

#ifdef _WIN32
// A reader that shares only reading, as `type` and `more` open a file, opens
// the log while the program writes it; lines logged while it holds the file
// reach it once it lets the file go, in their order.
TEST(LogFile, ReadersThatShareOnlyReadingOpenItWhileItIsWritten) {
    const testsupport::TempDir dir;
    LogFile log(folderOf(dir));
    log.write(SDL_LOG_PRIORITY_INFO, "before");
    const HANDLE reader = CreateFileW((dir.path() / "ombrin.log").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE) << GetLastError();
    char bytes[64] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(reader, bytes, sizeof bytes, &got, nullptr));
    EXPECT_EQ(std::string(bytes, got), "before\r\n");
    log.write(SDL_LOG_PRIORITY_INFO, "while it reads");
    CloseHandle(reader);
    log.write(SDL_LOG_PRIORITY_INFO, "after");
    EXPECT_EQ(testsupport::readText(dir.path() / "ombrin.log"), "before\r\nwhile it reads\r\nafter\r\n");
}
#else
// The programs this one starts (the file dialog's) do not inherit the log.
TEST(LogFile, IsNotInheritedByProgramsItStarts) {
    const testsupport::TempDir dir;
    LogFile log(folderOf(dir));
    ASSERT_TRUE(log.isOpen());
    std::FILE* child = popen("ls -l /proc/self/fd/", "r");
    ASSERT_NE(child, nullptr);
    std::string listed;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, child)) > 0;) listed.append(buffer, got);
    ASSERT_EQ(pclose(child), 0);
    // The child's own descriptors are listed, each with where it leads.
    EXPECT_NE(listed.find(" -> "), std::string::npos) << listed;
    EXPECT_EQ(listed.find("ombrin.log"), std::string::npos) << listed;
}
#endif

}  // namespace
