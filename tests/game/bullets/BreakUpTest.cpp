// What each bullet class leaves when it breaks: its effects with their labels
// and places, its sounds, and the bullets a beaker scatters.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletManager.h"
#include "BulletRoom.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"

namespace {

using dumoGame::models::Bullet;
using testsupport::BulletRoom;
using testsupport::LogCapture;

using testsupport::kOpenRoom;

// "Class label dx,dy" of each effect made since `from`, relative to the bullet.
std::vector<std::string> effectsSince(const BulletRoom& room, size_t from, const Bullet& bullet) {
    // Effects are read from index `from` to the end of the live list, so the caller must take the
    // list's size before the break-up. If nothing was added, the result is empty.
    std::vector<std::string> made;
    const auto& live = room.effects().liveList;
    for (size_t i = from; i < live.size(); ++i) {
        std::ostringstream text;
        // An effect without a label still gets both separators, so its text has two spaces, as in
        // "DustEffect  0,-7". Expected strings must keep both.
        text << live[i]->className << ' ' << live[i]->label << ' ' << live[i]->x - bullet.x << ','
             << live[i]->y - bullet.y;
        made.push_back(text.str());
    }
    return made;
}

// Parentheses pick the count-and-value constructor: repeat("BeakerBlob", 3) gives three equal
// strings.
std::vector<std::string> repeat(const std::string& text, int times) { return std::vector<std::string>(times, text); }

// Cheese and sauce break in the same pattern and differ only in class names: seven bits, then the
// splat. The order matters, because the lists are compared element by element.
std::vector<std::string> cheeseBits(const std::string& bits, const std::string& splat) {
    return {bits + " piece1 0,0",  bits + " piece2 -3,-1", bits + " piece2 3,-1", bits + " piece3 -4,0",
            bits + " piece3 4,0",  bits + " piece3 0,0",   bits + " piece3 0,0",  splat + "  0,0"};
}

const std::vector<std::string> kDust = {"DustEffect  0,-7", "DustEffect  -4,0", "DustEffect  4,0"};

TEST(BreakUp, EachClassLeavesItsEffectsAndSounds) {
    const struct {
        const char* name;
        std::vector<std::string> effects;
        std::vector<std::string> sounds;
        std::vector<std::string> bullets;  // made by the break-up
    } kCases[] = {
        {"Banana",
         {"CheeseBitEffect piece1 0,0", "CheeseBitEffect piece2 -2,-2", "CheeseBitEffect piece3 2,-1",
          "CheeseBitEffect piece3 0,0"},
         {},
         {}},
        {"BlueberryShot",
         {"BlueberryBitEffect piece1 0,0", "BlueberryBitEffect piece2 -2,-2", "BlueberryBitEffect piece3 2,-1",
          "BlueberryBitEffect piece1 0,0", "BlueberryBitEffect piece2 0,-6", "BlueberrySplatEffect  0,0"},
         {"watersplash.wav"},
         {}},
        {"RomanCandle",
         {"RomanSparkEffect left1 0,0", "RomanSparkEffect left2 0,0", "RomanSparkEffect left3 0,0",
          "RomanSparkEffect right1 0,0", "RomanSparkEffect right2 0,0", "RomanSparkEffect right3 0,0"},
         {},
         {}},
        {"DadireStar",
         {"StarEffect piece1 0,0", "StarEffect piece2 0,0", "StarEffect piece3 0,0", "StarEffect piece1 0,0"},
         {},
         {}},
        {"CheeseBullet", cheeseBits("CheeseBitEffect", "CheeseSplatEffect"), {}, {}},
        {"SauceBullet", cheeseBits("SauceBitEffect", "SauceSplatEffect"), {"watersplash.wav"}, {}},
        {"ShroomArrow", {}, {}, {}},
        {"Basketball", kDust, {}, {}},
        {"DogToy", kDust, {}, {}},
        {"GummyOnion", kDust, {}, {}},
        {"Beaker",
         {"BeakerGlassEffect piece1 0,0", "BeakerGlassEffect piece2 -4,-3", "BeakerGlassEffect piece3 2,-5",
          "BeakerGlassEffect piece4 0,-8", "BeakerGlassEffect piece4 6,2", "BeakerGlassEffect piece3 0,0"},
         {"breakbeaker.wav", "beaker_fizz.wav"},
         repeat("BeakerBlob", 3)},
        {"BeakerBlob", {"DustEffect  0,0"}, {}, {}},
        {"ChiliCan",
         {"ChiliBitEffect piece1 0,0", "ChiliBitEffect piece2 -2,-2", "ChiliBitEffect piece3 2,-1",
          "BBQBitEffect piece1 0,0", "BBQBitEffect piece2 0,-6", "ChiliSplatEffect  0,0"},
         {"chilican2.wav"},
         {}},
        {"Cookie",
         {"CookieBitEffect piece1 -8,-8", "CookieBitEffect piece2 8,-8", "CookieBitEffect piece3 -8,8",
          "CookieBitEffect piece4 8,8", "CookieBitEffect piece5 0,0", "CookieBitEffect piece6 -4,5",
          "CookieBitEffect piece6 3,-2"},
         {"cookie_crunch"},
         {}},
        {"PepperBomb", {"ExplosionEffect  0,0"}, {"bombexplosion.wav"}, {}},
        {"GiantPepper", {"ExplosionEffect  0,0"}, {"bombexplosion.wav"}, {}},
        {"SargePepper", {"ExplosionEffect  0,0"}, {"bombexplosion.wav"}, {}},
    };
    // Each case gets its own room, so no bullets or effects carry over and ids start again. The
    // chili can's expected sound relies on this: as the first bullet fired it has id 1, and odd
    // ids play chilican2.wav.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        BulletRoom room(kOpenRoom);
        const LogCapture quiet;
        Bullet* bullet = room.fire(c.name, 300, 200, 1, 3.14);
        ASSERT_NE(bullet, nullptr);
        // Counted after the shot, so effects made by firing, such as the banana's smoke ring, stay
        // out of the comparison.
        const size_t effectsBefore = room.effects().liveList.size();
        // Reading the sounds also clears them. The result is dropped here so that only sounds from
        // the break-up are left to check.
        room.sounds();
        bullet->destroy();
        EXPECT_FALSE(room.isLive(bullet));
        // The bullet has already left the live list, but its position is still read here as the
        // origin for the offsets.
        EXPECT_EQ(effectsSince(room, effectsBefore, *bullet), c.effects);

        // Kept in a variable because a second call would no longer return these sounds.
        std::vector<std::string> sounds = room.sounds();
        // The crunch is one of two, at random.
        if (c.sounds == std::vector<std::string>{"cookie_crunch"}) {
            // Must stop the test on a wrong count, since the next line reads sounds[0].
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_TRUE(sounds[0] == "cookie_crunch1.wav" || sounds[0] == "cookie_crunch2.wav") << sounds[0];
        } else {
            EXPECT_EQ(sounds, c.sounds);
        }
        std::vector<std::string> made;
        // The list can hold null entries, which are skipped. The broken bullet is gone by now, so
        // what remains is what it scattered: three blobs for the beaker, nothing for the others.
        for (const Bullet* other : room.bullets().liveList)
            if (other) made.push_back(other->className);
        EXPECT_EQ(made, c.bullets);
    }
}

