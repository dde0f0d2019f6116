// The enemy base: hits with the player's combo and the weapons recorded, the
// knock-out launch and its juggles, the kill record, death below the room,
// the slope speed, and the plain step that every class starts from.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "Effect.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRandom.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "UserData.h"

namespace {

using dumoGame::models::Enemy;
using dumoGame::models::GameObject;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// The floor is row 4 with a gap in columns 6 to 9. Enemies in row 3 stand on the floor when they
// are in columns 0 to 5 and fall when they are over the gap.
const std::vector<std::string> kPit = {
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "######....######",  //
};

// A plain enemy of the base class, registered as the manager registers one.
Enemy& addPlainEnemy(EnemyRoom& room, double col, double row) {
    // Built by hand because the tests want the base class itself, not one of the numbered classes.
    // It is spawned before it is registered, and the id map then owns it while the live list holds
    // a plain pointer.
    auto owned = std::make_unique<Enemy>(&room.root);
    Enemy& enemy = *owned;
    dumoGame::managers::EnemyManager& enemies = room.enemies();
    const double id = ++enemies.idCounter;
    enemy.type = 1;
    enemy.spawn(col, row, id, 0, 1, id, {});
    enemies.liveList.push_back(&enemy);
    enemies.idMap[id] = std::move(owned);
    return enemy;
}

TEST(Enemy, HitsCountTowardThePlayersComboAndRecordEachWeaponOnce) {
    EnemyRoom room(kPit);
    Enemy& enemy = addPlainEnemy(room, 2, 3);
    // The four hits below add up to exactly this: 1 + 0.5 + 0.5 + 1 = 3, so the last one kills.
    enemy.health = enemy.maxHealth = 3;
    // Effect ids go up by one for each effect, so the counter tells how many were made and which
    // id the newest one has.
    const double effectsBefore = room.root.effectManager->idCounter;

    EXPECT_FALSE(enemy.hit(1, 1, false, "spatula"));
    EXPECT_TRUE(enemy.hurt);
    EXPECT_EQ(enemy.health, 2);
    EXPECT_EQ(room.root.player->hitCombo, 1);
    EXPECT_FALSE(enemy.hit(0.5, 1, true, "slide"));
    EXPECT_FALSE(enemy.hit(0.5, 1, true, "spatula"));
    // The third hit used the spatula again and adds no entry. Weapons stand in the order of their
    // first hit.
    EXPECT_EQ(enemy.weaponsHit, (std::vector<std::string>{"spatula", "slide"}));
    EXPECT_TRUE(enemy.hit(1, -1, true, "groundpound")) << "the last hit point";
    EXPECT_TRUE(enemy.dead);
    EXPECT_EQ(enemy.dirX, -1);
    // The combo counts hits, not damage: the two half-point hits count in full.
    EXPECT_EQ(room.root.player->hitCombo, 4);
    // A starburst for every hit, above the enemy.
    EXPECT_EQ(room.root.effectManager->idCounter, effectsBefore + 4);
    const dumoGame::models::Effect* burst = room.root.effectManager->getEffect(effectsBefore + 4);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->className, "StarburstEffect");
    EXPECT_EQ(burst->x, enemy.x);
    EXPECT_EQ(burst->y, enemy.y - 24);

    // A knocked-out enemy is not hit again.
    EXPECT_FALSE(enemy.hit(1, 1, false, "other"));
    EXPECT_EQ(enemy.weaponsHit.size(), 3u);
    EXPECT_EQ(room.root.player->hitCombo, 4);
    EXPECT_EQ(room.root.effectManager->idCounter, effectsBefore + 4);
}

TEST(Enemy, EveryDeathLaunchesItAndScoresAgain) {
    EnemyRoom room(kPit);
    Enemy& enemy = addPlainEnemy(room, 2, 3);
    enemy.points = 25;
    // The first death launches at -12, the second at -16, and each later one is 2 stronger until
    // -24, which the sixth reaches and the seventh keeps. The speed goes from 3 to 4 at the fourth
    // death. Negative vy is upward.
    const struct {
        double direction;
        double vy;
        double speed;
    } deaths[] = {{1, -12, 3}, {1, -16, 3}, {-1, -18, 3}, {1, -20, 4}, {1, -22, 4}, {1, -24, 4}, {1, -24, 4}};
    for (size_t i = 0; i < std::size(deaths); ++i) {
        SCOPED_TRACE(i + 1);
        enemy.die(deaths[i].direction);
        EXPECT_EQ(enemy.juggleCount, double(i + 1));
        EXPECT_EQ(enemy.vy, deaths[i].vy);
        EXPECT_EQ(enemy.speed, deaths[i].speed);
        EXPECT_EQ(enemy.dirX, deaths[i].direction);
        EXPECT_TRUE(enemy.dead && enemy.hurt && enemy.airborne);
        EXPECT_EQ(enemy.health, 0);
        // Each juggle pays the full points again, so seven deaths at 25 points make 175.
        EXPECT_EQ(room.root.userData->levelScore, 25 * double(i + 1));
    }
    // A juggle straight up goes to a random side; the first death does not.
    Enemy& other = addPlainEnemy(room, 5, 3);
    other.die(0);
    EXPECT_EQ(other.dirX, 0);
    other.die(0);
    // The side is random, so the test accepts either one but not 0.
    EXPECT_TRUE(other.dirX == 1 || other.dirX == -1);
}

