#include "OptionsOverlay.h"

#include <SDL3/SDL_keycode.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Lang.h"
#include "Settings.h"
#include "TouchButtons.h"

using engine::OptionsOverlay;
namespace fs = std::filesystem;

namespace {

constexpr float kOutputW = 1400;
constexpr float kOutputH = 832;

class OptionsOverlayTest : public ::testing::Test {
protected:
    OptionsOverlayTest() {
        fs::remove(engine::settingsPath());
        lang.setLanguage("en");
    }
    ~OptionsOverlayTest() override { fs::remove(engine::settingsPath()); }

    // The saved file, read back into fresh settings.
    engine::Settings saved() const {
        engine::Settings fromFile;
        fromFile.load();
        return fromFile;
    }

    engine::Settings settings;
    engine::Lang lang;
    engine::TouchButtons touch;
    OptionsOverlay overlay{&settings, &lang, &touch};

    // Panel geometry on a kOutputW x kOutputH output, as a user sees it.
    float small = std::min(kOutputW, kOutputH);
    float rowHeight = 0.095f * small;
    float panelWidth = std::min(1.45f * small, 0.8f * kOutputW);
    float panelX = (kOutputW - panelWidth) / 2;
    float panelY = (kOutputH - 10.2f * rowHeight) / 2;
    float rowY(int row) const { return panelY + 1.2f * rowHeight + (float(row) + 0.5f) * rowHeight; }
    float gearX = kOutputW - 1.5f * 0.05f * small;
    float gearY = 1.5f * 0.05f * small;

