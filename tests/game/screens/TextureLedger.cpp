#include "TextureLedger.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The live ledger's textures, while one lives.
bool ledgerOpen = false;
std::vector<SDL_Texture*> liveTextures;

SDL_Texture* noted(SDL_Texture* texture) {
    if (texture && ledgerOpen) liveTextures.push_back(texture);
    return texture;
}

}  // namespace

// The linker's names for SDL's own functions and for the ones the program's
// calls reach instead.
extern "C" {
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* renderer, SDL_PixelFormat format, SDL_TextureAccess access,
                                      int width, int height);
SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
void __real_SDL_DestroyTexture(SDL_Texture* texture);

SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* renderer, SDL_PixelFormat format, SDL_TextureAccess access,
                                      int width, int height) {
    return noted(__real_SDL_CreateTexture(renderer, format, access, width, height));
}

SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    return noted(__real_SDL_CreateTextureFromSurface(renderer, surface));
}

void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    std::erase(liveTextures, texture);
    __real_SDL_DestroyTexture(texture);
}
}

namespace testsupport {

TextureLedger::TextureLedger() {
    EXPECT_FALSE(ledgerOpen) << "one ledger at a time";
    ledgerOpen = true;
    liveTextures.clear();
}

TextureLedger::~TextureLedger() {
    ledgerOpen = false;
    liveTextures.clear();
}

std::vector<SDL_Texture*> TextureLedger::live() const { return liveTextures; }

void TextureLedger::spoilTargets(SDL_Renderer* renderer) const {
    // Each target keeps its own viewport, scale and clip: those of the
    // current one come back with it.
    SDL_Texture* const current = SDL_GetRenderTarget(renderer);
    for (SDL_Texture* texture : liveTextures) {
        if (SDL_GetRendererFromTexture(texture) != renderer ||
            SDL_GetNumberProperty(SDL_GetTextureProperties(texture), SDL_PROP_TEXTURE_ACCESS_NUMBER, -1) !=
                SDL_TEXTUREACCESS_TARGET)
            continue;
        SDL_SetRenderTarget(renderer, texture);
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderTarget(renderer, current);
}

}  // namespace testsupport
