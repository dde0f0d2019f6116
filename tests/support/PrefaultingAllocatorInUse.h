#pragma once
// SDL given the game program's memory functions while it lives, and SDL's
// own ones again after. Both take their blocks from the C library's
// allocator, so a block made by one may be freed by the other. For test
// programs that link the shell (engine/app).

#include <SDL3/SDL_stdinc.h>

#include "PrefaultingAllocator.h"

namespace testsupport {

class PrefaultingAllocatorInUse {
public:
    PrefaultingAllocatorInUse() {
        SDL_GetOriginalMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        engine::usePrefaultingAllocator();
    }
    ~PrefaultingAllocatorInUse() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    PrefaultingAllocatorInUse(const PrefaultingAllocatorInUse&) = delete;
    PrefaultingAllocatorInUse& operator=(const PrefaultingAllocatorInUse&) = delete;

private:
    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
};

}  // namespace testsupport
