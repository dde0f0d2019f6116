#pragma once
// The textures the program makes and has not destroyed, while a ledger
// lives. The linker sends the program's calls of SDL's functions that make
// and destroy textures through the ledger (a test program that uses it
// links with the options that ombrin_texture_ledger_options gives), so that
// a test can take from the program what a reset of the renderer takes and
// tell which textures it made anew. One ledger at a time; main thread only.

#include <SDL3/SDL.h>

#include <vector>

namespace testsupport {

class TextureLedger {
public:
    TextureLedger();
    ~TextureLedger();
    TextureLedger(const TextureLedger&) = delete;
    TextureLedger& operator=(const TextureLedger&) = delete;

    // The textures made since the ledger began and not destroyed, oldest first.
    std::vector<SDL_Texture*> live() const;
    // Fills every render target of the renderer with magenta, which no frame
    // shows: the pixels of render targets are undefined after a reset of them.
    void spoilTargets(SDL_Renderer* renderer) const;
};

}  // namespace testsupport
