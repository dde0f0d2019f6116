#include "PrefaultingAllocator.h"

#include <SDL3/SDL_stdinc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#endif

namespace engine {

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)

namespace {

constexpr size_t kLargeBlock = size_t(256) << 10;
// The size of a huge page on x86-64 and 64-bit ARM with 4 KiB pages.
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// The whole pages of the `size` bytes at `block` within `alignment`.
std::pair<uintptr_t, uintptr_t> wholePages(const void* block, size_t size, uintptr_t alignment) {
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + alignment - 1) & ~(alignment - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(alignment - 1);
    return {start, std::max(start, end)};
}

// The whole pages of the `size` bytes at `block` made present and writable,
// those of whole huge pages within it as huge pages where the system gives
// them on request: one fault and one clearing of 2 MiB instead of 512 of
// each. A failure leaves them to be made one fault at a time, as without it.
void* prefaulted(void* block, size_t size) {
    if (block && size >= kLargeBlock) {
        const auto [hugeStart, hugeEnd] = wholePages(block, size, kHugePage);
        if (hugeEnd > hugeStart) madvise(reinterpret_cast<void*>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
        const auto [start, end] = wholePages(block, size, uintptr_t(sysconf(_SC_PAGESIZE)));
        if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
    return block;
}

// A block of at least a huge page starts on one, so that all but its last
// part of a huge page is made of huge pages (a picture of 4.6 MB placed
// anywhere has up to 2.6 MB outside its whole huge pages, each of whose small
// pages faults on its own). Its size is not rounded up to whole huge pages:
// the pages past its end would be made, cleared and kept for nothing, and
// the heap's blocks placed after them in huge pages too.
void* allocate(size_t size) {
    void* block = nullptr;
    if (size < kHugePage || posix_memalign(&block, kHugePage, size) != 0) block = std::malloc(size);
    return prefaulted(block, size);
}

// Not placed on a huge page: calloc clears only what the system did not
// clear already, and a block placed so would be cleared again whole.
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
#if defined(OMBRIN_HAVE_MALLINFO2)
    // Set, the thresholds no longer follow the blocks freed, as glibc's own
    // do: its mapping threshold rises only after such a block was given back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

#if defined(OMBRIN_HAVE_MALLINFO2)

namespace {

// The bytes the process holds beside its live blocks: its code, the
// libraries' and the drivers' own memory, and the memory freed and kept
// whose pages are still there. 0 when the system does not say.
size_t heldBesideLiveBlocks() {
    const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0) return 0;
    char text[128];
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    if (length <= 0) return 0;
    text[length] = '\0';
    unsigned long long size = 0, residentPages = 0;
    if (std::sscanf(text, "%llu %llu", &size, &residentPages) != 2) return 0;
    const size_t resident = size_t(residentPages) * size_t(sysconf(_SC_PAGESIZE));
    const struct mallinfo2 heap = mallinfo2();
    const size_t live = heap.uordblks + heap.hblkhd;
    return resident > live ? resident - live : 0;
}

}  // namespace

bool FreedMemory::giveBackOverBound() {
    ++looks_;
    const size_t beside = heldBesideLiveBlocks();
    if (!looked_) {
        looked_ = true;
        heldBefore_ = beside;
        return false;
    }
    if (beside <= heldBefore_ + bound_) return false;
    malloc_trim(0);
    heldBefore_ = heldBesideLiveBlocks();
    return true;
}

bool FreedMemory::giveBackOverBoundAtLevel() {
    if (lookedAtLevel_) return giveBackOverBound();
    ++looks_;
    lookedAtLevel_ = looked_ = true;
    heldBefore_ = std::max(heldBefore_, heldBesideLiveBlocks());
    return false;
}

#else

bool FreedMemory::giveBackOverBound() {
    ++looks_;
    return false;
}

bool FreedMemory::giveBackOverBoundAtLevel() {
    ++looks_;
    return false;
}

#endif

}  // namespace engine
