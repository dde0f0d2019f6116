#include "PrefaultingAllocator.h"

#include <SDL3/SDL_stdinc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)

namespace {

constexpr size_t kLargeBlock = size_t(256) << 10;

// The whole pages of the `size` bytes at `block` made present and writable.
// A failure leaves them to be made one fault at a time, as without it.
void* prefaulted(void* block, size_t size) {
    if (block && size >= kLargeBlock) {
        const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + pageSize - 1) & ~(pageSize - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(pageSize - 1);
        if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
    return block;
}

void* allocate(size_t size) { return prefaulted(std::malloc(size), size); }

void* allocateCleared(size_t count, size_t size) {
    void* block = std::calloc(count, size);
    // calloc has checked that the product fits.
    return prefaulted(block, block ? count * size : 0);
}

void* reallocate(void* block, size_t size) { return prefaulted(std::realloc(block, size), size); }

void release(void* block) { std::free(block); }

}  // namespace

void usePrefaultingAllocator() { SDL_SetMemoryFunctions(allocate, allocateCleared, reallocate, release); }

#else

void usePrefaultingAllocator() {}

#endif

void keepFreedMemory() {
#if defined(__GLIBC__)
    // Set, the thresholds no longer follow the blocks freed, as glibc's own
    // do: its mapping threshold rises only after such a block was given back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace engine
