// The fight triggers with a plain onion standing in for the boss, the
// training sensor, and the spike bed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CustomerChar.h"
#include "EffectGame.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "FightTriggers.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "PlayState.h"
#include "RoomEventLinker.h"
#include "SpikeBed.h"
#include "TrainingSensor.h"
#include "TrainingTip.h"
#include "UserData.h"
#include "WorksTestSupport.h"

namespace {

using dumoGame::models::GameObject;
using dumoGame::models::characters::CustomerChar;
namespace objects = dumoGame::models::objects;
using testsupport::LogCapture;
using testsupport::ObjectRoom;

// A Start Fight at (6, 10) locking the camera on tile (0, 0) and signalling
// the onion at (12, 10), whose despawn deactivates the End Fight at (20, 10),
// which runs the escape scene when `scene` is set.
class Fight : public ::testing::Test {
protected:
    // Links read as id-kind pairs: "1-1,1-2" goes from object 1 (the Start Fight) to enemy 1 (the
    // onion), and "1-2,2-1" from enemy 1 to object 2 (the End Fight). The order of the two object
    // rows therefore fixes the ids the links use.
    explicit Fight(const std::string& endArguments = "1,1,0,1")
        : room("29,6,10,0,1,1,0,0,0|30,20,10,0," + endArguments, "1-1,1-2,0|1-2,2-1,0", testsupport::kObjectField, 1,
               10, testsupport::effectGameFiles()) {
        dumoGame::managers::EnemyManager& enemies = *room.root.enemyManager;
        // The onion must get id 1, the sixth argument, because the links name enemy 1. It is not
        // in the room's rows, so the events are linked after it is created.
        onion = enemies.getEnemy(enemies.createEnemy(12, 10, 1, 0, 1, 1, {}));
        room.root.roomEvents->linkEvents(0);
        // The pointer form of dynamic_cast gives null for an object of another class; the first
        // test asserts both pointers before using them.
        start = dynamic_cast<objects::GameObject29*>(room.object(1));
        end = dynamic_cast<objects::GameObject30*>(room.object(2));
    }

    // The player walks right into the Start Fight.
    void walkIn() {
        // The key is held until the Start Fight has run and released afterwards, so the player
        // does not keep walking during the later waits. ASSERT_TRUE returns from this helper only,
        // not from the calling test.
        dumoGame::PlayState& play = *room.root.playState;
        play.inputRight = true;
        ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return start->inactive; }, 200));
        play.inputRight = false;
    }

    // The room owns everything the three pointers below refer to. Each test gets a fresh fixture,
    // so a fight that has run never carries over.
    ObjectRoom room;
    dumoGame::models::Enemy* onion = nullptr;
    objects::GameObject29* start = nullptr;
    objects::GameObject30* end = nullptr;
};

TEST_F(Fight, TouchingTheStartLocksTheCameraAndStartsTheFight) {
    ASSERT_NE(onion, nullptr);
    ASSERT_TRUE(start && end);
    walkIn();
    EXPECT_TRUE(room.root.camera->locked);
    EXPECT_TRUE(onion->dead) << "the boss's onSignal: a plain enemy dies of it";
}

// The waits follow the scene in order: the sequence starts and the camera is free, the player is
// held in a "fake" exit, the escape effect appears at step 81, and the final log line marks
// control handed back. The log capture starts after the walk, so it counts only lines from then
// on.
TEST_F(Fight, TheEscapeSceneEndsTheFightAndFreesThePlayer) {
    walkIn();
    const LogCapture log;
    CustomerChar& player = *room.root.player;
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return end->sequenceRunning; }, 400));
    EXPECT_FALSE(room.root.camera->locked) << "the End Fight unlocks it";
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return player.levelFinished && end->waiting; }, 5));
    EXPECT_EQ(player.exitName, "fake");
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return end->escapeEffectId != -1; }, 2000));
    EXPECT_EQ(end->step, 81);
    // Taken while the escape effect runs and before the stairs exist, so that the growth of four
    // at the end is the stairs alone.
    const double objectsBefore = double(room.objects().liveList.size());
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return log.contains("FINISH ANIMATION, GET GOING!"); }, 3000));
    EXPECT_EQ(log.count("FINISH ANIMATION, GET GOING!"), 1u);
    EXPECT_FALSE(player.levelFinished);
    EXPECT_FALSE(room.root.playState->playerFrozen);
    EXPECT_TRUE(end->inactive);
    EXPECT_FALSE(end->runsSequence);
    // The four stairs, numbered after the live objects.
    std::vector<double> stairs;
    // The room's own objects have ids 1 and 2, so a higher id marks an object the scene made. The
    // list can hold null slots, which are skipped.
    for (const GameObject* object : room.objects().liveList)
        if (object && object->id > 2) stairs.push_back(object->type);
    EXPECT_EQ(stairs, (std::vector<double>{5, 5, 5, 4}));
    EXPECT_EQ(double(room.objects().liveList.size()), objectsBefore + 4);
}

