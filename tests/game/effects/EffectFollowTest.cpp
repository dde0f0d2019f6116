// Effects that stay with the player, and the warp coin that a completed
// challenge brings.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "EffectGame.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "PickupEffects.h"
#include "UserData.h"

namespace {

using dumoGame::models::Effect;
using dumoGame::models::characters::CustomerChar;
using testsupport::EffectGame;

// Puts a new player in the root, which owns it; the returned reference holds until that player is
// replaced or reset. Tests move the player through it between steps.
CustomerChar& addPlayer(EffectGame& fx, double x, double y) {
    fx.game.root->player = std::make_unique<CustomerChar>(fx.game.root.get());
    CustomerChar& player = *fx.game.root->player;
    player.x = x;
    player.y = y;
    return player;
}

// The base update: an effect kept at the player while it is on screen.
struct FollowingEffect : Effect {
    using Effect::Effect;
    // The cycle is looked up by name in cycleTable, so the table has to be set before the effect
    // is spawned or stepped.
    const dumoGame::models::AnimDef& currentCycle() override { return findCycle("animCycleFrames"); }
};

TEST(FollowingEffects, TheBaseUpdateFollowsOnlyWhileOnScreen) {
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200);
    // This type is not made through createEffect, so the test does by hand what is needed: it sets
    // the cycle table, spawns, then enters the effect in both idMap and liveList.
    auto owned = std::make_unique<FollowingEffect>(fx.game.root.get());
    FollowingEffect& effect = *owned;
    owned->cycleTable = &fx.effects().configMap["ItemCoinEffect"];
    // The id passed here, 1, must be the key used in idMap below. Spawning at (0, 0) with follow
    // on leaves x and y there until the first step, while prevX and prevY already take the
    // player's place plus the offset: 200 - 30 = 170.
    owned->spawn(0, 0, 1, "", true, 0, -30);
    EXPECT_EQ(effect.prevX, 300) << "drawn from the player's place at once";
    EXPECT_EQ(effect.prevY, 170);
    // The map takes ownership and the list keeps a plain pointer, so the reference taken earlier
    // stays valid after the move.
    fx.effects().idMap[1] = std::move(owned);
    fx.effects().liveList.push_back(&effect);

    fx.step();  // (0, 0) is on screen: it joins the player
    EXPECT_EQ(effect.x, 300);
    EXPECT_EQ(effect.y, 170);
    player.x = 1000;
    fx.step();  // still on screen where it was: it follows out of view
    EXPECT_EQ(effect.x, 1000);
    const double frame = effect.frame;
    // The effect now stands at x 1000, out of view, and the test looks at the effect's own
    // position, not the player's. That is why the last move still happened and this one does not.
    player.x = 1100;
    fx.step();
    fx.step();
    EXPECT_EQ(effect.x, 1000) << "off screen: neither following";
    EXPECT_EQ(effect.frame, frame) << "nor animating";
    ASSERT_EQ(fx.effect(1), &effect) << "nor removed";
    // The view is moved by its columns alone. The effect at x 1000 is in column 31 (1000 / 32 =
    // 31.25), between 20 and 43, so the next step counts it as on screen.
    fx.game.root->levelView->firstCol = 20;
    fx.game.root->levelView->lastCol = 43;
    fx.step();
    EXPECT_EQ(effect.x, 1100) << "back in view, it follows again";
    // The animation goes on from the frame where it stopped; the steps spent off screen are not
    // made up.
    EXPECT_EQ(effect.frame, frame + 1);
}

TEST(FollowingEffects, ASmokeRingKeepsItsOffsetFromTheMovingPlayer) {
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200);
    const double id = fx.effects().createEffect(300, 200, "SmokeRingEffect", "", true, 12, -40);
    for (int i = 0; i < 10; ++i) {
        player.x += 7;
        player.y -= 3;
        // The player moves before the step, so the ring must match the new position in the same
        // step and not trail by one.
        fx.step();
        ASSERT_TRUE(fx.effect(id));
        EXPECT_EQ(fx.effect(id)->x, player.x + 12);
        EXPECT_EQ(fx.effect(id)->y, player.y - 40);
    }
    // Far out of view the ring still follows, to 5000 + 12 = 5012, unlike the base update tested
    // above.
    player.x = 5000;
    fx.step();
    EXPECT_EQ(fx.effect(id)->x, 5012) << "no screen test";
}

