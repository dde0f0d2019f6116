// The pictures of an imported game read from disk: a JPEG whose segments lie
// about their contents never reaches the decoder, nor does a picture that
// declares more pixels than an import makes; what is not a regular file, or
// is too large a file, is not even read. A PNG that libpng would refuse is
// refused with its reason in the log. What is read becomes the texture a
// decoded surface would.
#include "ImageFile.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "NoThreads.h"
#include "Offscreen.h"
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
        {"widest.png", {}, 0, "PNG image data cut short"},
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

// A PNG that libpng would refuse is refused, whether the chunks show it or
// only the image data, with one log line of its path and reason.
TEST(ImageFiles, DamagedPngsAreRefusedWithTheirReason) {
    const TempDir dir;
    for (const DamagedPng& damaged : damagedPngs()) {
        SCOPED_TRACE(damaged.name);
        const std::string path = (dir.path() / damaged.name).string();
        writeFile(path, damaged.bytes);
        const LogCapture log;
        SDL_Surface* surface = engine::loadImageSurface(path);
        EXPECT_EQ(surface, nullptr);
        EXPECT_EQ(std::string(SDL_GetError()), damaged.reason);
        EXPECT_EQ(log.count(std::string("Cannot read ") + path + ": " + damaged.reason), 1u);
        SDL_DestroySurface(surface);
    }
}

// RGBA32 pixels made ARGB8888 where they lie: each channel lands in its
// place, in rows narrower than the words converted at once, wider than them
// with some left over, and with bytes past each row's end that stay as they
// were.
TEST(ImageFiles, RgbaBecomesArgbInItsOwnPixels) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{2, 2}, Case{19, 3}, Case{1, 5}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Rows padded past their pixels, as a texture's may be.
        const int pitch = c.width * 4 + 12;
        std::vector<uint8_t> bytes(size_t(pitch) * size_t(c.height));
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
        const std::vector<uint8_t> original = bytes;
        engine::rgbaToArgb(bytes.data(), size_t(c.width), size_t(c.height), size_t(pitch));
        SDL_Surface* argb = SDL_CreateSurfaceFrom(c.width, c.height, SDL_PIXELFORMAT_ARGB8888, bytes.data(), pitch);
        ASSERT_TRUE(argb);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                const uint8_t* p = &original[size_t(y * pitch + x * 4)];
                std::array<uint8_t, 4> read{};
                ASSERT_TRUE(SDL_ReadSurfacePixel(argb, x, y, &read[0], &read[1], &read[2], &read[3]));
                EXPECT_EQ(read, (std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}));
            }
            for (int k = c.width * 4; k < pitch; ++k)
                EXPECT_EQ(bytes[size_t(y * pitch + k)], original[size_t(y * pitch + k)]) << "padding " << k;
        }
        SDL_DestroySurface(argb);
    }
}

class DecodedTextures : public testing::TestWithParam<const char*> {
protected:
    OffscreenRenderer screen{GetParam(), 64, 64};
};

