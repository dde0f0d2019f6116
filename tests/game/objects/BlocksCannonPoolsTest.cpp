// The cracker blocks breaking to the pound, the cheese cannon firing at the
// player, and the sauce pools holding the player and drowning enemies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bullet.h"
#include "BulletManager.h"
#include "CheeseCannon.h"
#include "CrackerBlocks.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectGame.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "LevelView.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "PlayState.h"
#include "PropValueToNumber.h"
#include "Room.h"
#include "SaucePools.h"
#include "TileManager.h"
#include "WorksTestSupport.h"

namespace {

using dumoGame::models::GameObject;
using dumoGame::models::characters::CustomerChar;
namespace objects = dumoGame::models::objects;
using testsupport::ObjectRoom;

// Reads the collision layer as it stands now, where these tests expect 1 for a solid tile and 0
// for a freed one.
double solidAt(const ObjectRoom& room, double col, double row) {
    return room.root.tileManager->getTile(col, row, "collision");
}

// Gives the type number a saved row begins with. A missing or empty row gives -1, so it can't be
// mistaken for the 0 that a block broken for good leaves behind.
double rowType(const ObjectRoom& room, size_t index) {
    const auto& rows = room.root.dataManager->currentRoom->objectArray;
    return index < rows.size() && !rows[index].empty() ? dumoGame::managers::propValueToNumber(rows[index][0]) : -1;
}

// The player pounding down with its feet just over the top of row `row`, at x.
CustomerChar& poundAt(ObjectRoom& room, double atX, double row) {
    testsupport::playCustomer(room.root, "Kingsley");
    CustomerChar& player = *room.root.player;
    player.x = atX;
    // For row 10 this is 310, ten pixels above the row's top edge at 320; the feet lie feetOffset
    // lower.
    player.y = row * 32 - 10;
    // The pounding state is set by hand and no step is played, so nothing breaks until the test
    // itself calls poundObjects.
    player.airborne = true;
    player.pounding = true;
    return player;
}

TEST(CrackerBlocks, APoundOverTwoBlocksBreaksBothIntoTheirBitsAndOpensTheWay) {
    ObjectRoom room("21,5,10,0|21,6,10,0");
    ASSERT_EQ(solidAt(room, 5, 10), 1);
    ASSERT_EQ(solidAt(room, 6, 10), 1);
    // x is 192, the border between column 5 (160 to 191) and column 6 (192 to 223), so a single
    // pound reaches both blocks.
    CustomerChar& player = poundAt(room, 6 * 32, 10);
    player.poundObjects();

    EXPECT_EQ(room.object(1), nullptr);
    EXPECT_EQ(room.object(2), nullptr);
    EXPECT_EQ(solidAt(room, 5, 10), 0);
    EXPECT_EQ(solidAt(room, 6, 10), 0);
    // Two chips and a burst of six for each.
    EXPECT_EQ(testsupport::countEffects(room.root, "CrackerBreakEffect"), 16);
    // Broken for good: the rows create nothing when the room is entered again.
    EXPECT_EQ(rowType(room, 0), 0);
    EXPECT_EQ(rowType(room, 1), 0);
    // Removing everything and spawning from the rows again stands for leaving the room and coming
    // back. Rows of type 0 make no block, so nothing makes the tiles solid again.
    room.objects().removeAllObjects();
    room.objects().spawnRoomObjects(0);
    EXPECT_TRUE(room.objects().liveList.empty());
    EXPECT_EQ(solidAt(room, 5, 10), 0);
}

TEST(CrackerBlocks, TheLargestFreesAllSixTilesAndOneKeptComesBackWhole) {
    // The fifth value, 0, turns removeForGood off. The other tests leave it out and get blocks
    // that are gone for good.
    ObjectRoom room("25,10,8,0,0");
    // The placed cell is the block's top left corner: from (10, 8) it covers columns 10 and 11 and
    // rows 8 to 10.
    for (double row = 8; row <= 10; ++row)
        for (double col = 10; col <= 11; ++col) ASSERT_EQ(solidAt(room, col, row), 1) << col << "," << row;
    auto* block = dynamic_cast<objects::GameObject21*>(room.object(1));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->removeForGood);
    EXPECT_FALSE(block->acceptsTrigger("weapon", "punch")) << "a punch does not break it";
    EXPECT_FALSE(block->acceptsTrigger("bullet", "Bazooka")) << "nor a shot";
    EXPECT_TRUE(block->acceptsTrigger("weapon", "Pound"));

