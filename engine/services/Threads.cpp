#include "Threads.h"

#include <system_error>

#include <SDL3/SDL_thread.h>

namespace engine {

bool startOrRun(std::thread& thread, const std::function<void()>& work) {
    try {
        thread = std::thread([work] {
            work();
            // SDL keeps its error text per thread, freed only with its own threads'.
            SDL_CleanupTLS();
        });
        return true;
    } catch (const std::system_error&) {
        work();
        return false;
    }
}

}  // namespace engine
