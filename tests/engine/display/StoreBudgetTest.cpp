// The stores of a game's pictures within a memory budget, on both renderers:
// what the budget evicts is made again when next drawn, pointers handed out
// stay good, and what it has no room for is refused until it has.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "MemoryBudget.h"
#include "Offscreen.h"
#include "ShapeTextures.h"
#include "SheetStore.h"
#include "TestFonts.h"
#include "TextRenderer.h"
#include "TileAtlas.h"

using namespace testsupport;
using engine::MemoryBudget;
using engine::pixelBytes;

namespace {

using Pixel = std::array<uint8_t, 4>;
const Pixel kRedPixel{220, 20, 20, 255}, kGreenPixel{20, 220, 20, 255}, kBluePixel{20, 20, 220, 255};

class StoreBudget : public testing::TestWithParam<const char*> {
protected:
    OffscreenRenderer screen{GetParam(), 64, 64};
    GameFolder game;
    const LogCapture quiet;
    // The copies of a PNG picture's pixels that making its texture holds at
    // once: on the software renderer it is decoded into the texture itself.
    const size_t copies = std::string(GetParam()) == "software" ? 1 : 2;

    void SetUp() override { ASSERT_TRUE(screen); }

    // Draws the texture over the whole of a 4 x 4 target; its middle pixel.
    Pixel drawn(SDL_Texture* texture) {
        screen.target(4, 4);
        SDL_RenderTexture(screen.renderer(), texture, nullptr, nullptr);
        return screen.read().at(2, 2);
    }
};

// Three pictures of 4 KB where two fit, or one with the decoding of another:
// the one not drawn for longest is evicted (one use protected), and comes
// back when asked for again; while both are in use, a third is refused.
TEST_P(StoreBudget, ShapePicturesGiveWayAndComeBack) {
    const size_t picture = pixelBytes(32, 32);
    MemoryBudget budget((1 + copies) * picture, 1);
    engine::ShapeTextures shapes(&budget);
    shapes.init(screen.renderer(), game.path(), 2);
    game.shape(1, RgbaImage(32, 32, kRedPixel));
    game.shape(2, RgbaImage(32, 32, kGreenPixel));
    game.shape(3, RgbaImage(32, 32, kBluePixel));

    ASSERT_NE(shapes.get(1), nullptr);
    ASSERT_NE(shapes.get(2), nullptr);
    EXPECT_EQ(shapes.get(3), nullptr) << "1 and 2 are in use";
    EXPECT_EQ(budget.refused(), 1u);

    budget.nextUse();
    ASSERT_NE(shapes.get(2), nullptr);
    SDL_Texture* blue = shapes.get(3);
    ASSERT_NE(blue, nullptr) << "made room for once 1 is not in use";
    EXPECT_TRUE(near(drawn(blue), kBluePixel));
    EXPECT_EQ(budget.evictions(), 1u);

    budget.nextUse();
    SDL_Texture* red = shapes.get(1);
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(near(drawn(red), kRedPixel));
    EXPECT_LE(budget.peak(), budget.limit());
    shapes.releaseTextures();
    EXPECT_EQ(budget.held(), 0u);
}

// A tint with another colour at every use: a picture of 4 KB, its copy
// kept for tinting and the tints, in a budget of six such.
TEST_P(StoreBudget, TintsAreCachedAsFarAsTheBudgetHasRoom) {
    MemoryBudget budget(6 * pixelBytes(32, 32), 1);
    engine::ShapeTextures shapes(&budget);
    shapes.init(screen.renderer(), game.path(), 2);
    game.shape(1, RgbaImage(32, 32, {100, 100, 100, 255}));
    const auto tint = [](int i) { return engine::ColorTransform{1, 1, 1, 1, float(i) / 100, 0.6f, 0, 0}; };
    for (int i = 0; i < 20; ++i) {
        budget.nextUse();
        ASSERT_NE(shapes.get(1), nullptr);
        SDL_Texture* tinted = shapes.getTinted(1, 0, tint(i), false);
        ASSERT_NE(tinted, nullptr) << i;
        const Pixel pixel = drawn(tinted);
        EXPECT_TRUE(near(pixel, {uint8_t(100 + std::lround(2.55 * i)), 253, 100, 255}, 2)) << describe(pixel);
    }
    EXPECT_LE(budget.peak(), budget.limit());
    EXPECT_GT(budget.evictions(), 10u);
    budget.nextUse();
    EXPECT_NE(shapes.getTinted(1, 0, tint(0), false), nullptr) << "made again";
}

// A tint is charged what making it holds at once: its texture alone on the
// software renderer, whose pixels it is written into, and a tinted copy
// beside it elsewhere. Both fit a budget of that and the picture kept for
// tinting; a gray tint as a coloured one.
TEST_P(StoreBudget, ATintHoldsItsTextureAloneWhereItIsWrittenIntoIt) {
    const size_t picture = pixelBytes(32, 32);
    MemoryBudget budget((1 + copies) * picture, 1);
    engine::ShapeTextures shapes(&budget);
    shapes.init(screen.renderer(), game.path(), 2);
    game.shape(1, RgbaImage(32, 32, {60, 100, 140, 255}));
    SDL_Texture* tinted = shapes.getTinted(1, 0, engine::ColorTransform{1, 1, 1, 1, 0.2f, 0.6f, 0, 0}, true);
    ASSERT_NE(tinted, nullptr) << SDL_GetError();
    // Gray 94, then each channel tinted.
    const Pixel pixel = drawn(tinted);
    EXPECT_TRUE(near(pixel, {145, 247, 94, 255}, 2)) << describe(pixel);
    EXPECT_EQ(budget.peak(), (1 + copies) * picture);
    EXPECT_EQ(budget.held(), 2 * picture);
    EXPECT_EQ(budget.refused(), 0u);
}

// Sheets of 16 KB where one fits with the decoding of another, but not two
// with it: the record handed out stays, without its texture once the budget
// evicted it, and drawing it reads it again.
TEST_P(StoreBudget, EvictedSheetsAreReadAgainWhenDrawn) {
    game.sheetIndex("red 0 0 bitmap 0 0\ngreen 0 0 bitmap 0 0\n");
    game.sheetFile("1x", "red.png", RgbaImage(64, 64, kRedPixel));
    game.sheetFile("1x", "green.png", RgbaImage(64, 64, kGreenPixel));
    MemoryBudget budget(pixelBytes(64, 64) * 5 / 2, 1);
    engine::SheetStore sheets(&budget);
    ASSERT_TRUE(sheets.loadIndex(screen.renderer(), game.path(), 1));
    const auto drawnSheet = [&](const engine::Sheet& sheet) {
        screen.target(4, 4);
        sheets.drawRegion(sheet, 0, 0, 4, 4, 0, 0);
        return screen.read().at(2, 2);
    };

    engine::Sheet* red = sheets.get("red");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(red->texture, nullptr);
    engine::Sheet* green = sheets.get("green");
    ASSERT_NE(green, nullptr) << "left out for now, but known";
    EXPECT_EQ(green->texture, nullptr);
    EXPECT_EQ(sheets.texture(*green), nullptr) << "red is still in use";

    budget.nextUse();
    EXPECT_TRUE(near(drawnSheet(*green), kGreenPixel));
    EXPECT_EQ(red->texture, nullptr) << "let go for green";
    budget.nextUse();
    EXPECT_TRUE(near(drawnSheet(*red), kRedPixel));
    EXPECT_EQ(sheets.get("red"), red);
    EXPECT_EQ(budget.evictions(), 2u);
    sheets.releaseTextures();
    EXPECT_EQ(budget.held(), 0u);
}

// The composed tile sheet's texture evicted for a large sheet: its tiles are
// composed again, from the layer it kept, as they are drawn.
TEST_P(StoreBudget, TheTileSheetIsMadeAgainOnceItsTextureWasEvicted) {
    game.sheetIndex("v_solid 0 0 bitmap 0 0\nlarge 0 0 bitmap 0 0\n");
    game.sheetFile("1x", "v_solid.png", RgbaImage(64, 64, kRedPixel));
    game.sheetFile("1x", "large.png", RgbaImage(128, 256, kGreenPixel));
    // The texture of a row of tiles and the large sheet with its decoding,
    // but not the layer too: the older of the layer and the texture must go.
    const size_t row = pixelBytes(engine::TileAtlas::kColumns * 32, 32), layer = pixelBytes(64, 64),
                 large = pixelBytes(128, 256);
    MemoryBudget budget(row + 2 * large + layer / 2, 1);
    engine::SheetStore sheets(&budget);
    ASSERT_TRUE(sheets.loadIndex(screen.renderer(), game.path(), 1));
    const auto drawnTile = [&](const engine::Sheet& tiles) {
        screen.target(8, 8);
        sheets.drawRegion(tiles, 0, 0, 8, 8, 0, 0);
        return screen.read().at(4, 4);
    };

    engine::Sheet* tiles = sheets.tileSheetTarget("v", std::vector<double>{0, 1, 62, 63});
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->tiles, nullptr);
    EXPECT_EQ(tiles->tiles->packedTiles(), 4);
    EXPECT_TRUE(near(drawnTile(*tiles), kRedPixel));

