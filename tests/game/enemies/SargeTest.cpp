// The Sarge in an arena as wide as his own: waiting for the fight's signal,
// the entrance, shots that only scratch him, the roll that bounces off the
// walls and ends in the middle column with blimps, the last roll of leaps, the
// onions sent in pairs, his stun, his throws by the player's distance, his
// death that takes his onions along, and the trace of his state.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bullet.h"
#include "BulletManager.h"
#include "ChallengeManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "SargeBoss.h"
#include "SoundManager.h"

namespace {

using dumoGame::models::enemies::Enemy35;
using testsupport::EnemyRoom;

// Walls at both edges from row 12 down, the floor at row 13; the onions come
// in on the walls' tops.
std::vector<std::string> arena() {
    std::vector<std::string> rows(14, std::string(42, '.'));
    rows.front() = rows.back() = std::string(42, '#');
    for (size_t row = 12; row < rows.size(); ++row) rows[row].front() = rows[row].back() = '#';
    return rows;
}

constexpr double kFloorY = 13 * 32 - 15;  // his y standing on the floor

// The player stays out of his way, high over the arena.
constexpr double kPlayerY = 40;

Enemy35& sarge(EnemyRoom& room, double col, double row) { return room.placeAs<Enemy35>(35, col, row); }

// A Sarge already in the fight, standing on the floor.
Enemy35& fightingSarge(EnemyRoom& room, double col) {
    Enemy35& boss = sarge(room, col, 12);
    boss.fightStarted = true;
    room.step();
    EXPECT_FALSE(boss.airborne);
    return boss;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Steps until the condition holds; false when it has not after `limit` steps.
template <typename Condition>
bool stepUntil(EnemyRoom& room, Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        room.step();
    }
    return condition();
}

TEST(Sarge, WaitsInertUntilSignalledThenDropsInLandsWithAShakeAndLeapsRight) {
    EnemyRoom room(arena());
    Enemy35& boss = sarge(room, 12, 4);
    room.putPlayer(boss.x + 40, kPlayerY);
    const double x = boss.x, y = boss.y;
    room.steps(30);
    EXPECT_EQ(boss.x, x);
    EXPECT_EQ(boss.y, y) << "no gravity before the signal";
    room.game.audio.takeStartedNames();

    room.enemies().signalEnemy(0, boss.id, false, 1, false);
    EXPECT_TRUE(boss.fightSignalled && boss.airborne);
    EXPECT_EQ(boss.vy, 8);
    EXPECT_EQ(room.root.soundManager->currentTrack, "BossTrack");
    // The entrance falls at twice his gravity: 8 + 2 + 2 after the first step.
    room.step();
    EXPECT_EQ(boss.vy, 12);
    ASSERT_TRUE(stepUntil(room, [&] { return boss.fightStarted; }, 40));
    EXPECT_FALSE(boss.fightSignalled);
    EXPECT_TRUE(boss.airborne && boss.isLanding) << "the landing springs him off at once";
    EXPECT_EQ(boss.vy, -26);
    EXPECT_EQ(boss.dirX, 1);
    EXPECT_EQ(boss.lastActionTime, room.root.playState->levelTime);
    EXPECT_TRUE(contains(room.game.audio.takeStartedNames(), "papow.wav"));
}

TEST(Sarge, ShotsScratchAQuarterPointAndOnlyTheFourthGivesTheFullHurt) {
    const struct {
        bool fromBullet;
        double damage;
        double health;  // after the hit
        bool minor;
        double vy;
        const char* cycle;
    } hits[] = {
        {true, 5, 2.75, true, -8, "minorhurt"},  {true, 1, 2.5, true, -8, "minorhurt"},
        {true, 1, 2.25, true, -8, "minorhurt"},  {true, 1, 2, false, -16, "hurt"},
        {false, 1, 1, false, -16, "hurt"},
    };
    EnemyRoom room(arena());
    room.putPlayer(100, kPlayerY);
    Enemy35& boss = fightingSarge(room, 20);
    for (const auto& blow : hits) {
        SCOPED_TRACE(blow.health);
        boss.hurt = false;
        boss.isStartRolling = boss.isRolling = false;
        boss.isThrowingSmall = true;
        EXPECT_FALSE(boss.hit(blow.damage, 1, blow.fromBullet, "pistol"));
        EXPECT_EQ(boss.health, blow.health);
        EXPECT_EQ(boss.minorHurt, blow.minor);
        EXPECT_TRUE(boss.airborne);
        EXPECT_EQ(boss.vy, blow.vy);
        EXPECT_FALSE(boss.isThrowingSmall);
        room.step();
        EXPECT_EQ(boss.cycleName, blow.cycle);
    }

    // A scratch hop ends in a random leap, with the hurt over.
    boss.health = 2.5;
    boss.hurt = false;
    boss.hit(1, 1, true, "pistol");
    ASSERT_TRUE(stepUntil(room, [&] { return !boss.hurt; }, 30));
    EXPECT_FALSE(boss.minorHurt);
    EXPECT_EQ(boss.vy, -26);
    EXPECT_TRUE(boss.dirX == 1 || boss.dirX == -1);
}

// Runs a roll from the hurt to its end: the columns he was in at the ends of
// the steps past the roll's least length, the directions he took, and the
// steps that began with a leap (the leap and one step of gravity: -28).
struct RollRecord {
    bool ended = false;
    std::vector<double> lateColumns;
    std::vector<double> directions;
    double leastX = 1e9, mostX = -1e9;
    int leaps = 0;
};

RollRecord rollToTheEnd(EnemyRoom& room, Enemy35& boss) {
    RollRecord record;
    if (!stepUntil(room, [&] { return boss.isRolling; }, 60)) return record;
    for (int step = 0; step < 1200 && boss.isRolling; ++step) {
        room.step();
        if (!boss.isRolling) break;
        if (boss.rollCounter > boss.rollDuration) record.lateColumns.push_back(boss.col);
        if (record.directions.empty() || record.directions.back() != boss.dirX) record.directions.push_back(boss.dirX);
        record.leastX = std::min(record.leastX, boss.x);
        record.mostX = std::max(record.mostX, boss.x);
        record.leaps += boss.vy == -28;
    }
    record.ended = !boss.isRolling;
    return record;
}

TEST(Sarge, HisRollsBounceOffTheWallsAndEndInTheMiddleColumnWithThePhasesBlimps) {
    EnemyRoom room(arena());
    room.putPlayer(30 * 32, kPlayerY);
    Enemy35& boss = fightingSarge(room, 8);
    boss.hit(1, 1, false, "punch");
    const RollRecord first = rollToTheEnd(room, boss);
    ASSERT_TRUE(first.ended);
    // Past the least length he rolled on through every column but 20, where he stopped.
    EXPECT_FALSE(first.lateColumns.empty()) << "the least length ran out away from the middle";
    EXPECT_EQ(std::count(first.lateColumns.begin(), first.lateColumns.end(), 20.0), 0);
    EXPECT_EQ(first.leaps, 0);
    EXPECT_GE(first.directions.size(), 3u) << "at least two walls turned him";
    EXPECT_EQ(std::count(first.directions.begin(), first.directions.end(), 0.0), 0) << "he bounces, never stops";
    EXPECT_GT(first.leastX, 32);
    EXPECT_LT(first.mostX, 41 * 32);
    EXPECT_EQ(boss.x, 20 * 32 + 16);
    EXPECT_EQ(boss.vy, -28 + boss.gravity) << "the leap up, after its first step";
    EXPECT_EQ(boss.dirX, 0);
    EXPECT_FALSE(boss.hurt || boss.isStartRolling);
    EXPECT_TRUE(boss.stunnable);
    ASSERT_EQ(boss.blimpIds.size(), 3u);
    std::vector<double> columns;
    for (const double id : boss.blimpIds) {
        const auto entry = room.root.objectManager->idMap.find(id);
        ASSERT_NE(entry, room.root.objectManager->idMap.end());
        EXPECT_EQ(entry->second->type, 4);
        columns.push_back(entry->second->col);
    }
    EXPECT_EQ(columns, (std::vector<double>{14, 20, 27}));

    // At his last hit point the next hurt takes the old blimps away, the walls
    // stop the roll, and he goes on in leaps; it ends with the six blimps.
    const std::vector<double> oldBlimps = boss.blimpIds;
    room.steps(40);
    boss.hurt = false;
    boss.hit(1, 1, false, "punch");
    ASSERT_EQ(boss.health, 1);
    const RollRecord last = rollToTheEnd(room, boss);
    ASSERT_TRUE(last.ended);
    EXPECT_TRUE(boss.rollHopping);
    EXPECT_GE(last.leaps, 2);
    EXPECT_FALSE(last.lateColumns.empty());
    EXPECT_EQ(std::count(last.lateColumns.begin(), last.lateColumns.end(), 20.0), 0);
    EXPECT_NE(std::count(last.directions.begin(), last.directions.end(), 0.0), 0) << "a wall stopped him";
    for (const double id : oldBlimps) EXPECT_EQ(room.root.objectManager->idMap.count(id), 0u);
    EXPECT_EQ(boss.blimpIds.size(), 6u);
}

TEST(Sarge, AtHisLastHitPointOnePairOfOnionsComesPerIntervalUpToSix) {
    EnemyRoom room(arena());
    room.putPlayer(100, kPlayerY);
    Enemy35& boss = fightingSarge(room, 10);
    boss.health = 1;
    const auto onionCount = [&] { return boss.onionIds.size(); };
    std::vector<size_t> counts;
    for (int step = 1; step <= 250; ++step) {
        room.step();
        if (step % 60 == 59 || step % 60 == 0) counts.push_back(onionCount());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 2, 2, 4, 4, 6, 6, 6}));
    EXPECT_EQ(boss.onionsSent, 6);
    for (size_t i = 0; i < boss.onionIds.size(); ++i) {
        SCOPED_TRACE(i);
        const dumoGame::models::Enemy* onion = room.enemies().getEnemy(boss.onionIds[i]);
        ASSERT_NE(onion, nullptr);
        EXPECT_EQ(onion->type, 5);
        EXPECT_EQ(onion->linkedNumber, 1) << "it walks on off screen";
        // The first of a pair comes from the right edge walking left.
        EXPECT_EQ(onion->dirX, i % 2 == 0 ? -1 : 1);
    }
}

