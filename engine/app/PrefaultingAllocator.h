#pragma once
// SDL's memory, its large blocks with their pages made at once.
//
// A fresh block of memory gets its pages from the system one fault at a
// time, the first time each is written. SDL's largest blocks are pixels
// written whole at once: the window's own (cleared for the first frame) and
// each texture of the software renderer (cleared when made), both before the
// first frame. Asked for in one call, the same pages cost a fraction of
// their faults (docs/benchmarks.md, Start-up), and as huge pages, where the
// system gives them on request, a fraction of that again.

#include <cstddef>

namespace engine {

// On Linux, gives SDL memory functions that ask the system for the pages of
// blocks of 256 KiB or more as soon as they are allocated (a kernel before
// 5.14 cannot: they are then made one fault at a time, as before), those of
// each whole 2 MiB within such a block marked to be huge pages (which the
// system gives when transparent huge pages are on, always or on request). A
// block of 2 MiB or more starts on a huge page, all of it but its last part
// of one made of huge pages; none is rounded up to whole huge pages, which
// would make, clear and keep pages that nothing uses. A cleared block is
// cleared by calloc, which leaves alone what the system has just cleared.
// Nothing elsewhere. Call it first, before anything else of SDL.
void usePrefaultingAllocator();

// With glibc, keeps the memory that the program frees for its next
// allocations instead of giving it back to the system at once: blocks up to
// 32 MiB come from the heap, not each from a mapping of its own, and the
// heap keeps up to 128 MiB free at its end. A level frees its pictures when
// the next starts and that one makes pictures of the same sizes: given back,
// their pages would be faulted in anew, and a second level would start
// slower than the first (docs/benchmarks.md). Nothing elsewhere.
// Call it first, before anything else allocates.
void keepFreedMemory();

// With glibc on Linux, gives the system back the whole pages of the memory
// freed and kept (the heaps' free ends and the free pages within them) once
// the process holds more than `bound` bytes beyond its live blocks than it
// did the first time it was asked, or than once it last gave back. What is
// kept is reused only by blocks that fit where it lies: without this, a run
// of levels whose pictures differ in size keeps each level's leftovers
// beside the next one's, and the process grows level after level. Given
// back at every call, the scratch that a level's start frees and the next
// start reuses would be faulted in anew at each start: the first call, once
// the first level has started, keeps what that start left free as the
// level kept from then on. Nothing elsewhere.
class FreedMemory {
public:
    explicit FreedMemory(size_t bound) : bound_(bound) {}
    // Whether it gave memory back.
    bool giveBackOverBound();

private:
    size_t bound_;
    bool looked_ = false;
    // What the process held beside its live blocks at the first call, or
    // once it last gave back.
    size_t heldBefore_ = 0;
};

}  // namespace engine