    budget.nextUse();
    ASSERT_NE(sheets.get("large"), nullptr);
    EXPECT_EQ(tiles->texture, nullptr);
    EXPECT_EQ(tiles->tiles->packedTiles(), 0);

    budget.nextUse();
    EXPECT_TRUE(near(drawnTile(*tiles), kRedPixel));
    EXPECT_NE(tiles->texture, nullptr);
    EXPECT_EQ(tiles->tiles->packedTiles(), 1);
    EXPECT_LE(budget.peak(), budget.limit());
}

// Two fonts whose pages take the budget each: the page evicted for the
// other font's is loaded again when its font is asked for.
TEST_P(StoreBudget, EvictedGlyphPagesAreLoadedAgain) {
    game.textJson(textJson({blockFont(1, "One", "a", 10, 20, 20), blockFont(2, "Two", "a", 10, 20, 20)}));
    game.fontPage(1, whitePage(64, 64));
    game.fontPage(2, whitePage(64, 64));
    MemoryBudget budget(pixelBytes(64, 64) * (2 * copies + 1) / 2, 1);
    engine::TextRenderer text(&budget);
    ASSERT_TRUE(text.load(screen.renderer(), game.path()));

    engine::Font* one = text.glyphPage(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->page, nullptr);
    EXPECT_EQ(text.glyphPage(2)->page, nullptr) << "the first page is in use";
    budget.nextUse();
    EXPECT_NE(text.glyphPage(2)->page, nullptr);
    EXPECT_EQ(one->page, nullptr);
    budget.nextUse();
    EXPECT_EQ(text.glyphPage(1), one);
    ASSERT_NE(one->page, nullptr);
    EXPECT_TRUE(near(drawn(one->page), kWhite));
    EXPECT_FALSE(quiet.contains("Text: cannot load")) << "a page left out is no failure";
}

