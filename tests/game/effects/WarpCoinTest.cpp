// The warp coin of a completed challenge and the glow behind it.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectGame.h"
#include "PickupEffects.h"

namespace {

using dumoGame::models::effects::ItemGlowEffect;
using dumoGame::models::effects::WarpCoinEffect;
using testsupport::EffectGame;

// Checks a glow that stays with another effect, and the coin that brings such a glow along. The
// glow takes the id of its leader from its label, copies the leader's position while it follows
// and stays put once it fades out. The coin creates its glow during its own spawn, rises through
// one spin and then removes itself, which starts the glow's fade. The list is updated from last to
// first, so the glow, registered before the coin, moves after it and does not lag behind.
ItemGlowEffect* glowOf(const EffectGame& fx, double id) { return dynamic_cast<ItemGlowEffect*>(fx.effect(id)); }

TEST(ItemGlow, ItsLabelNamesTheEffectItStaysWith) {
    EffectGame fx;
    struct Case {
        const char* label;
        double followId;
    };
    // Blanks around the number are ignored and a blank label counts as 0. One stray character
    // spoils the whole label: "12a" gives NaN, not 12.
    for (const Case& c : {Case{" 12 ", 12}, Case{"12", 12}, Case{"\t3\n", 3}, Case{"", 0}, Case{"  ", 0},
                          Case{"12a", NAN}, Case{"a12", NAN}, Case{"1 2", NAN}}) {
        const double id = fx.effects().createEffect(300, 200, "ItemGlowEffect", c.label, false, 0, 0);
        const ItemGlowEffect* glow = glowOf(fx, id);
        ASSERT_TRUE(glow) << c.label;
        // NaN is not equal even to itself, so it needs its own check.
        if (std::isnan(c.followId))
            EXPECT_TRUE(std::isnan(glow->followId)) << '"' << c.label << '"';
        else
            EXPECT_EQ(glow->followId, c.followId) << '"' << c.label << '"';
        EXPECT_EQ(glow->label, "") << "the label is cleared";
        EXPECT_EQ(glow->frame, 9);
    }
}

TEST(ItemGlow, FadesInLoopsAndFadesOutWhereItIs) {
    EffectGame fx;
    const double leader = fx.effects().createEffect(300, 200, "DustEffect", "", false, 0, 0);
    // Looping keeps the dust alive for the whole test: the glow needs a leader to follow, and the
    // leader is moved further down.
    fx.effects().configMap["DustEffect"]["piece1CycleFrames"].loopTo = 0;
    const double id = fx.effects().createEffect(100, 100, "ItemGlowEffect", std::to_string(int(leader)), false, 0, 0);
    ItemGlowEffect& glow = *glowOf(fx, id);
    std::vector<double> frames;
    for (int i = 0; i < 9; ++i) {
        fx.step();
        frames.push_back(glow.frame);
        // The glow was created at 100, 100, so it takes the leader's place from the first step on.
        EXPECT_EQ(glow.x, 300);
        EXPECT_EQ(glow.y, 200);
    }
    // The fade-in runs down from 9 to 5, then the loop starts at 0.
    EXPECT_EQ(frames, (std::vector<double>{9, 8, 7, 6, 5, 5, 0, 1, 2}));
    EXPECT_FALSE(glow.fadingIn);

    glow.fadeOut();
    // Moved away on purpose: a glow that still followed would show x 350.
    fx.effect(leader)->x = 350;
    frames.clear();
    for (int i = 0; i < 5; ++i) {
        fx.step();
        ASSERT_TRUE(fx.effect(id)) << i;
        frames.push_back(glow.frame);
        EXPECT_EQ(glow.x, 300) << "no longer following";
    }
    // The fade-out runs the frames of the fade-in backwards, starting at 5 whatever the loop was
    // showing. The sixth step removes the glow.
    EXPECT_EQ(frames, (std::vector<double>{5, 6, 7, 8, 9}));
    fx.step();
    EXPECT_EQ(fx.effect(id), nullptr);
}

TEST(ItemGlow, AGlowOffScreenIsRemovedAtOnce) {
    EffectGame fx;
    const double id = fx.effects().createEffect(2000, 200, "ItemGlowEffect", "", false, 0, 0);
    fx.step();
    EXPECT_EQ(fx.effect(id), nullptr);
}

TEST(WarpCoin, RisesThroughOneSpinWithItsGlowBehindIt) {
    EffectGame fx;
    const double coinId = fx.effects().createEffect(300, 200, "WarpCoinEffect", "", true, 0, -30);
    auto* coin = dynamic_cast<WarpCoinEffect*>(fx.effect(coinId));
    ASSERT_TRUE(coin);
    // The glow was made and registered inside the coin's spawn.
    EXPECT_EQ(coin->glowId, coinId + 1);
    ASSERT_EQ(fx.effects().liveList.size(), 2u);
    // The coin takes its id first but enters the list last, since the glow is registered while the
    // coin is still spawning.
    EXPECT_EQ(fx.effects().liveList[0]->id, coinId + 1);
    EXPECT_EQ(fx.effects().liveList[1], coin);
    EXPECT_EQ(glowOf(fx, coin->glowId)->followId, coinId);
    // The target is 80 pixels above the starting offset: -30 - 80 = -110.
    EXPECT_EQ(coin->riseTarget, -110);
    EXPECT_EQ(fx.effects().idCounter, coinId + 1);

    // The offset covers an eighth of the way to -110 each step.
    double expectedOffset = -30;
    std::vector<double> frames;
    for (int i = 0; i < 57; ++i) {
        fx.step();
        // From -30 the first step adds -80 / 8 and gives -40, the second adds -70 / 8 and gives
        // -48.75. The coin slows down as it nears the target.
        expectedOffset += (-110 - expectedOffset) * 0.125;
        ASSERT_TRUE(fx.effect(coinId)) << i;
        EXPECT_DOUBLE_EQ(coin->offsetY, expectedOffset) << i;
        frames.push_back(coin->frame);
        // Updated from last to first: the coin moves, then the glow takes its place.
        EXPECT_EQ(fx.effect(coinId + 1)->x, coin->x);
        EXPECT_EQ(fx.effect(coinId + 1)->y, coin->y);
    }
    // The expected frames add up to the 57 steps above: 14 on the way up, 4 held in pairs, 23 on
    // frame 16 and 16 on the way back.
    std::vector<double> spin;
    for (double f = 0; f <= 13; ++f) spin.push_back(f);
    spin.insert(spin.end(), {14, 14, 15, 15});
    spin.insert(spin.end(), 23, 16);
    for (double f = 15; f >= 0; --f) spin.push_back(f);
    EXPECT_EQ(frames, spin);

    fx.step();
    EXPECT_EQ(fx.effect(coinId), nullptr) << "one spin, then gone";
    ItemGlowEffect* glow = glowOf(fx, coinId + 1);
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->fadingOut) << "the coin's removal starts the glow's fade";
    // Five steps for the fade frames 5 to 9 and one for the removal.
    for (int i = 0; i < 6; ++i) fx.step();
    EXPECT_EQ(fx.effect(coinId + 1), nullptr);
}

TEST(WarpCoin, ARoomChangeTakesTheGlowWithTheCoin) {
    EffectGame fx;
    const double coinId = fx.effects().createEffect(300, 200, "WarpCoinEffect", "", true, 0, -30);
    fx.step();
    fx.effects().removeAllEffects();
    EXPECT_EQ(fx.effect(coinId), nullptr);
    // The glow must not survive by fading out on its own, as it does when just the coin is
    // removed.
    EXPECT_EQ(fx.effect(coinId + 1), nullptr);
    EXPECT_TRUE(fx.effects().liveList.empty());

    // Removed alone, the coin tells its glow to fade; the glow then goes by itself.
    const double again = fx.effects().createEffect(300, 200, "WarpCoinEffect", "", true, 0, -30);
    fx.effects().removeEffect(again, false);
    ASSERT_TRUE(glowOf(fx, again + 1));
    EXPECT_TRUE(glowOf(fx, again + 1)->fadingOut);
}

}  // namespace
