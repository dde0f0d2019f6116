#pragma once
// SDL's memory, its large blocks with their pages made at once.
//
// A fresh block of memory gets its pages from the system one fault at a
// time, the first time each is written. SDL's largest blocks are pixels
// written whole at once: the window's own (cleared for the first frame) and
// each texture of the software renderer (cleared when made). On a virtual
// machine a fault can cost 15 µs, so the window's pixels cost about 17 ms
// before the first frame, and a glyph page's texture 5 ms before the game
// picker's first screen. Asked for in one call, the same pages take half
// that time.

namespace engine {

// On Linux, gives SDL memory functions that ask the system for the pages of
// blocks of 256 KiB or more as soon as they are allocated (a kernel before
// 5.14 cannot: they are then made one fault at a time, as before); nothing
// elsewhere. Call it first, before anything else of SDL.
void usePrefaultingAllocator();

}  // namespace engine
