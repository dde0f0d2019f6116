/*
 * Gives tests their files: it finds fixtures, reads and writes whole files, and makes temporary
 * folders and a limit on file size that end with their objects. Checks for missing fixtures all
 * lead to cannotCheck, which picks between a failure and a skip. The text functions and loadSwf go
 * through readFile and writeFile.
 */
#include "Fixtures.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace testsupport {

std::filesystem::path fixturesDir() { return OMBRIN_FIXTURES_DIR; }

std::filesystem::path hostileDir() { return OMBRIN_HOSTILE_DIR; }

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    // In one read where the size is known: a byte at a time through an
    // unoptimised, sanitized iterator takes a tenth of a second a megabyte.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at the end, the stream's position is the file's size; it is -1 when the file did not
    // open or cannot tell its position.
    const std::streamoff size = in.tellg();
    if (size < 0) {
        // The failed state has to be cleared before the stream will read again. A file that never
        // opened still gives an empty vector here.
        in.clear();
        in.seekg(0);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // Cuts off the zeros left at the end if fewer bytes came than the size promised.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string readText(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::filesystem::path& path, std::string_view text) {
    // A bare file name has an empty parent path, and so no folder to make.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

size_t filesIn(const std::filesystem::path& folder, const std::string& extension) {
    if (!std::filesystem::is_directory(folder)) return 0;
    // Subfolders count as entries but are not entered. The extension is compared whole, with its
    // dot and its case.
    return size_t(std::count_if(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator(),
                                [&](const std::filesystem::directory_entry& entry) {
                                    return extension.empty() || entry.path().extension() == extension;
                                }));
}

std::vector<std::filesystem::path> allFixtureSwfs() {
    std::vector<std::filesystem::path> files;
    if (fixtureMissing(fixturesDir())) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixturesDir()))
        if (entry.is_regular_file() && entry.path().extension() == ".swf") files.push_back(entry.path());
    // A folder that exists but holds no movie is noted too, so a loop over the result cannot pass
    // by checking nothing.
    if (files.empty()) cannotCheck("any .swf under " + fixturesDir().string());
    // Directory iteration has no set order; sorting gives each run the same one.
    std::sort(files.begin(), files.end());
    return files;
}

bool inContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

namespace {

// GTEST_SKIP returns from the function it is written in: here, this one.
void skipTest(const std::string& why) { GTEST_SKIP() << why; }

}  // namespace

void cannotCheck(const std::string& what) {
    if (inContinuousIntegration())
        ADD_FAILURE() << "missing under CI: " << what;
    else
        skipTest("missing: " + what);
}

bool fixtureMissing(const std::filesystem::path& path) {
    if (std::filesystem::exists(path)) return false;
    cannotCheck("fixture " + path.string());
    return true;
}

bool fixtureMissing(std::initializer_list<std::filesystem::path> paths) {
    bool missing = false;
    // The call stands left of the || so that it runs for each path; the other way round, the first
    // missing one would silence the rest.
    for (const auto& path : paths) missing = fixtureMissing(path) || missing;
    return missing;
}

bool loadSwf(const std::filesystem::path& path, swfimport::Swf& swf) {
    std::string error;
    return swf.load(readFile(path), error);
}

TempDir::TempDir() {
    std::random_device random;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("ombrin-test-" + std::to_string(random()));
        // create_directory returns false when the folder is already there, and another number is
        // tried; other errors throw, which ends the loop.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    // The form with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

#ifndef _WIN32
FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previous_ = limit.rlim_cur;
    // Only the soft limit changes. The hard limit stays, as a process without privileges could not
    // raise it again.
    limit.rlim_cur = rlim_t(bytes);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(previous_);
    setrlimit(RLIMIT_FSIZE, &limit);
    // The handler comes back only after the limit is lifted, so the signal stays ignored as long
    // as the small limit holds.
    std::signal(SIGXFSZ, previousHandler_);
}
#endif

}  // namespace testsupport
