/*
 * Counts large SDL allocations by putting wrappers in place of SDL's memory functions; they note
 * the requested size and pass the call to the saved originals. The state is file-wide because
 * SDL's callbacks take no user data, so two counts cannot overlap.
 */
#include "SurfaceCount.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;
size_t countedBlocks = 0;
size_t smallestBlock = 0;

void noteBlock(size_t size) {
    if (size >= smallestBlock) ++countedBlocks;
}

// SDL's own allocator does the work: what was allocated before the count
// began is freed the same way.
void* SDLCALL countingMalloc(size_t size) {
    noteBlock(size);
    return sdlMalloc(size);
}
void* SDLCALL countingCalloc(size_t count, size_t size) {
    noteBlock(count * size);
    return sdlCalloc(count, size);
}
void* SDLCALL countingRealloc(void* block, size_t size) {
    // A resize counts by its new size, even when the block was counted before.
    noteBlock(size);
    return sdlRealloc(block, size);
}

}  // namespace

SurfaceCount::SurfaceCount(size_t smallest) {
    EXPECT_EQ(sdlMalloc, nullptr) << "one count at a time";
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    countedBlocks = 0;
    smallestBlock = smallest;
    SDL_SetMemoryFunctions(countingMalloc, countingCalloc, countingRealloc, sdlFree);
}

SurfaceCount::~SurfaceCount() {
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
    // Null means that no count is running, which the constructor checks.
    sdlMalloc = nullptr;
}

size_t SurfaceCount::blocks() const { return countedBlocks; }

}  // namespace testsupport
