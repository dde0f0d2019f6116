// How the bullets look and what they hit on the player's side: the cycle each
// class shows, the sheet offset the renderer adds, and the hostile shots'
// tests against the player.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletRoom.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LogCapture.h"
#include "PlayState.h"

namespace {

using dumoGame::models::Bullet;
using testsupport::BulletRoom;
using testsupport::LogCapture;

using testsupport::kPi;
using testsupport::kOpenRoom;

const char* const kClasses[] = {"Banana",      "Basketball",  "BlueberryShot", "ChiliCan",    "Beaker",
                                "BeakerBlob",  "DogToy",      "PepperBomb",    "SargePepper", "GiantPepper",
                                "ShroomArrow", "CheeseBullet", "SauceBullet",  "RomanCandle", "DadireStar",
                                "GummyOnion",  "Cookie"};

// The base's table of offsets by aim is never used by the classes: only the
// gummy onion draws its right-hand cells lower.
TEST(BulletLooks, OnlyTheGummyOnionsRightHandCellsAreOffset) {
    BulletRoom room(kOpenRoom);
    const LogCapture quiet;
    for (const char* name : kClasses) {
        for (const double aim : {1.0, -1.0}) {
            Bullet* bullet = room.fire(name, 300, 200, aim, aim == 1 ? kPi : 0);
            ASSERT_NE(bullet, nullptr) << name;
            const bool onion = std::string(name) == "GummyOnion";
            EXPECT_EQ(bullet->directionFrameOffset(), onion && aim == 1 ? 30 : 0) << name << " aimed " << aim;
            bullet->aimY = -1;
            EXPECT_EQ(bullet->directionFrameOffset(), onion && aim == 1 ? 30 : 0) << name << " aimed up";
        }
    }
}

TEST(BulletLooks, EachClassShowsTheCycleOfItsState) {
    BulletRoom room(kOpenRoom);
    const LogCapture quiet;
    const auto cycleOf = [](Bullet& bullet) { return bullet.currentCycle().name; };

    for (const double aim : {1.0, -1.0}) {
        Bullet* ball = room.fire("Basketball", 300, 200, aim, 0);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(cycleOf(*ball), aim == 1 ? "right" : "left");
    }

    // The blueberry droops once its delay is over.
    Bullet* shot = room.fire("BlueberryShot", 100, 200, -1, 0);
    ASSERT_NE(shot, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(cycleOf(*shot));
        room.step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"left", "left", "left", "leftDown"}));

    // The dog toy by its bounces, the gummy onion by their parity after its start.
    Bullet* toy = room.fire("DogToy", 300, 200, 1, 0);
    Bullet* onion = room.fire("GummyOnion", 300, 200, 1, 0);
    ASSERT_TRUE(toy && onion);
    std::vector<std::string> toyCycles;
    std::vector<std::string> onionCycles;
    for (const double bounces : {0.0, 1.0, 2.0, 3.0, 4.0}) {
        toy->bounces = onion->bounces = bounces;
        toyCycles.push_back(cycleOf(*toy));
        onionCycles.push_back(cycleOf(*onion));
    }
    EXPECT_EQ(toyCycles, (std::vector<std::string>{"bounce0", "bounce1", "bounce2", "bounce2", "bounce2"}));
    EXPECT_EQ(onionCycles, (std::vector<std::string>{"start0", "bounce1", "bounce0", "bounce1", "bounce0"}));

    Bullet* candle = room.fire("RomanCandle", 300, 200, 1, kPi);
    ASSERT_NE(candle, nullptr);
    EXPECT_EQ(cycleOf(*candle), "anim");
}

// The hostile shots test the player and nothing else; a player that cannot
// be hurt lets them pass. The player's own shots never test it.
TEST(BulletLooks, HostileShotsHurtThePlayerOnce) {
    const struct {
        const char* name;
        bool hostile;
        bool protectedPlayer;
        bool hurts;
    } kCases[] = {
        {"ShroomArrow", true, false, true},   {"SauceBullet", true, false, true},
        {"GiantPepper", true, false, true},   {"ShroomArrow", false, false, false},
        {"Beaker", false, false, false},      {"ShroomArrow", true, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.hostile ? " hostile" : " the player's")
                                        << (c.protectedPlayer ? " at a protected player" : ""));
        BulletRoom room(kOpenRoom);
        const LogCapture quiet;
        auto& player = *room.game.root->player;
        player.x = player.prevX = 300;
        player.y = player.prevY = 200;
        player.stunned = c.protectedPlayer;
        const double health = player.health;
        Bullet* bullet = room.fire(c.name, 300, 190, 1, kPi, c.hostile);
        ASSERT_NE(bullet, nullptr);
        room.step();
        EXPECT_EQ(player.health, c.hurts ? health - 1 : health);
        EXPECT_EQ(player.Character::hurt, c.hurts);
        EXPECT_EQ(room.isLive(bullet), !c.hurts) << "a shot that hurt is spent";
    }
}

// The cheese holds the player rather than hurting it; its flight test and
// the splash of its break both catch a player that is still there.
TEST(BulletLooks, TheCheeseCatchesThePlayerTwiceInOneUpdate) {
    BulletRoom room(kOpenRoom);
    const LogCapture quiet;
    auto& player = *room.game.root->player;
    player.x = player.prevX = 300;
    player.y = player.prevY = 200;
    const double health = player.health;
    Bullet* cheese = room.fire("CheeseBullet", 290, 190, 1, kPi, true);
    ASSERT_NE(cheese, nullptr);
    room.step();
    EXPECT_FALSE(room.isLive(cheese));
    EXPECT_TRUE(player.stuckInCheese);
    EXPECT_EQ(player.health, health);
    EXPECT_EQ(room.sounds(), (std::vector<std::string>{"getcheesed.mp3", "getcheesed.mp3"}));

    // A player that cannot be hurt lets the cheese through.
    player.stunned = true;
    Bullet* passing = room.fire("CheeseBullet", 290, 190, 1, kPi, true);
    ASSERT_NE(passing, nullptr);
    room.step();
    EXPECT_TRUE(room.isLive(passing));
}

}  // namespace
