// The game program at the edges of its memory budget, run by its shell with
// the program's own budget: large pictures shown one a frame in turn, which
// the budget holds all at once or not, and what it refused coming back once
// there is room, on a screen that stands still.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "App.h"
#include "AppProbe.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "GameInShell.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "LogoGames.h"
#include "MemoryBudget.h"
#include "MinimalGame.h"
#include "Offscreen.h"
#include "SheetStore.h"
#include "TileAtlas.h"

namespace {

using engine::AppProbe;

using testsupport::GameInShell;

constexpr int kSide = 4096;  // 64 MB a picture
constexpr size_t kPicture = size_t(kSide) * kSide * 4;
constexpr int kFrames = 600;

class CycledPictures : public testing::TestWithParam<std::tuple<const char*, int>> {};

// Four pictures of 64 MB (the whole budget) and five, one a frame in turn
// for 600 frames: every step presents its frame, no pass decodes more than
// one picture (its texture, and on OpenGL its decoded surface beside it),
// and the budget evicts a handful at most, rather than one at every frame:
// what it cannot hold with the pictures shown lately waits.
TEST_P(CycledPictures, PresentEveryFrameAndDoNotEvictEachOther) {
    const auto [renderer, count] = GetParam();
    GameInShell shell(renderer);
    testsupport::writeGameFiles(shell.data.path() / "dk2", testsupport::cycledShapesLogoGame(count, kSide));
    const testsupport::LogCapture log;
    engine::App& app = shell.start({"--window", "350x208"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    shell.driveClock();
    const uint64_t framesBefore = AppProbe::output(app).frames.framesPresented();
    shell.steps(kFrames);
    const engine::MemoryBudget& budget = *AppProbe::lent(app).memory;
    std::printf("%s, %d pictures: %llu let go, %llu left out, %zu MB at most in a pass, %zu MB held at most\n",
                renderer, count, static_cast<unsigned long long>(budget.evictions()),
                static_cast<unsigned long long>(budget.refused()), budget.mostInOneUse() >> 20, budget.peak() >> 20);
    EXPECT_EQ(AppProbe::output(app).frames.framesPresented() - framesBefore, uint64_t(kFrames));
    EXPECT_LE(budget.evictions(), 4u);
    const size_t copies = std::string(renderer) == "software" ? 1 : 2;
    EXPECT_LT(budget.mostInOneUse(), (copies + 1) * kPicture) << "one picture made in a pass at most";
    EXPECT_LE(budget.peak(), budget.limit());
}

INSTANTIATE_TEST_SUITE_P(Renderers, CycledPictures,
                         testing::Combine(testing::ValuesIn(testsupport::kRendererNames), testing::Values(4, 5)),
                         [](const testing::TestParamInfo<std::tuple<const char*, int>>& info) {
                             // The renderer last, as CTest's groups read it.
                             return std::to_string(std::get<1>(info.param)) + "_" +
                                    std::string(std::get<0>(info.param));
                         });

// Five such pictures with a frame drawn eight times in each logic step, as
// a frame cap above the game's rate draws them: what is kept is kept for
// the budget's steps of game time, not for as many passes, and the four
// pictures made first are not let go for the fifth.
class FivePicturesCycled : public testing::TestWithParam<const char*> {};

TEST_P(FivePicturesCycled, SeveralPassesAStepLetNothingGo) {
    const char* renderer = GetParam();
    constexpr int count = 5;
    GameInShell shell(renderer);
    testsupport::writeGameFiles(shell.data.path() / "dk2", testsupport::cycledShapesLogoGame(count, kSide));
    engine::App& app = shell.start({"--window", "350x208"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    shell.driveClock();
    const uint64_t step = AppProbe::clock(app).stepNs;
    for (int pass = 0; pass < 60 * 8; ++pass) {
        shell.clock += step / 8 + (pass % 8 == 7 ? step % 8 : 0);
        EXPECT_EQ(app.iterate(shell.clock), SDL_APP_CONTINUE);
    }
    const engine::MemoryBudget& budget = AppProbe::stores(app).memoryBudget;
    std::printf("%s, %d pictures, eight passes a step: %llu let go, %llu left out\n", renderer, count,
                static_cast<unsigned long long>(budget.evictions()), static_cast<unsigned long long>(budget.refused()));
    EXPECT_EQ(budget.evictions(), 0u);
    EXPECT_GT(budget.refused(), 0u) << "the fifth waits";
}

INSTANTIATE_TEST_SUITE_P(Renderers, FivePicturesCycled, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

// Level 0 started with no room left in the budget: its tiles, backgrounds,
// sheets and the player's baked sheets are refused, and with nothing to
// show moving, the screen stands still. Once room comes, the next step
// draws it again, with them.
TEST(Refused, ComesBackOnceThereIsRoomAndAStillScreenIsDrawnAgain) {
    GameInShell shell("software");
    const testsupport::LogCapture log;
    engine::App& app = shell.start({"--window", "700x416"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    shell.driveClock();
    shell.steps(2);
    dumoGame::GameRoot& root = shell.game().root();
    root.closeLogoScreen();
    engine::MemoryBudget& budget = *AppProbe::lent(app).memory;
    engine::MemoryBudget::Charge hold = budget.charge(budget.limit() - budget.held(), "the test");
    ASSERT_TRUE(hold);
    shell.game().startLevel(0);
    shell.steps(60);
    ASSERT_NE(root.levelView, nullptr);
    dumoGame::LevelView& view = *root.levelView;
    ASSERT_NE(view.tileSheet, nullptr);
    ASSERT_NE(view.farBackground, nullptr);
    ASSERT_TRUE(root.player && root.player->blitter);
    EXPECT_EQ(view.tileSheet->texture, nullptr);
    EXPECT_EQ(view.farBackground->texture, nullptr);
    EXPECT_EQ(root.player->blitter->torsoSheet.texture, nullptr);
    EXPECT_GT(root.player->blitter->refusedBytes, 0u);
    const testsupport::RgbaImage before = shell.window();
    const uint64_t frames = AppProbe::output(app).frames.framesPresented();
    shell.steps(30);
    EXPECT_EQ(AppProbe::output(app).frames.framesPresented(), frames) << "the screen stands still";

    hold.release();
    shell.steps(1);
    EXPECT_EQ(AppProbe::output(app).frames.framesPresented(), frames + 1) << "drawn again once there is room";
    EXPECT_NE(view.tileSheet->texture, nullptr);
    EXPECT_FALSE(view.tileLayerHoles);
    EXPECT_NE(view.farBackground->texture, nullptr);
    EXPECT_NE(root.player->blitter->torsoSheet.texture, nullptr);
    EXPECT_EQ(root.player->blitter->refusedBytes, 0u);
    const testsupport::RgbaImage after = shell.window();
    // The room's floor of tile 1 (its row 3; the room lies at the view's
    // corner), and the far background along the top of the view.
    ASSERT_EQ(view.scrollX, 0);
    ASSERT_EQ(view.scrollY, 0);
    EXPECT_TRUE(testsupport::near(after.at(16, 112), testsupport::kTileOneColour))
        << testsupport::describe(after.at(16, 112));
    EXPECT_FALSE(testsupport::near(before.at(16, 112), testsupport::kTileOneColour));
    EXPECT_TRUE(testsupport::near(after.at(300, 2), testsupport::kFarBackgroundColour))
        << testsupport::describe(after.at(300, 2));
    EXPECT_FALSE(testsupport::near(before.at(300, 2), testsupport::kFarBackgroundColour));
}

// A logo standing still on a picture the budget has no room for: nothing
// in the frame changes, yet once the budget has room the next step draws it
// again, with the picture.
TEST(Refused, APictureComesBackOnAStillScreenOnceThereIsRoom) {
    const testsupport::LogCapture log;
    GameInShell shell("software");
    testsupport::writeGameFiles(shell.data.path() / "dk2", testsupport::cycledShapesLogoGame(1, kSide));
    engine::App& app = shell.start({"--window", "700x416"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    engine::MemoryBudget& budget = *AppProbe::lent(app).memory;
    engine::MemoryBudget::Charge hold = budget.charge(budget.limit() - budget.held(), "the test");
    ASSERT_TRUE(hold);
    shell.driveClock();
    shell.steps(30);
    const uint64_t frames = AppProbe::output(app).frames.framesPresented();
    shell.steps(30);
    EXPECT_EQ(AppProbe::output(app).frames.framesPresented(), frames) << "the screen stands still";
    // The picture, a hundredth of its size, from (20, 20).
    const uint32_t colour = testsupport::logoShapeColour(0);
    const std::array<uint8_t, 4> shown{uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 255};
    EXPECT_FALSE(testsupport::near(shell.window().at(30, 30), shown));

    hold.release();
    shell.steps(1);
    EXPECT_EQ(AppProbe::output(app).frames.framesPresented(), frames + 1) << "drawn again once there is room";
    EXPECT_TRUE(testsupport::near(shell.window().at(30, 30), shown)) << testsupport::describe(shell.window().at(30, 30));
    shell.steps(30);
    EXPECT_EQ(AppProbe::output(app).frames.framesPresented(), frames + 1) << "and stands still again";
}

}  // namespace
