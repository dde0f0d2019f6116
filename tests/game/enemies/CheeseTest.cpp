// Swiss Zack and Cheddar Mack in small rooms: the crusher's timers, its crush
// box that follows the frame, its refusal of hits and its tally at first
// sight; the Mack's anchor, its pendulum swing with frames, hit boxes and
// sound, and its drop when killed.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CheeseEnemies.h"
#include "CustomerChar.h"
#include "Enemy.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "UserData.h"

namespace {

using dumoGame::models::enemies::Enemy25;
using dumoGame::models::enemies::Enemy26;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// The hall is 20 columns by 8 rows. The ceiling in row 0 has its underside at y 32, where the
// Mack's rope is fixed, and the solid row 7 has its top at y 224. The roofless case copies this
// map and opens row 0.
const std::vector<std::string> kCheeseHall = {
    "####################",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

// The player goes to x 544, y 192, far to the right of the enemies placed in columns 5 and 9. The
// previous position is set along with the current one, so the move does not look like a jump
// across the room.
void parkPlayerAway(EnemyRoom& room) {
    room.root.player->x = room.root.player->prevX = 17 * 32;
    room.root.player->y = room.root.player->prevY = 6 * 32;
}

TEST(SwissZack, ItDropsAndRisesOnItsTimersWithTheBoxFollowingTheFrame) {
    EnemyRoom room(kCheeseHall);
    parkPlayerAway(room);
    // Up; 60 steps up, 15 down; the count starts at 20.
    Enemy25& zack = room.placeAs<Enemy25>(25, 5, 1, numberRow({1, 60, 15, 20}));
    EXPECT_FALSE(zack.down);
    // Taking the names empties the list, so sounds started while the room was being set up are not
    // counted with those of the 200 steps.
    room.game.audio.takeStartedNames();
    std::vector<std::pair<std::string, int>> spells;
    for (int step = 1; step <= 200; ++step) {
        room.step();
        // Each spell pairs a cycle name with its length in steps. A new one starts at 0 and the
        // increment below counts its first step, so the lengths are exact.
        if (spells.empty() || spells.back().first != zack.cycleName)
            spells.emplace_back(zack.cycleName, 0);
        ++spells.back().second;
        // The box's y is the table's at the frame shown.
        EXPECT_EQ(zack.hitBox.y, zack.crushBoxY.at(size_t(zack.frame)));
        EXPECT_EQ(zack.hitBox.height, 60);
    }
    // Only five spells are examined, but a sixth is required: its presence proves that the fifth,
    // the second time up, had finished and that its length is the full one.
    ASSERT_GE(spells.size(), 6u);
    // The count starts at 20 of 60, which leaves 40 idle steps, and the last of them already shows
    // the drop: 60 - 20 - 1 = 39.
    EXPECT_EQ(spells[0], (std::pair<std::string, int>{"up", 39}));
    EXPECT_EQ(spells[1].first, "drop");
    EXPECT_EQ(spells[2].first, "down");
    EXPECT_EQ(spells[3].first, "raise");
    EXPECT_EQ(spells[4].first, "up");
    // The last idle step of a spell starts the next move.
    EXPECT_EQ(spells[2].second, 15 - 1) << "fifteen idle steps down";
    EXPECT_EQ(spells[4].second, 60 - 1) << "sixty idle steps up";
    const std::vector<std::string> sounds = room.game.audio.takeStartedNames();
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "swisszack_thump.wav"), 1);
}

TEST(SwissZack, AFrameOutsideTheTableKeepsTheBox) {
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    std::string& table = files["enemies.json"];
    const std::string down = R"("downCycleFrames": ["down",2,1,0,0,[9]])";
    // The down cycle is given frames 40 and -3, one too high for the box table and one below zero.
    // If the text to be replaced were missing, find would return npos and replace would throw, so
    // the test cannot quietly run on the unchanged table.
    table.replace(table.find(down), down.size(), R"("downCycleFrames": ["down",2,1,0,0,[40,-3]])");
    EnemyRoom room(kCheeseHall, files);
    parkPlayerAway(room);
    Enemy25& zack = room.placeAs<Enemy25>(25, 5, 1, numberRow({0, 30, 30}));
    EXPECT_TRUE(zack.down);
    room.step();
    EXPECT_EQ(zack.frame, 40);
    EXPECT_EQ(zack.hitBox.y, -20) << "the box it had";
    room.step();
    EXPECT_EQ(zack.frame, -3);
    EXPECT_EQ(zack.hitBox.y, -20);
}