TEST(Sarge, HisDeathKillsHisOnionsEvenOffScreenAndCrossfadesToTheWorldsTrack) {
    EnemyRoom room(arena());
    room.putPlayer(100, kPlayerY);
    Enemy35& boss = fightingSarge(room, 10);
    boss.health = 1;
    room.steps(120);
    ASSERT_EQ(boss.onionIds.size(), 4u);
    // The view leaves the right-hand onions out.
    room.root.levelView->lastCol = 20;
    ASSERT_FALSE(room.enemies().getEnemy(boss.onionIds[0])->isOnScreen());

    EXPECT_TRUE(boss.hit(1, -1, false, "punch"));
    EXPECT_TRUE(boss.dead);
    EXPECT_EQ(boss.gravity, 1);
    EXPECT_EQ(boss.baseGravity, 1);
    EXPECT_EQ(room.root.soundManager->currentTrack, "OnionTrack");
    for (const double id : boss.onionIds) {
        const dumoGame::models::Enemy* onion = room.enemies().getEnemy(id);
        EXPECT_TRUE(!onion || onion->dead) << id;
    }
    // A dead Sarge sends no more onions; he falls out of the view and is gone.
    const double enemiesMade = room.enemies().idCounter;
    room.steps(120);
    EXPECT_EQ(room.enemies().idCounter, enemiesMade);
    EXPECT_FALSE(room.isLive(&boss));
}

