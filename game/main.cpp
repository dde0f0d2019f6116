// The game program's entry point. For now it opens the letterboxed stage and
// runs until the window is closed or the frame budget of --frames is spent.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kStageWidth = 700;
constexpr int kStageHeight = 416;

struct Program {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    long framesLeft = 0;  // 0 runs until the window closes
};

SDL_AppResult appInit(void** state, int argc, char** argv) {
    auto program = std::make_unique<Program>();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) program->framesLeft = std::strtol(argv[++i], nullptr, 10);
    SDL_SetAppMetadata("Ombrin", "0.1", "com.quenwick.ombrin");
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL_Init failed: %s", SDL_GetError());
        return SDL_APP_FAILURE;
    }
    if (!SDL_CreateWindowAndRenderer("Ombrin", kStageWidth * 2, kStageHeight * 2, SDL_WINDOW_RESIZABLE,
                                     &program->window, &program->renderer)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot create the window: %s", SDL_GetError());
        return SDL_APP_FAILURE;
    }
    SDL_SetRenderVSync(program->renderer, 1);
    SDL_SetRenderLogicalPresentation(program->renderer, kStageWidth, kStageHeight,
                                     SDL_LOGICAL_PRESENTATION_LETTERBOX);
    *state = program.release();
    return SDL_APP_CONTINUE;
}

SDL_AppResult appIterate(void* state) {
    auto* program = static_cast<Program*>(state);
    SDL_SetRenderDrawColor(program->renderer, 0, 0, 0, 255);
    SDL_RenderClear(program->renderer);
    SDL_RenderPresent(program->renderer);
    if (program->framesLeft > 0 && --program->framesLeft == 0) return SDL_APP_SUCCESS;
    return SDL_APP_CONTINUE;
}

SDL_AppResult appEvent(void*, SDL_Event* event) {
    return event->type == SDL_EVENT_QUIT ? SDL_APP_SUCCESS : SDL_APP_CONTINUE;
}

void appQuit(void* state, SDL_AppResult) {
    auto* program = static_cast<Program*>(state);
    if (program) {
        SDL_DestroyRenderer(program->renderer);
        SDL_DestroyWindow(program->window);
        delete program;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The real argc/argv go to SDL so that the command line reaches the program.
    return SDL_EnterAppMainCallbacks(argc, argv, appInit, appIterate, appEvent, appQuit);
}
