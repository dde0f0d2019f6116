// The game picker's screen cached from one start to the next. Its first
// screen drawn waits for the fonts' page, the covers' pixels, the backdrop
// worked out from them and every card and text drawn; a start whose picker
// would draw what an earlier one cached shows those pixels instead, and
// makes the rest for the frames after. The first still picker with its
// covers of every run is compared with what is cached, and cached in its
// place where the two differ, so that no fault in what the cache key names
// outlives one frame of one start.
#include <SDL3/SDL.h>

#include <utility>

#include "App.h"
#include "CoverCache.h"
#include "Launcher.h"
#include "Paths.h"
#include "Primitives.h"

namespace engine {

bool App::pickerAlone() const {
    return session_.mode == AppMode::Launcher && panels_.launcher && !panels_.launcher->animating() &&
           !panels_.options.open && !panels_.saveNotice.shown() && !session_.settings.show_overlay;
}

std::string App::pickerScreenKey(bool coversTaken) const {
    const Launcher& launcher = *panels_.launcher;
    // The fonts are those of the first game's folder that has them, in the
    // picker's order, taken after a cached screen is shown: their files'
    // stamps say which, as an import writes them all anew.
    std::string shown = launcher.shownState() + "\nfonts";
    for (const LauncherCard& card : launcher.cards)
        shown += " " + pathStamp(session_.dataDir + "/" + card.id + "/text.json");
    // A card's cover is the one cached for its game as it is now: the file's
    // stamp says which, its cache key's digest for what. Before the covers are
    // taken, a card is taken to have the one its file holds.
    for (const LauncherCard& card : launcher.cards) {
        if (!card.imported) continue;
        const std::string stamp = coversTaken && !card.cover ? "none" : pathStamp(cachedCoverPath(card.id));
        const std::string key =
            coverKey(session_.dataDir + "/" + card.id, output_.renderer, output_.logicalWidth, output_.logicalHeight);
        shown += "\ncover " + card.id + " " + digestOf(key) + " " + stamp;
    }
    return screenKey(output_.renderer, shown);
}

bool App::takeCachedScreen() {
    // A capture shows what the program draws.
    if (!pickerAlone() || !run_.capturePath.empty()) return false;
    SDL_Renderer* const renderer = output_.renderer;
    SDL_Texture* texture = nullptr;
    bool locked = false;
    SDL_Point output{};
    SDL_GetRenderOutputSize(renderer, &output.x, &output.y);
    const bool read = loadCachedPicture(cachedScreenPath(), pickerScreenKey(false), output,
                                      [&](int width, int height, SDL_PixelFormat format) -> PixelRows {
                                          texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                                                      width, height);
                                          void* pixels = nullptr;
                                          int pitch = 0;
                                          locked = texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch);
                                          if (!locked) return {};
                                          return {static_cast<uint8_t*>(pixels), size_t(pitch)};
                                      });
    if (locked) SDL_UnlockTexture(texture);
    if (!read) {
        if (texture) SDL_DestroyTexture(texture);
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    panels_.cachedScreen = texture;
    panels_.cachedScreenState = panels_.launcher->shownState();
    return true;
}

bool App::showCachedScreen() {
    SDL_Renderer* const renderer = output_.renderer;
    SDL_Texture* const texture = std::exchange(panels_.cachedScreen, nullptr);
    int width = 0, height = 0;
    SDL_GetRenderOutputSize(renderer, &width, &height);
    float textureWidth = 0, textureHeight = 0;
    SDL_GetTextureSize(texture, &textureWidth, &textureHeight);
    // An event since the start may have changed the picker or the window.
    const bool stillShown = pickerAlone() && panels_.launcher->shownState() == panels_.cachedScreenState &&
                            float(width) == textureWidth && float(height) == textureHeight;
    if (stillShown) {
        bool covers = false;
        for (const LauncherCard& card : panels_.launcher->cards)
            if (card.imported && fileExists(cachedCoverPath(card.id))) {
                SDL_Log("Cover %s: in the picker's screen kept from an earlier start", card.id.c_str());
                covers = true;
            }
        inOutputPixels(renderer, [&] { SDL_RenderTexture(renderer, texture, nullptr, nullptr); });
        present(FrameLayout{});
        if (covers) noteCoversShown();
    }
    SDL_DestroyTexture(texture);
    panels_.cachedScreenState.clear();
    takePickerPictures();
    output_.frames.redraw();
    return stillShown;
}

SDL_Surface* App::pickerScreenToKeep(const FrameLayout& frame) {
    // Not the first screen, which the reading would hold up.
    if (panels_.screenChecked || frame.part || output_.frames.framesPresented() == 0 || !pickerAlone() ||
        coversWanted() || panels_.launcher->checkDue() || panels_.launcher->checking())
        return nullptr;
    panels_.screenChecked = true;
    SDL_Renderer* const renderer = output_.renderer;
    SDL_Surface* drawn = nullptr;
    // Read before the frame is presented: after it, a renderer of a graphics
    // device may hold anything where it was drawn.
    inOutputPixels(renderer, [&] { drawn = SDL_RenderReadPixels(renderer, nullptr); });
    return drawn;
}

void App::keepPickerScreen(SDL_Surface* drawn) {
    if (!drawn) return;
    const Uint64 from = SDL_GetTicksNS();
    const std::string path = cachedScreenPath();
    const std::string key = pickerScreenKey(true);
    SDL_Surface* cached = loadCachedCover(path, key, SDL_Point{drawn->w, drawn->h});
    if (cached && samePixels(cached, drawn)) {
        SDL_DestroySurface(cached);
        SDL_DestroySurface(drawn);
        return;
    }
    if (cached) SDL_Log("The picker's kept screen differs from the picker drawn: kept again");
    SDL_DestroySurface(cached);
    if (cacheCover(path, key, drawn))
        SDL_Log("Picker screen kept in %.1f ms", double(SDL_GetTicksNS() - from) / 1e6);
    else
        SDL_Log("Picker screen not kept in %s: %s", shownPath(path).c_str(), SDL_GetError());
    SDL_DestroySurface(drawn);
}

}  // namespace engine