// With the first row at 10 the margin starts at row 8, and a body that just reaches row 8 does not
// count as seen. Moving the view up one row starts the margin at row 7, and the body is in it.
// Since nothing can kill it, that first sight is what adds to levelKills.
TEST(SwissZack, NothingHurtsItAndItIsTalliedOnceWhenFirstSeen) {
    EnemyRoom room(kCheeseHall);
    parkPlayerAway(room);
    Enemy25& zack = room.placeAs<Enemy25>(25, 5, 1);
    auto& view = *room.root.levelView;
    // Placed on row 1: its body reaches row 8, and the view's margin is 2 rows.
    view.firstRow = 10;
    view.lastRow = 20;
    EXPECT_FALSE(zack.isOnScreen());
    room.step();
    EXPECT_FALSE(zack.tallied);
    view.firstRow = 9;
    EXPECT_TRUE(zack.isOnScreen()) << "its body hangs into the view's margin";
    room.step();
    EXPECT_TRUE(zack.tallied);
    EXPECT_EQ(room.root.userData->levelKills, 1);
    room.step();
    EXPECT_EQ(room.root.userData->levelKills, 1) << "once";

    // The count is taken before the hit, so that a starburst from the hit or from the call to die
    // would show as a longer list.
    const size_t effects = room.root.effectManager->liveList.size();
    EXPECT_FALSE(zack.hit(5, 1, true, "pistol"));
    zack.die(1);
    zack.applyGravity(false);
    EXPECT_EQ(zack.health, 1);
    EXPECT_FALSE(zack.dead);
    EXPECT_EQ(room.root.effectManager->liveList.size(), effects) << "no starburst";
}

// The search for a ceiling goes up from row 4 to row 0, and the rope is fixed to the underside of
// the tile found: (0 + 1) * 32 = 32. Without a ceiling the rope hangs from y 0 above its own x,
// and anchored stays false.
TEST(CheddarMack, ItHangsFromTheCeilingAboveOrFromTheRoomsTop) {
    EnemyRoom room(kCheeseHall);
    parkPlayerAway(room);
    Enemy26& mack = room.placeAs<Enemy26>(26, 5, 4);
    EXPECT_TRUE(mack.anchored);
    EXPECT_EQ(mack.anchorRow, 0);
    EXPECT_EQ(mack.anchorX, 5 * 32 + 16);
    EXPECT_EQ(mack.anchorY, 32);

    std::vector<std::string> open = kCheeseHall;
    open[0] = "#..................#";
    EnemyRoom roofless(open);
    parkPlayerAway(roofless);
    Enemy26& hanging = roofless.placeAs<Enemy26>(26, 5, 4);
    EXPECT_FALSE(hanging.anchored);
    EXPECT_EQ(hanging.anchorX, hanging.x);
    EXPECT_EQ(hanging.anchorY, 0);
}

