// The pictures of an imported game read from disk: a JPEG whose segments lie
// about their contents never reaches the decoder, nor does a picture that
// declares more pixels than an import makes; what is not a regular file, or
// is too large a file, is not even read.
#include "ImageFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "MinimalGame.h"
#include "RgbaImage.h"
#include "SwfBuilder.h"

using namespace testsupport;

TEST(ImageFiles, ReadWhatTheDecoderCanSafelyTake) {
    const std::vector<uint8_t> jpeg = jpegImage(24, 16);
    const std::vector<uint8_t> overfull =
        withJpegSegment(jpeg, jpegSegment(0xC4, huffmanTable(0x10, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2})));
    std::vector<uint8_t> filled = {0xFF, 0xFF};
    filled.insert(filled.end(), overfull.begin(), overfull.end());
    const TempDir dir;
    ASSERT_TRUE(savePng(RgbaImage(5, 3, {10, 20, 30, 255}), dir.path() / "box.png"));
    writeText(dir.path() / "widest.png", pngDeclaring(16384, 2048));
    writeText(dir.path() / "wide.png", pngDeclaring(16384, 2049));
    writeText(dir.path() / "square.png", pngDeclaring(16383, 16383));
    ASSERT_EQ(mkfifo((dir.path() / "pipe.png").c_str(), 0600), 0);
    { std::ofstream(dir.path() / "sparse.png"); }
    std::filesystem::resize_file(dir.path() / "sparse.png", engine::kMaxImageFileSize + 1);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: the file is already there
        int width;                   // 0: refused
        std::string error;
    } cases[] = {
        {"box.png", {}, 5, ""},
        {"sound.jpg", jpeg, 24, ""},
        {"overfull.jpg", overfull, 0, "corrupt JPEG segment"},
        {"filled.jpg", filled, 0, "corrupt JPEG segment"},
        // Within the bounds, and found short of its pixels before it is decoded.
        {"widest.png", {}, 0, "PNG image data short or broken"},
        {"wide.png", {}, 0, "16384x2049 pixels, more than an import makes"},
        {"square.png", {}, 0, "16383x16383 pixels, more than an import makes"},
        // Bounded by its first header, it would be decoded by its second.
        {"headers.png",
         pngOfChunks({pngHeader(1, 1, 8, 6, false), pngHeader(16383, 16383, 8, 6, false),
                      pngChunk("IDAT", zlibCompress({0, 1, 2, 3, 4})), pngChunk("IEND", {})}),
         0, "PNG picture header repeated"},
        {"pipe.png", {}, 0, "not a regular file"},
        {"sparse.png", {}, 0, "the file is larger than " + std::to_string(engine::kMaxImageFileSize) + " bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) writeFile(dir.path() / c.name, c.bytes);
        SDL_Surface* surface = engine::loadImageSurface((dir.path() / c.name).string());
        EXPECT_EQ(surface ? surface->w : 0, c.width);
        if (!surface) {
            EXPECT_EQ(SDL_GetError(), c.error);
        }
        SDL_DestroySurface(surface);
    }
}
