// The cheese that holds the player: caught, shaken off layer by layer by
// jumps, reset by another shot, and gone with a hurt.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "EffectGame.h"
#include "GameRoot.h"
#include "PlayerEffects.h"

namespace {

using dumoGame::models::Effect;
using dumoGame::models::characters::CustomerChar;
using dumoGame::models::effects::StuckCheeseEffect;
using testsupport::EffectGame;

CustomerChar& addPlayer(EffectGame& fx, double x, double y, bool airborne) {
    fx.game.root->player = std::make_unique<CustomerChar>(fx.game.root.get());
    CustomerChar& player = *fx.game.root->player;
    player.x = x;
    player.y = y;
    player.airborne = airborne;
    return player;
}

StuckCheeseEffect* cheeseOf(EffectGame& fx, const CustomerChar& player) {
    return dynamic_cast<StuckCheeseEffect*>(fx.effect(player.cheeseEffectId));
}

TEST(StuckCheese, ACheeseShotHoldsThePlayerInAFreshCheese) {
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200, true);
    player.vy = 7;
    player.attacking = true;
    player.attackReady = false;
    player.gliding = player.wallSliding = player.pounding = player.wallJumping = player.wallJumpChain = true;
    player.doubleJumped = true;
    player.getCheesed();
    EXPECT_TRUE(player.stuckInCheese);
    EXPECT_EQ(player.vy, 0);
    EXPECT_FALSE(player.attacking);
    EXPECT_TRUE(player.attackReady);
    EXPECT_FALSE(player.gliding || player.wallSliding || player.pounding || player.wallJumping ||
                 player.wallJumpChain || player.doubleJumped);
    const StuckCheeseEffect* cheese = cheeseOf(fx, player);
    ASSERT_NE(cheese, nullptr);
    EXPECT_EQ(cheese->className, "StuckCheeseEffect");
    EXPECT_EQ(cheese->x, 300);
    EXPECT_EQ(cheese->y, 200);
    EXPECT_TRUE(cheese->followPlayer);
    EXPECT_EQ(cheese->label, "");
    EXPECT_EQ(cheese->layers, 3);
    EXPECT_FALSE(cheese->breaking);
    // The picture hangs four pixels below its centre.
    EXPECT_EQ(cheese->cellCenterY, 36);
    EXPECT_EQ(cheese->anchorY, 40);
}

// How the player's posture takes the catch: a crawler slips under the shot,
// a climber or slider falls out of it.
TEST(StuckCheese, TheCatchDependsOnThePosture) {
    struct Case {
        const char* posture;
        bool stuck;
        bool airborne;
    };
    for (const Case& c : {Case{"standing", true, false}, Case{"crawling", false, false}, Case{"onLadder", true, true},
                          Case{"sliding", true, true}}) {
        SCOPED_TRACE(c.posture);
        EffectGame fx;
        CustomerChar& player = addPlayer(fx, 300, 200, false);
        const std::string posture = c.posture;
        player.crawling = posture == "crawling";
        player.onLadder = posture == "onLadder";
        player.sliding = posture == "sliding";
        player.getCheesed();
        EXPECT_EQ(player.stuckInCheese, c.stuck);
        EXPECT_EQ(player.airborne, c.airborne);
        EXPECT_EQ(cheeseOf(fx, player) != nullptr, c.stuck);
        EXPECT_FALSE(player.onLadder);
        EXPECT_FALSE(player.sliding);
    }
}

// Each jump starts a layer breaking and throws bits; the layer is gone when
// its "jumpCheese" cycle completes, however often the player jumped meanwhile.
// The completion of the last layer frees the player in the same step.
TEST(StuckCheese, ThreeBrokenLayersFreeThePlayer) {
    struct Step {
        bool jump;  // before the step
        const char* cycle;
        double frame;
        double layers;
    };
    const Step script[] = {
        {false, "cheese3", 0, 3},     {false, "cheese3", 1, 3},     {true, "jumpCheese3", 2, 3},
        {false, "jumpCheese3", 3, 3}, {false, "jumpCheese3", 3, 2}, {false, "cheese2", 4, 2},
        {true, "jumpCheese2", 5, 2},  {true, "jumpCheese2", 6, 2},  {false, "jumpCheese2", 6, 1},
        {false, "cheese1", 7, 1},     {true, "jumpCheese1", 8, 1},
    };
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200, false);
    player.getCheesed();
    const double cheeseId = player.cheeseEffectId;
    double jumps = 0;
    for (size_t i = 0; i < std::size(script); ++i) {
        const Step& s = script[i];
        SCOPED_TRACE(i);
        if (s.jump) {
            const double before = fx.effects().idCounter;
            player.breakStuckCheese();
            jumps += 1;
            EXPECT_EQ(fx.effects().idCounter, before + 5) << "five bits per jump";
        }
        fx.step();
        const StuckCheeseEffect* cheese = cheeseOf(fx, player);
        ASSERT_NE(cheese, nullptr);
        EXPECT_EQ(cheese->cycleName, s.cycle);
        EXPECT_EQ(cheese->frame, s.frame);
        EXPECT_EQ(cheese->layers, s.layers);
        EXPECT_TRUE(player.stuckInCheese);
    }
    EXPECT_EQ(jumps, 4);
    fx.step();
    EXPECT_FALSE(player.stuckInCheese);
    EXPECT_EQ(player.cheeseEffectId, -1);
    EXPECT_EQ(fx.effect(cheeseId), nullptr);
}