    // x is 336, the middle of column 10, yet the whole block gives way, its right column included.
    poundAt(room, 10 * 32 + 16, 8).poundObjects();
    for (double row = 8; row <= 10; ++row)
        for (double col = 10; col <= 11; ++col) EXPECT_EQ(solidAt(room, col, row), 0) << col << "," << row;
    EXPECT_EQ(rowType(room, 0), 25) << "its row stays";

    room.objects().removeAllObjects();
    room.objects().spawnRoomObjects(0);
    auto* again = dynamic_cast<objects::GameObject21*>(room.object(1));
    ASSERT_NE(again, nullptr);
    // Health was used up by the pound but comes back as 1, because the block is made anew from its
    // row.
    EXPECT_EQ(again->health, 1);
    EXPECT_EQ(solidAt(room, 11, 10), 1);
}

TEST(CrackerBlocks, ABrokenBlockIsMarkedSoAndAnotherPoundFindsNothingThere) {
    for (const int type : {21, 22, 23, 24, 25}) {
        SCOPED_TRACE(type);
        ObjectRoom room(std::to_string(type) + ",10,8,0");
        // Types 21 to 25 all share this one class, so the same cast serves the whole loop.
        auto* block = dynamic_cast<objects::GameObject21*>(room.object(1));
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->blocksBullets) << "whole, it is only solid tiles";
        CustomerChar& player = poundAt(room, 10 * 32 + 16, 8);
        player.poundObjects();
        // Removed, it waits in the graveyard until the objects' next pass.
        EXPECT_EQ(room.object(1), nullptr);
        // The pointer from before the pound may still be read only because no objects' pass has
        // run since the removal.
        EXPECT_EQ(block->health, 0);
        EXPECT_TRUE(block->blocksBullets) << "marked broken";
        EXPECT_FALSE(block->acceptsTrigger("weapon", "Pound"));
        EXPECT_FALSE(block->acceptsTrigger("bullet", "Bazooka"));
        EXPECT_FALSE(block->acceptsTrigger("object", "TNTBarrel"));
        const int effects = testsupport::countEffects(room.root, "CrackerBreakEffect");
        EXPECT_EQ(effects, 8);
        // The broken block is out of the live list and refuses even the pound it took before, so
        // the count stays at 8, two chips and six burst bits.
        player.poundObjects();
        EXPECT_EQ(testsupport::countEffects(room.root, "CrackerBreakEffect"), effects) << "it breaks once";
    }
}

TEST(CrackerBlocks, ASignalFreesTheTilesOfABlockThatStillShowsWhole) {
    ObjectRoom room("21,5,10,0");
    GameObject& block = *room.object(1);
    // Unlike a pound, the signal leaves health alone and throws the block into its inactive state:
    // the tiles are freed while the picture stays on frame 0.
    block.receiveSignal(1, false, false);
    for (int i = 0; i < 3; ++i) block.update();
    EXPECT_TRUE(block.inactive);
    EXPECT_EQ(block.frame, 0);
    EXPECT_EQ(solidAt(room, 5, 10), 0);
    block.saveState();
    const auto& row = room.root.dataManager->currentRoom->objectArray[0];
    // The row was placed with four values; saving adds removeForGood and health behind them.
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(dumoGame::managers::propValueToNumber(row[4]), 1) << "removeForGood";
    EXPECT_EQ(dumoGame::managers::propValueToNumber(row[5]), 1) << "health";
}

// The cannon's row ends with its interval, 120, and its phase, 100. The timer starts at the phase,
// so the first wind-up comes after 120 - 100 = 20 updates.
class CheeseCannon : public ::testing::Test {
protected:
    // The cannon at (12, 10), winding up after 20 steps, the player at (1, 10).
    CheeseCannon() : room("26,12,10,0,120,100", "", testsupport::kObjectField, 1, 10, testsupport::effectGameFiles()) { cannon = dynamic_cast<objects::GameObject26*>(room.object(1)); }

    // Counts from the call, 1 for the first update, and gives -1 if 400 updates bring no shot.
    // Only the cannon is updated, so the player, bullets and effects stay as they were.
    int stepsUntilShooting() {
        for (int i = 1; i <= 400; ++i) {
            cannon->update();
            if (cannon->shooting) return i;
        }
        return -1;
    }

    ObjectRoom room;
    // Points into the room's objects and stays null if object 1 is of another class, which the
    // first test checks.
    objects::GameObject26* cannon = nullptr;
};

