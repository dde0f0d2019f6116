// The effect classes: made by name with their pictures, the one-shots, the
// flying bits and the pick-up pop-ups.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitEffects.h"
#include "EffectGame.h"
#include "Environment.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "OneShotEffects.h"
#include "PickupEffects.h"

namespace {

using dumoGame::models::Effect;
using testsupport::EffectGame;

// The anchor is listed for each class because it does not follow from the cell: a cell of 32 by 32
// has it in the middle at 16, 16, but one of 78 by 72 has it at 29, 36.
struct Look {
    const char* name;
    const char* sheet;
    double cellWidth, cellHeight, anchorX, anchorY, columns;
    bool inFront;
};

// One row per effect class: its sheet, cell and drawing pass.
constexpr Look kLooks[] = {
    {"BlueberrySplatEffect", "effect_blueberrysplat", 78, 72, 29, 36, 6, true},
    {"CheeseSplatEffect", "effect_cheesesplat", 78, 72, 29, 36, 6, true},
    {"ChiliSplatEffect", "effect_chilisplat", 78, 72, 29, 36, 6, true},
    {"SauceSplatEffect", "effect_saucesplat", 78, 72, 29, 36, 6, true},
    {"ExplosionEffect", "effect_explosion", 130, 95, 65, 70, 21, true},
    {"StarburstEffect", "effect_starburst", 80, 80, 40, 40, 19, true},
    {"RomanTrailEffect", "effect_romantrail", 24, 24, 12, 12, 4, true},
    {"SmokeRingEffect", "effect_smokering", 56, 130, 28, 65, 15, true},
    {"DustEffect", "dust_effect_sheet", 20, 20, 10, 10, 7, true},
    {"LaughEffect", "effect_laugh", 36, 36, 18, 18, 25, true},
    {"BBQBitEffect", "effect_bbqbit", 10, 10, 5, 5, 3, true},
    {"BeakerGlassEffect", "effect_beakerglass", 16, 16, 8, 8, 4, true},
    {"BlueberryBitEffect", "effect_blueberrybit", 10, 10, 5, 5, 3, true},
    {"ChiliBitEffect", "effect_chilibit", 10, 10, 5, 5, 3, true},
    {"CookieBitEffect", "effect_cookiebit", 16, 16, 8, 8, 6, true},
    {"RainbowBitEffect", "effect_rainbowbit", 10, 10, 5, 5, 3, true},
    {"CheeseBitEffect", "effect_cheesebit", 10, 10, 5, 5, 3, true},
    {"SauceBitEffect", "effect_saucebit", 10, 10, 5, 5, 3, true},
    {"RadishDirtEffect", "effect_radishdirt", 8, 8, 4, 4, 3, true},
    {"CrackerBreakEffect", "effect_crackersmash", 22, 22, 11, 11, 6, true},
    {"FeatherEffect", "effect_feather", 20, 20, 10, 10, 16, true},
    {"ZillaPartsEffect", "effect_zillaparts", 58, 36, 29, 18, 4, true},
    {"RomanSparkEffect", "effect_romanspark", 10, 10, 5, 5, 7, true},
    {"StarEffect", "effect_playerstun", 16, 16, 8, 8, 6, true},
    {"ItemBalloonEffect", "item_balloon", 30, 92, 15, 18, 1, true},
    {"ItemCoinEffect", "item_coin", 32, 32, 16, 16, 24, true},
    {"ItemDaisyEffect", "item_daisy", 32, 48, 16, 32, 12, true},
    {"ItemFizzoCanEffect", "item_fizzocan", 15, 29, 7, 13, 1, true},
    {"ItemGoldHelmetEffect", "item_goldhelmet", 50, 34, 25, 18, 28, true},
    {"ItemGummyWormEffect", "item_gummyworm", 33, 16, 16, 8, 11, true},
    {"ItemHeartEffect", "item_heart", 36, 32, 18, 16, 24, true},
    {"ItemDumoCoinEffect", "item_dumocoin", 50, 50, 25, 25, 24, true},
    {"ItemRadishCoinEffect", "item_radcoin", 50, 60, 25, 35, 24, true},
    {"ItemSargeCoinEffect", "item_sargecoin", 50, 50, 25, 25, 24, true},
    {"ItemGlowEffect", "item_glow_effect", 150, 150, 75, 75, 10, false},
    {"WarpCoinEffect", "effect_warpcoin", 44, 44, 22, 22, 17, true},
    {"CageBackBarsEffect", "effect_cagebackbars", 128, 128, 16, 16, 22, true},
    {"CageFrontBarsEffect", "effect_cagefrontbars", 128, 192, 16, 16, 22, true},
    {"CageSpinnerEffect", "effect_cagespinner", 41, 41, 20, 20, 28, true},
    {"DoorFrontEffect", "object_doorfront", 46, 136, 16, 16, 1, true},
    {"EndPortalEffect", "effect_endportal", 106, 106, 53, 53, 14, false},
    {"BossPropellerEffect", "effect_bossspinner", 100, 30, 50, 15, 18, false},
    {"BossEscapeEffect", "effect_bossfly", 104, 150, 52, 75, 3, true},
    {"DizzyEffect", "effect_dizzy", 80, 40, 40, 20, 16, true},
    {"StuckCheeseEffect", "effect_stuckcheese", 72, 72, 36, 40, 9, true},
    {"PlayerCheckpointEffect", "effect_playerstun", 16, 16, 8, 8, 5, true},
    {"PlayerStunSparkleEffect", "effect_playerstunsparkle", 16, 16, 8, 8, 8, true},
    {"FoodiniBalloonEffect", "effect_foodiniballoon", 54, 40, 27, 20, 19, false},
    {"FoodiniGlideEffect", "effect_foodiniglide", 24, 32, 12, 16, 19, false},
};

TEST(EffectClasses, EachClassIsMadeByItsNameWithItsPicture) {
    EffectGame fx;
    for (const Look& look : kLooks) {
        const double id = fx.effects().createEffect(50, 50, look.name, "", false, 0, 0);
        // An id above zero means the effect was made. The assertion stops the test here, since the
        // next line dereferences the effect found by that id.
        ASSERT_GT(id, 0) << look.name;
        const Effect& effect = *fx.effect(id);
        EXPECT_EQ(effect.className, look.name);
        EXPECT_EQ(effect.sheetName, look.sheet) << look.name;
        EXPECT_EQ(effect.cellWidth, look.cellWidth) << look.name;
        EXPECT_EQ(effect.cellHeight, look.cellHeight) << look.name;
        EXPECT_EQ(effect.anchorX, look.anchorX) << look.name;
        EXPECT_EQ(effect.anchorY, look.anchorY) << look.name;
        EXPECT_EQ(effect.sheetColumns, look.columns) << look.name;
        // Only the dizzy picture has two rows, so this is no column of the table. Wrapping the
        // literal in std::string makes the comparison go by text and not by pointer.
        EXPECT_EQ(effect.sheetRows, look.name == std::string("DizzyEffect") ? 2 : 1) << look.name;
        EXPECT_EQ(effect.inFront, look.inFront) << look.name;
        // The addresses are compared, not the contents: an effect shares the table in configMap
        // instead of holding a copy. Changing an entry there therefore reaches effects that
        // already exist, which the test of dust leaving the view depends on.
        EXPECT_EQ(effect.cycleTable, &fx.effects().configMap[look.name]) << look.name;
    }
}

// The one-shots that only animate show their last frame for one step and are
// gone the next, on screen or off.
TEST(OneShotEffects, PlayOnceAndRemoveThemselvesEvenOffScreen) {
    for (const char* name : {"BlueberrySplatEffect", "CheeseSplatEffect", "ChiliSplatEffect", "SauceSplatEffect",
                             "ExplosionEffect", "StarburstEffect", "RomanTrailEffect"}) {
        // 200 lies inside the view and 5000 far outside it. Both runs must give the same frames,
        // so leaving the view neither ends these effects early nor stops their cycle.
        for (const double x : {200.0, 5000.0}) {
            EffectGame fx;
            const double id = fx.effects().createEffect(x, 100, name, "", false, 0, 0);
            std::vector<double> frames;
            for (int i = 0; i < 4; ++i) {
                // The first step shows frame 0, not frame 1. Four frames thus take four steps, and
                // the fifth step removes the effect.
                fx.step();
                ASSERT_TRUE(fx.effect(id)) << name << " " << i;
                frames.push_back(fx.effect(id)->frame);
                EXPECT_EQ(fx.effect(id)->x, x) << name;
            }
            EXPECT_EQ(frames, (std::vector<double>{0, 1, 2, 3})) << name;
            fx.step();
            EXPECT_EQ(fx.effect(id), nullptr) << name << " at " << x;
        }
    }
}

// The label decides whether the puff flies at all: "jumpland" is given the same direction as the
// drifting puff and still stays put. Among the flying ones, a last argument of -1 starts with vy
// -4, while 5 starts with vy 0.
TEST(OneShotEffects, DustDriftsWithLabelAnimAndPlaysInPlaceOtherwise) {
    EffectGame fx;
    const double drifting = fx.effects().createEffect(100, 200, "DustEffect", "anim", false, -1, -1);
    const double rising = fx.effects().createEffect(100, 200, "DustEffect", "anim", false, 0, 5);
    const double still = fx.effects().createEffect(100, 200, "DustEffect", "jumpland", false, -1, -1);
    ASSERT_TRUE(fx.effect(drifting));
    EXPECT_EQ(fx.effect(drifting)->dirX, -1);
    EXPECT_EQ(fx.effect(drifting)->vy, -4);
    EXPECT_TRUE(fx.effect(drifting)->airborne);
    EXPECT_EQ(fx.effect(rising)->dirX, 0);
    EXPECT_EQ(fx.effect(rising)->vy, 0);
    EXPECT_TRUE(fx.effect(rising)->airborne);
    EXPECT_FALSE(fx.effect(still)->airborne);

    // Gravity is added before the move. The drifting puff goes from vy -4 to -3 and then from 200
    // up to 197, and the rising one goes from 0 to 1 and ends at 201, one pixel lower. Sideways
    // the drift is 2 pixels.
    fx.step();
    EXPECT_EQ(fx.effect(drifting)->x, 98);
    EXPECT_EQ(fx.effect(drifting)->vy, -3);
    EXPECT_EQ(fx.effect(drifting)->y, 197);
    EXPECT_EQ(fx.effect(rising)->x, 100);
    EXPECT_EQ(fx.effect(rising)->y, 201);
    EXPECT_EQ(fx.effect(still)->x, 100);
    EXPECT_EQ(fx.effect(still)->y, 200);
    // Seven frames: "jumpland" shows the last one for a step, then goes;
    // the drifting puffs go the same way.
    for (int i = 1; i < 7; ++i) fx.step();
    // Seven steps have been taken by now, which show the frames 0 to 6; the eighth removes the
    // puff.
    ASSERT_TRUE(fx.effect(still));
    EXPECT_EQ(fx.effect(still)->frame, 6);
    EXPECT_EQ(fx.effect(still)->y, 200);
    fx.step();
    EXPECT_EQ(fx.effect(still), nullptr);
    EXPECT_EQ(fx.effect(drifting), nullptr);
}

TEST(OneShotEffects, DustIsRemovedAsSoonAsItLeavesTheView) {
    EffectGame fx;
    // Moving left by 2 a step along row 6: the view (from column -2) ends at x -64.
    const double id = fx.effects().createEffect(10, 200, "DustEffect", "anim", false, -1, 0);
    // Makes the cycle start over instead of ending. Without this the puff would be gone with its
    // seventh frame, long before it reached the edge of the view. It works after the effect is
    // made because the table is shared.
    fx.effects().configMap["DustEffect"]["piece1CycleFrames"].loopTo = 0;
    double lastX = 10;
    int steps = 0;
    // The limit of 100 steps keeps the test from running forever if the puff is never removed.
    while (fx.effect(id) && steps < 100) {
        // Read before the step, so that after the loop it holds the last place where the puff
        // still existed.
        lastX = fx.effect(id)->x;
        fx.step();
        ++steps;
    }
    EXPECT_EQ(lastX, -66) << "the first position off the view";
    // From 10 to -66 takes 38 steps of 2 pixels, and -64 still counts as in view. The puff is
    // removed by the step after the one that carried it out, which makes 39.
    EXPECT_EQ(steps, 39);
}

// The rise covers 330 pixels in 48 steps and follows t * (2 - t), with t growing by 1/48 a step.
// The first step still has t at 0, so the letter does not move until the second. Starting at 3000,
// far below the view, also shows that being off screen does not remove it.
TEST(OneShotEffects, ALaughLetterRisesWithAnEaseOut) {
    EffectGame fx;
    const double id = fx.effects().createEffect(100, 3000, "LaughEffect", "B", false, 0, 0);
    fx.step();
    EXPECT_EQ(fx.effect(id)->y, 3000);
    fx.step();
    EXPECT_DOUBLE_EQ(fx.effect(id)->y, 3000 - 330 * (1.0 / 48) * (2 - 1.0 / 48));
    // This brings the count to 49 steps, where t is exactly 1 and y is 3000 - 330.
    for (int i = 2; i < 49; ++i) fx.step();
    EXPECT_EQ(fx.effect(id)->y, 2670);
    EXPECT_EQ(fx.effect(id)->row, std::floor(2670.0 / 32));
    // Now t is 49/48 and t * (2 - t) falls just short of 1 again, which puts the letter about 0.14
    // pixels lower.
    fx.step();
    EXPECT_GT(fx.effect(id)->y, 2670) << "no clamp: it sinks back";
    // The label passed at creation is used as the name of the cycle to play.
    EXPECT_EQ(fx.effect(id)->cycleName, "B");
}

// The order of the draws matters as much as the values: first the upward speed, then the side,
// then the sideways speed. Sparks take their side from the label and skip that draw, so their
// sideways speed comes from the second number. A changed order would alter every launch that
// follows from the same seed.
TEST(BitEffects, EachLaunchDrawsItsNumbersInOrder) {
    const testsupport::ScopedEnv seed("DK_SEED", "11");
    struct Case {
        const char* name;
        const char* label;
        double vyBase, vySpread, speedBase, speedSpread;
        // The label "lef" is included to show that an incomplete "left" sends the spark to the
        // right.
        double fixedSide;  // 0: a random side from the second number
    };
    for (const Case& c : {Case{"BBQBitEffect", "", -3, 8, 2, 2, 0}, Case{"CookieBitEffect", "piece2", -3, 8, 2, 2, 0},
                          Case{"StarEffect", "static", -3, 8, 2, 2, 0}, Case{"CheeseBitEffect", "", -8, 8, 2, 4, 0},
                          Case{"CrackerBreakEffect", "", -8, 8, 2, 4, 0}, Case{"FeatherEffect", "", -3, 4, 1, 2, 0},
                          Case{"RomanSparkEffect", "left2", -8, 8, 2, 2, -1},
                          Case{"RomanSparkEffect", "right3", -8, 8, 2, 2, 1},
                          Case{"RomanSparkEffect", "lef", -8, 8, 2, 2, 1}}) {
        // Repeating the launch from eight places in the sequence checks the formulas with
        // different numbers.
        for (int skip = 0; skip < 8; ++skip) {
            EffectGame fx;
            // Fetched before the effect is made, because these are the numbers the launch is about
            // to draw.
            const std::vector<double> r = testsupport::upcomingRandoms(skip, 4);
            const double id = fx.effects().createEffect(100, 100, c.name, c.label, false, 0, 0);
            const Effect& bit = *fx.effect(id);
            const bool sparks = c.fixedSide != 0;
            // The drawn number is scaled and rounded down before it is used. With 0.6 and a spread
            // of 8, floor(4.8) is 4, so a base of -3 becomes -7. The speed below adds its share
            // instead: 2 + floor(4 * 0.6) is 4.
            EXPECT_EQ(bit.vy, c.vyBase - std::floor(c.vySpread * r[0])) << c.name;
            // A number above 0.5 means left; exactly 0.5 still means right.
            EXPECT_EQ(bit.dirX, sparks ? c.fixedSide : r[1] > 0.5 ? -1 : 1) << c.name << " " << c.label;
            EXPECT_EQ(bit.speed, c.speedBase + std::floor(c.speedSpread * r[sparks ? 1 : 2])) << c.name;
            EXPECT_TRUE(bit.airborne);
            // Checks how many numbers were used. One draw too many or too few would leave a
            // different number here, even if the launch itself looked right.
            EXPECT_EQ(dumoGame::gameRandom(), r[sparks ? 2 : 3]) << c.name << ": the next number is left";
        }
    }
}

// The frame is read without a single step in between, so it has to be set when the bit is made.
// Otherwise a bit could be drawn with the wrong piece until its first step.
TEST(BitEffects, ABitShowsTheFirstFrameOfItsPieceFromTheStart) {
    EffectGame fx;
    struct Case {
        const char* name;
        const char* label;
        double frame;
    };
    for (const Case& c : {Case{"BBQBitEffect", "", 0}, Case{"BBQBitEffect", "piece2", 2},
                          Case{"RomanSparkEffect", "", 5}, Case{"RomanSparkEffect", "left2", 1},
                          Case{"CrackerBreakEffect", "piece3", 4}}) {
        const double id = fx.effects().createEffect(100, 100, c.name, c.label, false, 0, 0);
        EXPECT_EQ(fx.effect(id)->frame, c.frame) << c.name << " " << c.label;
    }
    // A piece that is a frame range shows nothing, and a frozen bit never mends that.
    const double id = fx.effects().createEffect(100, 100, "BBQBitEffect", "piece3", false, 0, 0);
    EXPECT_TRUE(std::isnan(fx.effect(id)->frame));
    fx.step();
    EXPECT_TRUE(std::isnan(fx.effect(id)->frame));
}

// A frozen bit keeps its frame and flies through everything until it leaves
// the view; an animated one ends with its cycle.
TEST(BitEffects, FrozenBitsLeaveWithTheViewAnimatedOnesWithTheirCycle) {
    EffectGame fx;
    // In this game "piece2" of the BBQ bit is a single fixed frame, while "piece3" of the cracker
    // runs through the frames 4 and 5.
    const double frozen = fx.effects().createEffect(300, 200, "BBQBitEffect", "piece2", false, 0, 0);
    const double animated = fx.effects().createEffect(300, 200, "CrackerBreakEffect", "piece3", false, 0, 0);
    fx.step();
    ASSERT_TRUE(fx.effect(frozen));
    EXPECT_EQ(fx.effect(frozen)->frame, 2);
    EXPECT_EQ(fx.effect(animated)->frame, 4) << "the cycle starts";
    fx.step();
    EXPECT_EQ(fx.effect(animated)->frame, 5);
    fx.step();
    EXPECT_EQ(fx.effect(animated), nullptr);

    // The loop asks for the effect by id before each use of this reference, because the reference
    // must not be read once the effect has been removed.
    const Effect& bit = *fx.effect(frozen);
    double lastY = bit.y;
    // Three steps have already been taken above, so the count starts there; the limit of 200 ends
    // the loop if the bit never leaves.
    int steps = 3;
    while (fx.effect(frozen) && steps < 200) {
        EXPECT_EQ(bit.frame, 2);
        lastY = bit.y;
        fx.step();
        ++steps;
    }
    EXPECT_EQ(fx.effect(frozen), nullptr);
    // Rows are 32 pixels high, so this is y 480. The bit is only removed after it has been below
    // that line, and lastY is its position before the removing step.
    EXPECT_GT(lastY, 15 * 32) << "fell past the view's last rows";
}

// A star labelled "static" is still given a launch speed and marked as airborne, as the launch
// test above shows, but its steps do not apply them. Only its frames advance, so it disappears on
// the fourth step, while the flying star outlasts it.
TEST(BitEffects, AStaticStarStaysWhereItWasSpawned) {
    EffectGame fx;
    const double still = fx.effects().createEffect(300, 200, "StarEffect", "static", false, 0, 0);
    const double flying = fx.effects().createEffect(300, 200, "StarEffect", "", false, 0, 0);
    std::vector<double> frames;
    for (int i = 0; i < 3; ++i) {
        fx.step();
        ASSERT_TRUE(fx.effect(still));
        frames.push_back(fx.effect(still)->frame);
        EXPECT_EQ(fx.effect(still)->x, 300);
        EXPECT_EQ(fx.effect(still)->y, 200);
    }
    EXPECT_EQ(frames, (std::vector<double>{0, 1, 2}));
    EXPECT_NE(fx.effect(flying)->x, 300);
    fx.step();
    EXPECT_EQ(fx.effect(still), nullptr) << "gone with its cycle";
    ASSERT_TRUE(fx.effect(flying));
}

TEST(BitEffects, AFeatherNeverFallsFasterThanSixPixelsAStep) {
    EffectGame fx;
    const double id = fx.effects().createEffect(300, 0, "FeatherEffect", "", false, 0, 0);
    // Starting from 0 leaves the upward part of the flight out, since those moves are negative.
    double fastest = 0;
    for (int i = 0; i < 40 && fx.effect(id); ++i) {
        const double before = fx.effect(id)->y;
        fx.step();
        // The step may have removed the feather, and then there is no position left to compare.
        if (fx.effect(id)) fastest = std::max(fastest, fx.effect(id)->y - before);
    }
    // Equality checks both sides of the limit: the feather does reach 6 pixels a step, and it
    // never exceeds that.
    EXPECT_EQ(fastest, 6);
}

// The way up and the way down take eight steps each. The rise slows towards the top, following 65
// * t * (2 - t), and the drop speeds up from there, following 65 * t * t, with t growing by 1/8 a
// step.
TEST(PickupPopups, ACoinRisesSixtyFivePixelsAndDropsBackInSixteenSteps) {
    EffectGame fx;
    const double base = 300;
    const double id = fx.effects().createEffect(200, base, "ItemCoinEffect", "", false, 0, -50);
    std::vector<double> ys;
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(fx.effect(id)) << i;
        fx.step();
        // The sixteenth step removes the coin, so there are only fifteen positions to record.
        if (i < 15) ys.push_back(fx.effect(id)->y);
    }
    EXPECT_EQ(fx.effect(id), nullptr) << "gone after its sixteenth step";
    // With t at 1/8 the first step already climbs about 15.2 pixels, much more than an even eighth
    // of 65.
    EXPECT_DOUBLE_EQ(ys[0], base - 65 * (1.0 / 8) * (15.0 / 8));
    EXPECT_EQ(ys[7], base - 65);
    // The first step of the drop covers 65/64, about one pixel, so the coin seems to hang at the
    // top for a moment.
    EXPECT_DOUBLE_EQ(ys[8], base - 65 + 65.0 / 64);
    for (size_t i = 1; i < 8; ++i) EXPECT_LT(ys[i], ys[i - 1]) << "rising " << i;
    for (size_t i = 8; i < ys.size(); ++i) EXPECT_GT(ys[i], ys[i - 1]) << "dropping " << i;
}

}  // namespace
