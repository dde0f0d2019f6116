#pragma once
// Reference renders: the first frame of a movie's main timeline drawn with
// the rasteriser, and by the engine from the movie's import, compared with
// the stage as a Flash player drew it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "RgbaImage.h"
#include "Fixtures.h"
#include "Swf.h"

namespace reference {

using testsupport::RgbaImage;

struct Render {
    RgbaImage image;
    std::string error;      // why nothing was drawn
    bool canvasOk = false;  // the rasteriser's Cairo context ended without an error
};

// Frame 0 of the main timeline over the stage's background colour, drawn at
// `scale` image pixels per stage pixel and box-filtered down to one; without
// `antialias`, every pixel is wholly in or out of what covers it.
Render renderFirstFrame(const std::filesystem::path& swfPath, int scale, bool antialias);

// Imports the movie into `out` as a supported game would be; returns the
// game's folder, or empty with `error` set.
std::string importMovie(const std::filesystem::path& swfPath, const testsupport::TempDir& out, std::string& error);

// The same frame as the game program draws it: the movie imported, its
// symbols.bin, shape pictures and text.json loaded into the engine's stores, and the
// main timeline rendered with masks on a window of the stage's size with the
// named SDL renderer. Without `antialias`, the shape pictures are drawn
// again at one pixel per stage pixel with hard edges, and drawn from there.
Render renderWithEngine(const std::filesystem::path& swfPath, const char* rendererName, bool antialias);

// SetBackgroundColor as 0xRRGGBB, white when the movie sets none.
uint32_t backgroundRgb(const swfimport::Swf& swf);

// The stage in its background colour alone, at one pixel per stage pixel:
// what a render that draws nothing of the movie gives. Empty when the movie
// cannot be read.
RgbaImage blankStage(const std::filesystem::path& swfPath);

struct Comparison {
    size_t outside = 0;  // pixels with a channel off by more than the tolerance
    size_t total = 0;
    double share() const { return total ? double(outside) / double(total) : 1.0; }
};

// Compares `actual` with the same-sized region of `expected` whose top-left
// corner is at (offsetX, offsetY). With `difference`, also draws the
// outliers in red over a faded copy of the expected image.
Comparison compare(const RgbaImage& actual, const RgbaImage& expected, int tolerance, int offsetX = 0,
                   int offsetY = 0, RgbaImage* difference = nullptr);

// The per-channel tolerance a reference folder's test.toml allows; 0 when it
// names none.
int tomlTolerance(const std::filesystem::path& toml);

// Whether a reference folder's test.toml has the player draw at low quality,
// without anti-aliasing; false when the file or the setting is missing.
bool tomlLowQuality(const std::filesystem::path& toml);

}  // namespace reference
