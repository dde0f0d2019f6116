#pragma once
// SDL's memory, its large blocks with their pages made at once.
//
// A fresh block of memory gets its pages from the system one fault at a
// time, the first time each is written. SDL's largest blocks are pixels
// written whole at once: the window's own (cleared for the first frame) and
// each texture of the software renderer (cleared when made), both before the
// first frame. Asked for in one call, the same pages cost a fraction of
// their faults, and as huge pages, where the system gives them on request,
// a fraction of that again (docs/benchmarks.md#page-faults).

#include <cstddef>
#include <cstdint>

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

// With glibc 2.33 or later, keeps the memory that the program frees for its
// next allocations instead of giving it back to the system at once: blocks
// up to 32 MiB come from the heap, not each from a mapping of its own, and
// the heap keeps up to 128 MiB free at its end. A level frees its pictures
// when the next starts and that one makes pictures of the same sizes: given
// back, their pages would be faulted in anew, and a second level would start
// slower than the first (docs/benchmarks.md). Nothing elsewhere, nor with
// an older glibc, which cannot say how much is kept (mallinfo2 came with
// 2.33) and so could not give it back over a bound (`FreedMemory`): glibc's
// own thresholds then give it back as they do. Call it first, before
// anything else allocates.
void keepFreedMemory();

// With glibc 2.33 or later, gives the system back the whole pages of the
// memory freed and kept (the heaps' free ends and the free pages within
// them) once the process holds more than `bound` bytes beyond its live
// blocks than it did at the first look, or than once it last gave back.
// What is kept is reused only by blocks that fit where it lies: without
// this, a run of levels whose pictures differ in size keeps each level's
// leftovers beside the next one's, and the process grows level after level,
// and a screen that makes and frees large pictures keeps each one's place
// beside the next's. Given back at every look, the scratch that a level's
// start frees and the next start reuses would be faulted in anew at each
// start: the first look at a level's first frame keeps what that start left
// free as the level kept from then on. Nothing elsewhere.
class FreedMemory {
public:
    // What the game program keeps beyond that level.
    static constexpr size_t kProgramBound = size_t(8) << 20;

    explicit FreedMemory(size_t bound) : bound_(bound) {}
    // Whether it gave memory back.
    bool giveBackOverBound();
    // The same at a level's first frame: the first time, what the process
    // holds then beside its live blocks, if more than before, is kept as
    // the level from then on, and nothing is given back.
    bool giveBackOverBoundAtLevel();
    // How many times it looked, by either.
    uint64_t looks() const { return looks_; }

private:
    size_t bound_;
    uint64_t looks_ = 0;
    bool looked_ = false;
    bool lookedAtLevel_ = false;
    // What the process held beside its live blocks at the first look, the
    // first level's, or once it last gave back.
    size_t heldBefore_ = 0;
};

}  // namespace engine
