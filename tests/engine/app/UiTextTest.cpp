#include "UiText.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Environment.h"
#include "Fixtures.h"
#include "Importer.h"
#include "LogCapture.h"
#include "Offscreen.h"
#include "SwfBuilder.h"
#include "SwfTags.h"
#include "TextBuilder.h"
#include "TextRenderer.h"

using engine::TextAlign;
namespace fs = std::filesystem;

namespace {

TEST(UiText, TheDebugFontGetsPlainLetters) {
    struct Case {
        const char* text;
        const char* plain;
    };
    const Case cases[] = {
        {"Español", "Espanol"},
        {"¿Qué? ¡Sí!", "Que? Si!"},
        {"ÁÉÍÑÓÚÜáéíñóúü", "AEINOUUaeinouu"},
        {"JUGAR ►", "JUGAR ►"},     // other characters stay as they are
        {"\xC3", "\xC3"},           // a lead byte at the end stays
        {"Tamaño 100 %", "Tamano 100 %"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::toDebugAscii(c.text), c.plain) << c.text;
}

// In the debug font, eight pixels a character at these sizes.
TEST(UiText, WrapsAtSpacesIntoLinesThatFit) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aa bb cc", 1000, {"aa bb cc"}},
        {"aa bb cc", 40, {"aa bb", "cc"}},
        {"aa bb cc", 39, {"aa", "bb", "cc"}},
        {"toolongword b", 24, {"toolongword", "b"}},  // a word wider than the room keeps a line
        {"¿Sí? no", 24, {"¿Sí?", "no"}},                // measured as drawn: three letters
        {"", 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::wrapUiText(nullptr, nullptr, c.text, 8, c.maxWidth), c.lines) << c.text << " " << c.maxWidth;
}

// The debug font is drawn at whole multiples of eight pixels a letter, one
// step for every ten of the size.
TEST(UiText, TheDebugFontFitsInWholeSteps) {
    const struct {
        float size, maxWidth, fitted;
    } cases[] = {
        {27, 1000, 27},  // ten letters at 16 pixels fit
        {27, 159, 10},   // they do not: 8 pixels a letter
        {45, 250, 30},   // 32 pixels a letter too wide, 24 fits
        {45, 239, 20},   // 24 too wide as well
        {45, 320, 45},   // fits exactly: unchanged
        {27, 50, 10},    // nothing fits: the smallest
        {8, 50, 8},      // never larger than asked
    };
    for (const auto& c : cases) {
        const float fitted = engine::fitUiText(nullptr, nullptr, "0123456789", c.size, c.maxWidth);
        EXPECT_EQ(fitted, c.fitted) << c.size << " in " << c.maxWidth;
    }
}

// A game's text store holding a font of `name` with the letters A and B.
class ImportedFont : public ::testing::Test {
protected:
    void importFont(const std::string& name) {
        testsupport::FontFields font;
        font.tagCode = testsupport::tagcode::DefineFont3;
        font.id = 1;
        font.name = name;
        font.ascent = 18000;
        font.glyphs = {
            testsupport::GlyphFields{'A', 13000, testsupport::glyphPolygon({{0, 0}, {6000, -18000}, {12000, 0}})},
            testsupport::GlyphFields{'B', 12000, testsupport::glyphPolygon({{0, 0}, {0, -18000}, {11000, -9000}})}};
        testsupport::SwfBuilder movie;
        movie.tag(font.tagCode, testsupport::fontBody(font)).showFrame();
        const fs::path copy = dir.path() / "font.swf";
        testsupport::writeFile(copy, movie.build());
        const testsupport::LogCapture quiet;
        swfimport::Importer importer;
        ASSERT_TRUE(importer.run(copy.string(), dir.str(), nullptr, "dk2")) << importer.error;
        ASSERT_TRUE(text.load(offscreen.renderer(), dir.str() + "/dk2"));
    }

    testsupport::TempDir dir;
    // The drivers are loaded for good before the first renderer is made.
    testsupport::OffscreenRenderer offscreen{(testsupport::keepGraphicsDriversLoaded(), "software"), 64, 64};
    engine::TextRenderer text;
};

TEST_F(ImportedFont, TheGamesArialBlackIsUsedWhenItIsThere) {
    importFont("Arial Black");
    ASSERT_TRUE(engine::hasUiFont(&text));
    const float inFont = text.drawString("Arial Black", 64, "AB", 0, 0, nullptr, 0, engine::Affine{}, false);
    EXPECT_GT(inFont, 0);
    EXPECT_EQ(engine::measureUiText(offscreen.renderer(), &text, "AB", 64), inFont);
    // Shrinking to fit scales the size by the width that is allowed.
    EXPECT_FLOAT_EQ(engine::fitUiText(offscreen.renderer(), &text, "AB", 64, inFont / 2), 32);
    EXPECT_EQ(engine::fitUiText(offscreen.renderer(), &text, "AB", 64, inFont * 2), 64);
    text.releaseTextures();
}

TEST_F(ImportedFont, AnyOtherFontLeavesTheDebugFont) {
    importFont("Dumo Sans");
    EXPECT_FALSE(engine::hasUiFont(&text));
    EXPECT_FALSE(engine::hasUiFont(nullptr));
    // Eight pixels a character at a scale of size / 10, in whole steps.
    EXPECT_EQ(engine::measureUiText(offscreen.renderer(), &text, "AB", 64), 8 * 6 * 2);
    EXPECT_EQ(engine::measureUiText(offscreen.renderer(), nullptr, "¿Sí?", 8), 8 * 3);
    text.releaseTextures();
}

}  // namespace
