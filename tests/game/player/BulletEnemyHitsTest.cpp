// The player's bullets against real enemies: a splash hits every enemy inside
// it that is not hurt already, a shot the first one it reaches, and each hit
// records the weapon and counts towards the player's combo.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletRoom.h"
#include "CustomerChar.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LogCapture.h"

namespace {

using dumoGame::models::Bullet;
using dumoGame::models::Enemy;
using testsupport::BulletRoom;
using testsupport::LogCapture;

constexpr double kPi = 3.14159265358979323846;
constexpr double kOnion = 1;

// Open air above a floor of solid tiles on row 12.
const std::vector<std::string> kFloorRoom = {
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "##############################", "##############################",
};

// An onion standing on the floor with its centre at x.
Enemy& onionAt(BulletRoom& room, double x) {
    dumoGame::managers::EnemyManager& enemies = *room.game.root->enemyManager;
    const double id = enemies.createEnemy(std::floor(x / 32), 11, kOnion, 0, 1, enemies.idCounter + 1, {});
    Enemy* enemy = enemies.getEnemy(id);
    EXPECT_NE(enemy, nullptr);
    enemy->x = x;
    enemy->y = 12 * 32 - enemy->feetOffset;
    enemy->airborne = false;
    return *enemy;
}

bool hitByTest(const Enemy& enemy) {
    return std::find(enemy.weaponsHit.begin(), enemy.weaponsHit.end(), "test") != enemy.weaponsHit.end();
}

// A ball breaking among three onions, one of them hurt already, hits the
// other two and passes over the hurt one.
TEST(BulletEnemyHits, ASplashHitsEveryEnemyInsideItThatIsNotHurtAlready) {
    BulletRoom room(kFloorRoom);
    const LogCapture quiet;
    Enemy& left = onionAt(room, 300);
    Enemy& middle = onionAt(room, 305);
    Enemy& right = onionAt(room, 310);
    middle.hurt = true;
    const double middleHealth = middle.health;
    Bullet* ball = room.fire("Basketball", 305, 12 * 32 - 20, 1, kPi);
    ASSERT_NE(ball, nullptr);
    ball->destroy();
    EXPECT_TRUE(hitByTest(left));
    EXPECT_TRUE(hitByTest(right));
    EXPECT_FALSE(hitByTest(middle));
    EXPECT_EQ(middle.health, middleHealth);
    EXPECT_EQ(room.game.root->player->hitCombo, 2);
}

// A shot flying right at two onions in a row knocks out the first and ends
// there; the second is untouched.
TEST(BulletEnemyHits, AShotHitsTheFirstEnemyItReachesAndEnds) {
    BulletRoom room(kFloorRoom);
    const LogCapture quiet;
    Enemy& first = onionAt(room, 300);
    Enemy& second = onionAt(room, 340);
    const Bullet* shot = room.fire("BlueberryShot", 150, first.y - 10, 1, kPi);
    ASSERT_NE(shot, nullptr);
    room.stepUntilGone(shot, 60);
    EXPECT_FALSE(room.isLive(shot));
    EXPECT_TRUE(hitByTest(first));
    EXPECT_TRUE(first.dead);
    EXPECT_FALSE(hitByTest(second));
    EXPECT_FALSE(second.hurt);
}

}  // namespace
