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

using testsupport::kPi;
constexpr double kOnionType = 1;

// Open air above a floor of solid tiles on row 12.
const std::vector<std::string> kSplashFloor = {
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "##############################", "##############################",
};

// An onion standing on the floor with its centre at x.
Enemy& standingOnion(BulletRoom& room, double x) {
    dumoGame::managers::EnemyManager& enemies = *room.game.root->enemyManager;
    const double id = enemies.createEnemy(std::floor(x / 32), 11, kOnionType, 0, 1, enemies.idCounter + 1, {});
    Enemy* enemy = enemies.getEnemy(id);
    EXPECT_NE(enemy, nullptr);
    enemy->x = x;
    enemy->y = 12 * 32 - enemy->feetOffset;
    enemy->airborne = false;
    return *enemy;
}

bool struckByTestWeapon(const Enemy& enemy) {
    return std::find(enemy.weaponsHit.begin(), enemy.weaponsHit.end(), "test") != enemy.weaponsHit.end();
}

// A ball breaking among three onions, one of them hurt already, hits the
// other two and passes over the hurt one.
TEST(BulletEnemyHits, ASplashHitsEveryEnemyInsideItThatIsNotHurtAlready) {
    BulletRoom room(kSplashFloor);
    const LogCapture quiet;
    Enemy& left = standingOnion(room, 300);
    Enemy& middle = standingOnion(room, 305);
    Enemy& right = standingOnion(room, 310);
    middle.hurt = true;
    const double middleHealth = middle.health;
    Bullet* ball = room.fire("Basketball", 305, 12 * 32 - 20, 1, kPi);
    ASSERT_NE(ball, nullptr);
    ball->destroy();
    EXPECT_TRUE(struckByTestWeapon(left));
    EXPECT_TRUE(struckByTestWeapon(right));
    EXPECT_FALSE(struckByTestWeapon(middle));
    EXPECT_EQ(middle.health, middleHealth);
    EXPECT_EQ(room.game.root->player->hitCombo, 2);
}

// A shot flying right at two onions in a row knocks out the first and ends
// there; the second is untouched.
TEST(BulletEnemyHits, AShotHitsTheFirstEnemyItReachesAndEnds) {
    BulletRoom room(kSplashFloor);
    const LogCapture quiet;
    Enemy& first = standingOnion(room, 300);
    Enemy& second = standingOnion(room, 340);
    const Bullet* shot = room.fire("BlueberryShot", 150, first.y - 10, 1, kPi);
    ASSERT_NE(shot, nullptr);
    room.stepUntilGone(shot, 60);
    EXPECT_FALSE(room.isLive(shot));
    EXPECT_TRUE(struckByTestWeapon(first));
    EXPECT_TRUE(first.dead);
    EXPECT_FALSE(struckByTestWeapon(second));
    EXPECT_FALSE(second.hurt);
}

}  // namespace
