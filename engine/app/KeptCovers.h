#pragma once
// The game picker's covers kept as pixels from one start to the next. A
// cover is drawn from its game's splash screen (the game's symbols, shapes
// and texts read, the screen played for two seconds), which takes longer
// than the rest of a start; kept, the next start shows it in its first
// screen. A game's file, "covers/<id>.cover" in the preference folder, holds
// the last cover made for it and what it was made from: the game's folder
// and its import (the manifest's bytes and time, the symbols' size and
// time), the program's build, the renderer, and the output's and the
// stage's sizes. A cover is taken from it only for the same origin.
//
// The pixels are kept as they are, not compressed: inflating them would
// cost the first screen more than reading them does.

#include <SDL3/SDL_render.h>
#include <SDL3/SDL_surface.h>

#include <cstdint>
#include <string>

namespace engine {

// The most bytes a cover's pixels may take to be kept (a 4K output's take 17 MB).
constexpr uint64_t kMaxKeptCoverBytes = uint64_t(32) << 20;

// What a cover made now for the game in `gameDir` on `renderer`, its stage
// `logicalWidth` x `logicalHeight`, is made from.
std::string coverOrigin(const std::string& gameDir, SDL_Renderer* renderer, int logicalWidth, int logicalHeight);

// The file of game `id`'s kept cover; empty without a preference folder.
std::string keptCoverPath(const std::string& id);

// The cover kept in `path` for `origin`: its pixels as they were kept, in
// their format. Null when no file is there, it was kept for another origin,
// or it is not one whole cover (which the log then tells).
SDL_Surface* loadKeptCover(const std::string& path, const std::string& origin);

// Keeps `cover` in `path` for `origin` in place of what was kept there.
// False, with SDL's error text saying why, when it cannot be written or its
// pixels are not four bytes each or larger than kMaxKeptCoverBytes.
bool keepCover(const std::string& path, const std::string& origin, SDL_Surface* cover);

}  // namespace engine
