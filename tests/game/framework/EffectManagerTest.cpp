// The effect manager: effects made by class name, found and removed by id,
// their sheets, and the effect base's placement and off-screen rule.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "EffectGame.h"
#include "GameRoot.h"
#include "LogCapture.h"

namespace {

using testsupport::EffectGame;

TEST(EffectManager, AnUnlistedClassLogsUsesUpAnIdAndRegistersNothing) {
    EffectGame fx;
    testsupport::LogCapture log;
    EXPECT_EQ(fx.effects().createEffect(10, 10, "StarburstEffect", "", false, 0, 0), 1);
    for (const char* name : {"NoSuchEffect", "starburstEffect", "StarburstEffect ", "", "Effect"}) {
        const double before = fx.effects().idCounter;
        EXPECT_EQ(fx.effects().createEffect(10, 10, name, "", false, 0, 0), -1) << name;
        EXPECT_TRUE(log.contains(std::string("ERROR: effect ") + name + " does not exist")) << name;
        EXPECT_EQ(fx.effects().idCounter, before + 1) << name;
    }
    EXPECT_EQ(fx.effects().liveList.size(), 1u);
    EXPECT_EQ(fx.effects().createEffect(10, 10, "DustEffect", "", false, 0, 0), 7) << "each failure used up an id";
    EXPECT_EQ(fx.effect(-1), nullptr);
}

TEST(EffectManager, EffectsAreFoundAndRemovedById) {
    EffectGame fx;
    const double first = fx.effects().createEffect(100, 100, "StarburstEffect", "", false, 0, 0);
    const double second = fx.effects().createEffect(120, 100, "DustEffect", "jumpland", false, 0, 0);
    const double third = fx.effects().createEffect(140, 100, "StarburstEffect", "", false, 0, 0);
    ASSERT_TRUE(fx.effect(second));
    EXPECT_EQ(fx.effect(second)->className, "DustEffect");
    EXPECT_EQ(fx.effect(second)->label, "jumpland");
    EXPECT_EQ(fx.effect(second)->x, 120);

    dumoGame::models::Effect* removed = fx.effect(second);
    fx.effects().removeEffect(second, false);
    EXPECT_EQ(fx.effect(second), nullptr);
    ASSERT_EQ(fx.effects().liveList.size(), 2u);
    EXPECT_EQ(fx.effects().liveList[0]->id, first);
    EXPECT_EQ(fx.effects().liveList[1]->id, third);
    // Parked, not deleted, until the next update.
    EXPECT_EQ(removed->className, "DustEffect");
    EXPECT_EQ(fx.effects().graveyard.size(), 1u);
    fx.effects().removeEffect(second, false);
    fx.effects().removeEffect(99, false);
    EXPECT_EQ(fx.effects().graveyard.size(), 1u) << "twice, or an unknown id: nothing";

    // A kept slot stays null until the list is emptied.
    fx.effects().removeEffect(first, true);
    ASSERT_EQ(fx.effects().liveList.size(), 2u);
    EXPECT_EQ(fx.effects().liveList[0], nullptr);
    EXPECT_EQ(fx.effect(third)->id, third);
    fx.step();
    EXPECT_TRUE(fx.effects().graveyard.empty());

    fx.effects().removeAllEffects();
    EXPECT_TRUE(fx.effects().liveList.empty());
    EXPECT_TRUE(fx.effects().idMap.empty());
    EXPECT_EQ(fx.effects().createEffect(0, 0, "DustEffect", "", false, 0, 0), 1);
}

// An effect removed in its own update finishes it and is deleted at the start
// of the next one; an effect created in an update waits for the next.
TEST(EffectManager, AnEffectThatEndsInItsUpdateIsDeletedAtTheNextOne) {
    EffectGame fx;
    const double id = fx.effects().createEffect(100, 100, "StarburstEffect", "", false, 0, 0);
    for (int i = 0; i < 4; ++i) fx.step();
    ASSERT_TRUE(fx.effect(id));
    EXPECT_EQ(fx.effect(id)->frame, 3);
    fx.step();
    EXPECT_EQ(fx.effect(id), nullptr);
    EXPECT_EQ(fx.effects().graveyard.size(), 1u);
    EXPECT_EQ(fx.effects().graveyard[0]->frame, 3) << "shows its last frame to the end";
    fx.step();
    EXPECT_TRUE(fx.effects().graveyard.empty());
}

TEST(EffectManager, TheFirstEffectOfAClassNamesItsSheet) {
    EffectGame fx;
    dumoGame::managers::EffectManager& effects = fx.effects();
    const double a = effects.createEffect(0, 0, "ItemCoinEffect", "", false, 0, 0);
    const double b = effects.createEffect(0, 0, "DustEffect", "", false, 0, 0);
    const double c = effects.createEffect(0, 0, "ItemCoinEffect", "", false, 0, 0);
    EXPECT_EQ(effects.sheetKeys, (std::vector<std::string>{"ItemCoinEffect", "DustEffect"}));
    ASSERT_EQ(effects.sheetList.size(), 2u);
    EXPECT_EQ(effects.sheetList[0], nullptr) << "the minimal game has no item_coin sheet";
    EXPECT_EQ(fx.effect(a)->sheetIndex, 0);
    EXPECT_EQ(fx.effect(b)->sheetIndex, 1);
    EXPECT_EQ(fx.effect(c)->sheetIndex, 0);
    EXPECT_EQ(fx.effect(c)->getSheet(), nullptr);
    // Each class points at its own table; a class without an entry gets an empty one.
    EXPECT_EQ(fx.effect(a)->cycleTable, &effects.configMap.at("ItemCoinEffect"));
    const double glow = effects.createEffect(0, 0, "ItemGlowEffect", "", false, 0, 0);
    ASSERT_TRUE(fx.effect(glow));
    EXPECT_TRUE(fx.effect(glow)->cycleTable->empty());
}

TEST(EffectBase, SpawnPlacesTheEffectAndItsPreviousPosition) {
    EffectGame fx;
    const double id = fx.effects().createEffect(70, -5, "StarburstEffect", "x", false, 3, 4);
    const dumoGame::models::Effect& effect = *fx.effect(id);
    EXPECT_EQ(effect.col, 2);
    EXPECT_EQ(effect.row, -1);
    EXPECT_EQ(effect.prevX, 70);
    EXPECT_EQ(effect.prevY, -5);
    EXPECT_EQ(effect.offsetX, 3);
    EXPECT_EQ(effect.offsetY, 4);
    EXPECT_FALSE(effect.followPlayer);
}

// The base update of an effect that only animates (the glow of a coin would
// be one, but any effect class keeping the base update does): off screen it
// waits, unless it is behind the view for good.
TEST(EffectBase, OffScreenEffectsWaitOrAreRemoved) {
    struct Case {
        double x, y;
        bool animates, removed;
    };
    // The view shows columns 0 to 23 and rows 0 to 13, widened by 2 tiles.
    for (const Case& c : {Case{300, 200, true, false}, Case{-70, 200, false, false}, Case{-170, 200, false, true},
                          Case{300, 833, false, true}, Case{300, 832, false, false}, Case{900, 200, false, false},
                          Case{300, -100, false, false}}) {
        EffectGame fx;
        struct AnimatedOnly : dumoGame::models::Effect {
            using Effect::Effect;
            const dumoGame::models::AnimDef& currentCycle() override { return findCycle("animCycleFrames"); }
        };
        auto owned = std::make_unique<AnimatedOnly>(fx.game.root.get());
        AnimatedOnly* effect = owned.get();
        owned->cycleTable = &fx.effects().configMap["StarburstEffect"];
        owned->spawn(c.x, c.y, 1, "", false, 0, 0);
        fx.effects().idMap[1] = std::move(owned);
        fx.effects().liveList.push_back(effect);
        fx.step();
        EXPECT_EQ(fx.effect(1) == nullptr, c.removed) << c.x << "," << c.y;
        if (c.removed) continue;
        fx.step();
        EXPECT_EQ(effect->frame, c.animates ? 1 : 0) << c.x << "," << c.y;
    }
}

}  // namespace