// A picture decoded into a texture (straight into its pixels on the
// software renderer) is the texture a decoded surface makes: the same
// format and modes, and every pixel drawn the same, stretched, tinted and
// blended; a file whose rows cannot be decoded makes none, and says why.
TEST_P(DecodedTextures, DrawAsTheDecodedSurfaceWould) {
    ASSERT_TRUE(screen);
    RgbaImage picture(23, 17, {0, 0, 0, 0});
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.set(x, y, {uint8_t(x * 11), uint8_t(y * 15), uint8_t(x * y), uint8_t(x * 40 + y * 7)});
    const TempDir dir;
    const std::string path = (dir.path() / "picture.png").string();
    ASSERT_TRUE(savePng(picture, path));
    engine::EncodedImage direct, viaSurface;
    ASSERT_TRUE(engine::readImageFile(path, direct));
    ASSERT_TRUE(engine::readImageFile(path, viaSurface));
    SDL_Texture* decoded = engine::decodeImageTexture(screen.renderer(), direct);
    ASSERT_NE(decoded, nullptr) << SDL_GetError();
    EXPECT_TRUE(direct.bytes.empty()) << "the file's bytes are let go";
    SDL_Surface* surface = engine::decodeImage(viaSurface);
    ASSERT_NE(surface, nullptr);
    SDL_Texture* made = engine::imageTexture(screen.renderer(), surface);
    SDL_DestroySurface(surface);
    ASSERT_NE(made, nullptr);

    const auto format = [](SDL_Texture* t) {
        return SDL_GetNumberProperty(SDL_GetTextureProperties(t), SDL_PROP_TEXTURE_FORMAT_NUMBER, 0);
    };
    EXPECT_EQ(format(decoded), format(made));
    SDL_ScaleMode decodedScale{}, madeScale{};
    SDL_BlendMode decodedBlend{}, madeBlend{};
    ASSERT_TRUE(SDL_GetTextureScaleMode(decoded, &decodedScale) && SDL_GetTextureScaleMode(made, &madeScale));
    ASSERT_TRUE(SDL_GetTextureBlendMode(decoded, &decodedBlend) && SDL_GetTextureBlendMode(made, &madeBlend));
    EXPECT_EQ(decodedScale, madeScale);
    EXPECT_EQ(decodedBlend, madeBlend);

    const auto drawn = [&](SDL_Texture* texture) {
        screen.target(60, 50, {40, 80, 120, 255});
        SDL_SetTextureColorMod(texture, 200, 255, 150);
        SDL_SetTextureAlphaMod(texture, 180);
        const SDL_FRect stretched{3, 5, 51, 37}, part{2, 3, 11, 9}, plain{30, 1, 23, 17};
        SDL_RenderTexture(screen.renderer(), texture, nullptr, &stretched);
        SDL_RenderTexture(screen.renderer(), texture, &part, &plain);
        return screen.read();
    };
    const RgbaImage fromDecoded = drawn(decoded), fromMade = drawn(made);
    EXPECT_EQ(differingPixels(fromDecoded, fromMade), 0);

    // A row filter the format does not have: the header reads, the rows do not.
    writeFile(dir.path() / "filter.png", pngOfChunks({pngHeader(2, 2, 8, 6, false),
                                                      pngChunk("IDAT", zlibCompress({7, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1,
                                                                                     2, 3, 4, 5, 6, 7, 8})),
                                                      pngChunk("IEND", {})}));
    engine::EncodedImage broken;
    ASSERT_TRUE(engine::readImageFile((dir.path() / "filter.png").string(), broken));
    SDL_ClearError();
    EXPECT_EQ(engine::decodeImageTexture(screen.renderer(), broken), nullptr);
    EXPECT_NE(std::string(SDL_GetError()), "");

    // Damaged image data, found only as it is decoded (the image data's CRC
    // and check value): no texture, and the reason in the log.
    size_t reachedDecoding = 0;
    for (const DamagedPng& damaged : damagedPngs()) {
        const std::string path = (dir.path() / damaged.name).string();
        writeFile(path, damaged.bytes);
        engine::EncodedImage image;
        if (!engine::readImageFile(path, image)) continue;  // refused from its chunks
        ++reachedDecoding;
        SCOPED_TRACE(damaged.name);
        const LogCapture log;
        EXPECT_EQ(engine::decodeImageTexture(screen.renderer(), image), nullptr);
        EXPECT_EQ(std::string(SDL_GetError()), damaged.reason);
        EXPECT_EQ(log.count(std::string("Cannot read ") + path + ": " + damaged.reason), 1u);
    }
    EXPECT_EQ(reachedDecoding, 2u);
}

// A picture handed to a thread of its own where the system gives no thread
// is decoded at once, and is the same texture, unlocked.
TEST_P(DecodedTextures, AreDecodedAtOnceWhereNoThreadCanBeStarted) {
    ASSERT_TRUE(screen);
    const TempDir dir;
    const std::string path = (dir.path() / "picture.png").string();
    ASSERT_TRUE(savePng(RgbaImage(9, 7, {200, 40, 90, 255}), path));
    engine::EncodedImage image;
    ASSERT_TRUE(engine::readImageFile(path, image));
    SDL_Texture* texture = nullptr;
    {
        const NoThreads none;
        engine::TextureDecode decode(screen.renderer(), std::move(image));
        texture = decode.finish();
    }
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    screen.target(9, 7);
    SDL_RenderTexture(screen.renderer(), texture, nullptr, nullptr);
    EXPECT_TRUE(near(screen.read().at(4, 3), {200, 40, 90, 255}));
    SDL_DestroyTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DecodedTextures, testing::ValuesIn(kRendererNames), rendererName);
