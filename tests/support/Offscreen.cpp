/*
 * Gives tests a hidden window to draw in and a folder of game files to load from. A test makes an
 * OffscreenRenderer, checks that it converts to true, draws to the window or to a texture from
 * target(), and calls read() to get the current target's pixels as an RgbaImage. GameFolder's
 * picture writers build a path from id and scale and share one helper that saves the PNG.
 */
#include "Offscreen.h"

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace testsupport {

OffscreenRenderer::OffscreenRenderer(const char* rendererName, int width, int height) {
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        ADD_FAILURE() << "SDL video: " << SDL_GetError();
        return;
    }
    // The software renderer's window keeps its pixels in plain memory rather
    // than presenting them through OpenGL, so its tests load no GL driver.
    if (std::string_view(rendererName) == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("test", width, height, SDL_WINDOW_HIDDEN);
    if (window_) renderer_ = SDL_CreateRenderer(window_, rendererName);
    // A window that could not be made ends here too, since renderer_ is then still null.
    if (!renderer_) {
        ADD_FAILURE() << "renderer " << rendererName << ": " << SDL_GetError();
        return;
    }
    // Until the first present, SDL 3.2 draws the first batch under a logical
    // presentation without the letterbox offset.
    SDL_RenderPresent(renderer_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer goes before the window it draws to, and takes the textures made by target()
    // with it, so those pointers must not be used afterwards.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The new texture stays the current target after the return, so later drawing and read() go to it
// until the test sets another. A failed creation is reported but does not stop the test.
SDL_Texture* OffscreenRenderer::target(int width, int height, std::array<uint8_t, 4> clear) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
    EXPECT_NE(texture, nullptr) << SDL_GetError();
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawColor(renderer_, clear[0], clear[1], clear[2], clear[3]);
    SDL_RenderClear(renderer_);
    return texture;
}

RgbaImage OffscreenRenderer::read() const {
    // Queued drawing would otherwise take the presentation switched off below.
    SDL_FlushRenderer(renderer_);
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    SDL_GetRenderLogicalPresentation(renderer_, &w, &h, &mode);
    // With a logical presentation set, the read would not be sure to cover the whole output, so it
    // is switched off for the read alone.
    SDL_SetRenderLogicalPresentation(renderer_, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    SDL_Surface* read = SDL_RenderReadPixels(renderer_, nullptr);
    // Restored before the null check, so a failed read also leaves the renderer as the test had
    // set it.
    SDL_SetRenderLogicalPresentation(renderer_, w, h, mode);
    if (!read) {
        ADD_FAILURE() << "read-back: " << SDL_GetError();
        return {};
    }
    RgbaImage image = imageOf(read);
    SDL_DestroySurface(read);
    return image;
}

// The caller keeps ownership of the surface passed in; only the converted copy is freed here. A
// null surface counts as a failed conversion.
RgbaImage imageOf(SDL_Surface* surface) {
    SDL_Surface* rgba = surface ? SDL_ConvertSurface(surface, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (!rgba) {
        ADD_FAILURE() << "read-back: " << SDL_GetError();
        return {};
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the pitch may be larger than width * 4, and the
        // image must hold no padding.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        image.rgba.insert(image.rgba.end(), row, row + size_t(rgba->w) * 4);
    }
    SDL_DestroySurface(rgba);
    return image;
}

// The limit is inclusive and alpha counts like the colours: with a tolerance of 2, 100 against 102
// passes and 100 against 103 does not.
bool near(std::array<uint8_t, 4> actual, std::array<uint8_t, 4> expected, int tolerance) {
    for (size_t c = 0; c < 4; ++c)
        if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) return false;
    return true;
}

void GameFolder::picture(const std::filesystem::path& folder, const std::string& file, const RgbaImage& image) const {
    const auto dir = dir_.path() / folder;
    std::filesystem::create_directories(dir);
    // ASSERT_TRUE leaves only this helper, so after a failed save the test is marked failed but
    // its own body runs on.
    ASSERT_TRUE(savePng(image, dir / file));
}

void GameFolder::shape(uint16_t id, const RgbaImage& image, int scale) const {
    picture(std::filesystem::path("shapes") / (std::to_string(scale) + "x"), std::to_string(id) + ".png", image);
}

void GameFolder::scaledShape(uint16_t id, uint16_t number, const RgbaImage& image, int scale) const {
    picture(std::filesystem::path("shapes") / (std::to_string(scale) + "x"),
            std::to_string(id) + "." + std::to_string(number) + ".png", image);
}

void GameFolder::maskShape(uint16_t id, const RgbaImage& image, int scale) const {
    picture(std::filesystem::path("shapes") / (std::to_string(scale) + "x"), std::to_string(id) + ".mask.png", image);
}

void GameFolder::shapeList(const std::string& name, const std::string& text, int scale) const {
    writeText(dir_.path() / "shapes" / (std::to_string(scale) + "x") / name, text);
}

void GameFolder::sheetFile(const std::string& folder, const std::string& file, const RgbaImage& image) const {
    picture(std::filesystem::path("sheets") / folder, file, image);
}

void GameFolder::sheetIndex(const std::string& text) const { writeText(dir_.path() / "sheets" / "index.txt", text); }

void GameFolder::textJson(const std::string& text) const { writeText(dir_.path() / "text.json", text); }

void GameFolder::fontPage(uint16_t id, const RgbaImage& image, int scale) const {
    picture(std::filesystem::path("fonts") / (std::to_string(scale) + "x"), std::to_string(id) + ".png", image);
}

// std::to_string takes each byte as an integer, where streaming a uint8_t would print it as a
// character.
std::string describe(std::array<uint8_t, 4> pixel) {
    return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ", " +
           std::to_string(pixel[3]) + ")";
}

}  // namespace testsupport
