// The game picker's font read on a thread while the window is made: the
// first game folder with fonts, in the picker's order, and its "Arial Black"
// page decoded, handed to the text store once.
#include "LauncherFont.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Offscreen.h"
#include "RgbaImage.h"
#include "TextRenderer.h"

using engine::LauncherFont;
using engine::TextRenderer;
using namespace testsupport;

namespace {

// text.json of one font of that name and id, one glyph "A" of a 4 x 4 cell.
std::string oneFont(uint16_t id, const std::string& name) {
    return R"({"em": 64, "scale": 2, "fonts": {")" + std::to_string(id) + R"(": {"name": ")" + name +
           R"(", "glyphs": [[65, 40, 0, 0, 4, 4, 0, 4]]}}})";
}

// A game folder of `data` holding that font and its page, or a page cut
// short after its first bytes.
void writeGame(const TempDir& data, const std::string& game, uint16_t id, const std::string& name, bool cut) {
    const std::filesystem::path folder = data.path() / game;
    const std::filesystem::path page = folder / "fonts" / "2x" / (std::to_string(id) + ".png");
    writeText(folder / "text.json", oneFont(id, name));
    std::filesystem::create_directories(page.parent_path());
    ASSERT_TRUE(savePng(RgbaImage(8, 8, {255, 255, 255, 255}), page));
    if (cut) std::filesystem::resize_file(page, 40);
}

}  // namespace

TEST(LauncherFont, HandsOverTheFirstGamesFontsAndItsDecodedPage) {
    OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    struct Case {
        const char* name;
        std::vector<std::string> games;  // folders holding fonts, dk3's font of id 7, the others' of id 3
        const char* fontName;
        const char* directory;  // the folder read; empty: none
        bool cut;               // the pages are cut short
        bool page;              // the picker's font has its page
    };
    const Case cases[] = {
        {"dk2 first", {"dk1", "dk2", "dk3"}, "Arial Black", "dk2", false, true},
        {"dk3 before dk1", {"dk1", "dk3"}, "Arial Black", "dk3", false, true},
        {"another font", {"dk2"}, "Arial", "dk2", false, false},
        {"a page cut short", {"dk2"}, "Arial Black", "dk2", true, false},
        {"no game", {}, "Arial Black", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir data;
        for (const std::string& game : c.games) writeGame(data, game, game == "dk3" ? 7 : 3, c.fontName, c.cut);
        LauncherFont font;
        TextRenderer text;
        EXPECT_FALSE(font.take(screen.renderer(), text)) << "not started";
        font.start(data.str());
        const bool found = font.take(screen.renderer(), text);
        EXPECT_EQ(found, *c.directory != 0);
        EXPECT_FALSE(font.take(screen.renderer(), text)) << "taken once";
        if (!found) continue;
        EXPECT_EQ(text.directory, data.str() + "/" + c.directory);
        EXPECT_EQ(text.renderer, screen.renderer());
        ASSERT_EQ(text.fonts.size(), 1u);
        // What the thread decoded is drawn from: the file is not read again.
        std::filesystem::remove_all(data.path() / c.directory / "fonts");
        const engine::Font* ui = text.fontByName("Arial Black");
        EXPECT_EQ(ui && ui->page, c.page);
    }
}

// The page is handed over in the texture's format, converted in its own
// pixels: each channel lands in its place, in rows narrower than the words
// converted at once, wider than them with some left over, and with bytes
// past each row's end that stay as they were.
TEST(LauncherFont, ThePageBecomesArgbInItsOwnPixels) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{2, 2}, Case{19, 3}, Case{1, 5}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Rows padded past their pixels, as a decoder's may be.
        const int pitch = c.width * 4 + 12;
        std::vector<uint8_t> bytes(size_t(pitch) * size_t(c.height));
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
        const std::vector<uint8_t> original = bytes;
        SDL_Surface* decoded = SDL_CreateSurfaceFrom(c.width, c.height, SDL_PIXELFORMAT_RGBA32, bytes.data(), pitch);
        ASSERT_TRUE(decoded);
        SDL_Surface* argb = engine::argbInPlace(decoded);
        ASSERT_TRUE(argb);
        EXPECT_EQ(argb->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(argb->pixels, bytes.data());
        const uint8_t* after = bytes.data();
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                const uint8_t* p = &original[size_t(y * pitch + x * 4)];
                std::array<uint8_t, 4> read{};
                ASSERT_TRUE(SDL_ReadSurfacePixel(argb, x, y, &read[0], &read[1], &read[2], &read[3]));
                EXPECT_EQ(read, (std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}));
            }
            for (int k = c.width * 4; k < pitch; ++k)
                EXPECT_EQ(after[size_t(y * pitch + k)], original[size_t(y * pitch + k)]) << "padding " << k;
        }
        SDL_DestroySurface(argb);
    }
}
