// The shrooms: standing and ducking on their timers while facing the player,
// the hits refused while ducked, the bounce of a stomp, the thorn shroom that
// cannot be stomped, and the bow shroom's pullback, arrow and reload.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bullet.h"
#include "BulletManager.h"
#include "CustomerChar.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "Shrooms.h"

namespace {

using dumoGame::data::PropRow;
using dumoGame::models::Enemy;
using dumoGame::models::enemies::Enemy19;
using dumoGame::models::enemies::Enemy20;
using dumoGame::models::enemies::Enemy21;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// Twenty columns with walls in columns 0 and 19 and the floor in row 4, so a shroom placed in row
// 3 starts just above the floor with nothing in its way.
const std::vector<std::string> kFlat = {
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

// Picks bullets by className and skips null entries in liveList. The pointers are raw, so the
// tests gather them afresh when they need them instead of holding them across steps.
std::vector<dumoGame::models::Bullet*> arrows(const dumoGame::GameRoot& root) {
    std::vector<dumoGame::models::Bullet*> found;
    for (dumoGame::models::Bullet* bullet : root.bulletManager->liveList)
        if (bullet && bullet->className == "ShroomArrow") found.push_back(bullet);
    return found;
}

TEST(Shrooms, AShroomStandsDucksAndRisesOnItsTimersFacingThePlayer) {
    for (const double type : {19.0, 20.0}) {
        SCOPED_TRACE(type);
        EnemyRoom room(kFlat);
        // Column 9 spans x 288 to 320 at 32 pixels a tile, so 500 puts the player to the right and
        // the expected dirX is 1.
        room.root.player->x = 500;
        Enemy& shroom = *room.place(type, 9, 3);
        std::vector<std::string> cycles;
        for (int step = 0; step < 100; ++step) {
            room.step();
            // Only a change of cycle is stored, so a cycle lasting many steps takes one entry. The
            // test then checks the order of the cycles without fixing how long each one lasts.
            if (cycles.empty() || cycles.back() != shroom.cycleName) cycles.push_back(shroom.cycleName);
        }
        EXPECT_EQ(shroom.dirX, 1) << "facing the player on its right";
        // Must be fatal: begin() + 6 below would run past the end of a shorter list.
        ASSERT_GE(cycles.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(cycles.begin(), cycles.begin() + 6),
                  (std::vector<std::string>{"turn", "stand", "duck", "down", "unduck", "stand"}));
    }
}

TEST(Shrooms, ADuckedShroomRefusesHitsAndItsBoxShrinks) {
    EnemyRoom room(kFlat);
    Enemy19& shroom = dynamic_cast<Enemy19&>(*room.place(19, 9, 3, numberRow({-1, 1, 0})));
    EXPECT_TRUE(shroom.down) << "a third argument other than 1 places it ducked";
    room.step();
    EXPECT_EQ(shroom.hitBox.y, shroom.downBox.y);
    // Counted just before the hit, so an effect spawned by a refused hit would show as a
    // difference in size.
    const size_t effects = room.root.effectManager->liveList.size();
    EXPECT_FALSE(shroom.hit(1, 1, false, "spatula"));
    EXPECT_FALSE(shroom.dead);
    EXPECT_EQ(shroom.health, 1);
    EXPECT_EQ(room.root.effectManager->liveList.size(), effects) << "no starburst";

    Enemy19& standing = dynamic_cast<Enemy19&>(*room.place(19, 4, 3, numberRow({-1, 1})));
    EXPECT_FALSE(standing.down) << "fewer than three arguments place it standing";
    room.step();
    EXPECT_EQ(standing.hitBox.y, standing.upBox.y);
    EXPECT_TRUE(standing.hit(1, 1, false, "spatula"));
}

TEST(Shrooms, WithADelayOf0AShroomDucksOnAThrowOfTheDie) {
    EnemyRoom room(kFlat);
    // The third argument, 1, places it standing. The 0 after it is the delay in the test's name,
    // which replaces the fixed wait with a chance on each step.
    Enemy19& shroom = dynamic_cast<Enemy19&>(*room.place(19, 9, 3, numberRow({-1, 1, 1, 0, 1000})));
    room.root.player->x = 0;
    int ducks = 0, standingSteps = 0;
    for (int step = 0; step < 3000; ++step) {
        // Sampled before the step, because a duck can only begin from standing. This count is the
        // number of throws that the ducks are divided by.
        if (!shroom.down && !shroom.ducking && !shroom.unducking) ++standingSteps;
        const bool wasDucking = shroom.ducking;
        room.step();
        // Counts the step on which ducking turns from false to true, so a duck that lasts several
        // steps adds one.
        if (shroom.ducking && !wasDucking) ++ducks;
        if (shroom.down) {
            shroom.down = false;  // back up at once, to count the next throw
            shroom.idleCount = 0;
        }
    }
    // Keeps the ratio meaningful: with few standing steps chance alone could push it out of the
    // tolerance, and with none it would divide by zero.
    ASSERT_GT(standingSteps, 1000);
    // Accepts 0.008 to 0.032 ducks per standing step; over 1000 standing steps that is 8 to 32
    // ducks. The cast matters, as dividing two ints would give 0.
    EXPECT_NEAR(double(ducks) / standingSteps, 0.02, 0.012);
}

TEST(Shrooms, AStompBouncesTheBlueShroomButTheThornShroomCannotBeStomped) {
    EnemyRoom room(kFlat);
    Enemy19& blue = dynamic_cast<Enemy19&>(*room.place(19, 4, 3));
    Enemy20& thorn = dynamic_cast<Enemy20&>(*room.place(20, 12, 3));
    EXPECT_TRUE(blue.stunnable);
    EXPECT_FALSE(thorn.stunnable);
    room.step();
    blue.stun();
    room.steps(2);
    EXPECT_EQ(blue.cycleName, "bounce");
    EXPECT_EQ(blue.frame, 12);
    // The second stomp lands while the bounce is on frame 12. The frame is back at 11 before
    // another step runs, so stun() itself rewinds the cycle.
    blue.stun();
    EXPECT_EQ(blue.frame, 11) << "the bounce restarts";
    room.steps(3);
    EXPECT_FALSE(blue.stunned);
    // Set by hand to avoid waiting for the duck timer. The same stun() then shows the ducked form
    // of the bounce.
    blue.down = true;
    blue.stun();
    room.step();
    EXPECT_EQ(blue.cycleName, "bouncedown");
}

TEST(Shrooms, ABowShroomPullsBackShootsReloadsAndDucks) {
    EnemyRoom room(kFlat);
    room.root.player->x = 0;
    Enemy21& bow = dynamic_cast<Enemy21&>(*room.place(21, 9, 3));
    std::vector<std::string> cycles;
    int shotAt = -1;
    for (int step = 0; step < 45; ++step) {
        room.step();
        if (cycles.empty() || cycles.back() != bow.cycleName) cycles.push_back(bow.cycleName);
        // Records the first arrow only: once shotAt has left -1, later steps no longer touch it.
        if (shotAt < 0 && !arrows(room.root).empty()) {
            shotAt = step;
            EXPECT_TRUE(arrows(room.root).front()->hostile);
        }
    }
    ASSERT_GE(cycles.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(cycles.begin(), cycles.begin() + 5),
              (std::vector<std::string>{"pullback", "shoot", "reload", "stand", "duck"}));
    EXPECT_EQ(room.root.bulletManager->idCounter, 1) << "one arrow per rise";
    EXPECT_EQ(bow.shotsFired, 0) << "ducking resets the count";
    // Steps are numbered from 0, so 3 means the arrow appeared during the fourth room.step().
    EXPECT_EQ(shotAt, 3) << "the arrow leaves at the end of the pullback";
}

TEST(Shrooms, TheArrowLeavesTenToTheSideTheShroomFaces) {
    EnemyRoom room(kFlat);
    // An argument of 1 faces it right, which makes the arrow's offset +10.
    Enemy21& bow = dynamic_cast<Enemy21&>(*room.place(21, 9, 3, numberRow({1})));
    room.step();
    bow.shoot();
    const auto shot = arrows(room.root);
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]->x, bow.x + 10);
    EXPECT_EQ(shot[0]->y, bow.y);
    EXPECT_TRUE(bow.shooting);
    EXPECT_FALSE(bow.loaded);
}

TEST(Shrooms, ABowShroomAimingShootsOnlyAtAPlayerAheadInRange) {
    // The cases sit close to the limits: 299 across is in range and 301 is out, 89 down is in and
    // 90 is out. The last puts the player 100 behind a bow that faces left.
    const struct {
        double playerDx, playerDy;
        bool shoots;
    } cases[] = {{-100, 0, true}, {-299, 89, true}, {-301, 0, false}, {-100, 90, false}, {100, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerDx << ", " << c.playerDy);
        EnemyRoom room(kFlat);
        Enemy21& bow = dynamic_cast<Enemy21&>(*room.place(21, 12, 3, numberRow({-1, 1, 1, 30, 30, 1, 0, 1, 0})));
        // Set after placing, since the offsets are measured from where the bow really stands.
        room.root.player->x = bow.x + c.playerDx;
        room.root.player->y = bow.y + c.playerDy;
        room.step();
        EXPECT_EQ(bow.pullingBack, c.shoots);
    }
}

}  // namespace
