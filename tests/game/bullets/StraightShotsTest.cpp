// The straight shots: their step per update and its curve, the trails they
// leave, where they stop, and the rule by which every bullet leaves the view.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BulletManager.h"
#include "BulletRoom.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "BulletRules.h"

namespace {

using dumoGame::models::Bullet;
using testsupport::BulletRoom;

using testsupport::kPi;

// Open air, wider than the view, so that a shot flies on for a while.
const std::vector<std::string> kWideOpenRoom(14, std::string(40, '.'));

using Steps = std::vector<std::pair<double, double>>;

// The (dx, dy) of each update while the shot lives, at most `count` of them.
Steps stepsOf(BulletRoom& room, const Bullet* shot, int count) {
    Steps steps;
    for (int i = 0; i < count && room.isLive(shot); ++i) {
        const double x = shot->x;
        const double y = shot->y;
        room.step();
        if (room.isLive(shot)) steps.emplace_back(shot->x - x, shot->y - y);
    }
    return steps;
}

Steps repeat(double dx, std::initializer_list<double> dys) {
    Steps steps;
    for (const double dy : dys) steps.emplace_back(dx, dy);
    return steps;
}

// The aimed shots turn their angle on every second update after their
// delay, so that they droop whichever way they fly: the blueberry by 0.03,
// the candle by 0.05; the step is the rounded launch speed along the angle.
TEST(StraightShots, EachUpdateStepsAsTheLaunchAngleSays) {
    const struct {
        const char* name;
        double p1, p2;
        Steps expected;
    } kCases[] = {
        {"BlueberryShot", 1, kPi, repeat(18, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3})},
        {"BlueberryShot", -1, 0, repeat(-18, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3})},
        {"RomanCandle", 1, kPi, repeat(20, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4})},
        {"RomanCandle", -1, 0, repeat(-20, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4})},
        // Dadire's volley: the stars 0.2 either side of level fly straight.
        {"DadireStar", 1, kPi + 0.2, repeat(20, {4, 4, 4, 4, 4, 4})},
        {"DadireStar", 1, kPi - 0.2, repeat(20, {-4, -4, -4, -4, -4, -4})},
        {"DadireStar", -1, 0.2, repeat(-20, {-4, -4, -4, -4, -4, -4})},
        {"CheeseBullet", 1, kPi, repeat(20, {0, 0, 0, 0, 0, 0})},
        {"ShroomArrow", -1, 0, repeat(-20, {0, 0, 0, 0, 0, 0})},
        // The sauce falls straight down whatever it is launched with.
        {"SauceBullet", 1, kPi, {{0, 20}, {0, 20}, {0, 20}}},
        {"SauceBullet", -1, 1.3, {{0, 20}, {0, 20}, {0, 20}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.name << " p1 " << c.p1 << " p2 " << c.p2);
        BulletRoom room(kWideOpenRoom);
        const double startX = c.p1 == 1 ? 100 : 600;
        const Bullet* shot = room.fire(c.name, startX, 200, c.p1, c.p2);
        ASSERT_NE(shot, nullptr);
        // The cheese and the arrow start on their right-hand cell to the right.
        if (std::string(c.name) == "CheeseBullet") {
            EXPECT_EQ(shot->frame, 1);
            EXPECT_EQ(shot->cycleName, "right");
        }
        EXPECT_EQ(stepsOf(room, shot, static_cast<int>(c.expected.size())), c.expected);
    }
}

// The candle puffs every update while on screen, a trail on even level
// frames and dust on odd ones; the star leaves a "static" star on even ones.
TEST(StraightShots, TheCandleAndTheStarLeaveTrailsOnScreen) {
    for (const char* name : {"RomanCandle", "DadireStar"}) {
        SCOPED_TRACE(name);
        BulletRoom room(kWideOpenRoom);
        const Bullet* shot = room.fire(name, 100, 200, 1, kPi);
        ASSERT_NE(shot, nullptr);
        const size_t muzzle = room.liveEffects().size();
        EXPECT_EQ(muzzle, std::string(name) == "RomanCandle" ? 3u : 2u);
        std::vector<std::string> trail;
        for (int i = 0; i < 4; ++i) {
            const size_t before = room.effects().liveList.size();
            room.step();
            const std::vector<std::string> now = room.liveEffects();
            trail.push_back(now.size() > before ? now.back() : "none");
        }
        // The level frames of the four updates are 1 to 4.
        if (std::string(name) == "RomanCandle")
            EXPECT_EQ(trail, (std::vector<std::string>{"DustEffect", "RomanTrailEffect", "DustEffect",
                                                       "RomanTrailEffect"}));
        else
            EXPECT_EQ(trail, (std::vector<std::string>{"none", "StarEffect", "none", "StarEffect"}));

        // Off screen (the view scrolled down past it) nothing is left behind.
        room.game.root->levelView->firstRow = 10;
        room.game.root->levelView->lastRow = 23;
        const size_t before = room.effects().liveList.size();
        room.step();
        room.step();
        EXPECT_TRUE(room.isLive(shot));
        EXPECT_EQ(room.effects().liveList.size(), before);
    }
}