TEST(StuckCheese, AShakeThrowsFiveCheeseBitsFromTheCheese) {
    struct Bit {
        const char* label;
        double x, y;
    };
    const Bit expected[] = {
        {"piece1", 300, 200}, {"piece2", 297, 199}, {"piece2", 303, 199}, {"piece3", 300, 200}, {"piece3", 300, 200},
    };
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200, false);
    player.getCheesed();
    const double first = fx.effects().idCounter + 1;
    player.breakStuckCheese();
    ASSERT_NE(cheeseOf(fx, player), nullptr);
    EXPECT_TRUE(cheeseOf(fx, player)->breaking);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Effect* bit = fx.effect(first + i);
        ASSERT_NE(bit, nullptr);
        EXPECT_EQ(bit->className, "CheeseBitEffect");
        EXPECT_EQ(bit->label, expected[i].label);
        EXPECT_EQ(bit->x, expected[i].x);
        EXPECT_EQ(bit->y, expected[i].y);
        EXPECT_FALSE(bit->followPlayer);
    }
}

TEST(StuckCheese, ASecondShotWhileStuckRestoresTheThreeLayersOfTheSameCheese) {
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200, false);
    player.getCheesed();
    const double cheeseId = player.cheeseEffectId;
    player.breakStuckCheese();
    for (int i = 0; i < 4; ++i) fx.step();
    ASSERT_NE(cheeseOf(fx, player), nullptr);
    ASSERT_EQ(cheeseOf(fx, player)->layers, 2);
    const double before = fx.effects().idCounter;
    player.getCheesed();
    EXPECT_EQ(player.cheeseEffectId, cheeseId);
    EXPECT_EQ(fx.effects().idCounter, before) << "no second cheese";
    EXPECT_EQ(cheeseOf(fx, player)->layers, 3);
}

// The cheese comes down with a player caught in the air and stays where the
// player comes to rest; a platform the player rides carries it along.
TEST(StuckCheese, TheCheeseFollowsThePlayerUntilItStandsOnTheGround) {
    struct Case {
        bool airborne;
        bool riding;
        bool follows;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.airborne) + " " + std::to_string(c.riding));
        EffectGame fx;
        CustomerChar& player = addPlayer(fx, 300, 100, true);
        player.getCheesed();
        player.y = 150;
        fx.step();
        StuckCheeseEffect* cheese = cheeseOf(fx, player);
        ASSERT_NE(cheese, nullptr);
        EXPECT_EQ(cheese->y, 150) << "falling with the player";
        player.y = 200;
        player.airborne = c.airborne;
        player.riding = c.riding;
        fx.step();
        EXPECT_EQ(cheese->y, 200);
        EXPECT_EQ(cheese->followPlayer, c.follows);
        player.x = 340;
        fx.step();
        EXPECT_EQ(cheese->x, c.follows ? 340 : 300);
    }
}

// Freed in the air, the player gets a small hop; a hurt frees it at once.
TEST(StuckCheese, FreedInTheAirThePlayerHopsOutOfTheCheese) {
    struct Case {
        const char* how;
        bool airborne;
    };
    for (const Case& c : {Case{"last layer", true}, Case{"last layer", false}, Case{"hurt", true}}) {
        const std::string how = c.how;
        SCOPED_TRACE(how + (c.airborne ? " in the air" : " on the ground"));
        EffectGame fx;
        CustomerChar& player = addPlayer(fx, 300, 200, c.airborne);
        player.getCheesed();
        const double cheeseId = player.cheeseEffectId;
        player.vy = 5;
        if (how == "hurt") {
            player.crawling = true;  // no knock-back hop to hide the cheese's
            player.hurt(1, 1, false);
        } else {
            ASSERT_NE(cheeseOf(fx, player), nullptr);
            cheeseOf(fx, player)->layers = 1;
            cheeseOf(fx, player)->breaking = true;
            for (int i = 0; i < 3 && player.stuckInCheese; ++i) fx.step();
        }
        EXPECT_FALSE(player.stuckInCheese);
        EXPECT_EQ(player.cheeseEffectId, -1);
        EXPECT_EQ(fx.effect(cheeseId), nullptr);
        EXPECT_EQ(player.vy, c.airborne ? player.jumpSpeed + 2 : 5);
    }
}

// Leaving the room takes its effects: a jump then frees the player, since no
// cheese is left to shake.
TEST(StuckCheese, AJumpFreesAPlayerWhoseCheeseIsGone) {
    EffectGame fx;
    CustomerChar& player = addPlayer(fx, 300, 200, false);
    player.getCheesed();
    fx.effects().removeAllEffects();
    player.breakStuckCheese();
    EXPECT_FALSE(player.stuckInCheese);
    EXPECT_EQ(player.cheeseEffectId, -1);
}

// A cheese no longer holding the player goes away with its last layer.
TEST(StuckCheese, AnUntrackedCheeseWithoutLayersRemovesItself) {
    EffectGame fx;
    const double id = fx.effects().createEffect(300, 200, "StuckCheeseEffect", "", false, 0, 0);
    auto* cheese = dynamic_cast<StuckCheeseEffect*>(fx.effect(id));
    ASSERT_NE(cheese, nullptr);
    cheese->layers = 1;
    cheese->breaking = true;
    fx.step();
    ASSERT_EQ(fx.effect(id), cheese);
    fx.step();  // the last layer breaks off
    EXPECT_EQ(fx.effect(id), nullptr);
}

}  // namespace