TEST(Enemy, AKillIsRecordedUnderItsTallyTypeWithTheFirstWeapon) {
    EnemyRoom room(kPit);
    dumoGame::data::UserData& user = *room.root.userData;
    // One counter per type, indexed by the type number, so types 0 to 7 have a place.
    user.enemyKills.assign(8, 0);
    Enemy& shot = addPlainEnemy(room, 2, 3);
    shot.type = 3;
    shot.health = 1;
    shot.kindName = "onion";
    shot.hit(0.5, 1, true, "blueberry");
    shot.hit(1, 1, false, "spatula");
    Enemy& gold = addPlainEnemy(room, 4, 3);
    gold.type = 4;
    // A tally type takes the place of the enemy's own: this kill is counted at index 2, not at 4.
    // The first enemy sets none and is counted under its type, 3.
    gold.tallyType = 2;
    gold.die(1);
    Enemy& living = addPlainEnemy(room, 6, 3);
    living.type = 5;

    // Removing the enemies is what writes the kills of the dead to the user data. The living one
    // of type 5 goes without a record.
    room.enemies().removeAllEnemies();
    EXPECT_EQ(user.levelKills, 2);
    EXPECT_EQ(user.enemyKills, (std::vector<double>{0, 0, 1, 1, 0, 0, 0, 0}));
    // recordKill records whether or not the enemy is dead.
    living.recordKill();
    EXPECT_EQ(user.enemyKills.at(5), 1);
}

TEST(Enemy, DiesBelowTheRoomsLastRow) {
    EnemyRoom room(kPit);
    Enemy& enemy = addPlainEnemy(room, 7, 3);
    ASSERT_TRUE(enemy.airborne) << "placed over the pit";
    // The limit of 100 steps ends the loop if the enemy never dies, so the test fails instead of
    // hanging.
    int steps = 0;
    while (!enemy.dead && steps++ < 100) enemy.applyGravity(true);
    EXPECT_TRUE(enemy.dead);
    // The room has rows 0 to 4, so row 5 is the first one below it.
    EXPECT_GE(enemy.row, 5);
    EXPECT_EQ(enemy.dirX, -1);
    EXPECT_EQ(room.root.userData->levelScore, 100);
}

// The speeds are 10 times a cosine: 45 degrees for kinds 1 and 2, 22 for 4 and 6, and 67 or 55 for
// 7 to 10. Kind 7 depends on the heading: 3.907 one way, 5.736 the other. Kinds 0 and 11 leave the
// speed as it is.
TEST(Enemy, TheSlopeSpeedFollowsTheSlopeAndTheLook) {
    EnemyRoom room(kPit);
    Enemy& enemy = addPlainEnemy(room, 2, 3);
    const struct {
        double kind, heading, speed;
    } cases[] = {{0, 1, 10},        {1, 1, 7.0710678},  {2, -1, 7.0710678}, {4, 1, 9.2718385}, {6, -1, 9.2718385},
                 {7, 1, 3.9073113}, {7, -1, 5.7357644}, {8, 1, 3.9073113},  {9, -1, 3.9073113}, {10, 1, 5.7357644},
                 {11, 1, 10}};
    for (const auto& c : cases) {
        enemy.slopeKind = c.kind;
        enemy.heading = c.heading;
        // The expected values are rounded to seven decimals, hence the tolerance.
        EXPECT_NEAR(enemy.slopeSpeed(10), c.speed, 1e-6) << "kind " << c.kind << " heading " << c.heading;
    }
}

// The plain step walks, turns at walls and ledges, and leaves the manager
// once the enemy is far behind the view.
TEST(Enemy, ThePlainStepWalksAndLeavesWhenLeftBehind) {
    // The wall is the single tile in column 0 of row 3. From the centre of column 4, x = 144, to
    // the wall's edge at x = 32 are 112 pixels.
    EnemyRoom room({
        "....................",  //
        "....................",  //
        "....................",  //
        "#...................",  //
        "####################",  //
    });
    Enemy& enemy = addPlainEnemy(room, 4, 3);
    enemy.speed = 4;
    enemy.dirX = -1;
    enemy.faceWalkDirection = true;
    // Copied because the enemy is taken out of the manager below, after which the reference should
    // no longer be read.
    const double id = enemy.id;
    room.steps(30);
    EXPECT_EQ(enemy.dirX, 1) << "turned at the wall";
    EXPECT_EQ(enemy.facing, 1);
    EXPECT_EQ(enemy.heading, 1);
    EXPECT_GT(enemy.x, 2 * 32);

    // With the view starting at column 14, an enemy left of column 10 is too far behind, and this
    // one is still near the wall.
    room.root.levelView->firstCol = 14;
    room.root.levelView->lastCol = 30;
    room.step();
    EXPECT_EQ(room.enemies().getEnemy(id), nullptr) << "more than 4 columns left of the view";
}

