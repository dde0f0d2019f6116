// The flying boss: nothing but its own mustard rocket's blast brings it down
// from the air, a hit on the ground counts only while it is stunned, the
// rocket kinds follow the rockets loaded, the minions follow its hit points,
// and its death kills them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "FlyingBoss.h"
#include "GameRoot.h"
#include "Rockets.h"

namespace {

using dumoGame::models::Enemy;
using dumoGame::models::enemies::Enemy37;
using dumoGame::models::enemies::Enemy38;
using dumoGame::models::enemies::Enemy39;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// An open arena of 36 x 28 tiles, walls round it, as wide and deep as the
// boss's minions need.
std::vector<std::string> arena() {
    std::vector<std::string> rows(28, "#" + std::string(34, '.') + "#");
    rows.front() = rows.back() = std::string(36, '#');
    return rows;
}

// The boss placed at (10, 20) with the fight started, the player on the floor
// below.
Enemy37& fightingBoss(EnemyRoom& room) {
    room.putPlayer(12 * 32 + 16, 26 * 32 + 17);
    Enemy37& boss = room.placeAs<Enemy37>(37, 10, 20);
    boss.onSignal(1, false, false);
    return boss;
}

// Steps until the boss stands on the ground again after a knock-down.
void landOnTheGround(EnemyRoom& room, Enemy37& boss) {
    for (int step = 0; step < 120 && (boss.falling || boss.landing); ++step) room.step();
    ASSERT_FALSE(boss.falling || boss.landing || boss.flying);
}

std::vector<Enemy*> liveOfType(EnemyRoom& room, double type) {
    std::vector<Enemy*> found;
    for (Enemy* enemy : room.enemies().liveList)
        if (enemy->type == type) found.push_back(enemy);
    return found;
}

TEST(FlyingBoss, BeforeTheSignalItHangsStillThenFliesAtOnce) {
    EnemyRoom room(arena());
    room.putPlayer(20 * 32 + 16, 26 * 32 + 17);
    Enemy37& boss = room.placeAs<Enemy37>(37, 10, 20);
    const double x = boss.x, y = boss.y;
    room.steps(30);
    EXPECT_EQ(boss.x, x);
    EXPECT_EQ(boss.y, y);
    EXPECT_EQ(boss.frame, 0);
    EXPECT_TRUE(boss.flying);
    boss.onSignal(1, false, false);
    room.step();
    EXPECT_GT(boss.x, x) << "toward its place beside the player";
    EXPECT_NE(boss.cycleName, "");
}

TEST(FlyingBoss, InTheAirOnlyAMustardRocketsBlastBringsItDown) {
    EnemyRoom room(arena());
    Enemy37& boss = fightingBoss(room);
    room.steps(5);
    // Shots, swings, a barrel rocket's blast and stomps do nothing in the air.
    for (const char* weapon : {"none", "banana", "punch", "RocketBBQ"}) {
        EXPECT_FALSE(boss.hit(1, 1, true, weapon)) << weapon;
        EXPECT_EQ(boss.health, 3) << weapon;
        EXPECT_TRUE(boss.flying) << weapon;
    }
    boss.stun();
    EXPECT_FALSE(boss.stunned);

    boss.grabbingRocket = boss.quickLoad = true;
    boss.rocketsLoaded = 2;
    EXPECT_FALSE(boss.hit(1, 1, true, "RocketMustard")) << "it falls, and takes no damage";
    EXPECT_EQ(boss.health, 3);
    EXPECT_FALSE(boss.flying);
    EXPECT_TRUE(boss.falling);
    EXPECT_FALSE(boss.grabbingRocket || boss.quickLoad);
    EXPECT_EQ(boss.rocketsLoaded, 0);
    EXPECT_EQ(boss.dirX, boss.facing);
    landOnTheGround(room, boss);
}

TEST(FlyingBoss, ItsOwnMustardRocketTurnedBackBringsItDownAndABarrelRocketDoesNot) {
    EnemyRoom room(arena());
    Enemy37& boss = fightingBoss(room);
    room.steps(3);
    // A barrel rocket knocked away falls off harmless.
    Enemy38& barrel = room.placeAs<Enemy38>(38, boss.x + 150, boss.y + 100, numberRow({0, 1, boss.id}));
    ASSERT_TRUE(barrel.hit(1, 1, false, "punch"));
    for (int step = 0; step < 30 && room.isLive(&barrel); ++step) room.step();
    EXPECT_TRUE(boss.flying);

    // The player's hit turns the mustard rocket back onto the boss.
    Enemy39& mustard = room.placeAs<Enemy39>(39, boss.x + 150, boss.y + 100, numberRow({0, 1, boss.id}));
    ASSERT_TRUE(mustard.hit(1, -1, false, "punch"));
    for (int step = 0; step < 60 && room.isLive(&mustard); ++step) room.step();
    EXPECT_FALSE(room.isLive(&mustard));
    EXPECT_FALSE(boss.flying);
    EXPECT_TRUE(boss.falling || boss.landing);
    EXPECT_EQ(boss.health, 3);
}

TEST(FlyingBoss, OnTheGroundOnlyAStunnedBossIsHurtThenItLiftsOff) {
    EnemyRoom room(arena());
    Enemy37& boss = fightingBoss(room);
    boss.hit(1, 1, true, "RocketMustard");
    landOnTheGround(room, boss);
    room.steps(3);
    EXPECT_EQ(boss.cycleName, "run");

    EXPECT_FALSE(boss.hit(1, 1, false, "punch"));
    EXPECT_EQ(boss.health, 3) << "not stunned";
    boss.stun();
    ASSERT_TRUE(boss.stunned);
    EXPECT_FALSE(boss.hit(1, 1, false, "punch"));
    EXPECT_EQ(boss.health, 2);
    room.step();
    EXPECT_EQ(boss.cycleName, "hurt");
    for (int step = 0; step < 30 && !boss.liftingOff; ++step) room.step();
    ASSERT_TRUE(boss.liftingOff);
    EXPECT_TRUE(boss.flying);
    boss.stun();
    EXPECT_FALSE(boss.stunned) << "no stun while it lifts off";
    const double target = room.root.player->y - boss.flyHeight;
    for (int step = 0; step < 100 && boss.liftingOff; ++step) room.step();
    EXPECT_FALSE(boss.liftingOff);
    EXPECT_NEAR(boss.y, target, 10) << "bobbing around the player's height less 180";
}

// Knocked out of a lift-off it lands and fights on, instead of standing
// lifting on the ground for ever, where nothing could stun it.
TEST(FlyingBoss, AKnockDownDuringALiftOffLeavesItOnTheGroundAndStunnable) {
    EnemyRoom room(arena());
    Enemy37& boss = fightingBoss(room);
    boss.hit(1, 1, true, "RocketMustard");
    landOnTheGround(room, boss);
    boss.runCounter = boss.runLimit + 1;
    for (int step = 0; step < 30 && !boss.liftingOff; ++step) room.step();
    ASSERT_TRUE(boss.liftingOff);
    room.step();
    boss.hit(1, 1, true, "RocketMustard");
    EXPECT_FALSE(boss.liftingOff);
    landOnTheGround(room, boss);
    boss.stun();
    EXPECT_TRUE(boss.stunned);
}

// A ceiling short of the height it rises to ends the lift-off where it
// stops, and it flies and fires again, instead of hanging under it for ever.
TEST(FlyingBoss, ALiftOffUnderALowCeilingEndsWhereItStops) {
    std::vector<std::string> picture = arena();
    for (int row = 1; row <= 21; ++row) picture[row] = std::string(36, '#');
    EnemyRoom room(picture);
    room.putPlayer(12 * 32 + 16, 26 * 32 + 17);
    Enemy37& boss = room.placeAs<Enemy37>(37, 10, 24);
    boss.onSignal(1, false, false);
    boss.hit(1, 1, true, "RocketMustard");
    landOnTheGround(room, boss);
    boss.runCounter = boss.runLimit + 1;
    for (int step = 0; step < 30 && !boss.liftingOff; ++step) room.step();
    ASSERT_TRUE(boss.liftingOff);
    ASSERT_LT(boss.liftTarget, 22 * 32) << "a target above the ceiling";
    for (int step = 0; step < 60 && boss.liftingOff; ++step) room.step();
    EXPECT_FALSE(boss.liftingOff);
    EXPECT_GE(boss.y - boss.headHeight, 22 * 32) << "below the ceiling";
    EXPECT_EQ(boss.rocketTimer, 51) << "50 nearer its first rocket, and the step it flies again counts";
}

TEST(FlyingBoss, TheRocketKindsFollowTheRocketsLoaded) {
    const struct {
        double health;
        std::string kinds;
    } cases[] = {
        {3, "BBMBBMBBM"},
        {2, "BBBBBMBBBBBM"},
        {1, "BBMBBM"},
    };
    for (const auto& test : cases) {
        EnemyRoom room(arena());
        Enemy37& boss = fightingBoss(room);
        boss.health = test.health;
        std::string kinds;
        for (int step = 0; step < 2000 && kinds.size() < test.kinds.size(); ++step) {
            // Straight to the next rocket once the last one is fired.
            if (!boss.grabbingRocket && !boss.loadingBBQ && !boss.loadingMustard && !boss.shooting && !boss.quickLoad)
                boss.rocketTimer = boss.rocketInterval;
            const bool grabbing = boss.grabbingRocket;
            room.step();
            if (!grabbing && boss.grabbingRocket) kinds += boss.rocketKind == "BBQ" ? "B" : "M";
        }
        EXPECT_EQ(kinds, test.kinds) << "hit points " << test.health;
    }
}

TEST(FlyingBoss, WithOneHitPointEachBarrelRocketStartsAVolleyOfThree) {
    EnemyRoom room(arena());
    Enemy37& boss = fightingBoss(room);
    boss.health = 1;
    boss.rocketTimer = 1000;
    std::vector<double> angles;  // degrees, mirrored for a rocket fired facing left
    for (int step = 0; step < 200 && angles.size() < 3; ++step) {
        const size_t before = room.enemies().liveList.size();
        room.step();
        const auto& live = room.enemies().liveList;
        for (size_t i = before; i < live.size(); ++i)
            if (const auto* rocket = dynamic_cast<const Enemy38*>(live[i])) {
                const double degrees = std::round(rocket->launchAngle * 180 / 3.141592653589793);
                angles.push_back(rocket->facing == 1 ? degrees : (degrees > 0 ? 180 : -180) - degrees);
            }
    }
    EXPECT_EQ(angles, (std::vector<double>{10, -10, 30}));
    for (int step = 0; step < 20 && boss.shooting; ++step) room.step();
    EXPECT_FALSE(boss.quickLoad) << "the volley is over";
    EXPECT_EQ(boss.quickCount, 0);
}

TEST(FlyingBoss, TheMinionsFollowItsHitPoints) {
    const struct {
        double health;
        int steps;
        double type;
        size_t most;  // alive at once
    } cases[] = {
        {3, 400, 30, 1},
        {2, 400, 30, 3},
        {1, 400, 34, 1},
    };
    for (const auto& test : cases) {
        EnemyRoom room(arena());
        Enemy37& boss = fightingBoss(room);
        boss.health = test.health;
        size_t most = 0;
        std::vector<double> seen;
        for (int step = 0; step < test.steps; ++step) {
            // No rockets: a volley would hold the zudododizer back.
            boss.rocketTimer = 0;
            // One leaves the room; it tells the boss, which calls another.
            if (step == test.steps / 2 && !liveOfType(room, test.type).empty())
                liveOfType(room, test.type).front()->despawn();
            room.step();
            const std::vector<Enemy*> minions = liveOfType(room, test.type);
            most = std::max(most, minions.size());
            for (Enemy* minion : minions) {
                if (std::find(seen.begin(), seen.end(), minion->id) != seen.end()) continue;
                seen.push_back(minion->id);
                EXPECT_EQ(minion->linkedNumber, boss.number);
                if (test.type == 34) {
                    EXPECT_TRUE(minion->col == 32 || minion->col == 3) << minion->col;
                }
                if (test.health == 2) {
                    EXPECT_TRUE(minion->col >= 4 && minion->col <= 31) << minion->col;
                }
            }
        }
        EXPECT_EQ(most, test.most) << "hit points " << test.health;
        EXPECT_EQ(seen.size(), test.most + 1) << "a new one comes when one has gone";
        const double otherType = test.type == 30 ? 34 : 30;
        EXPECT_TRUE(liveOfType(room, otherType).empty()) << "hit points " << test.health;
    }
}

TEST(FlyingBoss, ItsDeathKillsItsMinionsAndStartsTheFanfare) {
    EnemyRoom room(arena());
    Enemy37& boss = fightingBoss(room);
    boss.health = 2;
    for (int step = 0; step < 200 && boss.radishootIds.size() < 2; ++step) {
        boss.rocketTimer = 0;
        room.step();
    }
    ASSERT_EQ(boss.radishootIds.size(), 2u);
    boss.health = 1;
    for (int step = 0; step < 100 && boss.zillaIds.empty(); ++step) {
        boss.rocketTimer = 0;
        room.step();
    }
    ASSERT_EQ(boss.zillaIds.size(), 1u);
    std::vector<Enemy*> minions;
    for (double id : boss.radishootIds) minions.push_back(room.enemies().getEnemy(id));
    minions.push_back(room.enemies().getEnemy(boss.zillaIds.front()));

    boss.hit(1, 1, true, "RocketMustard");
    landOnTheGround(room, boss);
    boss.stun();
    room.root.player->musicTimer = 0;
    EXPECT_TRUE(boss.hit(1, 1, false, "punch"));
    EXPECT_TRUE(boss.dead);
    for (Enemy* minion : minions) {
        ASSERT_NE(minion, nullptr);
        EXPECT_TRUE(minion->dead) << minion->type;
    }
    EXPECT_TRUE(boss.radishootIds.empty());
    EXPECT_TRUE(boss.zillaIds.empty());
    EXPECT_EQ(room.root.player->musicTimer, 1) << "the alternate track follows";

    // It falls out of the view and leaves, and the minions report back.
    for (int step = 0; step < 200 && room.isLive(&boss); ++step) room.step();
    EXPECT_FALSE(room.isLive(&boss));
}

}  // namespace
