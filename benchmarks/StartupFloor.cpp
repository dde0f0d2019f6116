// The floor of the start-up benchmark: the least a program does to show a
// frame. It opens a window of the game program's size with the renderer SDL
// is told to use, presents one cleared frame, says so as the game program
// does, and ends. It asks for no wait on the display's refresh: a renderer
// that cannot wait for it sleeps out a refresh after each present instead,
// which the game program's first frames do not either.
#include <SDL3/SDL.h>

#include "StartupHints.h"

int main(int, char**) {
    engine::presentSoftwareFramesDirectly();
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        SDL_Log("SDL_Init failed: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!SDL_CreateWindowAndRenderer("floor", 1400, 832, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY, &window,
                                     &renderer)) {
        SDL_Log("Window/renderer creation failed: %s", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Log("First frame shown (%s)", SDL_GetRendererName(renderer));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