TEST(Sarge, AStompStunsWithoutDamageAndCountsTheStunTagOnce) {
    EnemyRoom room(arena(), testsupport::tagCountingFiles("enemyStun"));
    room.putPlayer(100, kPlayerY);
    Enemy35& boss = fightingSarge(room, 20);
    boss.isThrowingLarge = true;
    boss.stun();
    EXPECT_TRUE(boss.stunned);
    EXPECT_FALSE(boss.isThrowingLarge);
    EXPECT_EQ(boss.health, 3);
    room.steps(3);
    EXPECT_EQ(boss.cycleName, "stun");
    EXPECT_GT(boss.listIndex, 0);
    boss.stun();
    EXPECT_EQ(boss.listIndex, 0) << "the stun starts over";
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);
    ASSERT_TRUE(stepUntil(room, [&] { return !boss.stunned; }, 30));
    EXPECT_TRUE(boss.isThrowingSmall) << "up again, he throws";
}

TEST(Sarge, ASmallPeppersPowerFollowsThePlayersDistanceAndALargeOneIsThrownFlat) {
    const struct {
        double distance;
        bool large;
        const char* bulletClass;
        double power;  // chosen by distance for both kinds; only a small pepper takes it
        double vy;     // the pepper's launch
    } throws[] = {
        {100, false, "SargePepper", 1, -4}, {-119, false, "SargePepper", 1, -4}, {120, false, "SargePepper", 0, -16},
        {360, false, "SargePepper", 0, -16}, {361, false, "SargePepper", 2, -20}, {100, true, "GiantPepper", 1, -16},
    };
    for (const auto& thrown : throws) {
        SCOPED_TRACE(thrown.distance);
        EnemyRoom room(arena());
        Enemy35& boss = fightingSarge(room, 20);
        room.putPlayer(boss.x + thrown.distance, kPlayerY);
        boss.startThrow(thrown.large, -1);
        EXPECT_EQ(boss.throwPower, thrown.power);
        EXPECT_EQ(boss.lastThrowWasLarge, thrown.large);
        boss.startThrow(!thrown.large, 2);
        EXPECT_EQ(boss.lastThrowWasLarge, thrown.large) << "no second throw while one plays";
        const size_t before = room.root.bulletManager->liveList.size();
        ASSERT_TRUE(stepUntil(room, [&] { return room.root.bulletManager->liveList.size() > before; }, 20));
        const dumoGame::models::Bullet* pepper = room.root.bulletManager->liveList.back();
        ASSERT_NE(pepper, nullptr);
        EXPECT_EQ(pepper->className, thrown.bulletClass);
        EXPECT_EQ(pepper->vy, thrown.vy);
    }
}