// Sounds that depend on the bullet: the chili can's by the parity of its id,
// the cookie's crunch only in view (its bits come all the same), and the
// pepper bomb logs how it landed.
TEST(BreakUp, SomeSoundsDependOnTheBullet) {
    // One room serves the whole test, so the four cans get consecutive ids, 1 to 4, and show both
    // parities.
    BulletRoom room(kOpenRoom);
    const LogCapture log;
    std::vector<std::string> chiliSounds;
    for (int i = 0; i < 4; ++i) {
        Bullet* can = room.fire("ChiliCan", 300, 200, 1, 3.14);
        ASSERT_NE(can, nullptr);
        can->destroy();
        const std::vector<std::string> sounds = room.sounds();
        ASSERT_EQ(sounds.size(), 1u);
        // The cast gives "1" where a floating-point id would print as "1.000000".
        chiliSounds.push_back(std::to_string(static_cast<int>(can->id)) + " " + sounds[0]);
    }
    EXPECT_EQ(chiliSounds, (std::vector<std::string>{"1 chilican2.wav", "2 chilican1.wav", "3 chilican2.wav",
                                                     "4 chilican1.wav"}));

    // With 32-pixel tiles, the cookie at y = 200 is in row 6 (200 / 32 = 6.25), well above the
    // first visible row, 20.
    room.game.root->levelView->firstRow = 20;
    room.game.root->levelView->lastRow = 33;
    Bullet* cookie = room.fire("Cookie", 300, 200, 1, 3.14);
    ASSERT_NE(cookie, nullptr);
    const size_t effectsBefore = room.effects().liveList.size();
    cookie->destroy();
    EXPECT_TRUE(room.sounds().empty()) << "out of view: no crunch";
    // Seven is the full set of cookie bits listed in the table of the test above.
    EXPECT_EQ(room.effects().liveList.size(), effectsBefore + 7);

    Bullet* bomb = room.fire("PepperBomb", 300, 200, 1, 3.14);
    ASSERT_NE(bomb, nullptr);
    // These three fields are set by hand just before the break, so the logged line has known
    // values: airborne false gives "Jump? :false", and slopeKind 3 gives "onSlope:3".
    bomb->walking = true;
    bomb->airborne = false;
    bomb->slopeKind = 3;
    bomb->destroy();
    EXPECT_TRUE(log.contains("EXPLODE!: Jump? :false, isWalking: true, onSlope:3"));
}

}  // namespace
