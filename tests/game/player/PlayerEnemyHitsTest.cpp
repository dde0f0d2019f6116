// The player's pass over the enemies: attacks, slides and ground pounds hit
// every enemy they reach; a stomp, a hurt or a push-back is the one touch of
// an update.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "PlayerRoom.h"
#include "PlayState.h"
#include "UserData.h"

namespace {

using dumoGame::models::Enemy;
using dumoGame::models::characters::CustomerChar;
using testsupport::PlayerRoom;

// A floor at row 6; the player and the enemies stand in row 5.
const std::vector<std::string> kField = {
    "####################",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

// Type numbers handed to createEnemy. These tests use the first for an enemy a falling player can
// stomp, and the second for one that hurts a player who lands on it.
constexpr double kOnion = 1, kKaiserOnion = 5;

// The cast picks the hurt member of Character itself, whatever CustomerChar may declare under the
// same name.
bool isHurt(CustomerChar& player) { return static_cast<dumoGame::models::Character&>(player).hurt; }

// An enemy standing on the floor with its centre at x.
Enemy& enemyAt(PlayerRoom& room, double type, double x) {
    dumoGame::managers::EnemyManager& enemies = *room.game.root->enemyManager;
    // The enemy is created on a tile and moved afterwards: x = 200 gives column floor(200 / 32) =
    // 6, whose centre is 208, so the exact x has to be written over it below. createEnemy hands
    // back an id, and the enemy itself is then looked up by it.
    const double id = enemies.createEnemy(std::floor(x / 32), 5, type, 0, 1, enemies.idCounter + 1, {});
    Enemy& enemy = *enemies.getEnemy(id);
    enemy.x = x;
    // The top of floor row 6 is at 6 * 32 = 192; taking off feetOffset puts the feet exactly on
    // it.
    enemy.y = 6 * 32 - enemy.feetOffset;
    enemy.airborne = false;
    return enemy;
}

// The player standing with its centre at x, with the body its update gives it.
void standingAt(PlayerRoom& room, double x) {
    // stand() centres the player on the tile and clears its fall, so x is written after it. For x
    // = 215 the column is 6, and prevX stays at that tile's centre, 208.
    room.stand(std::floor(x / 32), 5);
    room.player().x = x;
    // Most tests here call hitEnemies() without running an update first, so the body box has to be
    // set by hand.
    room.player().hitBox = room.player().standBox;
}

// The player at x, its feet `above` pixels over the floor, falling at vy.
void fallingAt(PlayerRoom& room, double x, double above, double vy) {
    // Must come first: standingAt() clears airborne and vy and puts the feet back on the floor. y
    // grows downwards, so taking `above` off lifts the player.
    standingAt(room, x);
    room.player().y -= above;
    room.player().airborne = true;
    room.player().vy = vy;
}

// Holds one room per test and forwards to the free helpers, which tests that build their own rooms
// call directly. The leading :: is needed because the members hide the free functions of the same
// name.
class EnemyHits : public ::testing::Test {
protected:
    CustomerChar& player() { return room.player(); }
    bool playerHurt() { return isHurt(player()); }
    Enemy& enemyAt(double type, double x) { return ::enemyAt(room, type, x); }
    void fallingAt(double x, double above, double vy) { ::fallingAt(room, x, above, vy); }

    // Mid-swing, facing the way given.
    void swinging(double facing) {
        // attack() starts the swing, then listIndex jumps straight to the first hit frame, so no
        // animation steps have to be run before hitEnemies() can land a blow.
        player().facing = facing;
        player().attack();
        player().listIndex = player().attackFirstFrame;
    }

    PlayerRoom room{kField};
};

TEST_F(EnemyHits, AFallOntoAStompableEnemyStunsItAndBouncesThePlayer) {
    Enemy& below = enemyAt(kOnion, 200);
    // Five pixels from the first enemy, so the falling player reaches both; the one created first
    // takes the stomp.
    Enemy& beside = enemyAt(kOnion, 205);
    fallingAt(200, 20, 4);
    // All four air moves are set at once, an unlikely mix in play, to show that the bounce clears
    // each of them.
    player().gliding = player().doubleJumped = player().wallSliding = player().wallJumping = true;
    player().hitEnemies();
    EXPECT_TRUE(below.stunned);
    EXPECT_FALSE(beside.stunned) << "one touch per update";
    EXPECT_EQ(player().vy, below.stompBounceVy);
    EXPECT_EQ(player().gravity, below.stompBounceGravity);
    EXPECT_TRUE(player().airborne && player().wallJumpNoCut);
    EXPECT_FALSE(player().gliding || player().doubleJumped || player().wallSliding || player().wallJumping);
    EXPECT_FALSE(playerHurt());
    EXPECT_EQ(below.health, 1) << "a stomp only stuns";

    // Landing in the same update as the stomp still counts.
    Enemy& next = enemyAt(kOnion, 400);
    // standingAt() has cleared airborne and vy, so wasAirborne alone marks this as a landing. The
    // first two enemies are about 200 pixels away and play no part.
    standingAt(room, 400);
    player().wasAirborne = true;
    player().hitEnemies();
    EXPECT_TRUE(next.stunned);
}

TEST(EnemyTouches, ATouchHurtsThePlayerAndTheWalkerHops) {
    const struct {
        const char* what;
        double type;
        bool falling;
    } cases[] = {{"an onion walking in", kOnion, false}, {"a kaiser onion landed on", kKaiserOnion, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new room for each case keeps the hurt state and the enemy of the first out of the
        // second.
        PlayerRoom room(kField);
        CustomerChar& player = room.player();
        // Both cases use an enemy centred at 200. The walking player stands 15 pixels to its right
        // with its feet on the same floor, while the falling one comes from straight above, where
        // an onion would have been stunned.
        Enemy& enemy = enemyAt(room, c.type, 200);
        if (c.falling)
            fallingAt(room, 200, 20, 4);
        else
            standingAt(room, 215);
        const double health = player.health;
        player.hitEnemies();
        EXPECT_FALSE(enemy.stunned);
        EXPECT_TRUE(isHurt(player));
        EXPECT_EQ(player.health, health - 1);
        EXPECT_TRUE(enemy.hopping);
        // Negative is upwards: the walker is thrown off the floor by the touch.
        EXPECT_EQ(enemy.vy, -10);
    }
}

TEST_F(EnemyHits, AStunnedEnemyPushesThePlayerBackUnlessItRises) {
    Enemy& stunned = enemyAt(kOnion, 200);
    stunned.stun();
    // With the player at 215 and the enemy at 200, away is to the right, so dirX is 1 while facing
    // is -1.
    standingAt(room, 215);
    player().hitEnemies();
    EXPECT_FALSE(playerHurt());
    EXPECT_TRUE(player().recoiling);
    EXPECT_EQ(player().dirX, 1) << "away from the enemy on its left";
    EXPECT_EQ(player().facing, -1) << "still facing it";
    EXPECT_EQ(player().speed, stunned.touchPushSpeed);

    // The first push-back is cleared by hand, so a recoil seen after the next pass could come only
    // from that pass.
    player().recoiling = false;
    player().airborne = true;
    player().vy = -5;
    player().hitEnemies();
    EXPECT_FALSE(player().recoiling) << "rising past it";

    // Nor does anything touch a protected player.
    player().airborne = false;
    // The roles are swapped: now the player is the stunned one, and the enemy is awake again so
    // that its touch would otherwise hurt.
    player().stunned = true;
    stunned.stunned = false;
    player().hitEnemies();
    EXPECT_FALSE(playerHurt());
    EXPECT_FALSE(player().recoiling);
}

TEST_F(EnemyHits, AnAttackInItsHitFramesHitsEveryEnemyInReachOnce) {
    // The player's centre is at 8 * 32 + 16 = 272. The enemies stand at 302 and 312 in front of it
    // and at 242 behind it.
    standingAt(room, 8 * 32 + 16);
    Enemy& first = enemyAt(kOnion, 8 * 32 + 16 + 30);
    Enemy& tough = enemyAt(kKaiserOnion, 8 * 32 + 16 + 40);
    // Two points of health let it survive one blow, so a single swing meets both an enemy that
    // dies and one that lives.
    tough.health = 2;
    Enemy& behind = enemyAt(kOnion, 8 * 32 + 16 - 30);
    swinging(1);
    // Steps back to one frame before the hit window that swinging() had opened.
    player().listIndex = player().attackFirstFrame - 1;
    player().hitEnemies();
    EXPECT_FALSE(first.hurt) << "before the hit frames";

    player().listIndex = player().attackFirstFrame;
    player().hitEnemies();
    EXPECT_TRUE(first.dead);
    EXPECT_EQ(first.weaponsHit, std::vector<std::string>{player().currentCustomer()->weaponClip});
    EXPECT_EQ(tough.health, 1);
    EXPECT_FALSE(behind.hurt) << "the swing reaches forward";
    EXPECT_TRUE(player().recoiling) << "the living enemy stops the player";
    EXPECT_EQ(player().speed, 0);
    EXPECT_EQ(player().dirX, -1);
    EXPECT_FALSE(player().attackCanHit) << "a landed attack hits once";
    // One for each enemy struck by the swing, the survivor included.
    EXPECT_EQ(player().hitCombo, 2);
    // The score holds the dead onion's points alone; wounding the tougher enemy adds nothing.
    EXPECT_EQ(room.game.root->userData->levelScore, first.points);
}

TEST_F(EnemyHits, ASlideHitsEveryEnemyItMeets) {
    const struct {
        const char* customer;
        const char* weapon;
    } cases[] = {{"Marty", "slide"}, {"Dazurav", "slideskate"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        // Both customers slide the same way, but the weapon recorded on the enemy differs with the
        // customer.
        room.choose(c.customer);
        standingAt(room, 8 * 32 + 16);
        Enemy& a = enemyAt(kOnion, 8 * 32 + 16 + 10);
        Enemy& b = enemyAt(kKaiserOnion, 8 * 32 + 16 - 10);
        // Set directly, so neither a slope nor slide() is involved. The enemies stand 10 pixels to
        // either side, which shows that a slide hits behind as well as ahead.
        player().sliding = true;
        player().hitEnemies();
        EXPECT_TRUE(a.dead && b.dead);
        EXPECT_EQ(a.weaponsHit, std::vector<std::string>{c.weapon});
        EXPECT_FALSE(playerHurt());
        // Empties the room, so the next customer meets just its own two enemies.
        room.game.root->enemyManager->removeAllEnemies();
    }
}

TEST_F(EnemyHits, AGroundPoundOntoAStompableEnemyHitsItAndBounces) {
    Enemy& onion = enemyAt(kOnion, 200);
    fallingAt(200, 20, 12);
    // The one difference in kind from the plain stomp: with this flag set the fall kills the onion
    // instead of stunning it.
    player().pounding = true;
    player().hitEnemies();
    EXPECT_TRUE(onion.dead);
    EXPECT_EQ(onion.weaponsHit, std::vector<std::string>{"groundpound"});
    // The bounce throws the player upwards and ends the pound, so it stays airborne without diving
    // again.
    EXPECT_EQ(player().vy, -16);
    EXPECT_FALSE(player().pounding);
    EXPECT_TRUE(player().airborne);
    EXPECT_FALSE(playerHurt());
}

TEST_F(EnemyHits, FallingOntoAnEnemyWhileStuckInCheeseKillsIt) {
    Enemy& onion = enemyAt(kOnion, 200);
    fallingAt(200, 20, 4);
    // Position and speed are those of the stomp test, 20 pixels up and falling at 4, so the cheese
    // alone turns the stun into a kill.
    player().stuckInCheese = true;
    player().hitEnemies();
    EXPECT_TRUE(onion.dead);
    EXPECT_FALSE(onion.stunned);
    EXPECT_EQ(onion.dirX, 1);
}

// The player's update runs the pass: walking into an onion hurts.
TEST_F(EnemyHits, ThePlayersUpdateRunsThePass) {
    standingAt(room, 215);
    Enemy& onion = enemyAt(kOnion, 200);
    // hitEnemies() is not called here; the hurt has to come through the player's own update.
    room.step();
    EXPECT_TRUE(playerHurt());
    EXPECT_TRUE(onion.hopping);
}

}  // namespace
