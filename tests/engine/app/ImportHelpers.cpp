#include "ImportHelpers.h"

#include <chrono>
#include <string_view>

#include <gtest/gtest.h>

namespace testsupport {

std::vector<DialogRequest> dialogRequests;

namespace {

void record(SDL_DialogFileCallback callback, void* userdata, SDL_Window* window, const SDL_DialogFileFilter* filters,
            int filterCount, const char* /*defaultLocation*/, bool allowMany) {
    DialogRequest request{callback, userdata, window, "", "", filterCount, allowMany};
    if (filters && filterCount > 0) {
        request.filterName = filters[0].name;
        request.filterPattern = filters[0].pattern;
    }
    dialogRequests.push_back(request);
}

}  // namespace

void recordDialogs(engine::ImportScreen& screen) { screen.openDialog = record; }

int dialogsEnded = 0;

void endRecordedDialogsAtClose(engine::ImportScreen& screen) {
    dialogsEnded = 0;
    screen.closeDialog = [] {
        ++dialogsEnded;
        // The dialog's program ends, and SDL answers with the dialog cancelled.
        answerAllDialogs();
        return true;
    };
}

void answerDialog(const char* file, bool failed) {
    ASSERT_FALSE(dialogRequests.empty());
    const DialogRequest request = dialogRequests.front();
    dialogRequests.erase(dialogRequests.begin());
    const char* const list[] = {file, nullptr};
    request.callback(request.userdata, failed ? nullptr : list, 0);
}

void answerAllDialogs() {
    while (!dialogRequests.empty()) answerDialog(nullptr);
}

namespace {

// Checks `waiting` every millisecond while it holds, for at most a minute:
// the import thread offers nothing to block on, and a thread that never gets
// there fails the test well before the test's own time limit.
template <typename Condition>
void waitWhile(Condition waiting) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (waiting() && std::chrono::steady_clock::now() < deadline) SDL_Delay(1);
}

}  // namespace

void waitUntilIdle(const engine::ImportScreen& screen) {
    waitWhile([&] { return screen.isBusy(); });
    ASSERT_FALSE(screen.isBusy()) << "the import never ended";
}

LogGate::LogGate(std::string text, std::function<bool()> release) : text_(std::move(text)), release_(std::move(release)) {
    SDL_GetLogOutputFunction(&previous_, &previousData_);
    SDL_SetLogOutputFunction(output, this);
}

LogGate::~LogGate() { SDL_SetLogOutputFunction(previous_, previousData_); }

bool LogGate::waitUntilReached() const {
    waitWhile([&] { return !reached_.load(); });
    return reached_.load();
}

void LogGate::output(void* self, int category, SDL_LogPriority priority, const char* message) {
    auto* gate = static_cast<LogGate*>(self);
    if (std::string_view(message).find(gate->text_) != std::string_view::npos) {
        gate->reached_.store(true);
        waitWhile([&] { return !gate->release_(); });
    }
    if (gate->previous_) gate->previous_(gate->previousData_, category, priority, message);
}

}  // namespace testsupport