TEST(Sarge, AfterALandingHeThrowsSmallPeppersAtThreeHitPointsAndAlternatesBelow) {
    const struct {
        double health;
        std::vector<bool> large;  // the kinds of four throws in a row
    } phases[] = {{3, {false, false, false, false}}, {2, {true, false, true, false}}, {1, {true, false, true, false}}};
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.health);
        EnemyRoom room(arena());
        Enemy35& boss = fightingSarge(room, 20);
        room.putPlayer(boss.x - 200, kPlayerY);
        boss.facing = -1;
        boss.health = phase.health;
        std::vector<bool> kinds;
        for (size_t i = 0; i < phase.large.size(); ++i) {
            boss.isLanding = true;
            boss.cycleName = "land";
            boss.onCycleComplete();
            EXPECT_FALSE(boss.isLanding);
            kinds.push_back(boss.isThrowingLarge);
            EXPECT_NE(boss.isThrowingLarge, boss.isThrowingSmall);
            boss.isThrowingLarge = boss.isThrowingSmall = false;
        }
        EXPECT_EQ(kinds, phase.large);

        // With the player behind him he turns instead, and throws after the turn.
        room.putPlayer(boss.x + 200, kPlayerY);
        boss.cycleName = "land";
        boss.onCycleComplete();
        EXPECT_TRUE(boss.turning);
        EXPECT_FALSE(boss.isThrowingLarge || boss.isThrowingSmall);
    }
}

TEST(Sarge, HoldingDownWritesHisStateEveryStep) {
    EnemyRoom room(arena());
    room.putPlayer(100, kPlayerY);
    sarge(room, 12, 4);  // waiting in the air
    testsupport::LogCapture log;
    room.steps(3);
    EXPECT_EQ(log.count("What's going on:"), 0u);
    room.root.playState->inputDown = true;
    room.steps(3);
    EXPECT_EQ(log.count("What's going on: isLanding=false, isWalking=false, jump=true, isTurning=false, "
                        "isThrowingLarge=false, isThrowingSmall=false, isRolling=false, isStartRolling=false, "
                        "isHit=false, isStunned=false, onMovingTile=false"),
              3u);
}

}  // namespace
