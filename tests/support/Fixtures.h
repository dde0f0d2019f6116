#pragma once
// Real .swf files made by Flash tools live outside the repository. A test
// that needs one and finds it missing skips, naming the file; in continuous
// integration (CI=true) it fails instead, so that a lost folder or file never
// passes unseen.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Swf.h"

namespace testsupport {

std::filesystem::path fixturesDir();

inline std::filesystem::path fixture(const std::string& relative) { return fixturesDir() / relative; }

// Small files made to break readers of outside data, each with the fault it
// showed in the folder's README.
std::filesystem::path hostileDir();

std::vector<uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// The same for text files; writeText also makes the missing parent folders.
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, std::string_view text);

// The entries of a folder, or with `extension` (".png") only those whose
// names end in it; 0 when there is no such folder.
size_t filesIn(const std::filesystem::path& folder, const std::string& extension = "");

// Every .swf under the fixtures folder, sorted; empty (and noted with
// fixtureMissing) when the folder is missing.
std::vector<std::filesystem::path> allFixtureSwfs();

// True when the environment says CI=true.
bool inContinuousIntegration();

// Notes that the running test cannot check something for want of `what`:
// under CI a failure, elsewhere a skip. It returns, unlike GTEST_SKIP, so a
// loop can pass over one case and check the others; the test then counts as
// skipped only when nothing in it failed.
void cannotCheck(const std::string& what);

// True, after noting it with cannotCheck, when the fixture file or folder
// `path` does not exist; the list form notes every missing one.
bool fixtureMissing(const std::filesystem::path& path);
bool fixtureMissing(std::initializer_list<std::filesystem::path> paths);

// Loads a movie file; false when it cannot be read or loaded.
bool loadSwf(const std::filesystem::path& path, swfimport::Swf& swf);

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

#ifndef _WIN32
// While it lives, a write that would take a file past `bytes` fails with what
// fits written, as on a full disk: the process's file-size limit, with the
// signal such a write raises ignored. Windows has no such limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    uint64_t previous_ = 0;
    void (*previousHandler_)(int) = nullptr;
};
#endif

}  // namespace testsupport

// Ends the test at once when a fixture it needs is missing; in a loop over
// cases, `if (testsupport::fixtureMissing(path)) continue;` passes over that
// case only.
#define SKIP_WITHOUT_FIXTURE(...)                                  \
    do {                                                           \
        if (testsupport::fixtureMissing({__VA_ARGS__})) return;    \
    } while (0)
