// What the level-object classes are made with: the cycles their constructors
// build (played step by step), the tables by sheet frame that place their
// riders, and their starting numbers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimDef.h"
#include "Berries.h"
#include "Blimps.h"
#include "CagePulley.h"
#include "Cages.h"
#include "CheeseCannon.h"
#include "Checkpoint.h"
#include "CrackerBlocks.h"
#include "FightTriggers.h"
#include "GameRoot.h"
#include "LoadedGame.h"
#include "ObjectManager.h"
#include "PushableBoulder.h"
#include "SaucePools.h"
#include "SpikeBed.h"
#include "SwitchAndDoor.h"
#include "TrainingSensor.h"

namespace {

using dumoGame::models::AnimDef;
using dumoGame::models::GameObject;
namespace objects = dumoGame::models::objects;

// The frames an object shows in `steps` animation steps of the cycle, from
// its first frame (which a new cycle shows for a whole step) on.
std::vector<double> play(GameObject& object, const AnimDef& cycle, int steps) {
    // The cycle is played on its own: the list position is reset, and the first frame is set by
    // hand from the start number for kind 1 or from the frame list for the other kinds.
    object.listIndex = 0;
    object.frame = cycle.kind == 1 ? cycle.start : cycle.frameAt(0);
    std::vector<double> frames{object.frame};
    // The first frame already counts as one step, so `steps` results need one advance fewer:
    // play(..., 4) calls stepCycle three times.
    for (int i = 1; i < steps; ++i) {
        object.stepCycle(1, cycle, cycle.kind);
        frames.push_back(object.frame);
    }
    return frames;
}

std::vector<double> repeat(double frame, int count) { return std::vector<double>(size_t(count), frame); }

std::vector<double> join(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ObjectClasses : public ::testing::Test {
protected:
    // The caller owns the object. Held in the test body, it is destroyed before the fixture's
    // game, whose root it was made with.
    std::unique_ptr<GameObject> make(double type) { return game.root->objectManager->makeObject(type); }

    testsupport::LoadedGame game;
};

TEST_F(ObjectClasses, EveryBlimpBobsStandsAndLandsItsRidersOnItsDeck) {
    // One round takes 8 + 3 + 3 + 8 + 3 + 3 = 28 steps. The two frames at the end belong to the
    // second round and prove that the cycle loops.
    const std::vector<double> normal =
        join({repeat(0, 8), repeat(1, 3), repeat(2, 3), repeat(3, 8), repeat(2, 3), repeat(1, 3), {0, 0}});
    // The same rhythm, seven frames further along the sheet.
    const std::vector<double> stand =
        join({repeat(7, 8), repeat(8, 3), repeat(9, 3), repeat(10, 8), repeat(9, 3), repeat(8, 3), {7, 7}});
    // Types 4 to 13 share the base class. The cast gives null for any other class, and the
    // assertion then stops before the cycles are read.
    for (double type = 4; type <= 13; ++type) {
        std::unique_ptr<GameObject> made = make(type);
        auto* blimp = dynamic_cast<objects::Blimp*>(made.get());
        ASSERT_NE(blimp, nullptr) << type;
        EXPECT_EQ(play(*blimp, blimp->normalCycle, 30), normal) << type << ": normal loops";
        // Unlike the two loops, the start and stop cycles run once and hold their last frame, here
        // 6 and below 13.
        EXPECT_EQ(play(*blimp, blimp->startStandCycle, 5), (std::vector<double>{4, 5, 6, 6, 6})) << type;
        EXPECT_EQ(play(*blimp, blimp->standCycle, 30), stand) << type << ": stand loops";
        EXPECT_EQ(play(*blimp, blimp->stopStandCycle, 4), (std::vector<double>{11, 12, 13, 13})) << type;
        // One offset for each of the 14 frames, 0 to 13, that the four cycles use; all are equal,
        // so the rider's place on the deck does not change with the picture.
        EXPECT_EQ(blimp->deckOffsets, repeat(32, 14)) << type;
        EXPECT_FALSE(blimp->standing);
        EXPECT_EQ(blimp->bobCounter, 0);
        EXPECT_EQ(blimp->bobPeriod, 16);
        EXPECT_EQ(blimp->bobAmplitude, 6);
    }

    // Their kinds' numbers.
    for (const double type : {4.0, 5.0}) {
        auto made = make(type);
        // A cast to a reference throws when the class is wrong, so a type number bound to another
        // kind fails the test without a null check.
        auto& still = dynamic_cast<objects::StaticBlimp&>(*made);
        EXPECT_EQ(still.targetRow, 10);
        EXPECT_EQ(still.settleDelay, 10);
        EXPECT_FALSE(still.removalPuff);
        EXPECT_FALSE(still.settling);
    }
    for (const double type : {6.0, 7.0, 8.0, 9.0}) {
        auto made = make(type);
        auto& travelling = dynamic_cast<objects::TravellingBlimp&>(*made);
        EXPECT_EQ(travelling.startPosition, 0);
        EXPECT_EQ(travelling.endPosition, 0);
        EXPECT_FALSE(travelling.waitsForPlayer || travelling.playerAboard || travelling.moving);
    }
    for (const double type : {10.0, 11.0}) {
        auto made = make(type);
        auto& circling = dynamic_cast<objects::CircularBlimp&>(*made);
        EXPECT_EQ(circling.radius, 2);
        EXPECT_EQ(circling.turnFactor, 1);
        EXPECT_EQ(circling.angleCounter, 0);
        EXPECT_EQ(circling.startAngle, 0);
        EXPECT_EQ(circling.pivotX, 0);
        EXPECT_FALSE(circling.drawsChain || circling.waitsForPlayer || circling.moving);
    }
    for (const double type : {12.0, 13.0}) {
        auto made = make(type);
        auto& dropping = dynamic_cast<objects::DroppingBlimp&>(*made);
        EXPECT_EQ(dropping.targetRow, 0);
        EXPECT_FALSE(dropping.playerAboard || dropping.moving);
    }
    // Built directly and not by type number, to reach the flags that only this class is asked for.
    objects::GameObject6 large(game.root.get());
    EXPECT_FALSE(large.keepStart || large.approachingStart);
}

TEST_F(ObjectClasses, TheBerriesSwayFallSplatAndComeBack) {
    objects::GameObject14 drop(game.root.get());
    // Frames 0 to 8 run once, then 8 is held.
    EXPECT_EQ(play(drop, drop.refillCycle, 11), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
    // Up from 9 to 16 and back takes 14 steps. Neither end is doubled, so the 15th step shows 9
    // again and the 16th shows 10.
    EXPECT_EQ(play(drop, drop.hangCycle, 16),
              (std::vector<double>{9, 10, 11, 12, 13, 14, 15, 16, 15, 14, 13, 12, 11, 10, 9, 10}));
    EXPECT_EQ(play(drop, drop.standCycle, 2), (std::vector<double>{17, 17}));
    EXPECT_EQ(play(drop, drop.fallCycle, 6), (std::vector<double>{18, 18, 19, 19, 19, 19})) << "it holds 19";
    // 23 stays for 12 steps after the three splat frames, 15 in all.
    EXPECT_EQ(play(drop, drop.splatCycle, 15), join({{20, 21, 22}, repeat(23, 12)}));
    EXPECT_EQ(drop.riderOffsets, repeat(11, 26));
    EXPECT_EQ(drop.dropDelay, 20);
    EXPECT_EQ(drop.dropTimer, 0);
    EXPECT_FALSE(drop.stoodOn || drop.splatting || drop.refilling || drop.stepSoundPlayed);

    // The Off Berry is made as the On Berry is, as a class of its own.
    for (const double type : {15.0, 16.0}) {
        std::unique_ptr<GameObject> made = make(type);
        auto* timed = dynamic_cast<objects::GameObject15*>(made.get());
        ASSERT_NE(timed, nullptr) << type;
        // Type 16 passes the cast to GameObject15 as well, so it is derived from it; this line
        // makes sure that type 15 is not the derived class too.
        EXPECT_EQ(dynamic_cast<objects::GameObject16*>(made.get()) != nullptr, type == 16);
        // The round has six entries, 11, 12, 13, 13, 12, 11, so 11 shows twice where one round
        // meets the next.
        EXPECT_EQ(play(*timed, timed->almostCycle, 8), (std::vector<double>{11, 12, 13, 13, 12, 11, 11, 12})) << type;
        // The table has 12 + 2 + 12 = 26 entries, and only frames 12 and 13 differ, with 10 and 9.
        // Those are the frames of the cycle above, so a rider shifts by a pixel or two while it
        // plays.
        EXPECT_EQ(timed->riderOffsets, join({repeat(11, 12), {10, 9}, repeat(11, 12)})) << type;
        EXPECT_EQ(timed->activeFrames, 30);
        EXPECT_EQ(timed->inactiveFrames, 30);
        EXPECT_EQ(timed->stateTimer, 0);
        EXPECT_EQ(timed->startsActive, 0);
    }
}

TEST_F(ObjectClasses, TheCannonWindsUpAndShoots) {
    objects::GameObject26 cannon(game.root.get());
    EXPECT_EQ(play(cannon, cannon.staticCycle, 2), (std::vector<double>{0, 0}));
    // The wind-up's end, reported on the step after its last frame, fires and
    // starts the shot, whose end starts the count again.
    // The cannon chooses its next cycle as it animates, so the frames come from its own steps.
    cannon.readying = true;
    // The wind-up is set up by hand, as if the count had just run out, so the test need not wait
    // the 120 steps of fireInterval.
    cannon.activeCycle = cannon.readyCycle;
    cannon.cycleName.clear();
    std::vector<double> frames;
    // Enough steps for the whole wind-up, where 3 and 4 alternate, and for the shot after it.
    for (int i = 0; i < 22; ++i) {
        cannon.animate();
        frames.push_back(cannon.frame);
    }
    EXPECT_EQ(frames, (std::vector<double>{0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 4, 4, 2, 1, 0, 5, 6, 6, 6, 6, 5, 5}));
    EXPECT_EQ(cannon.fireInterval, 120);
    // Read after the shot has ended: timer and phase are at 0 and both flags are down, so the next
    // count starts from the beginning.
    EXPECT_EQ(cannon.fireTimer, 0);
    EXPECT_EQ(cannon.firePhase, 0);
    EXPECT_FALSE(cannon.readying || cannon.shooting);
}

TEST_F(ObjectClasses, ASwitchSinksItsRiderByFrame) {
    objects::GameObject17 lever(game.root.get());
    const struct {
        size_t frame;
        double offset;
    } cases[] = {{0, 0}, {4, 12}, {8, 26}, {9, 32}};
    // Fatal, since the cases index the table up to frame 9. Only four of the ten entries are
    // sampled; the last sinks the rider by 32, a whole tile.
    ASSERT_EQ(lever.pressOffsets.size(), 10u);
    for (const auto& c : cases) EXPECT_EQ(lever.pressOffsets[c.frame], c.offset) << c.frame;
}

TEST_F(ObjectClasses, TheOtherClassesStartFromTheirNumbers) {
    objects::GameObject2 boulder(game.root.get());
    EXPECT_EQ(play(boulder, boulder.movingCycle, 3), (std::vector<double>{0, 0, 0}));
    // The offset is 24 on each of the 33 frames, so a rolling boulder does not shake its rider.
    EXPECT_EQ(boulder.riderOffsets, repeat(24, 33));
    EXPECT_EQ(boulder.pushSpeed, 0);
    EXPECT_EQ(boulder.maxPushSpeed, 6);
    EXPECT_EQ(boulder.accelPeriod, 6);
    EXPECT_EQ(boulder.fastDecelPeriod, 10);
    EXPECT_EQ(boulder.slowDecelPeriod, 12);
    EXPECT_EQ(boulder.rideDecelPeriod, 60);
    EXPECT_EQ(boulder.pushDirection, 1);
    EXPECT_EQ(boulder.rollingSound, nullptr);
    EXPECT_FALSE(boulder.rolling);

    // The temporary object lives until the end of the full expression, long enough for its field
    // to be compared.
    EXPECT_EQ(objects::GameObject1(game.root.get()).rider, nullptr);
    EXPECT_EQ(objects::GameObject18(game.root.get()).frontEffectId, -1);

    // The flipped cage is made as the cage is.
    objects::GameObject20 flipped(game.root.get());
    // The same object seen through its base class, which compiles only while GameObject20 derives
    // from GameObject19. These values are read before init(), which changes barsOffsetX from 0 to
    // 40.
    const objects::GameObject19& cageOf = flipped;
    EXPECT_EQ(cageOf.rescueNumber, 1);
    EXPECT_EQ(cageOf.customerIndex, -1);
    EXPECT_EQ(cageOf.frontBarsId, -1);
    EXPECT_EQ(cageOf.backBarsId, -1);
    EXPECT_EQ(cageOf.customerEffectId, -1);
    EXPECT_EQ(cageOf.spinnerId, -1);
    EXPECT_EQ(cageOf.barsOffsetX, 0);
    EXPECT_EQ(cageOf.spinnerOffsetX, 64);
    flipped.init();
    EXPECT_EQ(flipped.barsOffsetX, 40) << "the flipped cage's bars stand further right";
    EXPECT_EQ(flipped.facing, 1);
    objects::GameObject19 cage(game.root.get());
    // The two cages differ in the way they face only after init(): -1 here and 1 for the flipped
    // one.
    cage.init();
    EXPECT_EQ(cage.facing, -1);

    // Types 21 to 25 all pass the cast to GameObject21; a type that did not would throw.
    for (double type = 21; type <= 25; ++type) {
        auto made = make(type);
        EXPECT_TRUE(dynamic_cast<objects::GameObject21&>(*made).removeForGood) << type;
    }
    objects::GameObject32 rainbow(game.root.get());
    EXPECT_FALSE(rainbow.playerInSauce || rainbow.jumpSplashDone);
    EXPECT_EQ(rainbow.effectId, -1);
    EXPECT_EQ(objects::GameObject28(game.root.get()).checkpointNumber, 1);

    objects::GameObject29 start(game.root.get());
    EXPECT_FALSE(start.lockCamera);
    EXPECT_EQ(start.lockTileX, 0);
    objects::GameObject30 end(game.root.get());
    // Flags joined with || must all be false for the check to pass, though a failure does not tell
    // which one was set.
    EXPECT_FALSE(end.unlockCamera || end.runsSequence || end.sequenceRunning || end.waiting);
    EXPECT_EQ(end.step, 0);
    EXPECT_EQ(end.escapeEffectId, -1);

    objects::GameObject31 spikes(game.root.get());
    EXPECT_EQ(spikes.riseSpeed, 2);
    EXPECT_EQ(spikes.shakeInterval, 30);
    EXPECT_EQ(spikes.wobbleLength, 16);
    EXPECT_EQ(spikes.targetRow, 0);
    EXPECT_FALSE(spikes.topReached);

    objects::GameObject33 sensor(game.root.get());
    EXPECT_EQ(sensor.duration, -1);
    EXPECT_TRUE(sensor.tipId.empty() && sensor.key1.empty() && sensor.mode.empty() && sensor.skill.empty());
    EXPECT_FALSE(sensor.tipClosed);
}

// Every object starts active with the base cycles of objects.json, which the
// classes replace in their own code.
TEST_F(ObjectClasses, EveryClassStartsActiveWithTheBaseCycles) {
    // Runs through all 33 type numbers, so a number the manager cannot make stops the test at once
    // with that number in the message.
    for (double type = 1; type <= 33; ++type) {
        std::unique_ptr<GameObject> object = make(type);
        ASSERT_NE(object, nullptr) << type;
        // Exactly one of the four state flags is up at the start.
        EXPECT_TRUE(object->active && !object->inactive && !object->activating && !object->deactivating) << type;
        EXPECT_EQ(object->activatingCycle.name, "activating") << type;
        EXPECT_EQ(object->deactivatingCycle.loopTo, -1) << type;
        EXPECT_EQ(object->inactiveCycle.frames, std::vector<double>{6}) << type;
    }
}

}  // namespace
