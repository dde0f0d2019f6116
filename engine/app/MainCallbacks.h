#pragma once
// SDL's four main callbacks, each a thin forwarder to the one App, which is
// the application state SDL hands back to them. The program's entry passes
// them to SDL_EnterAppMainCallbacks; the App makes its game with makeGame
// and its importer with makeImporter.

#include <SDL3/SDL.h>

namespace engine {

// Makes the App and stores it as the application state before starting it, so
// that SDL_AppQuit tears it down even when start-up fails.
SDL_AppResult SDL_AppInit(void** appState, int argc, char** argv);
SDL_AppResult SDL_AppIterate(void* appState);
SDL_AppResult SDL_AppEvent(void* appState, SDL_Event* event);
void SDL_AppQuit(void* appState, SDL_AppResult result);

}  // namespace engine