TEST_F(CheeseCannon, ThePhaseShiftsOnlyTheFirstWindUp) {
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->fireTimer, 100);
    // The timer goes from 100 to 119 here, one short of the interval; the next update starts the
    // wind-up.
    for (int i = 0; i < 19; ++i) cannon->update();
    EXPECT_FALSE(cannon->readying);
    cannon->update();
    EXPECT_TRUE(cannon->readying);
    const int ready = stepsUntilShooting();
    EXPECT_GE(ready, 11);
    EXPECT_LE(ready, 12);
    // The shot: toward the player on the left, from the muzzle.
    ASSERT_EQ(room.root.bulletManager->liveList.size(), 1u);
    const dumoGame::models::Bullet& shot = *room.root.bulletManager->liveList.front();
    EXPECT_EQ(shot.className, "CheeseBullet");
    EXPECT_TRUE(shot.hostile);
    // The bullets are not updated, so the shot is still where it was created.
    EXPECT_EQ(shot.x, cannon->x - 30);
    EXPECT_EQ(shot.y, cannon->y - 44);
    EXPECT_EQ(testsupport::countEffects(room.root, "CheeseBitEffect"), 7);

    // After the shot cycle the full interval passes before the next wind-up.
    while (cannon->shooting) cannon->update();
    // The timer restarts at 0 and not at the phase, so 119 updates are too few and the 120th winds
    // up again.
    EXPECT_EQ(cannon->fireTimer, 0);
    for (int i = 0; i < 119; ++i) cannon->update();
    EXPECT_FALSE(cannon->readying);
    cannon->update();
    EXPECT_TRUE(cannon->readying);
}

TEST_F(CheeseCannon, OutsideTheViewItWindsUpSilentlyAndFiresNothing) {
    struct Case {
        double lastCol;
        bool fires;
    };
    // The cannon stands in column 12. One column past the view's last still fires; two past does
    // not.
    for (const Case c : {Case{10, false}, Case{11, true}}) {
        SCOPED_TRACE(c.lastCol);
        room.root.bulletManager->removeAllBullets();
        dumoGame::LevelView& view = *room.root.levelView;
        view.firstCol = 0;
        view.lastCol = c.lastCol;
        // Both cases share one cannon, which the first leaves in its shot cycle, so its state and
        // timer are set back. At 119 the next update winds it up.
        cannon->readying = cannon->shooting = false;
        cannon->fireTimer = 119;
        // The wind-up and shot cycle run in both cases; only the bullet depends on the view.
        ASSERT_GT(stepsUntilShooting(), 0);
        EXPECT_EQ(room.root.bulletManager->liveList.empty(), !c.fires);
    }
}

TEST_F(CheeseCannon, ThePlayerAtItsXIsShotFromTheRight) {
    // With equal x the player counts as being on the right, so the muzzle offset is +30 instead of
    // -30.
    room.root.player->x = cannon->x;
    cannon->fireTimer = 119;
    ASSERT_GT(stepsUntilShooting(), 0);
    ASSERT_EQ(room.root.bulletManager->liveList.size(), 1u);
    EXPECT_EQ(room.root.bulletManager->liveList.front()->x, cannon->x + 30);
}

TEST_F(CheeseCannon, ItsCheeseSticksThePlayerUntilJumpsBreakItOff) {
    CustomerChar& player = *room.root.player;
    // Whole level steps are played here, since the cheese has to fly to the player.
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return player.stuckInCheese; }, 400));
    dumoGame::PlayState& play = *room.root.playState;
    int jumps = 0;
    for (int i = 0; i < 200 && player.stuckInCheese; ++i) {
        // Jump is pressed on even steps and let go on odd ones, so jumps counts separate presses
        // and not one held key.
        play.inputJump = i % 2 == 0;
        if (play.inputJump) ++jumps;
        play.update();
    }
    EXPECT_FALSE(player.stuckInCheese);
    EXPECT_GE(jumps, 2) << "one jump is not enough";
}

// Signals change the cannon's state, never its firing.
TEST_F(CheeseCannon, DeactivatedItStillFires) {
    cannon->receiveSignal(1, false, true);
    EXPECT_TRUE(cannon->inactive);
    cannon->fireTimer = 119;
    ASSERT_GT(stepsUntilShooting(), 0);
    EXPECT_EQ(room.root.bulletManager->liveList.size(), 1u);
    // Called directly to have the row written; the timer has moved on from 119, but the row must
    // keep the placed 120 and 100.
    cannon->onRemove();
    const auto& row = room.root.dataManager->currentRoom->objectArray[0];
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(dumoGame::managers::propValueToNumber(row[4]), 120);
    EXPECT_EQ(dumoGame::managers::propValueToNumber(row[5]), 100) << "the level's phase, not the count";
}

dumoGame::models::Enemy& placeOnion(ObjectRoom& room, double col, double row) {
    dumoGame::managers::EnemyManager& enemies = *room.root.enemyManager;
    // Asking for the number after idCounter keeps several onions in one room apart; the returned
    // id then finds the new enemy.
    const double id = enemies.createEnemy(col, row, 1, 0, 1, enemies.idCounter + 1, {});
    return *enemies.getEnemy(id);
}

