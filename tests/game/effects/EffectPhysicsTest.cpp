// Effects against the room's tiles: bits that land, bits that fall through,
// and the rescued customer's hop.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectGame.h"
#include "GameRoot.h"
#include "LevelEffects.h"
#include "TileRoom.h"

namespace {

using testsupport::EffectGame;

// Open above a floor of solid tiles on row 10: a body whose feet (15 below
// its position) touch the floor stands at y 305.
const std::vector<std::string> kFloorRoom = {
    "........................", "........................", "........................",
    "........................", "........................", "........................",
    "........................", "........................", "........................",
    "........................", "########################", "########################",
    "########################",
};
// Row 10 begins at 10 * 32 = 320, and 320 - 15 = 305.
constexpr double kStandY = 305;

TEST(EffectPhysics, AHighBitLandsAfterItsArcAndGoesOnThatStep) {
    for (const char* name : {"CheeseBitEffect", "SauceBitEffect", "RadishDirtEffect"}) {
        EffectGame fx;
        testsupport::enterTileRoom(*fx.game.root, kFloorRoom);
        const double id = fx.effects().createEffect(360, kStandY, name, "", false, 0, 0);
        // Since y grows downward, the highest point is the smallest y and the lowest the largest.
        // Hence the starting values: the floor position for one and 0 for the other.
        double highest = kStandY;
        double lowest = 0;
        int steps = 0;
        // The limit of 100 ends the loop if a bit never goes, and the checks below then fail
        // instead of the test hanging.
        while (fx.effect(id) && steps < 100) {
            fx.step();
            ++steps;
            // The step may have removed the bit, so it is looked up again before it is read.
            if (!fx.effect(id)) break;
            highest = std::min(highest, fx.effect(id)->y);
            lowest = std::max(lowest, fx.effect(id)->y);
            // A landed bit is removed within the step that lands it, so a bit found on the ground
            // after a step is an error.
            EXPECT_TRUE(fx.effect(id)->airborne) << name << ": kept only while in the air";
        }
        EXPECT_EQ(fx.effect(id), nullptr) << name;
        EXPECT_LT(highest, kStandY - 20) << name << " hopped";
        EXPECT_LE(lowest, kStandY) << name << " never sank into the floor";
        EXPECT_LT(steps, 40) << name << " landed, rather than leaving the view";
    }
}

TEST(EffectPhysics, AFrozenFrameBitFallsThroughTheFloor) {
    EffectGame fx;
    testsupport::enterTileRoom(*fx.game.root, kFloorRoom);
    const double id = fx.effects().createEffect(360, kStandY, "BBQBitEffect", "", false, 0, 0);
    double lowest = 0;
    while (fx.effect(id)) {
        // The position is read before the step, so when the loop ends this holds the last y the
        // bit had before it was removed.
        lowest = fx.effect(id)->y;
        fx.step();
    }
    // The floor's top is at 320 and the room of 13 rows ends at 416, so a y past 480 shows that
    // the bit was neither stopped by the tiles nor removed at the room's edge.
    EXPECT_GT(lowest, 15 * 32) << "gone only below the view";
}

TEST(EffectPhysics, TheRescuedCustomerHopsAndLandsStanding) {
    EffectGame fx;
    testsupport::enterTileRoom(*fx.game.root, kFloorRoom);
    const double id = fx.effects().createEffect(360, kStandY, "CageCustomerEffect", "1", false, 1, 0);
    auto& customer = dynamic_cast<dumoGame::models::effects::CageCustomerEffect&>(*fx.effect(id));
    // These flags put the customer past the opening of the cage, and the upward speed of -12 with
    // airborne set starts the hop at once.
    customer.opened = true;
    customer.openDone = true;
    customer.airborne = true;
    customer.vy = -12;
    std::vector<std::string> cycles;
    for (int i = 0; i < 30; ++i) {
        fx.step();
        // A name is stored only when it differs from the last one, so 30 steps shrink to the order
        // of the cycles. A return to an earlier cycle would show as an extra entry.
        if (cycles.empty() || cycles.back() != customer.cycleName) cycles.push_back(customer.cycleName);
    }
    EXPECT_EQ(cycles, (std::vector<std::string>{"jump", "fall", "stand"}));
    EXPECT_FALSE(customer.airborne);
    EXPECT_EQ(customer.y, kStandY);
    // The hop goes straight up and down: x is the same as at the start.
    EXPECT_EQ(customer.x, 360);
}

}  // namespace
