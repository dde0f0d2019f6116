// Foodini's balloons as the player handles them: the held balloon it is
// placed with, lets go of while attacking and takes back, and the six glide
// balloons its glide spawns and its landing sends away or back.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "EffectManager.h"
#include "FoodiniBalloons.h"
#include "GameRoot.h"
#include "PlayState.h"
#include "PlayerRoom.h"

namespace {

using dumoGame::models::characters::CustomerChar;
using dumoGame::models::effects::FoodiniBalloonEffect;
using dumoGame::models::effects::FoodiniGlideEffect;
using testsupport::kBox;
using testsupport::PlayerRoom;

dumoGame::managers::EffectManager& effectsOf(PlayerRoom& room) { return *room.game.root->effectManager; }

// Looks the balloon up afresh by the player's current balloonId. The result is null when no effect
// has that id or when the effect is of another class, so callers must test it before use. The
// effect manager keeps ownership.
FoodiniBalloonEffect* balloonOf(PlayerRoom& room) {
    return dynamic_cast<FoodiniBalloonEffect*>(effectsOf(room).getEffect(room.player().balloonId));
}

// Matches the class name exactly and skips null entries, since the live list may hold empty slots.
int liveOfClass(PlayerRoom& room, const std::string& className) {
    int live = 0;
    for (const auto* effect : effectsOf(room).liveList)
        if (effect && effect->className == className) ++live;
    return live;
}

TEST(PlayerBalloons, OnlyFoodiniIsPlacedWithABalloonAndKeepsOnlyOne) {
    for (const char* customer : {"Foodini", "Dadire", "Marty"}) {
        SCOPED_TRACE(customer);
        PlayerRoom room(kBox, customer);
        CustomerChar& player = room.player();
        // Made-up ids, so that an empty list after placing shows that placing itself cleared it.
        player.glideEffects = {7, 8};
        const bool foodini = std::string(customer) == "Foodini";
        // Placing again on another tile must not add a second balloon, so the count is checked
        // after each of the three placings and not just at the end.
        for (int placing = 0; placing < 3; ++placing) {
            player.placeAt(3 + placing, 4, false, false);
            EXPECT_EQ(liveOfClass(room, "FoodiniBalloonEffect"), foodini ? 1 : 0);
        }
        FoodiniBalloonEffect* balloon = balloonOf(room);
        // Asserts both directions: Foodini must have a balloon, the others must have none. It also
        // guards the dereferences below.
        ASSERT_EQ(balloon != nullptr, foodini);
        if (!foodini) continue;
        EXPECT_EQ(balloon->x, player.x);
        // Placing hangs the balloon 32 pixels above the player. Taking it back after an attack
        // uses 30 instead, as the next test checks.
        EXPECT_EQ(balloon->y, player.y - 32);
        EXPECT_TRUE(balloon->attached);
        EXPECT_TRUE(player.glideEffects.empty());
    }
}

TEST(PlayerBalloons, AnAttackLetsGoOfTheStringAndItsEndsTakeItBack) {
    struct Case {
        const char* ending;
    };
    for (const Case& c : {Case{"stopAttack"}, Case{"attack cycle"}, Case{"hurt"}, Case{"fatal hurt"},
                          Case{"cheese"}, Case{"attachBalloon"}}) {
        SCOPED_TRACE(c.ending);
        PlayerRoom room(kBox, "Foodini");
        CustomerChar& player = room.player();
        room.stand(4, 5);
        player.placeAt(4, 5, false, false);
        FoodiniBalloonEffect* balloon = balloonOf(room);
        ASSERT_NE(balloon, nullptr);
        // Moves the loose balloon far from the hand. Without this, a balloon that never moved
        // would pass the position checks at the end.
        balloon->x = 10;
        balloon->y = balloon->restY = 20;
        player.attack();
        // held and attached are separate: an attack drops the string, but the balloon still
        // belongs to the player and can be taken back.
        EXPECT_FALSE(balloon->held);
        EXPECT_TRUE(balloon->attached);

        const std::string ending = c.ending;
        if (ending == "stopAttack") {
            player.stopAttack();
        } else if (ending == "attack cycle") {
            // The cycle is named by hand and its completion called directly, so no animation
            // frames have to run to end the attack.
            player.cycleName = "attack1_swing1";
            player.onCycleComplete();
            EXPECT_FALSE(player.attacking);
        } else if (ending == "hurt" || ending == "fatal hurt") {
            // The direction is 1, and the amount is either one point or all the health left. The
            // hurt is forced, so that no protection of the player can swallow it.
            player.hurt(1, ending == "hurt" ? 1 : player.health, true);
        } else if (ending == "cheese") {
            player.getCheesed();
        } else {
            player.attachBalloon();
        }
        EXPECT_TRUE(balloon->held);
        EXPECT_EQ(balloon->x, player.x);
        EXPECT_EQ(balloon->y, player.y - 30);
        // The rest height must follow the balloon; the 20 set above would otherwise stay behind as
        // its old resting place.
        EXPECT_EQ(balloon->restY, balloon->y);
    }
}

// One update of the player gliding in mid-air.
void glideStep(PlayerRoom& room) {
    // Puts the player back at the same mid-air spot, x 144 and y 74, before each update. The
    // previous position is set too, so the update sees no movement, and both flags are set by hand
    // so that the glide goes on without any key held.
    CustomerChar& player = room.player();
    player.x = player.prevX = 4 * 32 + 16;
    player.y = player.prevY = 2 * 32 + 10;
    player.airborne = player.gliding = true;
    room.step();
}

// Glides for `steps` updates, then lands.
void glideAndLand(PlayerRoom& room, int steps) {
    // Runs steps + 1 updates in all: the gliding ones and the one that notices the landing. Tests
    // that work with level frames must count that last one.
    for (int i = 0; i < steps; ++i) glideStep(room);
    room.stand(4, 5);
    room.step();
}

TEST(PlayerBalloons, FoodinisGlideSpawnsSixBalloonsOnceFromLeftToRight) {
    PlayerRoom room(kBox, "Foodini");
    CustomerChar& player = room.player();
    glideStep(room);
    ASSERT_EQ(player.glideEffects.size(), 6u);
    // A copy, because the player's own list is compared with it after the second glide update.
    const std::vector<double> ids = player.glideEffects;
    std::vector<double> offsets;
    for (double id : ids) {
        auto* balloon = dynamic_cast<FoodiniGlideEffect*>(effectsOf(room).getEffect(id));
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->label, "glide");
        EXPECT_FALSE(balloon->followPlayer);
        offsets.push_back(balloon->offsetX);
    }
    // The list is ordered by place, from the leftmost offset to the rightmost, whatever the order
    // of creation.
    EXPECT_EQ(offsets, (std::vector<double>{-12, -9, -4, 5, 10, 13}));
    // They are made from the outside in, so ids (and each balloon's random
    // draws) run in that order.
    std::map<double, double> offsetById;
    // The map sorts by id, so walking through it gives the balloons in the order they were made:
    // the lowest id has offset -12, the next one 13, then -9, and so on inwards.
    for (size_t i = 0; i < ids.size(); ++i) offsetById[ids[i]] = offsets[i];
    std::vector<double> madeInOrder;
    for (const auto& [id, offset] : offsetById) madeInOrder.push_back(offset);
    EXPECT_EQ(madeInOrder, (std::vector<double>{-12, 13, -9, 10, -4, 5}));
    // A second update of the same glide finds the set already there: the ids stay the same and the
    // live count stays at six.
    glideStep(room);
    EXPECT_EQ(player.glideEffects, ids) << "one set per glide";
    EXPECT_EQ(liveOfClass(room, "FoodiniGlideEffect"), 6);
}