TEST(CheddarMack, ItSwingsAsAPendulumWithFramesAndBoxesFollowingTheAngle) {
    EnemyRoom room(kCheeseHall);
    parkPlayerAway(room);
    Enemy26& mack = room.placeAs<Enemy26>(26, 9, 5);
    // The capture has to exist before the first step, because that step starts the swing and
    // writes both messages.
    testsupport::LogCapture log;
    room.step();
    EXPECT_TRUE(mack.swinging);
    EXPECT_TRUE(log.contains("START SWINGING!"));
    EXPECT_TRUE(log.contains("AT 90.  START IT AT 1/4 PERIOD!"));
    // The rope runs from the ceiling's underside at y 32 to the Mack's starting y of 176, which
    // makes it 144 long. Every later position must stay at that distance from the anchor, within
    // one pixel.
    EXPECT_EQ(mack.ropeLength, 5 * 32 + 16 - 32);
    room.game.audio.takeStartedNames();

    double lowest = 180, highest = 0;
    std::vector<double> soundSteps;
    for (int step = 0; step < 300; ++step) {
        room.step();
        // The angle is kept in radians, and acos(-1) is pi. 90 degrees is straight down, so a full
        // swing of 60 to either side gives the limits of 30 and 150 checked below.
        const double degrees = mack.angle * 180 / std::acos(-1.0);
        lowest = std::min(lowest, degrees);
        highest = std::max(highest, degrees);
        EXPECT_NEAR(std::hypot(mack.x - mack.anchorX, mack.y - mack.anchorY), mack.ropeLength, 1);
        if (degrees >= 88 && degrees < 92) {
            EXPECT_EQ(mack.frame, 16);
        }
        EXPECT_EQ(mack.hitBox.x, mack.hitBoxX.at(size_t(mack.frame)));
        EXPECT_EQ(mack.hitBox.y, mack.hitBoxY.at(size_t(mack.frame)));
        for (const std::string& sound : room.game.audio.takeStartedNames())
            if (sound == "mackswing.wav") soundSteps.push_back(room.root.playState->levelTime);
    }
    EXPECT_NEAR(lowest, 30, 1) << "the amplitude grows to 60 degrees and stays";
    EXPECT_NEAR(highest, 150, 1);
    ASSERT_GE(soundSteps.size(), 2u);
    // A gap of more than 10 steps between sounds shows that one is played per swing and not on a
    // run of neighbouring steps.
    for (size_t i = 1; i < soundSteps.size(); ++i) EXPECT_GT(soundSteps[i] - soundSteps[i - 1], 10);
}

TEST(CheddarMack, AStompKillsItAndItLetsGo) {
    EnemyRoom room(kCheeseHall);
    parkPlayerAway(room);
    Enemy26& mack = room.placeAs<Enemy26>(26, 9, 5);
    room.steps(5);
    testsupport::LogCapture log;
    mack.stun();
    EXPECT_TRUE(mack.dead);
    EXPECT_EQ(mack.weaponsHit, std::vector<std::string>{"stomp"});
    room.step();
    EXPECT_TRUE(log.contains("Detach and drop!"));
    // Both flags must be false for this to hold: the swing has stopped and the rope is no longer
    // drawn.
    EXPECT_FALSE(mack.swinging || mack.ropeVisible);
    int steps = 0;
    while (room.enemies().getEnemy(mack.id) && steps++ < 100) room.step();
    EXPECT_EQ(room.enemies().getEnemy(mack.id), nullptr) << "gone below the view";
}

TEST(CheddarMack, ADeathFrameOutsideTheTablesKeepsItsBox) {
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    std::string& table = files["enemies.json"];
    const std::string die = R"("dieCycleFrames": ["die",2,1,0,0,[33,34]])";
    table.replace(table.find(die), die.size(), R"("dieCycleFrames": ["die",2,1,0,0,[36,-1]])");
    EnemyRoom room(kCheeseHall, files);
    parkPlayerAway(room);
    Enemy26& mack = room.placeAs<Enemy26>(26, 9, 5);
    room.step();
    // The box is copied as plain numbers, because a reference would follow any change and the
    // comparison would prove nothing. Frames 36 and -1 have no entry in the box tables, so the box
    // from before the hit must remain.
    const double boxX = mack.hitBox.x, boxY = mack.hitBox.y;
    EXPECT_TRUE(mack.hit(1, 1, true, "pistol"));
    room.step();
    EXPECT_EQ(mack.frame, 36);
    EXPECT_EQ(mack.hitBox.x, boxX);
    EXPECT_EQ(mack.hitBox.y, boxY);
    room.step();
    EXPECT_EQ(mack.frame, -1);
    EXPECT_EQ(mack.hitBox.x, boxX);
}

TEST(CheddarMack, ItCountsAsOnScreenWhileOnlyItsAnchorIsInView) {
    EnemyRoom room(kCheeseHall);
    parkPlayerAway(room);
    Enemy26& mack = room.placeAs<Enemy26>(26, 9, 5);
    auto& view = *room.root.levelView;
    view.firstRow = 0;
    view.lastRow = 0;
    view.firstCol = view.lastCol = 9;
    // The body is moved far below the view by hand, and no step follows, since a step would swing
    // it back onto its rope. Only the anchor at column 9, row 0 can now make it count as on
    // screen, and shifting the view to column 12 takes that away as well.
    mack.y = 400;
    mack.row = 12;
    EXPECT_TRUE(mack.isOnScreen());
    view.firstCol = view.lastCol = 12;
    EXPECT_FALSE(mack.isOnScreen());
}

}  // namespace
