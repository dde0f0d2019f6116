// The zudododizer in small rooms: standing, readying, leaping and squashing
// with no sideways step on the ground; hits that knock it back, shrink its
// cycles and throw off its parts; the stomp to the right; the chase that
// turns only on the ground; the boss's launch; the defeat count.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "Effect.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "UserData.h"
#include "Zudododizer.h"

namespace {

using dumoGame::data::PropRow;
using dumoGame::models::enemies::Enemy34;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// Walls stand in columns 0 and 29 and the floor is row 7, so row 6, where zudododizer() places the
// enemy, lies right above the floor, and leaps from column 10 or 14 have open room on both sides.
const std::vector<std::string> kHall = {
    "#............................#",  //
    "#............................#",  //
    "#............................#",  //
    "#............................#",  //
    "#............................#",  //
    "#............................#",  //
    "#............................#",  //
    "##############################",  //
};

// Places enemy type 34 and checks through the cast that the room built that class. With the
// default empty row the enemy keeps the settings it has without arguments.
Enemy34& zudododizer(EnemyRoom& room, double col, const PropRow& arguments = {}) {
    auto* enemy = dynamic_cast<Enemy34*>(room.place(34, col, 6, arguments));
    EXPECT_NE(enemy, nullptr);
    return *enemy;
}

// The previous position is set along with the current one, so the jump to x does not look like
// movement. At y 32 the player is far above the floor and the enemy.
void putPlayer(EnemyRoom& room, double x) {
    room.root.player->x = room.root.player->prevX = x;
    room.root.player->y = room.root.player->prevY = 32;
}

TEST(Zudododizer, ItStandsEightStepsThenLeapsAndMovesOnlyInTheAir) {
    EnemyRoom room(kHall);
    putPlayer(room, 800);
    Enemy34& zilla = zudododizer(room, 14);
    // The result is dropped on purpose: sounds started while the enemy was placed must not count
    // among those collected after the 120 steps.
    room.game.audio.takeStartedNames();

    std::vector<std::string> cycles;
    int groundedStand = 0;
    std::vector<int> stands;
    for (int step = 0; step < 120; ++step) {
        const double x = zilla.x;
        const bool wasAirborne = zilla.airborne;
        room.step();
        // The step must begin and end on the ground. Steps that take off or land are exempt, since
        // part of them may be spent in the air.
        if (!wasAirborne && !zilla.airborne) {
            EXPECT_EQ(zilla.x, x) << "no sideways step on the ground";
        }
        if (cycles.empty() || cycles.back() != zilla.cycleName) {
            // A stand is recorded when the next cycle replaces it, before the count restarts. One
            // still running at the last step is therefore left out of the list.
            if (!cycles.empty() && cycles.back() == "stand4") stands.push_back(groundedStand);
            cycles.push_back(zilla.cycleName);
            groundedStand = 0;
        }
        // The step that first shows stand4 counts as 1. With the jump readied on the eighth step,
        // seven steps end in stand4, which is the 7 expected below.
        if (zilla.cycleName == "stand4") ++groundedStand;
    }
    // This has to be an ASSERT, because begin() + 6 would run past the end of a shorter list.
    ASSERT_GE(cycles.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(cycles.begin(), cycles.begin() + 6),
              (std::vector<std::string>{"squash4", "stand4", "readyjump4", "jump4", "squash4", "stand4"}))
        << "placed a pixel above the floor, it lands first";
    ASSERT_GE(stands.size(), 2u);
    // Eight steps counted after the squash; the eighth readies the jump.
    EXPECT_EQ(stands[0], 7);
    EXPECT_EQ(stands[1], 7);
    // 14 * 32 + 16 = 464 is the middle of column 14, where it started. It goes left although the
    // player is at 800, as without arguments it does not chase.
    EXPECT_LT(zilla.x, 14 * 32 + 16) << "it leapt the way it faces";
    const std::vector<std::string> sounds = room.game.audio.takeStartedNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "zudododizer_jump.wav"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "zudododizer_land.wav"), sounds.end());
}