TEST(PlayerBalloons, OtherGlidersSpawnNoBalloons) {
    // Dadire's skill is also the glide, so the missing balloons come from the choice of customer
    // and not from a player that cannot glide.
    PlayerRoom room(kBox, "Dadire");
    CustomerChar& player = room.player();
    glideStep(room);
    EXPECT_TRUE(player.glideEffects.empty());
    EXPECT_EQ(liveOfClass(room, "FoodiniGlideEffect"), 0);
}

TEST(PlayerBalloons, LandingEndsTheGlideBalloonsAndRecordsAnEndWhoseBalloonsFloatedAway) {
    struct Case {
        double glideEndFrame;
        double landAt;  // the level frame of the landing
        bool floatAway;
        double glideEndFrameAfter;
    };
    // With an end at 100, landing at 108 comes 8 frames later: the balloons return and the
    // recorded end stays 100. Landing at 160 comes 60 frames later: they float away and 160 is
    // recorded.
    for (const Case& c : {Case{0, 105, true, 105}, Case{100, 108, false, 100}, Case{100, 160, true, 160}}) {
        SCOPED_TRACE(testing::Message() << "landing at " << c.landAt << " after an end at " << c.glideEndFrame);
        PlayerRoom room(kBox, "Foodini");
        CustomerChar& player = room.player();
        player.glideEndFrame = c.glideEndFrame;
        // Three gliding updates and one landing update advance the level by four frames, so a
        // landing at 105 has to start from 101.
        room.play().levelTime = c.landAt - 4;
        glideAndLand(room, 3);
        ASSERT_EQ(room.play().levelTime, c.landAt);
        EXPECT_FALSE(player.gliding);
        EXPECT_TRUE(player.glideEffects.empty());
        EXPECT_EQ(player.glideEndFrame, c.glideEndFrameAfter);
        // The player's list is already empty here, but the balloons live on in the effect manager,
        // so they are found and counted there.
        int ended = 0;
        for (auto* effect : effectsOf(room).liveList) {
            auto* balloon = dynamic_cast<FoodiniGlideEffect*>(effect);
            if (!balloon) continue;
            ++ended;
            EXPECT_EQ(balloon->following, !c.floatAway);
            EXPECT_EQ(balloon->returning, !c.floatAway);
        }
        // Without this count the loop would also pass if no balloon were found.
        EXPECT_EQ(ended, 6);
    }
}

TEST(PlayerBalloons, AGlideEndAfterTheBalloonsWereRemovedLeavesTheNextGlideItsBalloons) {
    PlayerRoom room(kBox, "Foodini");
    CustomerChar& player = room.player();
    glideAndLand(room, 1);
    effectsOf(room).removeAllEffects();
    // Stale ids that name effects already removed. Landing must cope with failed lookups and still
    // empty the list.
    player.glideEffects = {1, 2, 3, 4, 5, 6};
    room.stand(4, 5);
    room.step();
    EXPECT_TRUE(player.glideEffects.empty());
    glideAndLand(room, 1);
    // Exactly six, because the first glide's balloons were removed above; leftover ids must not
    // make the new glide skip its own set.
    EXPECT_EQ(liveOfClass(room, "FoodiniGlideEffect"), 6);
}

}  // namespace
