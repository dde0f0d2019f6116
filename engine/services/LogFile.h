#pragma once
// The program's log kept in a file, so that a player whose program has no
// console (Ombrin.exe on Windows is a windowed program) can find it and send
// it: "ombrin.log" in the preference folder holds the current run's, and
// "ombrin.previous.log" beside it the run's before. A copy of the program
// started while another one runs keeps its log apart ("ombrin.2.log", with
// "ombrin.2.previous.log"), so that no copy moves, empties or removes the log
// of another. What stands at those names and is not a file (a link, a
// folder) is set aside, never followed. The file is bounded: a run that logs
// more keeps its first lines, followed by a line saying so. On Windows its
// lines end as Windows's text files' do (CR LF), and a reader that shares only
// reading (`type`, `more`) opens it while the program writes it.

#include <SDL3/SDL_log.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "SystemFiles.h"

namespace engine {

inline constexpr const char* kLogFileName = "ombrin.log";
inline constexpr const char* kPreviousLogFileName = "ombrin.previous.log";
// Far above a run's log without the developer trace, which a bound would cut.
inline constexpr uint64_t kMaxLogFileBytes = uint64_t(8) << 20;
// The copies of the program that keep a log each at once, the first included.
inline constexpr int kMaxLogCopies = 8;

// What the console shows before a line of that priority: "WARNING: ",
// "ERROR: " or nothing.
const char* logPrefix(SDL_LogPriority priority);

class LogFile {
public:
    // Moves the log of the last run in `folder` (ending with a separator)
    // aside, in place of the one before, and starts this run's. Without a
    // folder, or where it cannot be written, nothing is kept: isOpen() is
    // false and account() says why. Destroyed, it gives SDL's log back to
    // where it went before takeSdlLog.
    LogFile(const std::string& folder, uint64_t limit = kMaxLogFileBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // Where the last run's log was moved, or empty where none was.
    const std::string& previousPath() const { return previousPath_; }
    // For the log once it reaches the file: what the start set aside and
    // what it left as it was (another copy's log), a line each.
    const std::vector<std::string>& notes() const { return notes_; }
    // Where this run's log is kept and the last run's was moved, or why the
    // log is kept in no file.
    std::string account() const;
    // One line of the log, as the console shows it; from any thread.
    void write(SDL_LogPriority priority, std::string_view message);

    // Writes every line of SDL's log into this file too, and on to where it
    // went before, until this is destroyed.
    void takeSdlLog();

private:
    static void SDLCALL output(void* self, int category, SDL_LogPriority priority, const char* message);

    // Whether the name `path` may be used: nothing there, or a file nobody
    // writes; anything else but a file is set aside. Notes what it does not
    // use, and why.
    bool usable(const std::string& path);

    std::mutex mutex_;
    std::string path_;
    std::string previousPath_;
    std::string why_;  // why no file is kept
    std::vector<std::string> notes_;
    std::unique_ptr<swfimport::AppendedFile> file_;
    // Bytes not yet in the file: on Windows, a reader that shares only
    // reading holds it for a moment. They go with the next line.
    std::string unwritten_;
    uint64_t limit_ = 0;
    uint64_t written_ = 0;
    bool cut_ = false;
    bool takenSdlLog_ = false;
    SDL_LogOutputFunction next_ = nullptr;
    void* nextData_ = nullptr;
};

}  // namespace engine
