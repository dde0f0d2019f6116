#pragma once
// The game picker's font, read while the window is being made: the font
// table of the first imported game's text.json and the file of the glyph
// page of the font the picker draws in, read on a thread of its own. The
// page is decoded once taken, on a thread of its own while the picker lays
// out its first screen, into the texture's own pixels on the software
// renderer: a buffer of its own would be fresh memory, whose faults beside
// those of the window being made hold the first frame up longer than the
// decoding takes.

#include <SDL3/SDL_render.h>

#include <optional>
#include <string>
#include <thread>

#include "ImageFile.h"
#include "TextRenderer.h"

namespace engine {

// Reads into `text` the fonts of the first game folder of `dataDir`, in the
// picker's order, that has them; false when none has.
bool loadLauncherFonts(SDL_Renderer* renderer, TextRenderer& text, const std::string& dataDir);

class LauncherFont {
public:
    LauncherFont() = default;
    // Waits for the thread.
    ~LauncherFont();
    LauncherFont(const LauncherFont&) = delete;
    LauncherFont& operator=(const LauncherFont&) = delete;

    // Starts reading the fonts of `dataDir` and the picker's glyph page;
    // nothing when it was started before.
    void start(std::string dataDir);
    // Waits for what start read and gives it to `text`: its fonts, and the
    // picker's page to be decoded from now on, charged when first drawn. False when it
    // was not started, was taken already or found no fonts; the caller then
    // reads them itself.
    bool take(SDL_Renderer* renderer, TextRenderer& text);

private:
    void read();

    std::string dataDir_;
    std::thread thread_;
    bool started_ = false, taken_ = false;
    // Written by the thread, read once it is joined.
    TextRenderer fonts_;
    bool found_ = false;
    std::optional<uint16_t> pageId_;
    std::optional<EncodedImage> page_;
};

}  // namespace engine