// A picture is charged for what making its texture holds at once, no more:
// two pictures fill a budget of two on the software renderer, which decodes
// each into its texture, where elsewhere the second's decoding needs a third.
TEST_P(StoreBudget, APictureIsChargedForWhatItsDecodingHoldsAtOnce) {
    const size_t picture = pixelBytes(32, 32);
    MemoryBudget budget(2 * picture, 1);
    engine::ShapeTextures shapes(&budget);
    shapes.init(screen.renderer(), game.path(), 2);
    game.shape(1, RgbaImage(32, 32, kRedPixel));
    game.shape(2, RgbaImage(32, 32, kGreenPixel));
    SDL_Texture* red = shapes.get(1);
    ASSERT_NE(red, nullptr);
    SDL_Texture* green = shapes.get(2);
    EXPECT_EQ(green != nullptr, copies == 1);
    EXPECT_EQ(budget.refused(), copies == 1 ? 0u : 1u);
    EXPECT_EQ(budget.held(), (copies == 1 ? 2 : 1) * picture) << "each texture alone once made";
    EXPECT_EQ(budget.peak(), 2 * picture);
    if (green) {
        EXPECT_TRUE(near(drawn(green), kGreenPixel));
    }
    EXPECT_TRUE(near(drawn(red), kRedPixel));
}

