#pragma once
// Saving pixels read back from the renderer as PNG files (captures and
// exported sheets).

#include <string>

struct SDL_Surface;

namespace engine {

// Writes `surface` to `path` as an 8-bit RGBA PNG. False, with SDL's error
// text saying why, when the pixels cannot be converted or the file cannot be
// written completely, or when `path` names something other than a regular
// file (a folder, a pipe, a device).
bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
