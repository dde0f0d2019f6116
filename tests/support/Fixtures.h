#pragma once
// Real .swf files made by Flash tools live outside the repository; tests that
// need them skip when the folder is absent.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Swf.h"

namespace testsupport {

inline std::filesystem::path fixturesDir() { return OMBRIN_FIXTURES_DIR; }

inline std::filesystem::path fixture(const std::string& relative) { return fixturesDir() / relative; }

// Small files made to break readers of outside data, each with the fault it
// showed in the folder's README.
inline std::filesystem::path hostileDir() { return OMBRIN_HOSTILE_DIR; }

std::vector<uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// The same for text files; writeText also makes the missing parent folders.
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, std::string_view text);

// Every .swf under the fixtures folder, sorted.
std::vector<std::filesystem::path> allFixtureSwfs();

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

}  // namespace testsupport

#define SKIP_WITHOUT_FIXTURE(path)                                              \
    do {                                                                        \
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "no fixture " << (path); \
    } while (0)