TEST(Enemy, ASignalKillsItAndADespawnLeavesTheManager) {
    EnemyRoom room(kPit);
    Enemy& signalled = addPlainEnemy(room, 2, 3);
    signalled.onSignal(5, true, true);
    EXPECT_TRUE(signalled.dead);
    EXPECT_EQ(signalled.dirX, 1);
    Enemy& leaving = addPlainEnemy(room, 3, 3);
    const double id = leaving.id;
    leaving.despawn();
    EXPECT_EQ(room.enemies().getEnemy(id), nullptr);
    // The signalled enemy is dead but still listed: dying alone does not take an enemy out of the
    // manager, despawning does.
    EXPECT_EQ(room.enemies().liveList.size(), 1u);
}

// A level object that counts the times its linked enemy left.
class LinkedObject : public GameObject {
public:
    using GameObject::GameObject;
    // Counts calls instead of noting a flag, so that a second or unwanted notice shows.
    void onLinkedEnemyGone() override { ++enemiesGone; }
    int enemiesGone = 0;
};

LinkedObject& addLinkedObject(testsupport::ObjectRoom& room, double col) {
    // addObject hands back the base type. The downcast holds because the object was made as a
    // LinkedObject in this very call.
    return static_cast<LinkedObject&>(
        testsupport::addObject(room.objects(), std::make_unique<LinkedObject>(&room.root), col, 10));
}

// A leaving enemy signals the level objects among its targets, the one at the
// pan position with the camera's pan; an onion also tells its linked object.
TEST(Enemy, ADespawnSignalsItsObjectTargetsAndAWalkerItsLinkedObject) {
    // The objects get ids 1, 2 and 3 in the order they are added, and the targets and the enemies'
    // rows name them by those ids.
    testsupport::ObjectRoom room("");
    LinkedObject& first = addLinkedObject(room, 3);
    LinkedObject& second = addLinkedObject(room, 5);
    LinkedObject& third = addLinkedObject(room, 7);
    dumoGame::managers::EnemyManager& enemies = *room.root.enemyManager;
    Enemy* onion = enemies.getEnemy(enemies.createEnemy(12, 10, 1, 0, 1, 1, numberRow({-1, 1, 3})));
    Enemy* kaiser = enemies.getEnemy(enemies.createEnemy(16, 10, 5, 0, 1, 2, numberRow({-1, 1, 3})));
    ASSERT_TRUE(onion && kaiser);
    // Each target is an id and a kind, 1 for an object and 2 for an enemy. The last argument is
    // the pan position, counted from 1, so it picks the second target.
    onion->setTargets({{1, 1}, {2, 1}, {3, 2}, {3}}, 1, 2);

    const double onionId = onion->id;
    onion->despawn();
    EXPECT_EQ(enemies.getEnemy(onionId), nullptr);
    EXPECT_EQ(first.signalTotal, 1);
    EXPECT_TRUE(first.deactivating && !first.waitingForPan);
    EXPECT_EQ(second.signalTotal, 1);
    EXPECT_TRUE(second.waitingForPan) << "the target at position 2 waits for the camera";
    EXPECT_EQ(third.signalTotal, 0) << "an enemy target and a short entry are skipped";
    // This notice comes from the 3 at the end of the onion's own row, not from the targets, so it
    // arrives although the third object got no signal.
    EXPECT_EQ(third.enemiesGone, 1);

    // The kaiser onion leaves by the base despawn alone.
    kaiser->despawn();
    // The kaiser onion was created with the same row, yet the count stays at 1.
    EXPECT_EQ(third.enemiesGone, 1);
}

TEST(Enemy, ARiderThatDiesOrLeavesGetsOffItsPlatform) {
    testsupport::ObjectRoom room("");
    GameObject& platform = addLinkedObject(room, 6);
    // Set by hand, since LinkedObject is a plain object that does not make itself a platform.
    platform.isPlatform = true;
    dumoGame::managers::EnemyManager& enemies = *room.root.enemyManager;
    Enemy* dying = enemies.getEnemy(enemies.createEnemy(6, 9, 1, 0, 1, 1, {}));
    Enemy* leaving = enemies.getEnemy(enemies.createEnemy(6, 9, 1, 0, 1, 2, {}));
    platform.addRider(dying);
    platform.addRider(leaving);
    ASSERT_EQ(platform.riders.size(), 2u);

    dying->die(1);
    // Both sides of the link must be cleared, the rider's pointer to the platform and the
    // platform's entry for the rider.
    EXPECT_FALSE(dying->riding);
    EXPECT_EQ(dying->ridingObject, nullptr);
    EXPECT_EQ(platform.riders, std::vector<dumoGame::models::Character*>{leaving});
    leaving->despawn();
    // The platform keeps plain pointers to its riders, so an entry left behind would dangle once
    // the enemy is deleted.
    EXPECT_TRUE(platform.riders.empty());
}

}  // namespace
