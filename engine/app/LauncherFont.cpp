#include "LauncherFont.h"

#include <SDL3/SDL.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "ImageFile.h"
#include "Paths.h"
#include "UiText.h"

namespace engine {

bool loadLauncherFonts(SDL_Renderer* renderer, TextRenderer& text, const std::string& dataDir) {
    for (const char* id : {"dk2", "dk3", "dk1"}) {
        const std::string directory = dataDir + "/" + id;
        if (fileExists(directory + "/text.json") && text.loadFonts(renderer, directory)) return true;
    }
    return false;
}

SDL_Surface* argbInPlace(SDL_Surface* decoded) {
    SDL_Surface* argb =
        SDL_CreateSurfaceFrom(decoded->w, decoded->h, SDL_PIXELFORMAT_ARGB8888, decoded->pixels, decoded->pitch);
    // The new surface keeps the decoded one, which owns the pixels, until it goes.
    if (!argb || !SDL_SetPointerPropertyWithCleanup(
                     SDL_GetSurfaceProperties(argb), "ombrin.pixels", decoded,
                     [](void*, void* owner) { SDL_DestroySurface(static_cast<SDL_Surface*>(owner)); }, nullptr)) {
        // The property's cleanup has run when setting it failed.
        if (!argb) SDL_DestroySurface(decoded);
        SDL_DestroySurface(argb);
        return nullptr;
    }
    // Whole words, which the compiler turns into vector instructions for
    // several pixels at once: in little-endian words red and blue change
    // places, in big-endian ones alpha moves from the low byte to the high.
    // The surface's fields are read once: a store of bytes could change them,
    // for all the compiler knows, and would hold the loop to a pixel a turn.
    uint8_t* const pixels = static_cast<uint8_t*>(decoded->pixels);
    const size_t width = size_t(decoded->w), height = size_t(decoded->h), pitch = size_t(decoded->pitch);
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + y * pitch;
        for (size_t x = 0; x < width; ++x) {
            uint8_t* p = row + x * 4;
            uint32_t word;
            std::memcpy(&word, p, 4);
            word = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (word & 0xff00ff00u) | (word >> 16 & 0xffu) | (word & 0xffu) << 16
                                                   : word >> 8 | word << 24;
            std::memcpy(p, &word, 4);
        }
    }
    return argb;
}

LauncherFont::~LauncherFont() {
    if (thread_.joinable()) thread_.join();
    if (page_) SDL_DestroySurface(page_);
}

void LauncherFont::start(std::string dataDir) {
    if (started_) return;
    started_ = true;
    dataDir_ = std::move(dataDir);
    thread_ = std::thread([this] {
        read();
        // SDL keeps its error text per thread, freed only with its own threads'.
        SDL_CleanupTLS();
    });
}

void LauncherFont::read() {
    // No renderer: the table alone is read, and no page is loaded by it.
    found_ = loadLauncherFonts(nullptr, fonts_, dataDir_);
    if (!found_) return;
    pageId_ = fonts_.fontIdByName(kUiFontName);
    if (!pageId_) return;
    // Read and judged as the store reads a page; the store charges it when it takes it.
    EncodedImage image;
    SDL_Surface* decoded = readImageFile(fonts_.pagePath(*pageId_), image) ? decodeImage(image) : nullptr;
    if (!decoded) return;
    // In the format both renderers make its texture in, which the software
    // renderer would otherwise convert it to on the main thread; converted
    // where it lies, since a second page of pixels is fresh memory, whose
    // faults hold up the main thread's own while the window is being made.
    page_ = argbInPlace(decoded);
}

bool LauncherFont::take(SDL_Renderer* renderer, TextRenderer& text) {
    if (!thread_.joinable()) return false;
    thread_.join();
    if (!found_) return false;
    text.takeFonts(renderer, fonts_);
    if (pageId_ && page_) text.givePage(*pageId_, std::exchange(page_, nullptr));
    return true;
}

}  // namespace engine
