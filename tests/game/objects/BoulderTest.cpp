// The pushable boulder: pushed by a customer with the push skill, stopping
// against the others, rolling out, falling off a ledge onto an enemy, and
// written back into its room where it was left; its rolling loop.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "LevelView.h"
#include "MinimalGame.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "PlayState.h"
#include "PropValueToNumber.h"
#include "PushableBoulder.h"
#include "Room.h"
#include "TileRoom.h"
#include "WorksTestSupport.h"

namespace {

using dumoGame::models::characters::CustomerChar;
namespace objects = dumoGame::models::objects;
using testsupport::ObjectRoom;

// A ledge at row 6 over columns 0 to 12 above the floor of rows 11 and 12.
const std::vector<std::string> kLedge = [] {
    std::vector<std::string> rows(11, std::string(24, '.'));
    rows[6] = std::string(13, '#') + std::string(11, '.');
    rows.insert(rows.end(), 2, std::string(24, '#'));
    return rows;
}();

class Boulder : public ::testing::Test {
protected:
    // The boulder on the ledge at (9, 5), the player at (5, 5).
    explicit Boulder(const std::string& customer = "James") : room("2,9,5,0", "", kLedge, 5, 5) {
        testsupport::playCustomer(room.root, customer);
        boulder = dynamic_cast<objects::GameObject2*>(room.object(1));
        testsupport::steps(room.root, 5);
    }

    CustomerChar& player() { return *room.root.player; }
    dumoGame::PlayState& play() { return *room.root.playState; }

    ObjectRoom room;
    objects::GameObject2* boulder = nullptr;
};

TEST_F(Boulder, APusherSpeedsItUpStepByStepToItsTopSpeed) {
    ASSERT_NE(boulder, nullptr);
    ASSERT_FALSE(boulder->airborne);
    const double startX = boulder->x;
    play().inputRight = true;
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return boulder->beingPushed; }, 60));
    std::vector<double> speeds;
    for (int i = 0; i < 30 && !boulder->airborne; ++i) {
        play().update();
        speeds.push_back(boulder->pushSpeed);
    }
    EXPECT_TRUE(boulder->rolling);
    EXPECT_GT(boulder->x, startX);
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_GE(speeds[i], speeds[i - 1]) << i;
    EXPECT_LE(speeds.back(), boulder->maxPushSpeed);
    EXPECT_GE(speeds.back(), 3);
    EXPECT_EQ(boulder->pushDirection, 1);
}

TEST_F(Boulder, StandingAgainstItStopsItAtOnce) {
    play().inputRight = true;
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return boulder->pushSpeed >= 2; }, 120));
    play().inputRight = false;
    player().walking = false;
    // The player still touches it, not walking: it stops.
    player().x = boulder->x + boulder->hitBox.x - 4;
    boulder->update();
    EXPECT_FALSE(boulder->rolling);
    EXPECT_EQ(boulder->pushSpeed, 0);
}

TEST_F(Boulder, LeftToItselfOnFlatGroundItRollsOutAndStops) {
    boulder->rolling = true;
    boulder->pushSpeed = 2;
    boulder->dirX = 1;
    player().x = 32;  // far from it
    std::vector<double> speeds;
    for (int i = 0; i < 30; ++i) {
        boulder->update();
        speeds.push_back(boulder->pushSpeed);
    }
    // One less every 12 steps, the first at once.
    EXPECT_EQ(speeds[0], 1);
    EXPECT_EQ(speeds[11], 1);
    EXPECT_EQ(speeds[12], 0);
    EXPECT_FALSE(boulder->rolling);
    EXPECT_EQ(boulder->rollingSound, nullptr);
}

class HeldBoulder : public Boulder {
protected:
    HeldBoulder() : Boulder("Kingsley") {}
};

