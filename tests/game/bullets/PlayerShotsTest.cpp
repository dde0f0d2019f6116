// The player's shots: the bullet sheet readied when a gun customer is set
// up, when a press fires, where the bullet leaves the muzzle, Dadire's
// volleys, and the sounds and shake of each weapon.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletManager.h"
#include "BulletRoom.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "GameRoot.h"
#include "LogCapture.h"
#include "PlayState.h"
#include "PlayerRoom.h"
#include "UserData.h"

namespace {

using dumoGame::models::Bullet;
using dumoGame::models::characters::CustomerChar;
using testsupport::BulletRoom;
using testsupport::LogCapture;

// Open above a floor on row 10.
const std::vector<std::string> kFloorRoom = {
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "##############################", "##############################",
    "##############################", "##############################",
};

// The player playing `customer`, standing on the floor of tile (col, 9).
CustomerChar& playAs(BulletRoom& room, const std::string& customer, double col = 8) {
    room.game.root->userData->whichCharacter = testsupport::customerIndex(*room.game.root, customer);
    CustomerChar& player = *room.game.root->player;
    player.init();
    player.x = player.prevX = 32 * col + 16;
    player.y = player.prevY = 10 * 32 - player.feetOffset;
    player.col = col;
    player.row = 9;
    player.airborne = false;
    player.vy = 0;
    return player;
}

std::vector<Bullet*> liveBullets(const BulletRoom& room) {
    std::vector<Bullet*> live;
    for (Bullet* bullet : room.bullets().liveList)
        if (bullet) live.push_back(bullet);
    return live;
}

TEST(PlayerShots, AGunCustomerReadiesItsBulletSheetWhenSetUp) {
    const struct {
        const char* customer;
        std::vector<std::string> keys;
    } kCases[] = {
        {"Akari", {"Banana"}},       {"Vizud", {"BlueberryShot"}}, {"Boomer", {"RomanCandle"}},
        {"Rico", {"ChiliCan"}},      {"Marty", {}},                {"Dadire", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.customer);
        BulletRoom room(kFloorRoom);
        const LogCapture log;
        playAs(room, c.customer);
        EXPECT_EQ(room.bullets().sheetKeys, c.keys);
        EXPECT_EQ(room.bullets().preblitQueue.size(), c.keys.size());
        EXPECT_EQ(log.contains("to preblit bullets"), !c.keys.empty());
    }
}

// A press fires once, on the update after fireInterval updates of the
// attack; holding the input fires nothing more, and the next press needs
// the input released and the cool-down counted after the shot.
TEST(PlayerShots, APressFiresOnceAfterTheFireInterval) {
    const struct {
        const char* customer;
        int firstShot;  // the update of the attack that fires
    } kCases[] = {{"Akari", 6}, {"Vizud", 3}, {"Connor", 6}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.customer);
        BulletRoom room(kFloorRoom);
        const LogCapture quiet;
        CustomerChar& player = playAs(room, c.customer);
        dumoGame::PlayState& play = *room.game.root->playState;
        std::vector<int> shotAt;
        play.inputAttack = true;
        for (int update = 1; update <= 20; ++update) {
            const double made = room.bullets().idCounter;
            play.update();
            if (room.bullets().idCounter != made) shotAt.push_back(update);
        }
        EXPECT_EQ(shotAt, std::vector<int>{c.firstShot}) << "held down, the input fires once";
        EXPECT_EQ(player.shotsFired, 1);

        play.inputAttack = false;
        play.update();
        EXPECT_TRUE(player.attackReady);
        play.inputAttack = true;
        shotAt.clear();
        for (int update = 1; update <= c.firstShot; ++update) {
            const double made = room.bullets().idCounter;
            play.update();
            if (room.bullets().idCounter != made) shotAt.push_back(update);
        }
        EXPECT_EQ(shotAt, std::vector<int>{c.firstShot}) << "the second press";
    }
}