TEST(Zudododizer, HitsKnockItBackShrinkItAndThrowItsPartsOff) {
    EnemyRoom room(kHall);
    putPlayer(room, 800);
    Enemy34& zilla = zudododizer(room, 14);
    room.step();
    std::vector<std::string> pieces;
    std::vector<std::string> cycles;
    for (double hits = 1; hits <= 4; ++hits) {
        SCOPED_TRACE(hits);
        // Remembering the size lets the loop below look at just the effects that this hit added.
        const size_t effects = room.root.effectManager->liveList.size();
        // It starts with four health. A piece is numbered by the health before the hit and the
        // knockback cycle by the health left, so the first hit gives piece4 and jumphit3, and the
        // fourth gives piece1 and kills.
        const bool killed = zilla.hit(1, -1, true, "pistol");
        EXPECT_EQ(killed, hits == 4);
        for (size_t i = effects; i < room.root.effectManager->liveList.size(); ++i)
            if (room.root.effectManager->liveList[i]->className == "ZillaPartsEffect")
                pieces.push_back(room.root.effectManager->liveList[i]->label);
        if (killed) break;
        EXPECT_TRUE(zilla.stunned && zilla.airborne);
        EXPECT_EQ(zilla.vy, -12);
        EXPECT_EQ(zilla.dirX, -1);
        room.step();
        cycles.push_back(zilla.cycleName);
        // The limit of 60 steps turns an enemy that never recovers into a failed check instead of
        // an endless loop.
        int steps = 0;
        while ((zilla.airborne || zilla.hurt) && steps++ < 60) room.step();
        EXPECT_FALSE(zilla.stunned) << "up again after landing and its hit cycle";
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"piece4", "piece3", "piece2", "piece1"}));
    EXPECT_EQ(cycles, (std::vector<std::string>{"jumphit3", "jumphit2", "jumphit1"}));
    EXPECT_TRUE(zilla.dead);
    EXPECT_FALSE(zilla.dropsParts);
    EXPECT_EQ(room.root.userData->levelZillas, 1);

    // The dead body takes no more hits, and counts once.
    const size_t effects = room.root.effectManager->liveList.size();
    // Both ways to a second death are tried, a hit and a direct die(). Neither may raise
    // levelZillas or throw another part.
    EXPECT_FALSE(zilla.hit(1, 1, true, "pistol"));
    zilla.die(1);
    EXPECT_EQ(room.root.userData->levelZillas, 1);
    EXPECT_EQ(room.root.effectManager->liveList.size(), effects);
}

TEST(Zudododizer, AStompHitsItTowardsTheRight) {
    EnemyRoom room(kHall);
    putPlayer(room, 800);
    Enemy34& zilla = zudododizer(room, 14);
    room.step();
    // A stomp takes one of the four health points and has no direction argument; the knockback
    // goes right, unlike the pistol hits above, which pass -1.
    zilla.stun();
    EXPECT_EQ(zilla.health, 3);
    EXPECT_EQ(zilla.dirX, 1);
    EXPECT_EQ(zilla.weaponsHit, std::vector<std::string>{"stomp"});
    zilla.stun();
    EXPECT_EQ(zilla.health, 3) << "no second stomp while knocked back";
}

TEST(Zudododizer, AChaserTurnsTowardsThePlayerOnlyOnTheGround) {
    EnemyRoom room(kHall);
    putPlayer(room, 25 * 32);
    Enemy34& zilla = zudododizer(room, 14, numberRow({-1, 0, -1, 1}));
    EXPECT_TRUE(zilla.chasePlayer);
    room.step();
    EXPECT_EQ(zilla.dirX, 1);
    // Both loops share this count: the first may use 40 steps to get airborne, and the second goes
    // on from there up to 80 for the landing.
    int steps = 0;
    while (!zilla.airborne && steps++ < 40) room.step();
    ASSERT_TRUE(zilla.airborne);
    // Column 2 is left of the enemy, so the player changes sides in mid-leap and the turn has to
    // wait for the landing.
    putPlayer(room, 2 * 32);
    room.step();
    EXPECT_EQ(zilla.dirX, 1) << "not in mid-air";
    while (zilla.airborne && steps++ < 80) room.step();
    EXPECT_EQ(zilla.dirX, -1);
}

TEST(Zudododizer, APatrollerTurnsAtItsEnds) {
    EnemyRoom room(kHall);
    putPlayer(room, 800);
    // The third number, 14, is the column of the far end, whose middle is x = 464.
    Enemy34& zilla = zudododizer(room, 10, numberRow({-1, 0, 14}));
    EXPECT_EQ(zilla.dirX, 1) << "it heads for the far end";
    double furthest = 0;
    for (int step = 0; step < 400; ++step) {
        room.step();
        furthest = std::max(furthest, zilla.x);
        // It may pass the end while in the air, so the direction is judged after it has come down
        // beyond 464.
        if (!zilla.airborne && zilla.x > 14 * 32 + 16) {
            EXPECT_EQ(zilla.dirX, -1);
        }
    }
    // Without a leap past the end, the check inside the loop might not have run at all.
    EXPECT_GT(furthest, 14 * 32 + 16);
    EXPECT_LT(furthest, 14 * 32 + 16 + 100) << "one leap beyond at most";
}

TEST(Zudododizer, ABossesZudododizerStartsWithALeapAndActsOffScreen) {
    EnemyRoom room(kHall);
    putPlayer(room, 800);
    // The fifth number, 7, becomes linkedNumber, which marks the enemy as a boss's.
    Enemy34& zilla = zudododizer(room, 14, numberRow({1, 0, -1, 1, 7}));
    EXPECT_TRUE(zilla.airborne);
    EXPECT_EQ(zilla.vy, -28);
    EXPECT_EQ(zilla.linkedNumber, 7);
    EXPECT_FALSE(zilla.staysDead);
    // Column 100 is far outside the 30-column hall, so the enemy is off screen wherever it stands.
    room.root.levelView->firstCol = room.root.levelView->lastCol = 100;
    EXPECT_FALSE(zilla.isOnScreen());
    const double y = zilla.y;
    room.step();
    EXPECT_LT(zilla.y, y) << "linked, it moves off screen";
}

}  // namespace
