// Frames drawn in part on SDL's software renderer, which draws into the
// window's own pixels: each shows what the same frame drawn whole shows,
// pixel for pixel, at twice the stage's size and at the fractional scales of
// common displays, on the pause menu over a level and on the name entry as a
// name is typed.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "App.h"
#include "AppProbe.h"
#include "GameInShell.h"
#include "GameRoot.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "RgbaImage.h"

namespace {

using engine::AppProbe;

class PartialFrames : public testing::TestWithParam<const char*> {
protected:
    // The next `count` steps; each frame drawn in part is held against the
    // same frame drawn whole. The frames drawn in part.
    int compareParts(int count) {
        engine::App& app = *shell.app;
        const engine::FrameDecision& frames = AppProbe::output(app).frames;
        int parts = 0;
        for (int i = 0; i < count; ++i) {
            const uint64_t before = frames.framesPresented();
            shell.steps(1);
            if (frames.framesPresented() == before || !frames.presentedPart()) continue;
            ++parts;
            const testsupport::RgbaImage part = shell.window();
            // A pass at the same time runs no step: the same frame, whole.
            AppProbe::redraw(app);
            EXPECT_EQ(app.iterate(shell.clock), SDL_APP_CONTINUE);
            EXPECT_EQ(frames.presentedPart(), std::nullopt);
            EXPECT_EQ(testsupport::differingPixels(part, shell.window()), 0)
                << "step " << AppProbe::clock(app).tickCount;
        }
        return parts;
    }

    const testsupport::LogCapture quiet;
    testsupport::GameInShell shell;
};

// The level under the menu counts as one thing that may lie anywhere and
// be drawn stretched (its backgrounds are pictures drawn at twice their size):
// a part would cut it, so each move is drawn whole.
TEST_P(PartialFrames, OnThePauseMenuOverALevel) {
    shell.pausedLevel(GetParam());
    dumoGame::screens::MainMenuScreen* menu = shell.game().root().mainMenuScreen.get();
    ASSERT_NE(menu, nullptr);
    engine::MovieClip* row = testsupport::childOf(testsupport::childOf(menu->clip, "info"), "panel1");
    // The rescue's picture, whose customer's head its own mask cuts out,
    // moved by fractions of a unit.
    engine::MovieClip* picture = testsupport::childOf(row, "icon");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(testsupport::childOf(picture, "holder")->mask, nullptr);
    picture->hasPosition = true;
    for (const auto& [dx, dy] : {std::pair{3.0f, 2.0f}, {0.4f, 0.7f}, {-1.3f, 0.25f}}) {
        picture->x += dx;
        picture->y += dy;
        const uint64_t frames = AppProbe::output(*shell.app).frames.framesPresented();
        EXPECT_EQ(compareParts(1), 0);
        EXPECT_EQ(AppProbe::output(*shell.app).frames.framesPresented(), frames + 1) << "each move is drawn";
    }
}

// A name typed letter by letter: each letter changes the name's text. The
// screen's boxes are pictures drawn stretched across the stage (a box of
// the synthetic game is drawn from a small picture at any size), which a
// part would cut: each letter is drawn whole, at every scale.
TEST_P(PartialFrames, OnTheNameEntryAsANameIsTyped) {
    shell.start({"--window", GetParam(), "--tap", "350,355@60", "--tap", "555,95@100", "--tap", "480,260@115", "--tap",
                 "text:K@130", "--tap", "text:i@140", "--tap", "text:m@150", "--tap", "key:Backspace@160", "--tap",
                 "text:W@170"});
    shell.driveClock();
    shell.steps(125);
    ASSERT_TRUE(shell.game().wantsTextInput()) << "the name entry is open";
    const uint64_t frames = AppProbe::output(*shell.app).frames.framesPresented();
    EXPECT_EQ(compareParts(55), 0);
    EXPECT_GE(AppProbe::output(*shell.app).frames.framesPresented(), frames + 5) << "each change of the name is drawn";
}

INSTANTIATE_TEST_SUITE_P(Windows, PartialFrames, testing::Values("1400x832", "1280x720", "1366x768"),
                         [](const testing::TestParamInfo<const char*>& info) { return "w" + std::string(info.param); });

}  // namespace