// The bullet leaves at the torso plus the weapon's muzzle offset (the first
// entry of the weapon's list, mirrored by the facing) plus the customer's
// own, rounded; a running player throws one run step further ahead. It
// carries the customer's weapon clip as its weapon name and flies the way
// the player faces.
TEST(PlayerShots, TheBulletLeavesTheMuzzle) {
    const struct {
        const char* customer;
        double facing;
        bool walking;
        const char* bulletClass;
        double dx, dy;  // from the player's position; the torso offset is (2, -2)
    } kCases[] = {
        // The bazooka list gives (7.4, -30.6) here.
        {"Akari", 1, false, "Banana", 2 + 7, -2 - 31},
        {"Akari", -1, false, "Banana", 2 - 7, -2 - 31},
        // Yippy's own muzzle offset is (10, 10), with the toss list's (3, -20).
        {"Yippy", 1, false, "Cookie", 2 + 3 + 10, -2 - 20 + 10},
        {"Yippy", -1, false, "Cookie", 2 - 3 - 10, -2 - 20 + 10},
        {"Yippy", -1, true, "Cookie", 2 - 3 - 10 - 8, -2 - 20 + 10},
        // The longgun list (5, -25); Rico's own (-15, 0) and the toss list.
        {"Vizud", 1, false, "BlueberryShot", 2 + 5, -2 - 25},
        {"Rico", 1, false, "ChiliCan", 2 + 3 - 15, -2 - 20},
        // No list for the pistol here: only the torso.
        {"Boomer", -1, false, "RomanCandle", 2, -2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.customer << " facing " << c.facing << (c.walking ? " running" : ""));
        BulletRoom room(kFloorRoom);
        const LogCapture quiet;
        CustomerChar& player = playAs(room, c.customer);
        player.shoot_bazooka_offsetsX = {7.4, 99};
        player.shoot_bazooka_offsetsY = {-30.6};
        player.shoot_toss_offsetsX = {3};
        player.shoot_toss_offsetsY = {-20};
        player.shoot_longgun_offsetsX = {5};
        player.shoot_longgun_offsetsY = {-25};
        player.torsoOffsetsX = {0, 0, 2};
        player.torsoOffsetsY = {0, 0, -2};
        player.footFrame = 2;
        player.attacking = true;
        player.facing = c.facing;
        player.walking = c.walking;
        player.attackDamage = 3;
        player.shoot(player.currentCustomer()->bulletClass);

        const std::vector<Bullet*> bullets = liveBullets(room);
        ASSERT_EQ(bullets.size(), 1u);
        const Bullet& bullet = *bullets[0];
        EXPECT_EQ(bullet.className, c.bulletClass);
        EXPECT_EQ(bullet.x, player.x + c.dx);
        EXPECT_EQ(bullet.y, player.y + c.dy);
        EXPECT_EQ(bullet.aimX, c.facing);
        EXPECT_EQ(bullet.damage, 3);
        EXPECT_FALSE(bullet.hostile);
        EXPECT_EQ(bullet.weaponName, player.currentCustomer()->weaponClip);
        EXPECT_EQ(player.shotsFired, 1);
    }
}

// Dadire casts three stars 0.2 radians apart, no more often than every ninth level frame.
TEST(PlayerShots, DadireCastsAVolleyOfThreeStars) {
    BulletRoom room(kFloorRoom);
    const LogCapture quiet;
    CustomerChar& player = playAs(room, "Dadire");
    player.facing = 1;
    dumoGame::PlayState& play = *room.game.root->playState;
    play.levelTime = 20;
    player.lastStarFrame = 11;
    player.shoot(player.currentCustomer()->bulletClass);
    std::vector<Bullet*> stars = liveBullets(room);
    ASSERT_EQ(stars.size(), 3u);
    std::vector<double> rises;
    for (const Bullet* star : stars) {
        EXPECT_EQ(star->className, "DadireStar");
        rises.push_back(star->vStep);
    }
    EXPECT_EQ(rises, (std::vector<double>{4, 0, -4}));
    EXPECT_EQ(player.lastStarFrame, 20);

    for (const double frame : {21.0, 28.0}) {
        play.levelTime = frame;
        player.shoot(player.currentCustomer()->bulletClass);
        EXPECT_EQ(liveBullets(room).size(), 3u) << "within eight frames of the last volley, at " << frame;
    }
    play.levelTime = 29;
    player.shoot(player.currentCustomer()->bulletClass);
    EXPECT_EQ(liveBullets(room).size(), 6u);
    EXPECT_EQ(player.shotsFired, 4) << "every call counts as a shot";
}

TEST(PlayerShots, EachWeaponSoundsItsShotAndTheBazookaShakesTheView) {
    const struct {
        const char* customer;
        std::vector<std::string> sounds;
        bool shakes;
    } kCases[] = {
        {"Akari", {"shoot_bazooka.wav"}, true},
        {"Vizud", {"shoot_squirtgun.wav"}, false},
        {"Boomer", {"shoot_romancandle.wav"}, false},
        {"Connor", {}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.customer);
        BulletRoom room(kFloorRoom);
        const LogCapture quiet;
        CustomerChar& player = playAs(room, c.customer);
        room.sounds();
        player.shoot(player.currentCustomer()->bulletClass);
        EXPECT_EQ(room.sounds(), c.sounds);
        const dumoGame::Camera& camera = *room.game.root->camera;
        EXPECT_EQ(camera.shaking, c.shakes);
        if (c.shakes) {
            EXPECT_EQ(camera.shakeAmount, 5);
            EXPECT_EQ(camera.shakeFrames, 5);
        }
    }
}

}  // namespace
