#pragma once
// Driving the import screen in tests: a stand-in for the platform's file
// dialog, whose requests are recorded and answered as SDL would, and a gate
// that holds the import thread at a chosen point.

#include <SDL3/SDL.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "ImportScreen.h"

namespace testsupport {

struct DialogRequest {
    SDL_DialogFileCallback callback = nullptr;
    void* userdata = nullptr;
    SDL_Window* window = nullptr;
    std::string filterName;
    std::string filterPattern;
    int filterCount = 0;
    bool allowMany = true;
};

// SDL's reason for a dialog that cannot open where neither the desktop
// portal nor zenity exists.
inline constexpr const char* kNoFileDialogReason =
    "File dialog driver unsupported (supported values for SDL_HINT_FILE_DIALOG_DRIVER are 'zenity' and 'portal')";

// The requests not answered yet, oldest first.
extern std::vector<DialogRequest> dialogRequests;

// Has the import screen record its dialogs instead of opening them.
void recordDialogs(engine::ImportScreen& screen);

// Has the import screen end its open dialogs as the platform's closer does:
// every request still open is cancelled. Counts the calls in dialogsEnded.
void endRecordedDialogsAtClose(engine::ImportScreen& screen);
extern int dialogsEnded;

// Answers the oldest request: with `file` chosen, with an empty list when
// `file` is null (the user cancelled), or with null when `failed` is set.
void answerDialog(const char* file, bool failed = false);
// Cancels every request still open, as the platform does when it closes.
void answerAllDialogs();

// Blocks until the screen's import has ended.
void waitUntilIdle(const engine::ImportScreen& screen);

// While it lives, holds the thread that logs a line containing `text` until
// `release` returns true (checked every millisecond, for at most a minute).
class LogGate {
public:
    LogGate(std::string text, std::function<bool()> release);
    ~LogGate();
    LogGate(const LogGate&) = delete;
    LogGate& operator=(const LogGate&) = delete;

    // Blocks until a thread is held at the gate; false when none came.
    bool waitUntilReached() const;

private:
    static void SDLCALL output(void* self, int category, SDL_LogPriority priority, const char* message);

    std::string text_;
    std::function<bool()> release_;
    std::atomic<bool> reached_{false};
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};

}  // namespace testsupport
