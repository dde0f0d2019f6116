// The fort and gold onions: the armour knocked off by the first stomp, the
// faster walk without it, the restomp, the turn away after hurting the player,
// and the gold helmet the gold onion drops.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "FortOnions.h"
#include "GameItem.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "UserData.h"

namespace {

using dumoGame::models::enemies::Enemy3;
using dumoGame::models::enemies::Enemy4;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// A floor at row 4 with walls at both ends, and a shelf at row 3 from column 7 to 10.
const std::vector<std::string> kShelfRoom = {
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#......####....#",  //
    "################",  //
};

// Counted by className over the live list as it is at the call; the null test skips empty slots.
int dustEffects(const dumoGame::GameRoot& root) {
    int count = 0;
    for (const dumoGame::models::Effect* effect : root.effectManager->liveList)
        count += effect && effect->className == "DustEffect";
    return count;
}

TEST(FortOnions, TheFirstStompKnocksTheArmourOffAndTheOnionWalksFasterTurningAtLedges) {
    EnemyRoom room(kShelfRoom, testsupport::tagCountingFiles("enemyStun"));
    // Type 3 at column 9, row 2, so it stands on the shelf. The cast to a reference throws if the
    // placed enemy is of another class, which ends the test at once.
    auto& onion = dynamic_cast<Enemy3&>(*room.place(3, 9, 2));
    room.step();
    EXPECT_EQ(onion.cycleName, "walk");
    EXPECT_EQ(onion.speed, 2);
    // Kept so that the three steps after the stomp can be compared with it exactly.
    const double x = onion.x;

    onion.stun();
    EXPECT_TRUE(onion.stunned && onion.stomping);
    // The room was built with a challenge that counts the "enemyStun" tag, so tally 0 says how
    // often stun() has sent it.
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);
    room.step();
    EXPECT_EQ(onion.cycleName, "stomp");
    room.steps(3);
    EXPECT_EQ(onion.x, x) << "it stands while the armour comes off";
    EXPECT_TRUE(onion.stomped);
    EXPECT_FALSE(onion.stunned || onion.stomping);

    // Unarmoured: speed 4, turning at the shelf's ledges, dust every 8 entries.
    std::vector<double> turns;
    // Sixty steps at speed 4 cover 240 pixels and the shelf is only four tiles, 128 pixels, long,
    // so at least two turns must fall within the loop.
    for (int step = 0; step < 60; ++step) {
        // Read before the step, since a turn shows only as a change of dirX across it.
        const double direction = onion.dirX;
        room.step();
        // 81 is 15 pixels above the shelf's top edge at 96, the standing height; any other value
        // would mean it had walked off.
        EXPECT_EQ(onion.y, 2 * 32 + 17) << "it stays on the shelf";
        if (onion.dirX != direction) {
            turns.push_back(onion.x);
            EXPECT_FALSE(onion.turning) << "no turning picture without armour";
        }
    }
    EXPECT_EQ(onion.speed, 4);
    EXPECT_EQ(onion.cycleName, "walkstomped");
    EXPECT_GE(turns.size(), 2u);
    EXPECT_GE(dustEffects(room.root), 1);

    // A later stomp plays the restomp, and the tag is not sent again.
    onion.stun();
    room.step();
    EXPECT_EQ(onion.cycleName, "restomp");
    // Still 1, although stun() has now run twice.
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1);
    room.steps(3);
    EXPECT_FALSE(onion.stomping);
    EXPECT_EQ(onion.cycleName, "walkstomped");
}

TEST(FortOnions, AStompDuringTheStompRestartsItAsTheRestomp) {
    EnemyRoom room(kShelfRoom);
    auto& onion = dynamic_cast<Enemy3&>(*room.place(3, 3, 3));
    onion.stun();
    room.steps(2);
    // Asserted, because the restart checked below means nothing unless the first stomp is still
    // playing.
    ASSERT_EQ(onion.cycleName, "stomp");
    onion.stun();
    // No step runs between stun() and these checks, so stun() itself must switch the cycle and
    // rewind it.
    EXPECT_EQ(onion.listIndex, 0);
    EXPECT_EQ(onion.frame, 18) << "the first frame of the restomp";
}

TEST(FortOnions, AfterHurtingThePlayerArmouredItHopsUnarmouredItTurnsAway) {
    EnemyRoom room(kShelfRoom);
    auto& onion = dynamic_cast<Enemy3&>(*room.place(3, 4, 3));
    room.root.player->x = 300;
    onion.onHurtPlayer();
    EXPECT_TRUE(onion.hopping && onion.airborne);
    // Negative vy is upward, as y grows down the room.
    EXPECT_EQ(onion.vy, -10);

    auto& bare = dynamic_cast<Enemy3&>(*room.place(3, 12, 3));
    // Set by hand to get an unarmoured onion without playing the stomp first.
    bare.stomped = true;
    // Column 12 spans x 384 to 415, so the two positions put the player once on its left and once
    // on its right. The second pass starts from the direction the first one left, and so needs a
    // real reversal.
    for (const double playerX : {100.0, 500.0}) {
        room.root.player->x = playerX;
        bare.onHurtPlayer();
        EXPECT_FALSE(bare.hopping);
        EXPECT_EQ(bare.dirX, playerX < bare.x ? 1 : -1) << playerX;
        EXPECT_EQ(bare.facing, bare.dirX);
    }
}

TEST(FortOnions, AGoldOnionDropsItsHelmetOnceAndCountsAsABrownOnion) {
    EnemyRoom room(kShelfRoom);
    auto& gold = dynamic_cast<Enemy4&>(*room.place(4, 4, 3));
    EXPECT_EQ(gold.sheetName, "enemysheet_goldonion");
    // The gold onion has its own sheet but shares the kind name of the other onion.
    EXPECT_EQ(gold.kindName, "onion");
    room.step();
    gold.hit(1, 1, false, "spatula");
    ASSERT_TRUE(gold.dead);
    // Both a direct die() and another hit on the dead onion are tried, as either could drop a
    // second helmet.
    gold.die(1);
    gold.hit(1, 1, false, "spatula");
    // Found by sheet name in the item list, because the drop is not handed back by hit() or die().
    std::vector<dumoGame::models::GameItem*> helmets;
    for (dumoGame::models::GameItem* item : room.root.itemManager->liveList)
        if (item && item->sheetName == "item_goldhelmet") helmets.push_back(item);
    ASSERT_EQ(helmets.size(), 1u) << "one helmet, however often it is hit";
    EXPECT_EQ(helmets[0]->col, 4);

    // The helmet is a pick-up.
    const double specialItems = room.root.userData->levelSpecialItems;
    // The helmet's own rectangle is used as the touching one, so the overlap is certain.
    room.root.itemManager->touchItems(helmets[0]->getWorldRect());
    EXPECT_EQ(room.root.userData->levelSpecialItems, specialItems + 1);

    gold.recordKill();
    // The kills are indexed by type less one: index 2 is type 3, the brown onion, and index 3 is
    // the gold onion's own type 4, which must stay at 0.
    EXPECT_EQ(room.root.userData->enemyKills.at(2), 1);
    EXPECT_EQ(room.root.userData->enemyKills.at(3), 0);
}

}  // namespace
