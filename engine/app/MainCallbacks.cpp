#include "MainCallbacks.h"

#include "App.h"

namespace engine {

SDL_AppResult SDL_AppInit(void** appState, int argc, char** argv) {
    auto* app = new App(makeGame, makeImporter);
    *appState = app;
    return app->init(argc, argv);
}

SDL_AppResult SDL_AppIterate(void* appState) { return static_cast<App*>(appState)->iterate(); }

SDL_AppResult SDL_AppEvent(void* appState, SDL_Event* event) { return static_cast<App*>(appState)->onEvent(*event); }

void SDL_AppQuit(void* appState, SDL_AppResult) { delete static_cast<App*>(appState); }

}  // namespace engine
