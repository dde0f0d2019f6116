// The game picker's font read on a thread while the window is made: the
// first game folder with fonts, in the picker's order, and the file of its
// "Arial Black" page, handed to the text store once.
#include "LauncherFont.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "NoThreads.h"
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
        // What the thread read is drawn from: the file is not read again.
        std::filesystem::remove_all(data.path() / c.directory / "fonts");
        const engine::Font* ui = text.fontByName("Arial Black");
        EXPECT_EQ(ui && ui->page, c.page);
    }
}

// Where the system gives no thread, the fonts and the page are read and
// decoded at once, and handed over as the thread would have.
TEST(LauncherFont, ReadsAtOnceWhereNoThreadCanBeStarted) {
    OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    const TempDir data;
    writeGame(data, "dk2", 3, "Arial Black", false);
    LauncherFont font;
    TextRenderer text;
    const NoThreads none;
    font.start(data.str());
    ASSERT_TRUE(font.take(screen.renderer(), text));
    EXPECT_FALSE(font.take(screen.renderer(), text)) << "taken once";
    const engine::Font* ui = text.fontByName("Arial Black");
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(ui->page, nullptr);
}