TEST(SaucePools, WithoutArgumentsAPoolFillsToTheRoomsEdges) {
    ObjectRoom room("27,5,8,0|32,20,3,0,2,4");
    const GameObject& bbq = *room.object(1);
    // Without a size the pool runs from its cell to the edges of the 24 x 13 room: 19 tiles wide
    // and 5 high.
    EXPECT_EQ(bbq.spanWidth, 24 - 5);
    EXPECT_EQ(bbq.spanHeight, 13 - 8);
    EXPECT_TRUE(bbq.drawnAsPool && bbq.inFront);
    const GameObject& rainbow = *room.object(2);
    EXPECT_EQ(rainbow.spanWidth, 2);
    EXPECT_EQ(rainbow.spanHeight, 4);
    EXPECT_TRUE(rainbow.areaBottomBand);
    // Measured from the pool's own top: 4 tiles of 32 pixels. In the room its bottom lies at 7 *
    // 32 = 224.
    EXPECT_EQ(rainbow.areaBottomY, 128);
}

TEST(SaucePools, EnemiesDrownRocketsAndTheDeadDoNot) {
    // The pool covers columns 10 to 13 and rows 9 and 10, so all three enemies stand in it.
    ObjectRoom room("27,10,9,0,4,2");
    dumoGame::models::Enemy& onion = placeOnion(room, 11, 10);
    dumoGame::models::Enemy& rocket = placeOnion(room, 12, 10);
    // Still an onion in everything but its type number, so that number alone spares it.
    rocket.type = 38;
    dumoGame::models::Enemy& lying = placeOnion(room, 13, 10);
    lying.dead = true;
    // Far from the view: the pool kills anywhere.
    room.root.levelView->firstCol = room.root.levelView->lastCol = 100;
    room.object(1)->update();
    EXPECT_TRUE(onion.dead);
    EXPECT_FALSE(rocket.dead);
    EXPECT_EQ(testsupport::countEffects(room.root, "BBQBitEffect"), 4) << "one splash, for the onion";
}

TEST(SaucePools, ThePlayerJumpingInSplashesSinksSlowlyAndSplashesOnTheWayOut) {
    ObjectRoom room("32,3,9,0,6,2");
    CustomerChar& player = *room.root.player;
    GameObject& pool = *room.object(1);
    // The pool covers columns 3 to 8 and rows 9 and 10; the player starts at its top edge,
    // falling.
    player.x = 5 * 32;
    player.y = 9 * 32;
    player.airborne = true;
    player.vy = 4;
    player.gliding = player.pounding = true;
    pool.update();
    EXPECT_TRUE(player.inSauce);
    EXPECT_FALSE(player.airborne || player.gliding || player.pounding);
    EXPECT_EQ(player.speed, 1);
    EXPECT_EQ(testsupport::countEffects(room.root, "RainbowBitEffect"), 3);
    EXPECT_EQ(testsupport::countEffects(room.root, "BlueberryBitEffect"), 1);

    // It sinks one pixel a step until the floor holds it.
    const double before = player.y;
    pool.update();
    EXPECT_EQ(player.y, before + 1);
    // The pool is only 64 pixels deep, so 80 sinking steps would carry the player through the
    // floor at 352 if nothing held it.
    for (int i = 0; i < 80; ++i) pool.update();
    EXPECT_LE(player.y + player.feetOffset, 11 * 32) << "the floor stops it";

    // Jumping out throws one splash, once per jump.
    player.y -= 12;
    player.airborne = true;
    player.vy = -16;
    // The second update sees the same jump again and must add no splash, so the count goes from 1
    // to 2 and not to 3.
    pool.update();
    pool.update();
    EXPECT_EQ(testsupport::countEffects(room.root, "BlueberryBitEffect"), 2);

    // Out of the pool the player is itself again.
    player.y = 2 * 32;
    pool.update();
    EXPECT_FALSE(player.inSauce);
}

TEST(SaucePools, WalkingInMakesNoSplash) {
    ObjectRoom room("27,3,10,0,6,1");
    CustomerChar& player = *room.root.player;
    player.x = 5 * 32;
    player.y = 11 * 32 - player.feetOffset;
    // Standing on the floor inside the pool, the player is in the sauce at once; not being
    // airborne is what keeps the splash away.
    player.airborne = false;
    room.object(1)->update();
    EXPECT_TRUE(player.inSauce);
    EXPECT_EQ(testsupport::countEffects(room.root, "BBQBitEffect"), 0);
}

}  // namespace
