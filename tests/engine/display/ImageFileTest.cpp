// The pictures of an imported game read from disk: a JPEG whose segments lie
// about their contents never reaches the decoder.
#include "ImageFile.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "RgbaImage.h"

using namespace testsupport;

TEST(ImageFiles, ReadWhatTheDecoderCanSafelyTake) {
    const std::vector<uint8_t> jpeg = jpegImage(24, 16);
    const std::vector<uint8_t> overfull =
        withJpegSegment(jpeg, jpegSegment(0xC4, huffmanTable(0x10, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2})));
    std::vector<uint8_t> filled = {0xFF, 0xFF};
    filled.insert(filled.end(), overfull.begin(), overfull.end());
    const TempDir dir;
    ASSERT_TRUE(savePng(RgbaImage(5, 3, {10, 20, 30, 255}), dir.path() / "box.png"));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: the file is already there
        int width;                   // 0: refused
        const char* error;
    } cases[] = {
        {"box.png", {}, 5, ""},
        {"sound.jpg", jpeg, 24, ""},
        {"overfull.jpg", overfull, 0, "corrupt JPEG segment"},
        {"filled.jpg", filled, 0, "corrupt JPEG segment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) writeFile(dir.path() / c.name, c.bytes);
        SDL_Surface* surface = engine::loadImageSurface((dir.path() / c.name).string());
        EXPECT_EQ(surface ? surface->w : 0, c.width);
        if (!surface) {
            EXPECT_STREQ(SDL_GetError(), c.error);
        }
        SDL_DestroySurface(surface);
    }
}
