// The easy boss in a walled hall: idle until its signal, then running and
// turning at walls, a beaker thrown 121 counted steps after the signal, the
// block that a hit causes while it is not stunned, the stun of a stomp with
// its stars, and the death by a hit while stunned.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bullet.h"
#include "BulletManager.h"
#include "ChallengeManager.h"
#include "EasyBoss.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PlayState.h"
#include "SoundManager.h"

namespace {

using dumoGame::models::enemies::Enemy36;
using testsupport::EnemyRoom;

// Row 7 is the floor, so row 6, the default of boss(), is the open row right above it. The two
// side columns are the walls that the running boss turns at. There is no ceiling, which lets the
// player wait above the picture.
const std::vector<std::string> kHall = {
    "#..........................................#",  //
    "#..........................................#",  //
    "#..........................................#",  //
    "#..........................................#",  //
    "#..........................................#",  //
    "#..........................................#",  //
    "#..........................................#",  //
    "############################################",  //
};

// The boss standing on the floor of the hall; the player far above, out of its way.
Enemy36& boss(EnemyRoom& room, double col, double row = 6) {
    room.putPlayer(32, -400);
    Enemy36& enemy = room.placeAs<Enemy36>(36, col, row);
    // One step runs before the boss is handed back, so the positions and frames that a test saves
    // are those of an enemy that has been stepped once. The step counts in the tests begin after
    // it.
    room.steps(1);
    return enemy;
}

// Counts by the class name held in each live effect, so a test can compare the numbers before and
// after an event. Null entries of the list are skipped.
size_t effectsOf(const dumoGame::GameRoot& root, const std::string& className) {
    size_t count = 0;
    for (const dumoGame::models::Effect* effect : root.effectManager->liveList)
        if (effect && effect->className == className) ++count;
    return count;
}

// Matches the whole file name, so the extension must be given too.
bool played(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

TEST(EasyBoss, BeforeItsSignalItNeitherMovesFallsNorAnimatesYetItsAnchorFollowsItsFacing) {
    EnemyRoom room(kHall);
    // Placed at row 2, the boss has open rows beneath it. If it fell before the signal, y would
    // change within the 40 steps.
    Enemy36& enemy = boss(room, 20, 2);
    const double x = enemy.x, y = enemy.y, frame = enemy.frame;
    const std::string cycle = enemy.cycleName;
    room.steps(40);
    EXPECT_EQ(enemy.x, x);
    EXPECT_EQ(enemy.y, y) << "it hangs where it was placed";
    EXPECT_EQ(enemy.frame, frame);
    EXPECT_EQ(enemy.cycleName, cycle);
    EXPECT_EQ(enemy.anchorX, 75) << "facing left";
    // The facing is set by hand because the idle boss doesn't turn itself. One step then moves the
    // anchor from 75 to 70, so the step sets the anchor even before the fight.
    enemy.facing = 1;
    room.step();
    EXPECT_EQ(enemy.anchorX, 70) << "facing right";
    EXPECT_FALSE(enemy.fightStarted);
}

TEST(EasyBoss, ItsSignalStartsTheFightAndItRunsTurningAtTheWalls) {
    EnemyRoom room(kHall);
    Enemy36& enemy = boss(room, 4);
    // This signal goes through the manager, which is given the enemy's id. The later tests call
    // onSignal on the boss directly.
    room.root.enemyManager->signalEnemy(0, enemy.id, false, 1, false);
    EXPECT_TRUE(enemy.fightStarted);
    EXPECT_EQ(room.root.soundManager->currentTrack, "BossTrack");
    EXPECT_EQ(room.root.soundManager->transition, "crossfade");

    room.step();  // it lands from the pixel above the floor it was placed at
    const double x = enemy.x;
    room.step();
    EXPECT_EQ(enemy.x, x - 6) << "it runs at its speed of 6";
    bool turned = false;
    // From column 4 to the wall in column 0 there are at most 4 x 32 = 128 units, or 22 steps at a
    // speed of 6. The limit of 40 leaves room and ends the loop if the boss doesn't turn.
    for (int step = 0; step < 40 && !turned; ++step) {
        room.step();
        turned = enemy.dirX == 1;
    }
    ASSERT_TRUE(turned) << "the left wall turns it";
    // The direction, the facing and the turning flag change in the same step. The name of the
    // cycle is looked at one step later.
    EXPECT_TRUE(enemy.turning);
    EXPECT_EQ(enemy.facing, 1);
    room.step();
    EXPECT_EQ(enemy.cycleName, "turn");
    room.steps(3);
    EXPECT_FALSE(enemy.turning) << "the turn cycle has ended";
    EXPECT_EQ(enemy.cycleName, "run");
    EXPECT_EQ(enemy.anchorX, 70);
}

// The counter runs from the signal; a block pauses it.
TEST(EasyBoss, ItThrowsOneBeakerAt121CountedStepsAndABlockPausesTheCount) {
    // With 0 the hit never comes, since the steps count from 1, and this run gives the plain
    // count. With 30 the hit comes just before the thirtieth step.
    for (const int blockAt : {0, 30}) {
        SCOPED_TRACE(blockAt);
        EnemyRoom room(kHall);
        Enemy36& enemy = boss(room, 22);
        enemy.onSignal(1, false, false);
        int attackStep = 0, blockSteps = 0;
        std::vector<int> throws;
        for (int step = 1; step <= 200; ++step) {
            if (step == blockAt) enemy.hit(1, 1, false, "spatula");
            // The size is taken before the step, so a longer list afterwards means that this step
            // threw something, and the newest bullet is at the back.
            const size_t bullets = room.root.bulletManager->liveList.size();
            // Read after the hit but before the step, so each step that begins in a block counts
            // as one that the attack counter missed.
            if (enemy.blocking) ++blockSteps;
            room.step();
            if (enemy.attacking && attackStep == 0) attackStep = step;
            if (room.root.bulletManager->liveList.size() > bullets) {
                throws.push_back(step);
                const dumoGame::models::Bullet& beaker = *room.root.bulletManager->liveList.back();
                EXPECT_EQ(beaker.className, "Beaker");
                EXPECT_TRUE(beaker.hostile);
                EXPECT_EQ(beaker.damage, 1);
                // The start point is 30 units ahead on the side it faces. It is checked at the end
                // of the very step that threw the beaker.
                EXPECT_EQ(beaker.x, enemy.x + enemy.facing * 30);
                EXPECT_EQ(beaker.y, enemy.y - 30);
                EXPECT_EQ(enemy.cycleName, "attack");
            }
        }
        // Without a hit the attack begins at step 121 and the beaker comes at step 125. A block of
        // five steps, as long as the one in the skid test, moves these to 126 and 130. Comparing
        // the whole list of throws also shows that there was no second one within the 200 steps.
        EXPECT_EQ(attackStep, 121 + blockSteps);
        // The throw comes three entries into the attack cycle, which shows its first entry a whole step.
        EXPECT_EQ(throws, std::vector<int>{attackStep + 4});
        EXPECT_FALSE(enemy.attacking) << "the attack cycle has ended";
    }
}

TEST(EasyBoss, AHitWhileItIsNotStunnedOnlyMakesItBlockAndSkid) {
    EnemyRoom room(kHall);
    Enemy36& enemy = boss(room, 30);
    enemy.onSignal(1, false, false);
    // The first step lands the boss and the second has it running, so the skid starts from its
    // full speed of 6.
    room.steps(2);
    room.game.audio.takeStartedNames();
    // Saved as a baseline, so the check after the hit doesn't depend on effects that were there
    // already.
    const size_t starbursts = effectsOf(room.root, "StarburstEffect");
    EXPECT_FALSE(enemy.hit(1, 1, false, "spatula"));
    EXPECT_TRUE(enemy.blocking);
    EXPECT_EQ(enemy.health, 1);
    EXPECT_FALSE(enemy.hurt);
    EXPECT_EQ(effectsOf(room.root, "StarburstEffect"), starbursts);
    EXPECT_FALSE(played(room.game.audio.takeStartedNames(), "hitenemy_alt.wav"));

    // It skids on in the direction it ran, one unit slower on every even level step.
    std::vector<double> moves;
    while (enemy.blocking) {
        const double x = enemy.x, speed = enemy.speed;
        // The parity is that of the level step about to run, hence the 1 added to the time read
        // beforehand. The time is a double, so fmod stands in for the % operator.
        const bool even = std::fmod(room.root.playState->levelTime + 1, 2) == 0;
        room.step();
        EXPECT_EQ(enemy.speed, speed > 0 && even ? speed - 1 : speed);
        // The boss runs left, so the old position less the new one is positive while it skids on.
        moves.push_back(x - enemy.x);
        // Ends the test if the block doesn't end; without this the loop could run for ever.
        ASSERT_LT(moves.size(), 20u);
    }
    ASSERT_EQ(moves.size(), 5u) << "the block cycle's four entries, the first held a step";
    // Equal neighbours are allowed, because the speed holds on odd level steps.
    for (size_t i = 1; i < moves.size(); ++i) EXPECT_LE(moves[i], moves[i - 1]);
    EXPECT_GT(moves.front(), 0);
    EXPECT_TRUE(enemy.walking);
    const double x = enemy.x;
    room.step();
    EXPECT_EQ(enemy.x, x - 6) << "it runs at full speed again";
}

TEST(EasyBoss, AStompStunsItForNinetyStepsUnderStarsAndASecondStompStartsTheStunAgain) {
    // The level files are set up to count the enemyStun tag, and the first badge tally at the end
    // of the test reads that count.
    EnemyRoom room(kHall, testsupport::tagCountingFiles("enemyStun"));
    Enemy36& enemy = boss(room, 30);
    enemy.onSignal(1, false, false);
    room.steps(2);
    enemy.stun();
    EXPECT_TRUE(enemy.stunned);
    const double x = enemy.x;
    room.steps(10);
    EXPECT_EQ(enemy.x, x) << "a stunned boss does not move";
    EXPECT_EQ(effectsOf(room.root, "DizzyEffect"), 1u);
    // An id of -1 means that it has no stars. The assertion comes first because the next line
    // looks the effect up by this id and uses the result at once.
    ASSERT_NE(enemy.dizzyEffectId, -1);
    EXPECT_EQ(room.root.effectManager->getEffect(enemy.dizzyEffectId)->label, "faceLeft");

    // The second stomp starts the cycle and the clock again; the stars stay.
    enemy.stun();
    EXPECT_EQ(enemy.stunTimer, 0);
    EXPECT_EQ(enemy.listIndex, 0);
    EXPECT_EQ(enemy.frame, 18);
    const double stars = enemy.dizzyEffectId;
    // Ten steps of the first stun had passed. Had the clock not started again, the stun would have
    // ended 80 steps from here; instead it still holds after 89 and ends with the ninetieth.
    room.steps(89);
    EXPECT_TRUE(enemy.stunned);
    EXPECT_EQ(enemy.dizzyEffectId, stars);
    EXPECT_EQ(effectsOf(room.root, "DizzyEffect"), 1u);
    room.step();
    EXPECT_FALSE(enemy.stunned);
    EXPECT_TRUE(enemy.unstunning);
    EXPECT_EQ(enemy.dizzyEffectId, -1);
    EXPECT_EQ(effectsOf(room.root, "DizzyEffect"), 0u);
    room.steps(3);
    EXPECT_FALSE(enemy.unstunning) << "the get-up cycle has ended";
    EXPECT_EQ(enemy.x, x);
    room.step();
    EXPECT_EQ(enemy.x, x - 6) << "it runs again";
    // stun() was called twice, but the second call came during the first stun and added nothing to
    // the tally.
    EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), 1) << "the tag of its first stun only";
}

