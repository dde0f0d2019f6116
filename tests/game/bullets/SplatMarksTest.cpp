// The marks a blueberry shot and a chili can leave where they break: the cell
// chosen by the surface and a random variant, and where it is queued on the
// level view.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletRoom.h"
#include "BulletRules.h"
#include "EffectGame.h"
#include "Environment.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "Offscreen.h"

namespace {

using dumoGame::models::Bullet;
using dumoGame::models::bullets::placeSplatMark;
using dumoGame::models::bullets::SplatCells;
using testsupport::BulletRoom;

using testsupport::kPi;

// The variant a mark takes from the next two random numbers.
double variantOf(const std::vector<double>& r) { return r[0] > 0.7 ? 14 : r[1] > 0.5 ? 28 : 0; }

struct Mark {
    bool queued;
    double frame, x, y;  // the base frame (before the variant) and the cell's top-left corner
};

// The shot breaks at (106, 84), in tile (3, 2) of an 8 x 5 room; the tiles
// around that one make the surface.
TEST(SplatMarks, TheSurfaceChoosesTheMarkAndWhereItSits) {
    const testsupport::OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    const testsupport::ScopedEnv seed("DK_SEED", "17");
    const struct {
        const char* what;
        std::vector<std::string> picture;
        double aimX;
        Mark mark;
    } kCases[] = {
        {"a floor", {"........", "........", "........", "...#....", "........"}, 1, {true, 2, 97, 55}},
        {"a thru-block below", {"........", "........", "........", "...=....", "........"}, 1, {true, 2, 97, 55}},
        {"a wall to the left", {"........", "........", "..#.....", "........", "........"}, 1, {true, 1, 87, 71}},
        {"a wall to the right", {"........", "........", "....#...", "........", "........"}, 1, {true, 0, 87, 71}},
        {"a ceiling", {"........", "...#....", "........", "........", "........"}, 1, {true, 3, 87, 55}},
        {"a floor before a wall", {"........", "........", "..#.....", "...#....", "........"}, 1, {true, 2, 97, 55}},
        {"open air", {"........", "........", "........", "........", "........"}, 1, {false, 0, 0, 0}},
        {"a slope of kind 1", {"........", "........", "...1....", "...#....", "........"}, 1, {true, 6, 87, 55}},
        {"a slope of kind 10", {"........", "........", "...0....", "...#....", "........"}, 1, {true, 12, 87, 55}},
        {"a ceiling slope", {"........", "........", "...a....", "...#....", "........"}, 1, {false, 0, 0, 0}},
        // Broken inside a wall, the shot marks the open tile it came from.
        {"inside a wall, from the left", {"........", "........", "...#....", "..##....", "........"}, 1,
         {true, 2, 65, 55}},
        {"inside a wall, from the right", {"........", "........", "...#....", "...##...", "........"}, -1,
         {true, 2, 129, 55}},
        {"inside a wall with no way back", {"........", "........", "..##....", "...#....", "........"}, 1,
         {false, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        engine::SheetStore sheets;
        BulletRoom room(c.picture, screen.renderer(), &sheets);
        for (int skip = 0; skip < 6; ++skip) {
            SCOPED_TRACE(testing::Message() << c.what << ", random numbers skipped: " << skip);
            Bullet* shot = room.fire("BlueberryShot", 106, 84, c.aimX, c.aimX == 1 ? kPi : 0);
            ASSERT_NE(shot, nullptr);
            ASSERT_NE(shot->getSheet(), nullptr);
            auto& queue = room.game.root->levelView->spriteQueue;
            queue.clear();
            const std::vector<double> r = testsupport::upcomingRandoms(skip, 2);
            placeSplatMark(*shot, SplatCells::Grid);
            ASSERT_EQ(queue.size(), c.mark.queued ? 1u : 0u);
            if (!c.mark.queued) continue;
            const double frame = c.mark.frame + variantOf(r);
            EXPECT_EQ(queue[0].sheet, shot->getSheet());
            EXPECT_EQ(queue[0].srcX, std::fmod(frame, 30) * 50);
            EXPECT_EQ(queue[0].srcY, std::floor(frame / 30) * 50);
            EXPECT_EQ(queue[0].width, 50);
            EXPECT_EQ(queue[0].height, 50);
            EXPECT_EQ(queue[0].x, c.mark.x);
            EXPECT_EQ(queue[0].y, c.mark.y);
        }
    }
}

// The chili can takes the cells of its one row from the third on; the
// variants of the later marks reach past the sheet's sixteen cells, and such
// a mark is left out (reported once a level) rather than drawn from outside
// the sheet.
TEST(SplatMarks, AChiliMarkPastItsSheetIsLeftOut) {
    const testsupport::OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    const testsupport::ScopedEnv seed("DK_SEED", "23");
    engine::SheetStore sheets;
    BulletRoom room({"........", "........", "...1....", "...#....", "........"}, screen.renderer(), &sheets);
    const testsupport::LogCapture log;
    int queued = 0;
    int left = 0;
    for (int skip = 0; skip < 12; ++skip) {
        SCOPED_TRACE(testing::Message() << "random numbers skipped: " << skip);
        Bullet* can = room.fire("ChiliCan", 106, 84, 1, kPi);
        ASSERT_NE(can, nullptr);
        auto& queue = room.game.root->levelView->spriteQueue;
        queue.clear();
        const std::vector<double> r = testsupport::upcomingRandoms(skip, 2);
        placeSplatMark(*can, SplatCells::FirstRowFrom2);
        const double column = 6 + variantOf(r) + 2;
        if (column < 16) {
            ++queued;
            ASSERT_EQ(queue.size(), 1u);
            EXPECT_EQ(queue[0].srcX, column * 50);
            EXPECT_EQ(queue[0].srcY, 0);
        } else {
            ++left;
            EXPECT_TRUE(queue.empty());
        }
    }
    ASSERT_GT(queued, 0);
    ASSERT_GT(left, 1) << "the numbers chose both kinds of mark";
    EXPECT_EQ(log.count("lies outside its sheet"), 1u);
}

// A mark stays on the view until it is reset for a room; a bullet without a
// sheet leaves none.
TEST(SplatMarks, ABreakingShotLeavesItsMarkUntilTheRoomIsReset) {
    const testsupport::OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    engine::SheetStore sheets;
    BulletRoom room({"........", "........", "........", "...#....", "........"}, screen.renderer(), &sheets);
    Bullet* shot = room.fire("BlueberryShot", 106, 84, 1, kPi);
    ASSERT_NE(shot, nullptr);
    shot->destroy();
    EXPECT_EQ(room.game.root->levelView->spriteQueue.size(), 1u);
    room.game.root->levelView->resetForRoom();
    EXPECT_TRUE(room.game.root->levelView->spriteQueue.empty());

    BulletRoom bare({"........", "........", "........", "...#....", "........"});
    Bullet* unseen = bare.fire("BlueberryShot", 106, 84, 1, kPi);
    ASSERT_NE(unseen, nullptr);
    EXPECT_EQ(unseen->getSheet(), nullptr);
    unseen->destroy();
    EXPECT_TRUE(bare.game.root->levelView->spriteQueue.empty());
}

}  // namespace
