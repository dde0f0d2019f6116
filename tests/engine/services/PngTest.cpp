/*
 * Checks savePng by its results on disk and in SDL's error text. The first test writes a small
 * surface to a temporary folder and decodes the file with stb_image, comparing size and pixels
 * with the colours it drew. The second makes calls that must return false, and looks at the reason
 * SDL_GetError then gives. TempDir supplies the folder in both.
 */
#include "Png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stb_image.h>

#include "Fixtures.h"

using namespace engine;

TEST(Png, SavesThePixelsOfASurfaceInAnyFormat) {
    testsupport::TempDir dir;
    // Three pixels in a row format whose bytes are not RGBA, with a padded pitch.
    SDL_Surface* surface = SDL_CreateSurface(3, 2, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(surface, nullptr);
    // Colours are 0xRRGGBB. The shift and the cast to Uint8 keep one byte: 0x102030 >> 8 is
    // 0x1020, cut to 0x20 for green.
    const Uint32 colours[2][3] = {{0xff0000, 0x00ff00, 0x0000ff}, {0x102030, 0xffffff, 0x000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SDL_WriteSurfacePixel(surface, x, y, Uint8(colours[y][x] >> 16), Uint8(colours[y][x] >> 8),
                                  Uint8(colours[y][x]), 255);
    const std::string path = dir.str() + "/out.png";
    ASSERT_TRUE(savePng(surface, path)) << SDL_GetError();
    SDL_DestroySurface(surface);

    const std::vector<uint8_t> bytes = testsupport::readFile(path);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, so the step of 4 bytes below holds and alpha
    // reads 255 even from a file without alpha.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()),
                                            &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const stbi_uc* p = pixels + (y * 3 + x) * 4;
            EXPECT_EQ(p[0], Uint8(colours[y][x] >> 16)) << x << "," << y;
            EXPECT_EQ(p[1], Uint8(colours[y][x] >> 8)) << x << "," << y;
            EXPECT_EQ(p[2], Uint8(colours[y][x])) << x << "," << y;
            EXPECT_EQ(p[3], 255) << x << "," << y;
        }
    stbi_image_free(pixels);
}

TEST(Png, FailsWithAReasonWhenTheFileCannotBeWritten) {
    testsupport::TempDir dir;
    SDL_Surface* surface = SDL_CreateSurface(4, 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_ClearError();
    EXPECT_FALSE(savePng(surface, dir.str() + "/missing/folder/out.png"));
    EXPECT_STRNE(SDL_GetError(), "");
    // Without this, the message of the failure above would satisfy the next check.
    SDL_ClearError();
    EXPECT_FALSE(savePng(nullptr, dir.str() + "/none.png"));
    EXPECT_STRNE(SDL_GetError(), "");
    // What is no regular file takes no picture, and is left as it is.
    std::filesystem::create_directory(dir.path() / "folder.png");
    EXPECT_FALSE(savePng(surface, dir.str() + "/folder.png"));
    EXPECT_STREQ(SDL_GetError(), "not a regular file: a folder");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.png"));
    EXPECT_FALSE(savePng(surface, "/dev/null"));
    // A message left from the folder case would end in "a folder", so the exact text proves this
    // call set its own.
    EXPECT_STREQ(SDL_GetError(), "not a regular file: a device");
    SDL_DestroySurface(surface);
}
