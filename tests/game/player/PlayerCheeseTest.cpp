// The player caught in cheese under the play state's control: a low jump that
// shakes the cheese, and no running away.
#include <gtest/gtest.h>

#include "EffectManager.h"
#include "GameRoot.h"
#include "PlayState.h"
#include "PlayerEffects.h"
#include "PlayerRoom.h"

namespace {

using dumoGame::models::effects::StuckCheeseEffect;
using testsupport::kBox;
using testsupport::PlayerRoom;

struct JumpOutcome {
    double vy;
    double x;
    double startX;
};

// One level step with jump and right held, from a stand in the box.
JumpOutcome jumpRight(PlayerRoom& room, bool cheesed) {
    room.stand(4, 5);
    room.player().stunned = false;
    if (cheesed) room.player().getCheesed();
    const double startX = room.player().x;
    room.play().inputJump = true;
    room.play().inputRight = true;
    room.play().update();
    return {room.player().vy, room.player().x, startX};
}

TEST(PlayerCheese, AStuckPlayerJumpsLowAndCannotRun) {
    PlayerRoom freeRoom(kBox);
    const JumpOutcome free = jumpRight(freeRoom, false);
    PlayerRoom stuckRoom(kBox);
    const JumpOutcome stuck = jumpRight(stuckRoom, true);
    ASSERT_TRUE(stuckRoom.player().stuckInCheese);
    EXPECT_TRUE(stuckRoom.player().airborne);
    EXPECT_GT(free.x, free.startX);
    EXPECT_EQ(stuck.x, stuck.startX);
    // The same gravity follows both launches.
    EXPECT_EQ(stuck.vy - free.vy, -10 - stuckRoom.player().jumpSpeed);
}

// Each press shakes the cheese once; holding the key does not.
TEST(PlayerCheese, EachJumpPressShakesTheCheese) {
    PlayerRoom room(kBox);
    jumpRight(room, true);
    dumoGame::managers::EffectManager& effects = *room.game.root->effectManager;
    auto* cheese = dynamic_cast<StuckCheeseEffect*>(effects.getEffect(room.player().cheeseEffectId));
    ASSERT_NE(cheese, nullptr);
    EXPECT_TRUE(cheese->breaking);
    struct Press {
        const char* what;
        bool jump;
        bool shakes;
    };
    room.play().inputRight = false;
    for (const Press& press : {Press{"held", true, false}, Press{"released", false, false},
                               Press{"pressed again", true, true}}) {
        SCOPED_TRACE(press.what);
        // Landed again, so that a new press may jump.
        room.stand(4, 5);
        cheese->breaking = false;
        room.play().inputJump = press.jump;
        room.play().update();
        EXPECT_EQ(cheese->breaking, press.shakes);
        EXPECT_TRUE(room.player().stuckInCheese);
    }
}

}  // namespace