TEST(EasyBoss, AHitWhileStunnedKillsItToTheFanfareAndItLeavesThreeRowsBelowTheView) {
    EnemyRoom room(kHall);
    Enemy36& enemy = boss(room, 30);
    enemy.onSignal(1, false, false);
    enemy.stun();
    room.steps(10);
    ASSERT_NE(enemy.dizzyEffectId, -1);
    room.game.audio.takeStartedNames();
    // The hit returns true because it kills. The same hit on a boss that isn't stunned returns
    // false and leaves its health at 1.
    EXPECT_TRUE(enemy.hit(1, 1, false, "spatula"));
    EXPECT_TRUE(enemy.dead);
    EXPECT_EQ(enemy.maxFallSpeed, 12);
    EXPECT_EQ(room.root.soundManager->currentTrack, "");
    EXPECT_EQ(room.root.soundManager->transition, "outin");
    const std::vector<std::string> sounds = room.game.audio.takeStartedNames();
    EXPECT_TRUE(played(sounds, "dumokesto2_fanfare.wav"));
    EXPECT_TRUE(played(sounds, "hitenemy_alt.wav"));
    // The gravity and the end of the stars are checked after one step, while the fall limit and
    // the music are checked straight after the hit.
    room.step();
    EXPECT_EQ(enemy.gravity, 1);
    EXPECT_EQ(enemy.dizzyEffectId, -1) << "the stars go with its death";
    EXPECT_EQ(effectsOf(room.root, "DizzyEffect"), 0u);

    const double lastRow = room.root.levelView->lastRow;
    // Holds the row at the start of the latest step. Once the boss has left the room, the test
    // uses this copy and the address of the boss, and reads none of its members.
    double rowBefore = enemy.row;
    for (int step = 0; step < 200 && room.isLive(&enemy); ++step) {
        rowBefore = enemy.row;
        room.step();
    }
    ASSERT_FALSE(room.isLive(&enemy));
    EXPECT_LE(rowBefore, lastRow + 3) << "it stays until it is past three rows below the view";
}

}  // namespace
