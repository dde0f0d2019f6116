#include "LogFile.h"

#include <SDL3/SDL.h>

#include "SystemFiles.h"

namespace engine {

namespace {

constexpr std::string_view kCutNote = "(the log stops here: it reached its bound)\n";

}  // namespace

const char* logPrefix(SDL_LogPriority priority) {
    if (priority == SDL_LOG_PRIORITY_WARN) return "WARNING: ";
    return priority >= SDL_LOG_PRIORITY_ERROR ? "ERROR: " : "";
}

LogFile::LogFile(const std::string& folder, uint64_t limit) : limit_(limit) {
    if (folder.empty()) {
        SDL_SetError("there is no preference folder");
        return;
    }
    path_ = folder + kLogFileName;
    const std::string previous = folder + kPreviousLogFileName;
    SDL_PathInfo info;
    if (SDL_GetPathInfo(path_.c_str(), &info)) {
        SDL_RemovePath(previous.c_str());
        SDL_RenamePath(path_.c_str(), previous.c_str());
    }
    // Shared, so that a player can read it while the program runs.
    file_ = swfimport::openSharedForWriting(path_);
}

LogFile::~LogFile() {
    if (takenSdlLog_) SDL_SetLogOutputFunction(next_, nextData_);
    if (file_) std::fclose(file_);
}

void LogFile::write(SDL_LogPriority priority, std::string_view message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_ || cut_) return;
    const std::string line = logPrefix(priority) + std::string(message) + "\n";
    // The note that ends a cut log fits within the bound too.
    if (written_ + line.size() + kCutNote.size() > limit_) {
        cut_ = true;
        written_ += std::fwrite(kCutNote.data(), 1, kCutNote.size(), file_);
    } else {
        written_ += std::fwrite(line.data(), 1, line.size(), file_);
    }
    // Each line reaches the file at once: a program that dies keeps its last words.
    std::fflush(file_);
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
