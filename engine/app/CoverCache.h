#pragma once
// The game picker's cover cache: covers stored as pixels from one start to
// the next. A cover is drawn from its game's splash screen (the game's
// symbols, shapes and texts read, the screen played for two seconds), which
// takes longer than the rest of a start; cached, the next start shows it in
// its first screen. A game's file, "covers/<id>.cover" in the preference
// folder, holds the last cover made for it and its cache key, what it was
// made from: the game's folder and its import (the manifest's bytes and
// time, the symbols' size and time), the program's build, the renderer, and
// the output's and the stage's sizes. A cover is taken from it only for the
// same key.
//
// The pixels are stored as they are, not compressed: inflating them would
// cost the first screen more than reading them does.
//
// The picker's whole screen is cached in such a file too ("covers/picker.screen"),
// for the key App::pickerScreenKey gives: it is shown in place of the
// first screen drawn, and the picker's fonts, covers and backdrop are made
// after it.

#include <SDL3/SDL_render.h>
#include <SDL3/SDL_surface.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The most bytes a cover's pixels may take to be cached (a 4K output's take 17 MB).
constexpr uint64_t kMaxCachedCoverBytes = uint64_t(32) << 20;

// The cache key of a cover made now for the game in `gameDir` on
// `renderer`, its stage `logicalWidth` x `logicalHeight`: what it is made from.
std::string coverKey(const std::string& gameDir, SDL_Renderer* renderer, int logicalWidth, int logicalHeight);

// The cache key of a screen of the picker cached now on `renderer`, what it
// is drawn from: the program's build, the renderer and its output, and
// `shown`, all else it shows.
std::string screenKey(SDL_Renderer* renderer, const std::string& shown);

// A file's size and time of its last change, or "none" when it has none.
std::string pathStamp(const std::string& path);

// A 64-bit digest of `text` in 16 hexadecimal digits: a cache key of
// bounded length for what may be long.
std::string digestOf(std::string_view text);

// The file of game `id`'s cached cover; empty without a preference folder.
std::string cachedCoverPath(const std::string& id);
// The file of the picker's cached screen; empty without a preference folder.
std::string cachedScreenPath();

// Where a cached picture's rows go: the first one's pixels and the bytes from
// one row to the next. No pixels: there is no room for them.
struct PixelRows {
    uint8_t* pixels = nullptr;
    size_t pitch = 0;
};
using PlacePixels = std::function<PixelRows(int width, int height, SDL_PixelFormat format)>;

// Reads the picture cached in `path` for `key`, at most `most` pixels wide
// and high (what shows it), into the rows `place` gives for its size and
// format. False when no file is there, it was cached for another key, or it
// is not one whole picture or larger than `most` (which the log then tells):
// the rows given may then hold part of it. No rows are asked for a picture
// whose header is refused.
bool loadCachedPicture(const std::string& path, const std::string& key, SDL_Point most, const PlacePixels& place);

// The cover cached in `path` for `key`, at most `most` pixels wide and
// high: its pixels as they were cached, in their format. Null when no file is
// there, it was cached for another key, or it is not one whole cover of
// that size at most (which the log then tells).
SDL_Surface* loadCachedCover(const std::string& path, const std::string& key, SDL_Point most);

// Whether the two surfaces hold the same pixels in the same format.
bool samePixels(SDL_Surface* a, SDL_Surface* b);

// Caches `cover` in `path` for `key` in place of what was cached there.
// False, with SDL's error text saying why, when it cannot be written or its
// pixels are not four bytes each or larger than kMaxCachedCoverBytes.
bool cacheCover(const std::string& path, const std::string& key, SDL_Surface* cover);

}  // namespace engine
