// The HUD drawn on both renderers, as designed and on a widened stage.
#include <array>

#include <gtest/gtest.h>

#include "GameHUD.h"
#include "LoadedGame.h"
#include "MinimalGame.h"
#include "PlayState.h"

using testsupport::kHeartColour;
using testsupport::kPausedSignColour;
using testsupport::near;

namespace {

using Pixel = std::array<uint8_t, 4>;
const Pixel kBox{0x30, 0x80, 0xc0, 255}, kBar{0x1c, 0x2a, 0x38, 255}, kClear{0, 0, 0, 255};

class HudDrawing : public testsupport::DrawnGame {
protected:
    testsupport::RgbaImage draw(double margin) {
        return drawn(700 + 2 * int(margin), 416,
                     [&](engine::RenderContext& context) { game.root->hud->render(context, margin); });
    }
};

}  // namespace

TEST_P(HudDrawing, DrawsNothingUntilShown) {
    EXPECT_TRUE(near(draw(0).at(20, 390), kClear));
    game.root->hud->show();
    EXPECT_TRUE(near(draw(0).at(20, 390), kHeartColour)) << "heart1";
}

// The paused sign (60 x 20 from (320, 10)), which its art shows, is drawn only
// between the pause and the resume.
TEST_P(HudDrawing, DrawsThePausedSignOnlyWhilePaused) {
    game.root->hud->show();
    EXPECT_FALSE(near(draw(0).at(350, 20), kPausedSignColour)) << "shown HUD, not paused";
    game.root->playState->pause();
    EXPECT_TRUE(near(draw(0).at(350, 20), kPausedSignColour)) << "paused";
    game.root->playState->unpause(false);
    EXPECT_FALSE(near(draw(0).at(350, 20), kPausedSignColour)) << "resumed";
}

// With 50 units a side: the left part stays, the rest moves right by 100,
// and the bottom bar's column at x 222 fills the gap.
TEST_P(HudDrawing, SpreadsOverAWidenedStage) {
    game.root->hud->show();
    const testsupport::RgbaImage plain = draw(0);
    EXPECT_TRUE(near(plain.at(660, 20), kBox)) << "menu_btn";
    EXPECT_TRUE(near(plain.at(230, 410), kBar)) << "the bottom bar, across the seam";
    EXPECT_TRUE(near(plain.at(240, 390), kBox)) << "burgericon, right of the seam";
    EXPECT_TRUE(near(plain.at(272, 390), kClear));

    const testsupport::RgbaImage wide = draw(50);
    EXPECT_TRUE(near(wide.at(20, 390), kHeartColour)) << "heart1 stays";
    EXPECT_TRUE(near(wide.at(210, 410), kBar)) << "the bottom bar's left part stays";
    EXPECT_TRUE(near(wide.at(660, 20), kClear));
    EXPECT_TRUE(near(wide.at(760, 20), kBox)) << "menu_btn moved to the right edge";
    EXPECT_TRUE(near(wide.at(272, 410), kBar)) << "the stretched column";
    EXPECT_TRUE(near(wide.at(340, 390), kBox)) << "burgericon, moved";
    EXPECT_TRUE(near(wide.at(372, 410), kBar)) << "the bottom bar's right part, moved";
    EXPECT_TRUE(near(wide.at(272, 390), kClear)) << "the icons' row does not stretch";
    EXPECT_TRUE(near(wide.at(272, 300), kClear)) << "only the bottom bar stretches";

    // The widest stage: the bar's column stretched 381 times over.
    const testsupport::RgbaImage widest = draw(190);
    for (const int x : {223, 412, 601}) EXPECT_TRUE(near(widest.at(x, 410), kBar)) << "the stretched column at " << x;
    EXPECT_FALSE(SDL_RenderClipEnabled(screen.renderer())) << "the clipping is put back";
}

INSTANTIATE_TEST_SUITE_P(Renderers, HudDrawing, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);
