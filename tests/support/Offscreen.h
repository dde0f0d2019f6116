#pragma once
// Drawing in tests: an offscreen window with one of SDL's renderers, render
// targets to draw into, read-back of what was drawn, and game folders holding
// the shape pictures, sheets, fonts and texts that the engine loads.

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "RgbaImage.h"

namespace testsupport {

// The renderers the engine must draw the same with: OpenGL (Mesa) and SDL's
// software renderer. Tests run once per renderer end in its name.
inline const char* const kRendererNames[] = {"opengl", "software"};
inline std::string rendererName(const testing::TestParamInfo<const char*>& info) { return info.param; }

class OffscreenRenderer {
public:
    // A hidden window of `width` x `height` pixels; fails the test when the
    // renderer cannot be made.
    OffscreenRenderer(const char* rendererName, int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    explicit operator bool() const { return renderer_ != nullptr; }

    // A render target of that size, cleared to `clear` and made current; the
    // renderer owns it.
    SDL_Texture* target(int width, int height, std::array<uint8_t, 4> clear = {0, 0, 0, 0});

    // Every pixel of the current target as bytes red, green, blue, alpha (a
    // texture target holds premultiplied colour). For the window, the whole
    // output, whatever logical presentation is set.
    RgbaImage read() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// A surface's pixels as straight RGBA (a window's own pixels, or what was
// read back); a failure of the test and an empty image when they cannot be converted.
RgbaImage imageOf(SDL_Surface* surface);

// True when every channel of `actual` is within `tolerance` of `expected`.
bool near(std::array<uint8_t, 4> actual, std::array<uint8_t, 4> expected, int tolerance = 2);

// An imported game's folder with only what a test writes into it.
class GameFolder {
public:
    std::string path() const { return dir_.str(); }
    // shapes/<scale>x/<id>.png
    void shape(uint16_t id, const RgbaImage& image, int scale = 2) const;
    // shapes/<scale>x/<id>.<picture>.png, a picture drawn at scale
    void scaledShape(uint16_t id, uint16_t picture, const RgbaImage& image, int scale = 2) const;
    // shapes/<scale>x/<id>.mask.png, the outline picture of a shape that masks show
    void maskShape(uint16_t id, const RgbaImage& image, int scale = 2) const;
    // shapes/<scale>x/<name>: origins.txt, scaled.txt, snapped.txt
    void shapeList(const std::string& name, const std::string& text, int scale = 2) const;
    // sheets/<folder>/<file>
    void sheetFile(const std::string& folder, const std::string& file, const RgbaImage& image) const;
    void sheetIndex(const std::string& text) const;
    // text.json
    void textJson(const std::string& text) const;
    // fonts/<scale>x/<id>.png
    void fontPage(uint16_t id, const RgbaImage& image, int scale = 2) const;

private:
    // <folder>/<file> inside the game's folder.
    void picture(const std::filesystem::path& folder, const std::string& file, const RgbaImage& image) const;

    TempDir dir_;
};

// "(r, g, b, a)" for failure messages.
std::string describe(std::array<uint8_t, 4> pixel);

}  // namespace testsupport