TEST_F(HeldBoulder, ACustomerWithoutThePushSkillIsHeldAgainstIt) {
    const double startX = boulder->x;
    play().inputRight = true;
    testsupport::steps(room.root, 60);
    EXPECT_EQ(boulder->x, startX);
    EXPECT_FALSE(boulder->rolling);
    EXPECT_LE(player().x + player().hitBox.x + player().hitBox.width, boulder->x + boulder->hitBox.x);
}

TEST_F(Boulder, PushedOffTheLedgeItCrushesTheWalkerItFallsOn) {
    dumoGame::managers::EnemyManager& enemies = *room.root.enemyManager;
    const double id = enemies.createEnemy(16, 10, 1, 0, 1, 1, {});
    dumoGame::models::Enemy& onion = *enemies.getEnemy(id);
    onion.baseSpeed = 0;  // it waits where it stands
    play().inputRight = true;
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return boulder->airborne; }, 200));
    play().inputRight = false;
    // The onion walks in under the falling boulder.
    for (int i = 0; i < 60 && !onion.dead && boulder->airborne; ++i) {
        onion.x = boulder->x;
        play().update();
    }
    EXPECT_TRUE(onion.dead);
    EXPECT_EQ(onion.weaponsHit, std::vector<std::string>{"Boulder"});
}

TEST_F(Boulder, LeftItIsWrittenIntoItsRoomWhereItLies) {
    play().inputRight = true;
    ASSERT_TRUE(testsupport::stepUntil(room.root, [&] { return boulder->x > 10 * 32 + 16; }, 200));
    play().inputRight = false;
    const double col = boulder->col;
    const double row = boulder->row;
    room.objects().removeAllObjects();
    const auto& saved = room.root.dataManager->currentRoom->objectArray.at(0);
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(dumoGame::managers::propValueToNumber(saved[0]), 2);
    EXPECT_EQ(dumoGame::managers::propValueToNumber(saved[1]), col);
    EXPECT_EQ(dumoGame::managers::propValueToNumber(saved[2]), row);
    room.objects().spawnRoomObjects(0);
    ASSERT_NE(room.object(1), nullptr);
    EXPECT_EQ(room.object(1)->col, col);
}

// Removed, the boulder writes where it lies, unless it is broken or nobody may ride it.
TEST(BoulderRow, ItsRowIsWrittenWhileItIsWholeAndRideable) {
    ObjectRoom room("2,6,10,0");
    auto& boulder = dynamic_cast<objects::GameObject2&>(*room.object(1));
    dumoGame::data::PropRow& saved = room.root.dataManager->currentRoom->objectArray.at(0);
    const dumoGame::data::PropRow placed = saved;
    const struct {
        bool noRide;
        double health;
        const char* row;
    } cases[] = {{false, 3, "2,8,10,0"}, {false, 1, "2,8,10,0"}, {true, 3, "2,6,10,0"}, {false, 0, "2,6,10,0"}};
    EXPECT_FALSE(boulder.noRide);
    for (const auto& c : cases) {
        saved = placed;
        boulder.col = 8;
        boulder.noRide = c.noRide;
        boulder.health = c.health;
        boulder.onRemove();
        EXPECT_EQ(testsupport::rowText(saved), c.row) << "no ride " << c.noRide << ", health " << c.health;
    }
}

// A wall stands beside the top of a slope that runs down to the right from
// column 5 to column 6 onto the floor of row 11.
const std::vector<std::string> kSlopeBesideAWall = [] {
    std::vector<std::string> rows(7, std::string(24, '.'));
    rows.push_back("....#...................");
    rows.push_back("....#...................");
    rows.push_back("#####2..................");
    rows.push_back("######2.................");
    rows.insert(rows.end(), 2, std::string(24, '#'));
    return rows;
}();

std::map<std::string, std::string> filesWithTheRollingSound() {
    auto files = testsupport::minimalGameFiles();
    files["sounds/boulder.wav.wav"] = testsupport::quietWav();
    return files;
}