TEST_F(Fight, AnEscapeEffectGoneEarlyStillLetsTheSceneFinish) {
    walkIn();
    const LogCapture log;
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return end->escapeEffectId != -1; }, 3000));
    // Taking the effect away by hand means its normal end never comes; the End Fight has to notice
    // that the id no longer finds an effect, reset it to -1 and still release the player.
    room.root.effectManager->removeEffect(end->escapeEffectId, false);
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return log.contains("FINISH ANIMATION, GET GOING!"); }, 200));
    EXPECT_EQ(end->escapeEffectId, -1);
    EXPECT_FALSE(room.root.playState->playerFrozen);
    EXPECT_FALSE(room.root.player->levelFinished);
}

class PlainEnd : public Fight {
protected:
    // Differs from the default "1,1,0,1" in its second argument, 0 instead of 1, and in having no
    // fourth; with these the camera stays locked and no scene runs.
    PlainEnd() : Fight("1,0,0") {}
};

TEST_F(PlainEnd, WithoutTheSceneTheEndOnlyDeactivates) {
    walkIn();
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return end->inactive; }, 400));
    EXPECT_FALSE(end->sequenceRunning);
    EXPECT_FALSE(room.root.player->levelFinished);
    EXPECT_TRUE(room.root.camera->locked) << "not asked to unlock";
}

TEST(FightStart, WithoutLockOrWhenInactiveItLeavesTheCameraAlone) {
    // The first trigger is active but has its lock argument at 0; the second asks for the lock but
    // is created inactive. Each covers one of the two reasons not to lock.
    ObjectRoom room("29,3,10,0,1,0,5,5,0|29,8,10,0,0,1,5,5,0");
    CustomerChar& player = *room.root.player;
    // The middle of column 3, x = 112. Only the trigger is updated, not the game, so the player
    // stays exactly there.
    player.x = 3 * 32 + 16;
    for (int i = 0; i < 20; ++i) room.object(1)->update();
    EXPECT_TRUE(room.object(1)->inactive);
    EXPECT_FALSE(room.root.camera->locked);
    player.x = 8 * 32 + 16;
    for (int i = 0; i < 20; ++i) room.object(2)->update();
    EXPECT_FALSE(room.object(2)->deactivating || room.root.camera->locked);
}

// Sensors at (5, 10) showing the "groundpound" tip.
class Sensor : public ::testing::Test {
protected:
    // Every call replaces the room, so a reference returned earlier, and any player or view taken
    // from the old root, is dead after the next call.
    objects::GameObject33& place(const std::string& mode, const std::string& skill) {
        room = std::make_unique<ObjectRoom>("33,5,10,0,groundpound,keyCodeDown,,,-1," + mode + "," + skill + ",1");
        return dynamic_cast<objects::GameObject33&>(*room->object(1));
    }
    // Updates the sensor alone: the player neither falls nor moves, and the positions and view
    // columns a test sets by hand stay as set.
    void stepSensor(objects::GameObject33& sensor, int count) {
        for (int i = 0; i < count; ++i) sensor.update();
    }
    std::string shownTip() const {
        return room->root.trainingTip ? room->root.trainingTip->tipId : std::string();
    }

    std::unique_ptr<ObjectRoom> room;
};

TEST_F(Sensor, ItFiresByItsModeAndSkill) {
    struct Case {
        const char* mode;
        const char* skill;
        const char* customer;
        bool touching;
        bool fires;
    };
    // An empty or unknown mode does not fire even when touched, "onscreen" fires without touch,
    // and the "pound" skill needs a customer who has it: Kingsley does, Marty does not.
    const Case cases[] = {
        {"overlaps", "any", "Marty", true, true},    {"overlaps", "any", "Marty", false, false},
        {"onscreen", "any", "Marty", false, true},   {"", "any", "Marty", true, false},
        {"sideways", "any", "Marty", true, false},   {"overlaps", "pound", "Marty", true, false},
        {"overlaps", "pound", "Kingsley", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.skill + " " + c.customer);
        objects::GameObject33& sensor = place(c.mode, c.skill);
        // Has to follow place(), which builds a new root with its own player.
        testsupport::playCustomer(room->root, c.customer);
        CustomerChar& player = *room->root.player;
        player.x = c.touching ? sensor.x : 20 * 32;
        player.y = sensor.y;
        stepSensor(sensor, 20);
        EXPECT_EQ(sensor.inactive, c.fires);
        EXPECT_EQ(shownTip(), c.fires ? "groundpound" : "");
    }
}

