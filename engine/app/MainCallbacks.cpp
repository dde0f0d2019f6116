#include "MainCallbacks.h"

#include <cstdio>

#include "App.h"
#include "LogFile.h"
#include "Paths.h"
#include "SystemFiles.h"

namespace engine {

namespace {

// The log as SDL writes it on Linux.
void writeLogToStandardError(void*, int, SDL_LogPriority priority, const char* message) {
    std::fprintf(stderr, "%s%s\n", logPrefix(priority), message);
    std::fflush(stderr);
}

}  // namespace

SDL_AppResult SDL_AppInit(void** appState, int argc, char** argv) {
    // On Windows SDL writes a windowed program's log to the debugger, and to
    // the standard error stream only through a console of its parent's: a
    // parent without one (a script, Wine started from a shell) that reads the
    // stream from a file or a pipe would get nothing. It gets the log as on
    // Linux.
    if (swfimport::standardErrorIsAFileOrPipe()) SDL_SetLogOutputFunction(writeLogToStandardError, nullptr);
    // The log reaches a file where every player can find it, Windows's too.
    auto log = std::make_unique<LogFile>(prefDir());
    if (log->isOpen()) log->takeSdlLog();
    auto* app = new App(makeGame, makeImporter, gameFilesCheck());
    *appState = app;
    for (const std::string& note : log->notes()) SDL_Log("%s", note.c_str());
    if (log->isOpen())
        SDL_Log("%s", log->account().c_str());
    else
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", log->account().c_str());
    app->keepLog(std::move(log));
    return app->init(argc, argv);
}

SDL_AppResult SDL_AppIterate(void* appState) { return static_cast<App*>(appState)->iterate(); }

SDL_AppResult SDL_AppEvent(void* appState, SDL_Event* event) { return static_cast<App*>(appState)->onEvent(*event); }

void SDL_AppQuit(void* appState, SDL_AppResult) { delete static_cast<App*>(appState); }

}  // namespace engine