int rollingSoundsStarted(ObjectRoom& room) {
    int count = 0;
    for (const std::string& name : room.game.audio.takeStartedNames()) count += name == "boulder.wav";
    return count;
}

TEST(BoulderOnASlope, ItsLoopRestsAtTheSlopeEdgeAndStartsOnceItRollsPastIt) {
    ObjectRoom room("2,9,5,0", "", kLedge, 5, 5, filesWithTheRollingSound());
    auto* boulder = dynamic_cast<objects::GameObject2*>(room.object(1));
    ASSERT_NE(boulder, nullptr);
    testsupport::enterTileRoom(room.root, kSlopeBesideAWall);
    room.root.player->x = 23 * 32;
    // On the slope's top cell, clear of the wall, set rolling down it.
    boulder->x = 5 * 32 + 16;
    boulder->y = 10 * 32 - 15 - 16;
    boulder->col = 5;
    boulder->row = 9;
    boulder->slopeKind = 2;
    boulder->rolling = true;
    boulder->pushSpeed = 1;
    boulder->dirX = 1;
    rollingSoundsStarted(room);

    int edgeSteps = 0;
    for (int i = 0; i < 10 && boulder->col == 5; ++i) {
        boulder->update();
        if (boulder->col != 5) break;
        ++edgeSteps;
        EXPECT_TRUE(boulder->wallLeft) << i;
        EXPECT_EQ(rollingSoundsStarted(room), 0) << "silent beside the wall, step " << i;
    }
    EXPECT_GT(edgeSteps, 0);
    ASSERT_EQ(boulder->col, 6) << "it rolls on down the slope";
    EXPECT_FALSE(boulder->wallLeft || boulder->wallRight);
    EXPECT_GT(boulder->pushSpeed, 1) << "downhill it speeds up";
    EXPECT_GT(rollingSoundsStarted(room), 0) << "past the edge the loop starts";
}

TEST_F(Boulder, APlayingLoopFollowsTheSpeedAndStopsAtASlopeEdge) {
    struct Case {
        bool wallLeft;
        bool wallRight;
        bool stops;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.wallLeft) + std::to_string(c.wallRight));
        player().x = 32;  // far from it
        boulder->rolling = true;
        boulder->pushSpeed = boulder->dirX = 1;
        boulder->pushTimer = 1;  // no slowing down in this step
        boulder->wallLeft = c.wallLeft;
        boulder->wallRight = c.wallRight;
        // A loop that is playing: one that has not finished.
        auto loop = std::make_shared<engine::SoundChannel>();
        boulder->rollingSound = loop;
        boulder->update();
        EXPECT_EQ(boulder->pushSpeed, 1);
        EXPECT_EQ(loop->finished.load(), c.stops);
        EXPECT_EQ(boulder->rollingSound == nullptr, c.stops) << "a stopped loop is let go";
        if (!c.stops) {
            EXPECT_DOUBLE_EQ(loop->volume.load(), boulder->soundVolume() / boulder->maxPushSpeed);
            EXPECT_DOUBLE_EQ(loop->pan.load(), boulder->soundPan());
        }
    }
}

// The cannon and a resting boulder do not move, so only their own update
// stores where a blocked slope step of theirs would return to.
TEST(ObjectLastPosition, AnUpdateStoresWhereTheObjectStandsFirst) {
    ObjectRoom room("26,12,10,0|2,5,10,0");
    room.root.player->x = 23 * 32;
    for (const double id : {1.0, 2.0}) {
        dumoGame::models::GameObject* object = room.object(id);
        ASSERT_NE(object, nullptr);
        SCOPED_TRACE(object->displayName);
        object->x += 7;
        object->restoreX = object->restoreY = object->restoreSlopeKind = -1;
        const double x = object->x;
        const double y = object->y;
        object->update();
        EXPECT_EQ(object->restoreX, x);
        EXPECT_EQ(object->restoreY, y);
        EXPECT_EQ(object->restoreSlopeKind, object->slopeKind);
    }
}

}  // namespace