TEST_F(Sensor, LeftBehindItTakesOnlyItsOwnTipAway) {
    objects::GameObject33& sensor = place("onscreen", "pound");
    testsupport::playCustomer(room->root, "Kingsley");
    stepSensor(sensor, 20);
    ASSERT_EQ(shownTip(), "groundpound");
    dumoGame::LevelView& view = *room->root.levelView;

    // Another tip on show is left alone.
    room->root.showTrainingTip("glide", true, "", "", "", -1);
    // Columns 30 to 52 leave the sensor at column 5 well off the left side, which is what makes it
    // count as left behind.
    view.firstCol = 30;
    view.lastCol = 52;
    stepSensor(sensor, 2);
    EXPECT_EQ(shownTip(), "glide");
    EXPECT_FALSE(sensor.tipClosed);

    // Its own is dismissed: the skill's tip counts as learned.
    room->root.showTrainingTip("groundpound", true, "", "", "", -1);
    stepSensor(sensor, 2);
    EXPECT_TRUE(sensor.tipClosed);
    EXPECT_TRUE(room->root.userData->isTrainingFlagSet("groundpound"));
}

TEST(SpikeBed, WithoutArgumentsItReachesTheRoomsRightEdge) {
    ObjectRoom room("31,3,5,0");
    const auto& bed = dynamic_cast<const objects::GameObject31&>(*room.object(1));
    // With no width given, the bed spans from its own column 3 to the last of 24 columns, 21 in
    // all.
    EXPECT_EQ(bed.spanWidth, 24 - 3);
    EXPECT_EQ(bed.spanHeight, 5);
    EXPECT_EQ(bed.targetRow, 0);
}

TEST(SpikeBed, DeactivatedItWobblesThenRisesToItsRowShakingTheView) {
    ObjectRoom room("31,3,10,0,4,2");
    auto& bed = dynamic_cast<objects::GameObject31&>(*room.object(1));
    room.root.player->x = 20 * 32;  // out of its way
    bed.receiveSignal(1, false, true);
    ASSERT_TRUE(bed.inactive);
    const double startY = bed.y;
    std::vector<double> wobble;
    for (int i = 0; i < 16; ++i) {
        bed.update();
        wobble.push_back(bed.y - startY);
    }
    // Each pair of steps moves the bed up a pixel and back, so after 16 steps it is at its
    // starting height and the rise is measured from there.
    EXPECT_EQ(wobble, (std::vector<double>{-1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0}));
    // From the centre of row 10 until above the top of row 3: 121 steps.
    int rising = 0;
    dumoGame::Camera& camera = *room.root.camera;
    // The rise is 2 pixels a step: from y = 336, 120 steps reach 96, still row 3, and the 121st
    // reaches 94, in row 2. One more update finds the row reached and sets topReached. The cap of
    // 500 ends the loop if it never does.
    while (!bed.topReached && rising < 500) {
        bed.update();
        ++rising;
        if (rising == 30) {
            EXPECT_EQ(camera.shakeAmount, 4);
        }
    }
    EXPECT_EQ(rising, 122) << "121 rising steps and the arrival";
    EXPECT_EQ(bed.row, 2);
    EXPECT_EQ(camera.shakeAmount, 12);
    EXPECT_EQ(testsupport::countEffects(room.root, "DustEffect"), 2 * 40);
}

TEST(SpikeBed, ItKillsThePlayerAndTheLivingEnemiesThatTouchIt) {
    ObjectRoom room("31,3,10,0,6");
    auto& bed = *room.object(1);
    dumoGame::managers::EnemyManager& enemies = *room.root.enemyManager;
    dumoGame::models::Enemy& onion = *enemies.getEnemy(enemies.createEnemy(5, 10, 1, 0, 1, 1, {}));
    dumoGame::models::Enemy& outside = *enemies.getEnemy(enemies.createEnemy(15, 10, 1, 0, 1, 2, {}));
    CustomerChar& player = *room.root.player;
    // The bed covers columns 3 to 8, so the player at column 4 and the onion at 5 are inside it
    // and the enemy at 15 is not. The player's feet are set on the floor, the top of row 11.
    player.x = 4 * 32;
    player.y = 11 * 32 - player.feetOffset;
    bed.update();
    EXPECT_TRUE(player.dead);
    EXPECT_TRUE(room.root.camera->locked);
    EXPECT_TRUE(onion.dead);
    EXPECT_FALSE(outside.dead);
}

TEST(SpikeBed, WithNoLivesLeftTheFallenBodyLosesItsLifeOnce) {
    ObjectRoom room("31,3,10,0,6");
    auto& bed = *room.object(1);
    dumoGame::data::UserData& user = *room.root.userData;
    user.totalLives = 0;
    CustomerChar& player = *room.root.player;
    // The death is set up by hand: the body lies four rows below the view and at column 20, clear
    // of the bed, so no new touch takes part.
    player.dead = true;
    player.x = 20 * 32;
    player.row = room.root.levelView->lastRow + 4;
    player.y = player.row * 32;
    const LogCapture log;
    // The body stays below the view for all five updates, so the loss must be remembered after the
    // first; otherwise the lives would drop below -1 and the log line repeat.
    for (int i = 0; i < 5; ++i) bed.update();
    EXPECT_EQ(log.count("Start Main Irising Out"), 1u);
    EXPECT_EQ(user.totalLives, -1) << "one life lost, however many steps";
}

}  // namespace
