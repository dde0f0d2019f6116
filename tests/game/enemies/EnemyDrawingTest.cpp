// The onion room drawn: each onion's cell of its sheet at its position, and
// no cell at all for a frame outside the sheet.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Enemy.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "Offscreen.h"
#include "RgbaImage.h"
#include "SheetStore.h"
#include "WalkerLevel.h"

namespace {

using dumoGame::models::Enemy;

class EnemyDrawing : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(screen); }

    testsupport::RgbaImage drawn(dumoGame::LevelView& view) {
        screen.target(700, 416, {0, 0, 0, 255});
        view.render(1, false);
        return screen.read();
    }

    testsupport::OffscreenRenderer screen{GetParam(), 700, 416};
    engine::SheetStore sheets;  // outlives the game, which draws from it
};

TEST_P(EnemyDrawing, EachOnionShowsItsCellAndAFrameOutsideTheSheetNone) {
    testsupport::DrawnLevel level(screen.renderer(), testsupport::minimalGameFiles());
    dumoGame::GameRoot& root = *level.game.root;
    {
        const testsupport::LogCapture quiet;
        root.startLevel(testsupport::kWalkerLevel);
    }
    dumoGame::LevelView& view = *root.levelView;
    view.computeVisibleTiles();
    Enemy* onion = root.enemyManager->getEnemy(1);
    Enemy* kaiser = root.enemyManager->getEnemy(3);
    ASSERT_TRUE(onion && kaiser);

    const testsupport::RgbaImage image = drawn(view);
    testsupport::savePng(image, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("onions-") + GetParam() + ".png"));
    // The middle of an actor's cell, which lies (anchor - origin) up and left of its position.
    const auto cellMiddle = [&](const testsupport::RgbaImage& shot, const Enemy& enemy) {
        const double x = enemy.x - (enemy.anchorX - enemy.cellCenterX) - view.scrollX;
        const double y = enemy.y - (enemy.anchorY - enemy.cellCenterY) - view.scrollY;
        return shot.at(int(x), int(y));
    };
    EXPECT_TRUE(testsupport::near(cellMiddle(image, *onion), testsupport::kOnionColour, 4));
    EXPECT_TRUE(testsupport::near(cellMiddle(image, *kaiser), testsupport::kKaiserOnionColour, 4));

    // Frames outside the onion's 26 x 4 cells are not drawn, not even as another cell.
    for (double frame : {std::numeric_limits<double>::quiet_NaN(), -1.0, 104.0, 1e300}) {
        onion->frame = frame;
        EXPECT_FALSE(testsupport::near(cellMiddle(drawn(view), *onion), testsupport::kOnionColour, 4)) << frame;
    }
    onion->frame = 51;  // the last cell of the half that faces left
    EXPECT_TRUE(testsupport::near(cellMiddle(drawn(view), *onion), testsupport::kOnionColour, 4));
}

INSTANTIATE_TEST_SUITE_P(Renderers, EnemyDrawing, testing::ValuesIn(testsupport::kRendererNames),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
