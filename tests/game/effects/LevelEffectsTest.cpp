// The effects of cages, doors, portals and the boss, and those that decorate
// the player.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapManager.h"
#include "EffectGame.h"
#include "Environment.h"
#include "GameRoot.h"
#include "LevelEffects.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "PlayerEffects.h"
#include "SheetStore.h"

namespace {

using namespace dumoGame::models::effects;
using testsupport::EffectGame;

// Creates effects by class name in a small game, updates it step by step and checks the frames,
// positions and flags that follow, for level parts, boss parts and the decorations of the player.
// Tests keep the id that createEffect returns, because looking it up gives null once an effect has
// removed itself. One helper casts the effect behind an id to its concrete class, so that a test
// can set flags such as open or closing between steps. The other records the frame after each
// update.
template <typename EffectClass>
EffectClass* made(const EffectGame& fx, double id) {
    // Null comes back both for an id that is gone and for an effect of another class, so a test
    // may dereference the result only while the effect is live.
    return dynamic_cast<EffectClass*>(fx.effect(id));
}

// Frames shown over `steps` updates.
std::vector<double> framesOver(const EffectGame& fx, double id, int steps) {
    std::vector<double> frames;
    for (int i = 0; i < steps; ++i) {
        // The step advances the whole game, so other live effects move on too, not just the one
        // being recorded.
        fx.step();
        // -1 marks an effect that is gone after the step: {6, 7, -1} means two frames and then
        // removal.
        frames.push_back(fx.effect(id) ? fx.effect(id)->frame : -1);
    }
    return frames;
}

TEST(CageEffects, PartsOutOfViewWaitAndResumeWhereTheyWere) {
    EffectGame fx;
    dumoGame::LevelView& view = *fx.game.root->levelView;
    const double bars = fx.effects().createEffect(100, 100, "CageBackBarsEffect", "", false, 0, 0);
    const double spinner = fx.effects().createEffect(110, 100, "CageSpinnerEffect", "", false, 0, 0);
    EXPECT_EQ(framesOver(fx, bars, 3), (std::vector<double>{0, 1, 2}));
    // The bars stand at x 100, in column 3, so a view that starts at column 100 leaves them far
    // outside even with their margin of five columns.
    view.firstCol = 100;
    view.lastCol = 123;
    EXPECT_EQ(framesOver(fx, bars, 3), (std::vector<double>{2, 2, 2}));
    EXPECT_FALSE(fx.effect(bars)->isOnScreen());
    view.firstCol = 0;
    view.lastCol = 23;
    // Back in view the count goes on from 2 to 3: it neither starts over nor skips ahead by the
    // three steps spent outside.
    EXPECT_EQ(framesOver(fx, bars, 2), (std::vector<double>{3, 4}));

    // Opened, they play the open cycle and stay on its last frame.
    made<CageBarsEffect>(fx, bars)->open = true;
    made<CageBarsEffect>(fx, spinner)->open = true;
    // Frames 10 to 21 are twelve frames, so twenty steps leave time to reach the end and show that
    // the last one is held.
    const std::vector<double> frames = framesOver(fx, bars, 20);
    EXPECT_EQ(frames.front(), 10);
    EXPECT_EQ(frames.back(), 21);
    ASSERT_TRUE(fx.effect(spinner));
    // The spinner was never recorded, but it went through the same steps as the bars.
    EXPECT_EQ(fx.effect(spinner)->frame, 21);
}

TEST(CageEffects, TheColumnWindowsOfTheLevelParts) {
    EffectGame fx;
    struct Case {
        const char* name;
        double margin;
    };
    // The view shows columns 0 to 23: a part is drawn strictly inside (-margin, 23 + margin).
    for (const Case& c : {Case{"CageBackBarsEffect", 5}, Case{"CageFrontBarsEffect", 5}, Case{"CageSpinnerEffect", 3},
                          Case{"DoorFrontEffect", 2}, Case{"EndPortalEffect", 5}, Case{"CageCustomerEffect", 3},
                          Case{"StuckCheeseEffect", 3}}) {
        // The loop starts one column beyond the left limit and ends one beyond the right one. With
        // a margin of 5 it runs from -6 to 29: -5 and 28 are still outside, -4 and 27 are the
        // first ones inside.
        for (double col = -c.margin - 1; col <= 23 + c.margin + 1; ++col) {
            // Five pixels into the column make the rounding matter: column -5 gives x -155, or
            // -4.84 columns, which must round down to -5. Cutting it to -4 would put the part
            // inside. The y of 9000 shows that height plays no part.
            const double id = fx.effects().createEffect(col * 32 + 5, 9000, c.name, "", false, 1, 0);
            const bool inside = col > -c.margin && col < 23 + c.margin;
            EXPECT_EQ(fx.effect(id)->isOnScreen(), inside) << c.name << " column " << col;
        }
    }
    // The propeller counts as on screen wherever it is; it has no column window.
    const double propeller = fx.effects().createEffect(-5000, -5000, "BossPropellerEffect", "", false, 0, 0);
    EXPECT_TRUE(fx.effect(propeller)->isOnScreen());
}

TEST(CageEffects, TheCagedCustomerTakesItsCellsFromTheFirstCagedSheet) {
    EffectGame fx;
    // The width holds sixteen cells of 80 and the height two rows of 101. The label below is "2",
    // yet the sizes set on sheet 0 must come out.
    fx.game.root->bitmapManager->cagedSheets[0].width = 1280;
    fx.game.root->bitmapManager->cagedSheets[0].height = 202;
    struct Case {
        double facing, sheetOffsetY;
    };
    // Facing 1 uses the upper row of the sheet; -1 and also 0 use the lower one, which starts at
    // 101.
    for (const Case& c : {Case{1, 0}, Case{-1, 101}, Case{0, 101}}) {
        const double id = fx.effects().createEffect(200, 200, "CageCustomerEffect", "2", false, c.facing, 0);
        const CageCustomerEffect& customer = *made<CageCustomerEffect>(fx, id);
        EXPECT_EQ(customer.cellWidth, 80);
        EXPECT_EQ(customer.cellHeight, 101);
        EXPECT_EQ(customer.cellCenterX, 40);
        EXPECT_EQ(customer.anchorX, 40);
        EXPECT_EQ(customer.cellCenterY, 51) << "50.5 rounds away from zero";
        EXPECT_EQ(customer.anchorY, 76);
        EXPECT_EQ(customer.facing, c.facing);
        EXPECT_EQ(customer.offsetX, 0);
        EXPECT_EQ(customer.sheetOffsetY, c.sheetOffsetY) << c.facing;
    }
}

TEST(CageEffects, TheCagedCustomerShakesStepsOutAndGlidesToItsTarget) {
    EffectGame fx;
    const double id = fx.effects().createEffect(200, 200, "CageCustomerEffect", "1", false, 1, 0);
    CageCustomerEffect& customer = *made<CageCustomerEffect>(fx, id);
    EXPECT_EQ(customer.getSheet(), nullptr) << "not baked: nothing drawn";
    EXPECT_EQ(framesOver(fx, id, 6), (std::vector<double>{0, 0, 0, 0, 1, 1}));
    customer.opened = true;
    // The opening ends within these six steps: after frames 4, 5, 6, 6 the customer is already in
    // its stand cycle at frame 13.
    EXPECT_EQ(framesOver(fx, id, 6), (std::vector<double>{0, 4, 5, 6, 6, 13}));
    EXPECT_TRUE(customer.openDone);
    EXPECT_EQ(customer.cycleName, "stand");

    // The target is 60 pixels away on both axes and the first step covers 20 of them, a third: 200
    // becomes 220 and 180. The vy of -1 is not the distance moved.
    customer.targetX = 260;
    customer.targetY = 140;
    fx.step();
    EXPECT_TRUE(customer.airborne);
    EXPECT_EQ(customer.vy, -1);
    EXPECT_EQ(customer.x, 220);
    EXPECT_EQ(customer.y, 180);
    fx.step();
    EXPECT_EQ(customer.cycleName, "jump");
    EXPECT_EQ(customer.frame, 7);
}

TEST(EndPortal, TheArrivingPortalGoesWithItsStartupTheExitOneWhenItCloses) {
    EffectGame fx;
    // The label picks the behaviour: "startup" plays frames 0 to 2 once and the portal is gone,
    // while an empty label loops over 3 to 5.
    const double arriving = fx.effects().createEffect(200, 200, "EndPortalEffect", "startup", false, 0, 0);
    const double exit = fx.effects().createEffect(300, 200, "EndPortalEffect", "", false, 0, 0);
    EXPECT_FALSE(fx.effect(exit)->inFront);
    std::vector<double> exitFrames;
    std::vector<double> arrivingFrames;
    for (int i = 0; i < 6; ++i) {
        fx.step();
        arrivingFrames.push_back(fx.effect(arriving) ? fx.effect(arriving)->frame : -1);
        exitFrames.push_back(fx.effect(exit)->frame);
    }
    EXPECT_EQ(arrivingFrames, (std::vector<double>{0, 1, 2, -1, -1, -1}));
    EXPECT_EQ(exitFrames, (std::vector<double>{3, 4, 5, 3, 4, 5})) << "loops";
    // The flag ends the loop: frames 6 and 7 play once and the next step removes the portal.
    made<EndPortalEffect>(fx, exit)->closing = true;
    EXPECT_EQ(framesOver(fx, exit, 3), (std::vector<double>{6, 7, -1}));
}

TEST(BossEffects, APropellerWithoutItsBossSaysSoEveryStep) {
    EffectGame fx;
    testsupport::LogCapture log;
    struct Case {
        const char* label;
        double bossId;
    };
    // The label is read as a number: blanks around it are ignored and an empty one gives 0. Below,
    // "7x" gives NaN instead of 7.
    for (const Case& c : {Case{"7", 7}, Case{" 7 ", 7}, Case{"", 0}}) {
        const double id = fx.effects().createEffect(300, 200, "BossPropellerEffect", c.label, true, 0, -100);
        EXPECT_EQ(made<BossPropellerEffect>(fx, id)->bossId, c.bossId) << c.label;
        EXPECT_EQ(fx.effect(id)->label, "");
    }
    const double lost = fx.effects().createEffect(300, 200, "BossPropellerEffect", "7x", true, 0, -100);
    EXPECT_TRUE(std::isnan(made<BossPropellerEffect>(fx, lost)->bossId));
    for (int i = 0; i < 3; ++i) fx.step();
    // Four propellers are live, three from the loop and the lost one, and each logs once per step:
    // 4 * 3 = 12.
    EXPECT_EQ(log.count("Error with propeller....."), 12u);
    // With no boss to hang from, the offset of -100 is not applied and the propeller stays at its
    // spawn point.
    EXPECT_EQ(fx.effect(lost)->x, 300);
    EXPECT_EQ(fx.effect(lost)->y, 200);
    EXPECT_EQ(fx.effect(lost)->frame, 2) << "still spinning";
}

TEST(BossEffects, TheEscapingBossFliesInHoversAndFliesOff) {
    EffectGame fx;
    testsupport::LogCapture log;
    const double id = fx.effects().createEffect(400, 360, "BossEscapeEffect", "", false, 0, 0);
    BossEscapeEffect& boss = *made<BossEscapeEffect>(fx, id);
    // As if the player stood 10 pixels above the spawn point.
    boss.targetY = 360 - 160;
    boss.outY = 350 - 380;
    int approach = 0;
    // The cap of 200 makes a boss that never arrives fail the count below instead of hanging the
    // test.
    while (boss.flyingIn && approach < 200) {
        fx.step();
        ++approach;
    }
    EXPECT_EQ(approach, 59);
    EXPECT_TRUE(log.contains("(atplayer)"));
    // Read only now, when the approach is over, because the hover swings around this height.
    const double hoverBase = boss.baseY;
    int hover = 0;
    while (!boss.flyingOut && hover < 200) {
        fx.step();
        ++hover;
        // The angle grows by an eighth per step, starting with 1/8 on the first one. After 31
        // steps it is 3.875, just past pi: the boss has dipped below its base, come back and is
        // nearly 7 pixels above it when it leaves.
        EXPECT_DOUBLE_EQ(boss.y, std::sin(hover / 8.0) * 10 + hoverBase);
    }
    EXPECT_EQ(hover, 31);
    int out = 0;
    while (!boss.done && out < 200) {
        fx.step();
        ++out;
    }
    EXPECT_TRUE(boss.done);
    EXPECT_EQ(boss.y, -30);
    EXPECT_TRUE(log.contains("(out)"));
    fx.step();
    EXPECT_EQ(boss.y, -30) << "kept until its spawner removes it";
    fx.effects().removeEffect(id, false);
    EXPECT_FALSE(boss.sound);
}

TEST(PlayerEffects, CheckpointStarsOrbitSixtyDegreesApartThenFlyOff) {
    EffectGame fx;
    std::vector<double> ids;
    for (int k = 1; k <= 6; ++k)
        ids.push_back(fx.effects().createEffect(300, 200, "PlayerCheckpointEffect", "star" + std::to_string(k), true,
                                                0, -32));
    fx.step();
    const auto offset = [&](int k) {
        const PlayerCheckpointEffect& star = *made<PlayerCheckpointEffect>(fx, ids[size_t(k - 1)]);
        return std::pair{star.x - star.centerX, star.y - star.centerY};
    };
    for (int k = 1; k <= 6; ++k) {
        // After one step star 1 is at -0.25 radians and each further star is pi / 3 ahead, so star
        // 4 is pi away from star 1.
        const double angle = -0.25 + (k - 1) * std::numbers::pi / 3;
        // The position is rounded, not the offset, so the centre is added first and taken off
        // again. Star 1 comes to 346.51 and 188.12, which round to offsets of 47 and -12.
        EXPECT_EQ(offset(k).first, std::round(std::cos(angle) * 48 + 300) - 300) << k;
        EXPECT_EQ(offset(k).second, std::round(std::sin(angle) * 48 + 200) - 200) << k;
    }
    // Both stars are rounded on their own, so their offsets may differ by a pixel.
    EXPECT_NEAR(offset(1).first, -offset(4).first, 1) << "star 4 opposite star 1";
    EXPECT_NEAR(offset(1).second, -offset(4).second, 1);

    for (int i = 1; i < 20; ++i) fx.step();
    const PlayerCheckpointEffect& star = *made<PlayerCheckpointEffect>(fx, ids[0]);
    EXPECT_FALSE(star.followPlayer) << "left the orbit";
    // Copies, because star refers to the live effect and the next step changes it.
    const double vx = star.velocityX;
    const double vy = star.velocityY;
    const double x = star.x;
    fx.step();
    EXPECT_DOUBLE_EQ(star.velocityX, vx * 1.05);
    EXPECT_DOUBLE_EQ(star.velocityY, vy * 1.05);
    // The speed grows before the move, so this step already covers vx * 1.05.
    EXPECT_DOUBLE_EQ(star.x, x + vx * 1.05);
    int steps = 0;
    while (fx.effect(ids[0]) && steps < 200) {
        fx.step();
        ++steps;
    }
    EXPECT_EQ(fx.effect(ids[0]), nullptr) << "gone once off the view";
}

TEST(PlayerEffects, ASparkleWaitsInvisibleThenTwinklesAtARandomSpot) {
    const testsupport::ScopedEnv seed("DK_SEED", "5");
    for (int skip = 0; skip < 6; ++skip) {
        EffectGame fx;
        // Asked before the sparkle is made, since its creation uses these draws: the first for the
        // wait, the other two for the spot.
        const std::vector<double> r = testsupport::upcomingRandoms(skip, 3);
        const double id = fx.effects().createEffect(300, 200, "PlayerStunSparkleEffect", "", false, 0, -30);
        const PlayerStunSparkleEffect& sparkle = *made<PlayerStunSparkleEffect>(fx, id);
        double dx = std::floor(40 * r[1] + 0.5) - 20;
        const double dy = std::floor(40 * r[2] + 0.5) - 20;
        // A spot level with the centre is pushed 20 pixels further out sideways, which keeps the
        // square around the centre free: dx -5 becomes -25 and 0 becomes 20.
        if (dy > -20 && dy < 20) dx += dx < 0 ? -20 : 20;
        EXPECT_EQ(sparkle.waitFrames, std::floor(15 * r[0]));
        EXPECT_EQ(sparkle.offsetX, dx);
        EXPECT_EQ(sparkle.offsetY, -30 + dy);
        // Frame 99 lies outside the sheet: nothing shows while it waits.
        for (double w = 1; w < sparkle.waitFrames; ++w) {
            fx.step();
            EXPECT_EQ(sparkle.frame, 99) << w;
        }
        // A wait of 5 gives four steps at frame 99 and frame 0 on the fifth. Waits of 0 and 1 skip
        // the loop and twinkle on the first step.
        fx.step();
        EXPECT_EQ(sparkle.frame, 0) << "twinkles";
    }
}

TEST(PlayerEffects, DizzyStarsFreezeOffScreenAndStay) {
    EffectGame fx;
    const double left = fx.effects().createEffect(300, 200, "DizzyEffect", "faceLeft", false, 0, 0);
    const double right = fx.effects().createEffect(300, 200, "DizzyEffect", "other", false, 0, 0);
    EXPECT_EQ(framesOver(fx, left, 3), (std::vector<double>{0, 1, 2}));
    // The same three steps that brought "faceLeft" to frame 2 leave the other label at 18, so the
    // two play different frames.
    EXPECT_EQ(fx.effect(right)->frame, 18);
    fx.game.root->levelView->firstCol = 100;
    fx.game.root->levelView->lastCol = 123;
    EXPECT_EQ(framesOver(fx, left, 3), (std::vector<double>{2, 2, 2}));
    ASSERT_TRUE(fx.effect(right));
}

}  // namespace