// The tile sheet's texture grows, its tiles moved over, while the layer of
// one of them was evicted and the budget has no room to read it again: that
// tile is drawn from nothing (never from the pixels of the tile moved before
// it), the others from their own, and it is composed again, and drawn,
// once the budget has room.
TEST_P(StoreBudget, ATileWhoseLayerIsRefusedIsDrawnFromNoOtherTile) {
    constexpr int kColumns = engine::TileAtlas::kColumns;
    // Red tiles in the first four rows of the solid layer, green ones in
    // the first two of the soft one (744 on).
    game.sheetIndex("v_solid 0 0 bitmap 0 0\nv_soft 0 0 bitmap 0 0\n");
    game.sheetFile("1x", "v_solid.png", RgbaImage(kColumns * 32, 128, kRedPixel));
    game.sheetFile("1x", "v_soft.png", RgbaImage(kColumns * 32, 64, kGreenPixel));
    const size_t row = pixelBytes(kColumns * 32, 32), soft = 2 * row, solid = 4 * row, files = row / 4;
    // Once the solid layer is evicted for what the test holds, room for the
    // texture of two rows of tiles beside that of one, and no more.
    const size_t hold = solid - row;
    MemoryBudget budget(soft + 3 * row + hold + files, 1);
    engine::SheetStore sheets(&budget);
    ASSERT_TRUE(sheets.loadIndex(screen.renderer(), game.path(), 1));
    engine::Sheet* tiles = nullptr;
    const auto drawnTile = [&](int tile) {
        screen.target(32, 32, {0, 0, 255, 255});
        sheets.drawRegion(*tiles, float(tile % kColumns * 32), float(tile / kColumns * 32), 32, 32, 0, 0);
        return screen.read().at(16, 16);
    };
    const Pixel nothing{0, 0, 255, 255};

    // A green tile, a red one, and green ones up to a row of the texture.
    tiles = sheets.tileSheetTarget("v", std::vector<double>{744});
    ASSERT_NE(tiles, nullptr);
    engine::TileAtlas& atlas = *tiles->tiles;
    sheets.tileSheetTarget("v", std::vector<double>{0});
    std::vector<double> greens;
    for (int tile = 745; tile < 744 + kColumns - 1; ++tile) greens.push_back(tile);
    sheets.tileSheetTarget("v", greens);
    ASSERT_EQ(atlas.packedTiles(), kColumns);
    EXPECT_TRUE(near(drawnTile(0), kRedPixel));

    // The next use draws green only, and the solid layer goes for what the
    // test holds; one more green tile grows the texture.
    budget.nextUse();
    EXPECT_TRUE(near(drawnTile(744), kGreenPixel));
    MemoryBudget::Charge held = budget.charge(hold, "the test");
    ASSERT_TRUE(held);
    EXPECT_EQ(budget.evictions(), 1u) << "the solid layer went";
    sheets.tileSheetTarget("v", std::vector<double>{805});
    EXPECT_EQ(atlas.packedTiles(), kColumns) << "the red tile left out, the new one in";
    EXPECT_GE(atlas.holes(), 1u);
    for (const int tile : {744, 745, 804, 805}) EXPECT_TRUE(near(drawnTile(tile), kGreenPixel)) << tile;
    const uint64_t holes = atlas.holes();
    const Pixel red = drawnTile(0);
    EXPECT_TRUE(near(red, nothing)) << "not another tile's pixels: " << describe(red);
    EXPECT_GT(atlas.holes(), holes) << "drawn as a hole";
    EXPECT_FALSE(atlas.roomForHoles());

    // Room again: the red tile comes back.
    held.release();
    EXPECT_TRUE(atlas.roomForHoles());
    EXPECT_FALSE(atlas.roomForHoles()) << "said once";
    EXPECT_TRUE(near(drawnTile(0), kRedPixel));
    EXPECT_EQ(atlas.packedTiles(), kColumns + 1);
    EXPECT_LE(budget.peak(), budget.limit());
}

INSTANTIATE_TEST_SUITE_P(Renderers, StoreBudget, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
