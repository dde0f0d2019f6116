#pragma once
// The program's log kept in a file, so that a player whose program has no
// console (Ombrin.exe on Windows is a windowed program) can find it:
// "ombrin.log" in the preference folder holds the current run's, and
// "ombrin.previous.log" beside it the run's before. The file is bounded: a
// run that logs more keeps its first lines, followed by a line saying so.

#include <SDL3/SDL_log.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* kLogFileName = "ombrin.log";
inline constexpr const char* kPreviousLogFileName = "ombrin.previous.log";
// Far above a run's log without the developer trace, which a bound would cut.
inline constexpr uint64_t kMaxLogFileBytes = uint64_t(8) << 20;

// What the console shows before a line of that priority: "WARNING: ",
// "ERROR: " or nothing.
const char* logPrefix(SDL_LogPriority priority);

class LogFile {
public:
    // Moves the log of the last run in `folder` (ending with a separator)
    // aside, in place of the one before, and starts this run's. Without a
    // folder, or where it cannot be written, nothing is kept: isOpen() is
    // false and SDL's error text says why. Destroyed, it gives SDL's log
    // back to where it went before takeSdlLog.
    LogFile(const std::string& folder, uint64_t limit = kMaxLogFileBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // One line of the log, as the console shows it; from any thread.
    void write(SDL_LogPriority priority, std::string_view message);

    // Writes every line of SDL's log into this file too, and on to where it
    // went before, until this is destroyed.
    void takeSdlLog();

private:
    static void SDLCALL output(void* self, int category, SDL_LogPriority priority, const char* message);

    std::mutex mutex_;
    std::string path_;
    std::FILE* file_ = nullptr;
    uint64_t limit_ = 0;
    uint64_t written_ = 0;
    bool cut_ = false;
    bool takenSdlLog_ = false;
    SDL_LogOutputFunction next_ = nullptr;
    void* nextData_ = nullptr;
};

}  // namespace engine