    void click(float x, float y) {
        overlay.pointerDown(x, y, kOutputW, kOutputH);
        overlay.pointerUp(x, y, kOutputW, kOutputH);
    }
};

TEST_F(OptionsOverlayTest, TheFrameRateRowStepsThroughTheGamesOwnRate) {
    overlay.gameRate = 30;
    settings.fps_cap = 120;
    struct Step {
        int delta;
        int32_t cap;
        const char* shown;
    };
    const Step steps[] = {{1, 0, "Unlimited"}, {1, 30, "Original (30)"}, {1, 60, "60"}, {1, 120, "120"}, {-1, 60, "60"}};
    for (const Step& step : steps) {
        overlay.changeValue(OptionsOverlay::RowFps, step.delta);
        EXPECT_EQ(settings.fps_cap, step.cap);
        EXPECT_EQ(overlay.valueText(OptionsOverlay::RowFps), step.shown);
    }
    EXPECT_EQ(saved().fps_cap, 60);

    // A cap from the file that is none of the steps takes the game rate's slot.
    settings.fps_cap = 45;
    EXPECT_EQ(overlay.valueText(OptionsOverlay::RowFps), "45");
    overlay.changeValue(OptionsOverlay::RowFps, 1);
    EXPECT_EQ(settings.fps_cap, 60);
}

TEST_F(OptionsOverlayTest, TouchRowsSnapToTheNearestStepAndWrap) {
    struct Case {
        int32_t row;
        float from;
        int delta;
        float to;
        const char* shownBefore;
    };
    const Case cases[] = {
        {OptionsOverlay::RowTouchOpacity, 0.6f, 1, 0.70f, "40 %"},
        {OptionsOverlay::RowTouchOpacity, 0.25f, -1, 0.85f, "75 %"},
        {OptionsOverlay::RowTouchOpacity, 0.475f, 1, 0.55f, "53 %"},  // a tie goes to the lower step
        {OptionsOverlay::RowTouchSize, 1.5f, 1, 0.75f, "150 %"},
        {OptionsOverlay::RowTouchSize, 0.5f, -1, 1.5f, "50 %"},
    };
    for (const Case& c : cases) {
        float& value = c.row == OptionsOverlay::RowTouchOpacity ? settings.touch_opacity : settings.touch_size;
        value = c.from;
        EXPECT_EQ(overlay.valueText(c.row), c.shownBefore) << c.from;
        overlay.changeValue(c.row, c.delta);
        EXPECT_FLOAT_EQ(value, c.to) << c.from;
    }
    // The buttons follow each change.
    EXPECT_FLOAT_EQ(touch.size, 1.5f);
    EXPECT_FLOAT_EQ(touch.opacity, settings.touch_opacity);
}

TEST_F(OptionsOverlayTest, TheLanguageRowChangesTheTextsAtOnce) {
    settings.language = "";
    EXPECT_EQ(overlay.valueText(OptionsOverlay::RowLanguage), "System");
    overlay.changeValue(OptionsOverlay::RowLanguage, 1);
    EXPECT_EQ(overlay.valueText(OptionsOverlay::RowLanguage), "English");
    overlay.changeValue(OptionsOverlay::RowLanguage, 1);
    EXPECT_EQ(settings.language, "es");
    EXPECT_EQ(overlay.valueText(OptionsOverlay::RowLanguage), "Español");
    EXPECT_EQ(overlay.valueText(OptionsOverlay::RowWidescreen), "Sí");
    EXPECT_EQ(saved().language, "es");
    overlay.changeValue(OptionsOverlay::RowLanguage, 1);
    EXPECT_EQ(settings.language, "");
    overlay.changeValue(OptionsOverlay::RowLanguage, -1);
    EXPECT_EQ(settings.language, "es");
}

TEST_F(OptionsOverlayTest, KeysOpenMoveStepAndClose) {
    EXPECT_FALSE(overlay.handleKey(SDLK_DOWN));
    EXPECT_TRUE(overlay.handleKey(SDLK_F1));
    EXPECT_TRUE(overlay.open);
    EXPECT_EQ(overlay.row, 0);
    overlay.handleKey(SDLK_UP);
    EXPECT_EQ(overlay.row, OptionsOverlay::RowClose);
    overlay.handleKey(SDLK_S);
    overlay.handleKey(SDLK_DOWN);
    EXPECT_EQ(overlay.row, OptionsOverlay::RowInterpolation);
    overlay.handleKey(SDLK_RETURN);
    EXPECT_FALSE(settings.interpolation);
    overlay.handleKey(SDLK_A);
    EXPECT_TRUE(settings.interpolation);
    EXPECT_TRUE(overlay.handleKey(SDLK_X));  // used and ignored

    // Escape closes without saving anything more.
    fs::remove(engine::settingsPath());
    EXPECT_TRUE(overlay.handleKey(SDLK_ESCAPE));
    EXPECT_FALSE(overlay.open);
    EXPECT_FALSE(fs::exists(engine::settingsPath()));

    // The close row closes without saving.
    overlay.handleKey(SDLK_F1);
    overlay.row = OptionsOverlay::RowClose;
    overlay.handleKey(SDLK_SPACE);
    EXPECT_FALSE(overlay.open);
    EXPECT_FALSE(fs::exists(engine::settingsPath()));
}

TEST_F(OptionsOverlayTest, ThePointerUsesTheGearTheRowsAndTheSpaceAround) {
    // A press on the gear released elsewhere opens nothing, but is used.
    EXPECT_TRUE(overlay.pointerDown(gearX, gearY, kOutputW, kOutputH));
    EXPECT_TRUE(overlay.pointerUp(kOutputW / 2, kOutputH / 2, kOutputW, kOutputH));
    EXPECT_FALSE(overlay.open);
    // A release without a press on the gear is not the overlay's.
    EXPECT_FALSE(overlay.pointerDown(kOutputW / 2, kOutputH / 2, kOutputW, kOutputH));
    EXPECT_FALSE(overlay.pointerUp(kOutputW / 2, kOutputH / 2, kOutputW, kOutputH));

    click(gearX, gearY);
    ASSERT_TRUE(overlay.open);
    settings.show_overlay = false;
    settings.touch_size = 1.0f;
    // Left third of a row steps back, elsewhere forward.
    click(panelX + 0.1f * panelWidth, rowY(OptionsOverlay::RowTouchSize));
    EXPECT_FLOAT_EQ(settings.touch_size, 0.75f);
    EXPECT_EQ(overlay.row, OptionsOverlay::RowTouchSize);
    click(panelX + 0.9f * panelWidth, rowY(OptionsOverlay::RowTouchSize));
    EXPECT_FLOAT_EQ(settings.touch_size, 1.0f);
    click(panelX + 0.5f * panelWidth, rowY(OptionsOverlay::RowOverlay));
    EXPECT_TRUE(settings.show_overlay);
    EXPECT_TRUE(saved().show_overlay);

    // The header changes nothing; beside the panel closes it.
    click(panelX + 0.5f * panelWidth, panelY + 0.5f * rowHeight);
    EXPECT_TRUE(overlay.open);
    EXPECT_EQ(overlay.row, OptionsOverlay::RowOverlay);
    click(panelX - 10, rowY(OptionsOverlay::RowOverlay));
    EXPECT_FALSE(overlay.open);

    // With the panel open, the gear closes it; the last row closes it too.
    click(gearX, gearY);
    click(gearX, gearY);
    EXPECT_FALSE(overlay.open);
    overlay.setOpen(true);
    click(panelX + 0.5f * panelWidth, rowY(OptionsOverlay::RowClose));
    EXPECT_FALSE(overlay.open);
}

// The gear keeps clear of the game's buttons: it moves down the right edge
// until its centre lies one and a half radii from every one of them, and a
// press on a button, where the gear was, is left to the game.
TEST_F(OptionsOverlayTest, TheGearMovesDownBelowTheGamesButtons) {
    const float r = 0.05f * small;
    const struct {
        const char* what;
        std::vector<SDL_FRect> buttons;
        float gearY;
    } cases[] = {
        {"no buttons", {}, gearY},
        {"a button far from the corner", {{100, 20, 80, 40}, {1200, 400, 80, 40}}, gearY},
        {"a button under the gear", {{1300, 20, 80, 40}}, 60 + 1.5f * r},
        {"a button beside it, within reach", {{1240, 10, 40, 40}}, 50 + 1.5f * r},
        {"a button under it, and one that its first move would meet",
         {{1300, 20, 80, 40}, {1300, 120, 80, 40}},
         160 + 1.5f * r},
    };
    // A press anywhere is the game's: no place down the edge is clear, and
    // the gear stays in its corner, where it takes the presses it is drawn under.
    overlay.keepClear = {{0, 0, kOutputW, kOutputH}};
    EXPECT_FLOAT_EQ(overlay.layout(kOutputW, kOutputH).buttonY, gearY);
    click(gearX, gearY);
    EXPECT_TRUE(overlay.open);
    overlay.setOpen(false);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        overlay.keepClear = c.buttons;
        const OptionsOverlay::Layout l = overlay.layout(kOutputW, kOutputH);
        EXPECT_FLOAT_EQ(l.buttonX, gearX);
        EXPECT_NEAR(l.buttonY, c.gearY, 1e-3);
        for (const SDL_FRect& b : c.buttons) {
            const float x = b.x + b.w / 2;
            const float y = b.y + b.h / 2;
            EXPECT_FALSE(overlay.pointerDown(x, y, kOutputW, kOutputH)) << "the game's press";
            EXPECT_FALSE(overlay.pointerUp(x, y, kOutputW, kOutputH));
        }
        click(l.buttonX, l.buttonY);
        EXPECT_TRUE(overlay.open) << "the gear where it is drawn";
        click(l.buttonX, l.buttonY);
        EXPECT_FALSE(overlay.open);
    }
}

TEST_F(OptionsOverlayTest, OpeningFromOutsideStartsOnTheFirstRow) {
    overlay.row = 5;
    overlay.pressOnButton = true;
    overlay.setOpen(true);
    EXPECT_TRUE(overlay.open);
    EXPECT_EQ(overlay.row, 0);
    EXPECT_FALSE(overlay.pressOnButton);
    settings.touch_opacity = 0.85f;
    settings.touch_size = 1.25f;
    overlay.applyTouchSettings();
    EXPECT_FLOAT_EQ(touch.opacity, 0.85f);
    EXPECT_FLOAT_EQ(touch.size, 1.25f);
}

}  // namespace
