// The level view draws the effects from their sheets: the glow behind, the
// warp coin and a rising pop-up in front.
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CustomerChar.h"
#include "EffectGame.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "Offscreen.h"
#include "RgbaImage.h"

namespace {

using testsupport::RgbaImage;

// Each sheet is filled with one flat colour, so a pixel read back from the target tells which
// effect drew it.
constexpr std::array<uint8_t, 4> kCoinColour{40, 200, 90, 255};
constexpr std::array<uint8_t, 4> kGlowColour{60, 120, 230, 255};
constexpr std::array<uint8_t, 4> kPopupColour{240, 80, 160, 255};
constexpr std::array<uint8_t, 4> kBitColour{200, 40, 40, 255};
constexpr std::array<uint8_t, 4> kCleared{0, 0, 0, 255};

// A sheet of one colour, as a file of the game folder.
std::string sheetPng(int width, int height, std::array<uint8_t, 4> colour) {
    // The colour goes through a real PNG file, so the game loads the sheet as it would any other.
    // The bytes are read before the function returns, while the scoped folder still exists.
    const testsupport::TempDir dir;
    const std::filesystem::path path = dir.path() / "sheet.png";
    EXPECT_TRUE(testsupport::savePng(RgbaImage(width, height, colour), path));
    const std::vector<uint8_t> bytes = testsupport::readFile(path);
    // Building the string from a pair of iterators keeps the zero bytes that a PNG holds; a C
    // string would end at the first one.
    return {bytes.begin(), bytes.end()};
}

std::map<std::string, std::string> drawnEffectFiles() {
    std::map<std::string, std::string> files = testsupport::effectGameFiles();
    // The lines are appended, so the entries that effectGameFiles already has stay. The sizes here
    // must match the PNGs added below, such as 748 by 44 for the coin.
    files["sheets/index.txt"] +=
        "effect_warpcoin 0 0 bitmap 748 44\nitem_glow_effect 0 0 bitmap 1500 150\nitem_coin 0 0 bitmap 768 32\n"
        "effect_bbqbit 0 0 bitmap 30 10\n";
    files["sheets/1x/effect_warpcoin.png"] = sheetPng(748, 44, kCoinColour);
    files["sheets/1x/item_glow_effect.png"] = sheetPng(1500, 150, kGlowColour);
    files["sheets/1x/item_coin.png"] = sheetPng(768, 32, kPopupColour);
    files["sheets/1x/effect_bbqbit.png"] = sheetPng(30, 10, kBitColour);
    return files;
}

class EffectDrawing : public testing::TestWithParam<const char*> {
protected:
    // A fatal failure here keeps the test body from running without a renderer.
    void SetUp() override { ASSERT_TRUE(screen); }

    // The screen must stay declared before the level: members are built in this order and the
    // level takes the screen's renderer. They are destroyed in reverse, so the renderer outlives
    // the level.
    testsupport::OffscreenRenderer screen{GetParam(), 700, 416};
    testsupport::DrawnLevel level{screen.renderer(), drawnEffectFiles()};
};

TEST_P(EffectDrawing, TheGlowIsDrawnBehindTheCoinAndThePopupInFront) {
    dumoGame::GameRoot& root = *level.game.root;
    // No player: the coin that follows it stays where it was made.
    root.player.reset();
    // With the camera at (352, 192) a world position and its pixel are the same: the coin made at
    // (300, 200) is looked for at pixel (300, 200).
    root.camera->x = 352;
    root.camera->y = 192;
    root.levelView->computeVisibleTiles();
    dumoGame::managers::EffectManager& effects = *root.effectManager;
    const double coin = effects.createEffect(300, 200, "WarpCoinEffect", "", true, 0, -30);
    const double popup = effects.createEffect(500, 200, "ItemCoinEffect", "", false, 0, -50);
    // Eight updates bring the pop-up to its top, 65 above its start: 200 - 65 = 135. The -50
    // offset plays no part, as this pop-up does not follow the player.
    for (int i = 0; i < 8; ++i) effects.updateEffects();
    ASSERT_TRUE(effects.getEffect(coin));
    ASSERT_TRUE(effects.getEffect(popup));
    ASSERT_EQ(effects.getEffect(popup)->y, 135) << "at the top of its rise";

    screen.target(700, 416, kCleared);
    root.levelView->render(1, false);
    const RgbaImage image = screen.read();
    // The renderer's name is part of the file name, so the runs of the suite do not overwrite each
    // other's picture.
    testsupport::savePng(image, std::filesystem::path(OMBRIN_CAPTURE_DIR) /
                                    (std::string("effects-") + GetParam() + ".png"));
    // The coin's 44-unit cell over the glow's 150-unit cell, both centred on (300, 200).
    EXPECT_TRUE(testsupport::near(image.at(300, 200), kCoinColour));
    // This is 21 pixels from the centre both ways, just inside the coin's half cell of 22. The
    // next two points are 60 and 70 away, past the coin but within the glow's half cell of 75, and
    // x 380 is 80 away, past both.
    EXPECT_TRUE(testsupport::near(image.at(279, 179), kCoinColour));
    EXPECT_TRUE(testsupport::near(image.at(240, 140), kGlowColour));
    EXPECT_TRUE(testsupport::near(image.at(370, 270), kGlowColour));
    EXPECT_FALSE(testsupport::near(image.at(380, 200), kGlowColour)) << "right of the glow";
    // The pop-up's 32-unit cell around (500, 135).
    EXPECT_TRUE(testsupport::near(image.at(500, 135), kPopupColour));
    // 15 pixels from the centre is inside the half cell of 16; the 20 pixels of the next check are
    // outside it.
    EXPECT_TRUE(testsupport::near(image.at(485, 120), kPopupColour));
    EXPECT_FALSE(testsupport::near(image.at(500, 155), kPopupColour));

    // A bit whose piece is a frame range starts on no frame and shows nothing.
    const double bit = effects.createEffect(100, 300, "BBQBitEffect", "piece3", false, 0, 0);
    ASSERT_TRUE(std::isnan(effects.getEffect(bit)->frame));
    screen.target(700, 416, kCleared);
    root.levelView->render(1, false);
    const RgbaImage withBit = screen.read();
    // The whole row through the bit's position is sampled every 7 pixels, so a cell drawn at a
    // wrong x would be noticed too; x 98 lies 2 pixels from the bit's own place.
    for (int x = 0; x < 700; x += 7)
        EXPECT_FALSE(testsupport::near(withBit.at(x, 300), kBitColour)) << x;

    // Off the view nothing of them is drawn.
    root.camera->x = 3000;
    // The visible tiles do not follow the camera by themselves here, so they are computed again
    // after the move and before the render.
    root.levelView->computeVisibleTiles();
    screen.target(700, 416, kCleared);
    root.levelView->render(1, false);
    const RgbaImage away = screen.read();
    // Each point is checked against each colour, so an effect drawn at another one's place fails
    // as well.
    for (const auto& [x, y] : {std::pair{300, 200}, {240, 140}, {500, 135}})
        for (const auto& colour : {kCoinColour, kGlowColour, kPopupColour})
            EXPECT_FALSE(testsupport::near(away.at(x, y), colour)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Renderers, EffectDrawing, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

}  // namespace
