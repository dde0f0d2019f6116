// The player's weapon timing, recoil and hit combo, over the updates that run them.

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "PlayState.h"
#include "PlayerRoom.h"

namespace {

using dumoGame::models::characters::CustomerChar;
using testsupport::kBox;
using testsupport::PlayerRoom;

TEST(PlayerWeapons, ARecoilPushesAwayFacingTheEnemyAndEndsAfterItsFrames) {
    PlayerRoom room(kBox);
    CustomerChar& player = room.player();
    room.stand(4, 5);
    // A direction of 1 pushes the player right while he is turned left, so heading and facing
    // differ until the sixth step ends the recoil and makes them agree again.
    player.recoil(1, 4);
    EXPECT_TRUE(player.recoiling);
    EXPECT_EQ(player.speed, 4);
    EXPECT_EQ(player.heading, 1);
    EXPECT_EQ(player.facing, -1);
    EXPECT_FALSE(player.leftAllowed);
    EXPECT_TRUE(player.rightAllowed);
    for (int frame = 1; frame <= 6; ++frame) {
        room.step();
        EXPECT_EQ(player.recoiling, frame < 6) << frame;
    }
    EXPECT_TRUE(player.leftAllowed && player.rightAllowed && player.walking);
    EXPECT_EQ(player.heading, player.facing);

    // In the air the push is gentle.
    player.airborne = true;
    player.recoil(-1, 4);
    EXPECT_EQ(player.speed, 1);
    EXPECT_FALSE(player.rightAllowed);
}

TEST(PlayerWeapons, ACloseWeaponRearmsAtItsFrameAndTheComboTimesOut) {
    PlayerRoom room(kBox, "Marty");
    CustomerChar& player = room.player();
    room.stand(4, 5);
    player.attackRearmFrame = 6;
    player.attacking = true;
    player.attackReady = false;
    player.listIndex = 5;
    // Calling updateWeapon directly lets the test choose listIndex: 5 is one short of
    // attackRearmFrame and 6 reaches it. Once attacking is off, a single call restores both
    // attackReady and attackCanHit.
    player.updateWeapon();
    EXPECT_FALSE(player.attackReady);
    player.listIndex = 6;
    player.updateWeapon();
    EXPECT_TRUE(player.attackReady);
    player.attacking = false;
    player.attackReady = player.attackCanHit = false;
    player.updateWeapon();
    EXPECT_TRUE(player.attackReady && player.attackCanHit);

    player.addHitCombo(1);
    // The second hit must put comboTimer back to 0. If it stayed at 50, the combo would run out
    // after 40 more steps instead of 90.
    player.comboTimer = 50;
    player.addHitCombo(1);
    EXPECT_EQ(player.hitCombo, 2);
    EXPECT_EQ(player.comboTimer, 0);
    for (int frame = 1; frame <= 90; ++frame) {
        room.step();
        EXPECT_EQ(player.hitCombo, frame < 90 ? 2 : 0) << frame;
    }
}

}  // namespace
