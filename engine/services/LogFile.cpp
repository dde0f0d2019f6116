#include "LogFile.h"

#include <SDL3/SDL.h>

#include "Paths.h"

namespace engine {

namespace {

#ifdef _WIN32
// Notepad before Windows 10 reads no other line end.
constexpr std::string_view kLineEnd = "\r\n";
#else
constexpr std::string_view kLineEnd = "\n";
#endif

constexpr std::string_view kCutNote = "(the log stops here: it reached its bound)";
// The names tried for what is set aside: "<name>.aside", "<name>.aside-2", ...
constexpr int kMaxAsideNames = 16;

std::string logName(int copy, bool previous) {
    if (copy == 1) return previous ? kPreviousLogFileName : kLogFileName;
    const std::string number = "ombrin." + std::to_string(copy);
    return number + (previous ? ".previous.log" : ".log");
}

// `text` with each line end the file's.
void appendLines(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '\n' && !out.ends_with('\r'))
            out += kLineEnd;
        else
            out += c;
    }
}

}  // namespace

const char* logPrefix(SDL_LogPriority priority) {
    if (priority == SDL_LOG_PRIORITY_WARN) return "WARNING: ";
    return priority >= SDL_LOG_PRIORITY_ERROR ? "ERROR: " : "";
}

LogFile::LogFile(const std::string& folder, uint64_t limit) : limit_(limit) {
    if (folder.empty()) {
        why_ = "there is no preference folder";
        return;
    }
    for (int copy = 1; copy <= kMaxLogCopies; ++copy) {
        const std::string current = folder + logName(copy, false);
        const std::string previous = folder + logName(copy, true);
        if (!usable(current) || !usable(previous)) continue;
        // The last run's log is moved aside only when the move can be made:
        // otherwise it stays, and this run's goes elsewhere.
        bool moved = false;
        if (swfimport::lookAt(current) == swfimport::PathEntry::File) {
            if (!swfimport::moveFileOver(current, previous)) {
                notes_.push_back(shownPath(current) + " cannot be moved to " + shownPath(previous) + " (" +
                                 SDL_GetError() + "): left as it is");
                continue;
            }
            moved = true;
        }
        bool taken = false;
        auto file = std::make_unique<swfimport::AppendedFile>(current, taken);
        if (!file->isOpen()) {
            // Made by another copy starting at the same time: another name.
            if (taken) continue;
            why_ = SDL_GetError();
            return;
        }
        file_ = std::move(file);
        path_ = current;
        if (moved) previousPath_ = previous;
        return;
    }
    why_ = "the log's " + std::to_string(kMaxLogCopies) + " names are all in use";
}

bool LogFile::usable(const std::string& path) {
    switch (swfimport::lookAt(path)) {
    case swfimport::PathEntry::Nothing:
    case swfimport::PathEntry::File: return true;
    case swfimport::PathEntry::HeldFile:
        notes_.push_back(shownPath(path) + " is in use by another program, such as another copy of this one" +
                         " writing its log: left as it is");
        return false;
    case swfimport::PathEntry::NotAFile: break;
    }
    const std::string what = SDL_GetError();
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string aside = path + ".aside" + (n == 1 ? std::string() : "-" + std::to_string(n));
        bool taken = false;
        if (swfimport::moveToFreeName(path, aside, taken)) {
            notes_.push_back(shownPath(path) + " is not a file (" + what + "): set aside as " + shownPath(aside));
            return true;
        }
        if (!taken) break;
    }
    notes_.push_back(shownPath(path) + " is not a file (" + what + ") and cannot be set aside (" + SDL_GetError() +
                     "): left as it is");
    return false;
}

LogFile::~LogFile() {
    if (takenSdlLog_) SDL_SetLogOutputFunction(next_, nextData_);
    // The last lines, which a reader kept out, once it lets the file go.
    std::lock_guard<std::mutex> lock(mutex_);
    for (int attempt = 1; file_ && !unwritten_.empty() && !file_->append(unwritten_); ++attempt)
        if (!swfimport::waitForHeldFile(attempt)) break;
}

std::string LogFile::account() const {
    if (!isOpen()) return "The log is not kept in a file: " + why_;
    std::string text = "Log kept in " + shownPath(path_);
    if (!previousPath_.empty()) text += ", the previous run's in " + shownPath(previousPath_);
    return text;
}

void LogFile::write(SDL_LogPriority priority, std::string_view message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_ || cut_) return;
    std::string line = logPrefix(priority);
    appendLines(line, message);
    line += kLineEnd;
    // The note that ends a cut log fits within the bound too.
    if (written_ + line.size() + kCutNote.size() + kLineEnd.size() > limit_) {
        cut_ = true;
        line = std::string(kCutNote) + std::string(kLineEnd);
    }
    written_ += line.size();
    unwritten_ += line;
    // Each line reaches the file at once: a program that dies keeps its last words.
    if (file_->append(unwritten_)) unwritten_.clear();
}

void LogFile::takeSdlLog() {
    if (takenSdlLog_) return;
    SDL_GetLogOutputFunction(&next_, &nextData_);
    SDL_SetLogOutputFunction(output, this);
    takenSdlLog_ = true;
}

void LogFile::output(void* self, int category, SDL_LogPriority priority, const char* message) {
    auto* log = static_cast<LogFile*>(self);
    log->write(priority, message ? message : "");
    if (log->next_) log->next_(log->nextData_, category, priority, message);
}

}  // namespace engine
