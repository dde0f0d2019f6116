// A level started with a player: its sprites and the caged customers' are
// baked once, and the level view draws the player from them, on both
// renderers. The minimal game's start room is 4 x 4 tiles with the player's
// start tile at (1, 2): the player stands at (48, 80).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "BitmapManager.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "MinimalGame.h"

using testsupport::RgbaImage;

namespace {

class PlayerDrawing : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen);
        shapes.init(screen.renderer(), game.gameDir().string(), 2);
        game.root->shapes = &shapes;
    }

    RgbaImage draw(const char* name) {
        screen.target(700, 416, {0, 0, 0, 255});
        dumoGame::LevelView& view = *game.root->levelView;
        view.render(1, false);
        RgbaImage image = screen.read();
        savePng(image, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string(name) + "-" + GetParam() + ".png"));
        return image;
    }

    // A pixel of the room's (x, y) on the drawn stage.
    std::array<uint8_t, 4> at(const RgbaImage& image, double x, double y) const {
        const dumoGame::LevelView& view = *game.root->levelView;
        return image.at(int(x - view.scrollX), int(y - view.scrollY));
    }

    testsupport::OffscreenRenderer screen{GetParam(), 700, 416};
    engine::ShapeTextures shapes;  // outlives the root, which draws with it
    testsupport::DrawnLevel level{screen.renderer(), testsupport::minimalGameFiles()};
    testsupport::LoadedGame& game = level.game;
};

}  // namespace

TEST_P(PlayerDrawing, ALevelStartBakesThePlayerOnceAndTheViewDrawsIt) {
    dumoGame::GameRoot& root = *game.root;
    root.player = std::make_unique<dumoGame::models::characters::CustomerChar>(&root);
    ASSERT_TRUE(root.player->loadConfig((game.gameDir() / "customerchar.json").string()));
    root.startLevel(0);
    dumoGame::models::characters::CustomerChar& player = *root.player;
    ASSERT_NE(player.blitter, nullptr);
    const dumoGame::managers::CharacterBlitter* baked = player.blitter.get();
    ASSERT_NE(baked->torsoSheet.texture, nullptr);
    ASSERT_NE(baked->frontShoeSheet.texture, nullptr);
    EXPECT_NE(root.bitmapManager->cagedSheets[0].texture, nullptr) << "Prudence waits in cage 1";
    root.startLevel(0);
    EXPECT_EQ(player.blitter.get(), baked) << "a player with sprites is not baked again";

    ASSERT_EQ(player.x, 48);
    ASSERT_EQ(player.y, 80);
    player.animate();
    ASSERT_EQ(player.frame, 0) << "standing: the hand up";
    ASSERT_EQ(player.footFrame, 0);

    // Facing right, from the mirrored copies: the centre point on x, the
    // shoes' middle on y, the torso right above them.
    ASSERT_EQ(player.facing, 1);
    const RgbaImage right = draw("player-right");
    EXPECT_TRUE(testsupport::near(at(right, 56, 44), testsupport::kMartyHandColour)) << testsupport::describe(at(right, 56, 44));
    EXPECT_TRUE(testsupport::near(at(right, 58, 60), testsupport::kWeaponColour)) << testsupport::describe(at(right, 58, 60));
    EXPECT_TRUE(testsupport::near(at(right, 48, 85), testsupport::kShoeColour)) << "front shoe";
    EXPECT_TRUE(testsupport::near(at(right, 58, 79), testsupport::kShoeColour)) << "back shoe";
    EXPECT_FALSE(testsupport::near(at(right, 40, 44), testsupport::kMartyHandColour));

    // Facing left, from the copies as drawn, placed by the other offset.
    player.facing = -1;
    const RgbaImage left = draw("player-left");
    EXPECT_TRUE(testsupport::near(at(left, 40, 44), testsupport::kMartyHandColour)) << testsupport::describe(at(left, 40, 44));
    EXPECT_TRUE(testsupport::near(at(left, 38, 60), testsupport::kWeaponColour)) << testsupport::describe(at(left, 38, 60));
    EXPECT_FALSE(testsupport::near(at(left, 56, 44), testsupport::kMartyHandColour));
}

INSTANTIATE_TEST_SUITE_P(Renderers, PlayerDrawing, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);
