// The root's layers drawn on both renderers: screens, popups and overlays in
// their order, moved right by the widening of the stage on each side.
#include <array>

#include <gtest/gtest.h>

#include "LoadedGame.h"
#include "MovieClip.h"
#include "TrainingTip.h"

using engine::MovieClip;

namespace {

using Pixel = std::array<uint8_t, 4>;
const Pixel kBox{0x30, 0x80, 0xc0, 255}, kClear{0, 0, 0, 255};

class ScreenDrawing : public testsupport::DrawnGame {
protected:
    // A box at (x, y) on a layer.
    void boxOn(MovieClip& layer, float x, float y) {
        MovieClip* box = layer.attach("", MovieClip::create(game.root->symbols, "testButtonMC"));
        box->hasPosition = true;
        box->x = x;
        box->y = y;
    }

    testsupport::RgbaImage draw(float offset) {
        return drawn(400, 100, [&](engine::RenderContext& context) { game.root->render(context, offset); });
    }
};

}  // namespace

TEST_P(ScreenDrawing, DrawsTheThreeLayersMovedByTheWidening) {
    dumoGame::GameRoot& root = *game.root;
    boxOn(*root.screenLayer, 0, 0);
    boxOn(*root.popupLayer, 50, 0);
    boxOn(*root.overlayLayer, 100, 0);
    const testsupport::RgbaImage plain = draw(0);
    for (const int x : {10, 60, 110}) EXPECT_TRUE(testsupport::near(plain.at(x, 10), kBox)) << x;
    EXPECT_TRUE(testsupport::near(plain.at(10, 50), kClear));

    const testsupport::RgbaImage widened = draw(30);
    EXPECT_TRUE(testsupport::near(widened.at(10, 10), kClear));
    for (const int x : {40, 90, 140}) EXPECT_TRUE(testsupport::near(widened.at(x, 10), kBox)) << x;
}

TEST_P(ScreenDrawing, DrawsTheOpenScreens) {
    game.root->setScreen("SplashScreen", {});
    const testsupport::RgbaImage splash = draw(0);
    EXPECT_TRUE(testsupport::near(splash.at(10, 10), kBox)) << "the iris";
    game.root->setScreen("", {});
    game.tick();
    EXPECT_TRUE(testsupport::near(draw(0).at(10, 10), kClear));
}

// The tip's first key badge is a box at (200, 30) of the popup layer; the
// splash screen's menu bar has a top panel 73 units high.
TEST_P(ScreenDrawing, ATipOnThePopupLayerIsDrawnBelowTheMenuBarsTopPanel) {
    dumoGame::GameRoot& root = *game.root;
    ASSERT_TRUE(root.showTrainingTip("glide", false, "left", "", "", -1));
    const auto draw = [&] {
        return drawn(400, 140, [&](engine::RenderContext& context) { root.render(context, 0); });
    };
    const testsupport::RgbaImage alone = draw();
    EXPECT_TRUE(testsupport::near(alone.at(210, 40), kBox));
    EXPECT_TRUE(testsupport::near(alone.at(210, 113), kClear));

    root.setScreen("SplashScreen", {});
    const testsupport::RgbaImage overTheBar = draw();
    EXPECT_TRUE(testsupport::near(overTheBar.at(210, 40), kClear)) << "left out of the layer pass";
    EXPECT_TRUE(testsupport::near(overTheBar.at(210, 113), kBox)) << "drawn alone, 73 units lower";
    EXPECT_TRUE(root.trainingTip->clip->visible);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScreenDrawing, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);