TEST(FollowingEffects, APopupRisesFromTheMovingPlayer) {
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200);
    const double id = fx.effects().createEffect(0, 0, "ItemHeartEffect", "", true, 0, -50);
    for (int step = 1; step <= 16; ++step) {
        player.x += 5;
        player.y += 2;
        fx.step();
        // The pop-up is removed on step 16, so the loop leaves before it would look up an effect
        // that is gone.
        if (step == 16) break;
        ASSERT_TRUE(fx.effect(id)) << step;
        // The height is measured from the player's present y, so the rise is added to the player's
        // movement and not to the spawn point, which was (0, 0).
        const double base = player.y - 50;
        const double s = (step <= 8 ? step : step - 8) / 8.0;
        // The rise slows toward the top and the fall speeds up from it. At step 4, s is 0.5 and
        // the pop-up is 65 * 0.5 * 1.5 = 48.75 above the base; at step 12, s is 0.5 again and it
        // is 65 - 16.25 = 48.75 above.
        const double expected = step < 8 ? base - 65 * s * (2 - s) : step == 8 ? base - 65 : base - 65 + 65 * s * s;
        EXPECT_DOUBLE_EQ(fx.effect(id)->y, expected) << step;
        EXPECT_EQ(fx.effect(id)->x, player.x);
    }
    EXPECT_EQ(fx.effect(id), nullptr);
}

TEST(FollowingEffects, ZillaPartsSlideAwayFromThePlayer) {
    EffectGame fx;
    addPlayer(fx, 300, 200);
    struct Case {
        double x, dirX;
    };
    // The side of the player decides the direction: 350 is to the right of 300 and gives 1, 250
    // gives -1. A part exactly on the player goes right.
    for (const Case& c : {Case{350, 1}, Case{250, -1}, Case{300, 1}}) {
        const double id = fx.effects().createEffect(c.x, 200, "ZillaPartsEffect", "piece2", false, 0, 0);
        EXPECT_EQ(fx.effect(id)->dirX, c.dirX) << c.x;
        EXPECT_EQ(fx.effect(id)->vy, 0) << "no hop";
        // The speed is held to a range, with both ends allowed, and not to one value.
        EXPECT_GE(fx.effect(id)->speed, 2);
        EXPECT_LE(fx.effect(id)->speed, 5);
    }
}

TEST(WarpCoin, ACompletedChallengeRaisesACoinOverThePlayer) {
    EffectGame fx;
    testsupport::LogCapture log;
    dumoGame::data::UserData& user = *fx.game.root->userData;

    user.completeChallenge(9, 1);
    EXPECT_TRUE(fx.effects().liveList.empty()) << "no coin for world 9's challenges";
    user.completeChallenge(1, 1);
    EXPECT_TRUE(fx.effects().liveList.empty()) << "no player: no coin to show";

    CustomerChar& player = addPlayer(fx, 300, 200);
    // A different challenge of world 1 is completed here, since the first one is already done.
    user.completeChallenge(1, 2);
    EXPECT_TRUE(log.contains("EARN A WARP COIN!"));
    // One challenge adds two effects, the glow first and the coin second; the indexes used below
    // rest on this order.
    ASSERT_EQ(fx.effects().liveList.size(), 2u);
    auto* coin = dynamic_cast<dumoGame::models::effects::WarpCoinEffect*>(fx.effects().liveList[1]);
    ASSERT_TRUE(coin);
    // The id is kept because the pointer must not be used once the coin is removed; the last check
    // asks by id instead.
    const double coinId = coin->id;
    EXPECT_EQ(fx.effects().liveList[0]->className, "ItemGlowEffect");
    EXPECT_TRUE(coin->followPlayer);
    EXPECT_EQ(coin->offsetY, -30);
    EXPECT_EQ(coin->prevY, 170);
    player.x = 320;
    fx.step();
    EXPECT_EQ(coin->x, 320);
    // The coin was placed 30 above the player, and after one step it is 40 above: it has risen by
    // 10 while also following the player to x 320.
    EXPECT_EQ(coin->y, 200 - 40);
    EXPECT_EQ(fx.effects().liveList[0]->x, 320) << "the glow stays behind the coin";
    for (int i = 0; i < 60; ++i) fx.step();
    EXPECT_EQ(fx.effect(coinId), nullptr) << "gone after its spin";
}

}  // namespace