// Where a straight shot stops: it breaks on the update that touches a wall,
// floor, thru-block, a slope (the player's shots only) or a room edge, held
// at the edge it reached.
TEST(StraightShots, AShotStopsAtWhatItTouches) {
    const struct {
        const char* what;
        std::vector<std::string> picture;
        const char* name;
        double x, y, p1, p2;
        int steps;        // updates until it breaks
        double endX, endY;
    } kCases[] = {
        {"a wall ahead",
         {"..........", "..........", "........#.", "..........", ".........."},
         "CheeseBullet", 100, 80, 1, kPi, 8, 260, 80},
        {"a wall to the left",
         {"..........", "..........", "#.........", "..........", ".........."},
         "ShroomArrow", 200, 80, -1, 0, 9, 20, 80},
        {"the floor below",
         {"..........", "..........", "..........", "..........", "##########"},
         "SauceBullet", 100, 10, 1, kPi, 6, 100, 130},
        {"a thru-block below",
         {"..........", "..........", "..........", "===.......", ".........."},
         "SauceBullet", 40, 10, 1, kPi, 5, 40, 110},
        // The slope is read in the tile the shot comes from; it droops by then.
        {"a slope it flies over",
         {"..........", "..........", "....1.....", "..........", ".........."},
         "BlueberryShot", 30, 80, 1, kPi, 7, 156, 84},
        {"the room's left edge",
         {"..........", "..........", "..........", "..........", ".........."},
         "ShroomArrow", 50, 80, -1, 0, 3, 0, 80},
        {"the room's right edge",
         {"..........", "..........", "..........", "..........", ".........."},
         "CheeseBullet", 250, 80, 1, kPi, 4, 320, 80},
        {"the room's bottom edge",
         {"..........", "..........", "..........", "..........", ".........."},
         "SauceBullet", 100, 70, 1, kPi, 5, 100, 160},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        BulletRoom room(c.picture);
        const Bullet* shot = room.fire(c.name, c.x, c.y, c.p1, c.p2);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(room.stepUntilGone(shot), c.steps);
        // Removed, the shot stays readable until the manager's next update.
        EXPECT_EQ(shot->x, c.endX);
        EXPECT_EQ(shot->y, c.endY);
    }
}

// The view's left and right edges with 80 pixels of margin and the room's
// bottom end a bullet's life; above the view nothing is tested.
TEST(StraightShots, ABulletLeavesPastTheViewsSidesOrBelowTheRoom) {
    BulletRoom room(kWideOpenRoom);
    Bullet* shot = room.fire("CheeseBullet", 300, 200, 1, kPi);
    ASSERT_NE(shot, nullptr);
    shot->cellWidth = 32;
    room.game.root->levelView->scrollX = 400;
    const double right = 400 + 700 + 80;
    const double left = 400 - 32 - 80;
    const double bottom = 14 * 32;
    const struct {
        const char* what;
        double x, y;
        bool leaves;
    } kCases[] = {
        {"inside the view", 600, 200, false},
        {"at the margin right of the view", right, 200, false},
        {"past the margin right of the view", right + 0.5, 200, true},
        {"at the margin left of the view", left, 200, false},
        {"past the margin left of the view", left - 0.5, 200, true},
        {"far above the view", 600, -5000, false},
        {"at the room's bottom", 600, bottom, false},
        {"below the room", 600, bottom + 0.5, true},
        {"at no x", std::nan(""), 200, true},
        {"at no y", 600, std::nan(""), true},
    };
    for (const auto& c : kCases) {
        shot->x = c.x;
        shot->y = c.y;
        EXPECT_EQ(dumoGame::models::bullets::hasLeftView(*shot), c.leaves) << c.what;
    }
}

// A shot made at no position (a torso offset outside its table) goes at its
// first update instead of living unseen until the room is left.
TEST(StraightShots, AShotMadeAtNoPositionGoesAtOnce) {
    for (const char* name : {"BlueberryShot", "Banana", "Basketball", "Beaker", "SauceBullet"}) {
        SCOPED_TRACE(name);
        BulletRoom room(kWideOpenRoom);
        const Bullet* shot = room.fire(name, std::nan(""), 200, 1, kPi);
        ASSERT_NE(shot, nullptr);
        room.step();
        EXPECT_FALSE(room.isLive(shot));
        // A beaker's blobs are made where it broke and go the same way.
        room.step();
        EXPECT_TRUE(room.bullets().liveList.empty());
    }
}

}  // namespace
