// The blimps in whole level steps over a room of 24 x 13 tiles with its floor
// at row 11: static blimps settle on a target row after their delay and puff
// dust when removed; horizontal and vertical ones wait for the player and
// carry it between their bounds, across their turns; the large horizontal
// one first travels to a start column of its own; circular ones keep
// circling; dropping ones sink under the player and rise back.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Berries.h"
#include "Blimps.h"
#include "CustomerChar.h"
#include "Effect.h"
#include "EffectGame.h"
#include "EffectManager.h"
#include "Environment.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelSteps.h"
#include "LevelView.h"
#include "ObjectManager.h"
#include "Numbers.h"
#include "ObjectRoom.h"
#include "PropValue.h"
#include "SwitchAndDoor.h"

namespace {

using dumoGame::data::PropValue;
using dumoGame::models::GameObject;
using testsupport::ObjectRoom;
using testsupport::playSteps;
using testsupport::stepUntil;
namespace objects = dumoGame::models::objects;

constexpr double kBlimpTile = 32;

double centreOf(double tile) { return kBlimpTile * tile + kBlimpTile / 2; }

// The player, dropped on the object, stands on it after one step.
void board(ObjectRoom& room, GameObject& object) {
    testsupport::dropOnto(*room.root.player, object);
    playSteps(room.root, 1);
    ASSERT_EQ(room.root.player->ridingObject, &object);
}

// The player leaves whatever it rides for the floor at column 1.
void leave(ObjectRoom& room) {
    auto& player = *room.root.player;
    player.leaveRidingObject();
    player.x = player.prevX = centreOf(1);
    player.y = player.prevY = 11 * kBlimpTile - player.feetOffset;
    player.col = 1;
    player.row = 10;
}

// The settle delay is ceil(14 r) of the game's next random number, whatever
// the column; only a blimp placed at column 18 starts at once.
TEST(Blimps, AStaticBlimpWaitsItsRandomDelayThenSettlesOnItsTargetRow) {
    const testsupport::ScopedEnv seed("DK_SEED", "11");
    for (const double type : {4.0, 5.0}) {
        std::unique_ptr<GameObject> made = ObjectRoom("").objects().makeObject(type);
        auto& blimp = dynamic_cast<objects::StaticBlimp&>(*made);
        blimp.init();
        const std::vector<double> next = testsupport::upcomingRandoms(0, 1);
        blimp.setParams({PropValue(1.0), PropValue(6.0)});
        EXPECT_EQ(blimp.settleDelay, std::ceil(14 * next[0])) << type;
        EXPECT_TRUE(blimp.settling && blimp.removalPuff) << type;
        EXPECT_EQ(blimp.targetRow, 6);
    }

    const struct {
        double col;
        bool atOnce;
    } cases[] = {{18, true}, {5, false}};
    for (const auto& c : cases) {
        dumoGame::reseedGameRandom();
        ObjectRoom room("4," + engine::numberToString(c.col) + ",2,0,0,6");
        auto& blimp = dynamic_cast<objects::StaticBlimp&>(*room.object(1));
        if (c.atOnce) {
            EXPECT_EQ(blimp.settleDelay, 0);
        } else {
            EXPECT_GE(blimp.settleDelay, 1);
            EXPECT_LE(blimp.settleDelay, 14);
        }
        // It stays where it was placed, bob and all, until its delay has passed.
        const int waited = stepUntil(room.root, [&] { return blimp.y != centreOf(2); });
        EXPECT_EQ(waited, std::max(1, int(blimp.settleDelay))) << c.col;

        // A sixth of the way each step, then onto the row's centre once within 2 px.
        for (int i = 0; i < 100 && blimp.settling; ++i) {
            const double previous = blimp.y;
            playSteps(room.root, 1);
            if (blimp.settling) EXPECT_DOUBLE_EQ(blimp.y, previous + (centreOf(6) - previous) / 6);
            else EXPECT_LE(centreOf(6) - previous, 2);
        }
        EXPECT_FALSE(blimp.settling);
        EXPECT_EQ(blimp.y, centreOf(6));
        EXPECT_EQ(blimp.spawnY, centreOf(6));
        EXPECT_EQ(blimp.row, 6);
        // From then on it bobs around the target, on whole pixels.
        for (int i = 0; i < 40; ++i) {
            playSteps(room.root, 1);
            EXPECT_LE(std::fabs(blimp.y - centreOf(6)), 6);
            EXPECT_EQ(blimp.y, std::round(blimp.y));
        }
    }
}

// The same seed makes the same delays.
TEST(Blimps, AStaticBlimpsDelayRepeatsWithTheSeed) {
    const testsupport::ScopedEnv seed("DK_SEED", "3");
    std::vector<double> delays;
    for (int run = 0; run < 2; ++run) {
        dumoGame::reseedGameRandom();
        ObjectRoom room("4,3,2,0,0,6|5,7,2,0,0,6|5,11,2,0,0,6");
        for (double id = 1; id <= 3; ++id)
            delays.push_back(dynamic_cast<objects::StaticBlimp&>(*room.object(id)).settleDelay);
    }
    EXPECT_EQ(std::vector<double>(delays.begin(), delays.begin() + 3),
              std::vector<double>(delays.begin() + 3, delays.end()));
}

// Removed with its puff flag, a static blimp lets its riders go and puffs
// three clouds below itself; without it, nothing.
TEST(Blimps, AStaticBlimpRemovedWithItsPuffLetsGoAndPuffsDust) {
    for (const bool puff : {true, false}) {
        ObjectRoom room(puff ? "4,6,6,0,1" : "4,6,6,0,0");
        GameObject& blimp = *room.object(1);
        board(room, blimp);
        const double x = blimp.x;
        const double y = blimp.y;
        const size_t before = room.root.effectManager->liveList.size();
        room.objects().removeObject(1, false);
        EXPECT_FALSE(room.root.player->riding);
        EXPECT_EQ(room.root.player->ridingObject, nullptr);
        std::vector<std::string> dust;
        for (size_t i = before; i < room.root.effectManager->liveList.size(); ++i) {
            const dumoGame::models::Effect* effect = room.root.effectManager->liveList[i];
            dust.push_back(effect->className + " " + effect->label + " " + engine::numberToString(effect->x - x) + "," +
                           engine::numberToString(effect->y - y));
        }
        const std::vector<std::string> expected =
            puff ? std::vector<std::string>{"DustEffect anim -8,32", "DustEffect anim 0,16", "DustEffect anim 8,32"}
                 : std::vector<std::string>{};
        EXPECT_EQ(dust, expected) << puff;
    }
}

// Shows "normal" until a rider lands, "startstand" once, then "stand"; the
// rider gone, "stopstand" once, then "normal" again.
TEST(Blimps, ABlimpStandsUpForItsRiderAndSettlesBackWhenItLeaves) {
    ObjectRoom room("4,6,6,0");
    auto& blimp = dynamic_cast<objects::Blimp&>(*room.object(1));
    std::vector<double> frames;
    const auto record = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            playSteps(room.root, 1);
            frames.push_back(blimp.frame);
        }
    };
    record(2);
    board(room, blimp);
    frames.push_back(blimp.frame);
    record(4);
    leave(room);
    record(5);
    EXPECT_EQ(frames, (std::vector<double>{0, 0, 4, 5, 6, 6, 7, 11, 12, 13, 13, 0}));
    EXPECT_FALSE(blimp.standing);
}

// Waiting for the player, a horizontal blimp only bobs; boarded, it travels
// to its end column and back, carrying the player at the same place on its
// deck across the turn; left, it stops once it is back in its start column.
TEST(Blimps, AHorizontalBlimpCarriesThePlayerAcrossItsTurnAndRestsAtItsStart) {
    for (const char* row : {"6,4,5,0,1,10", "7,4,5,0,1,10"}) {
        ObjectRoom room(row);
        auto& blimp = dynamic_cast<objects::TravellingBlimp&>(*room.object(1));
        auto& player = *room.root.player;
        playSteps(room.root, 20);
        EXPECT_EQ(blimp.x, centreOf(4)) << row << ": waits for the player";
        EXPECT_FALSE(blimp.moving);

        board(room, blimp);
        const double onDeck = player.x - blimp.x;
        double farthest = blimp.x;
        bool turned = false;
        for (int i = 0; i < 80; ++i) {
            playSteps(room.root, 1);
            farthest = std::max(farthest, blimp.x);
            turned = turned || blimp.dirX == -1;
            ASSERT_EQ(player.ridingObject, &blimp) << row << " step " << i;
            EXPECT_EQ(player.x - blimp.x, onDeck) << row << " step " << i;
            EXPECT_EQ(player.y + player.feetOffset, blimp.y - blimp.anchorY + 32) << row << " step " << i;
        }
        EXPECT_TRUE(turned) << row;
        EXPECT_EQ(farthest, centreOf(10)) << row << ": it turns at its end column's centre";

        leave(room);
        stepUntil(room.root, [&] { return !blimp.moving; });
        EXPECT_EQ(blimp.col, 4) << row;
        const double restX = blimp.x;
        playSteps(room.root, 20);
        EXPECT_EQ(blimp.x, restX) << row << ": it rests until boarded again";
    }
}

// With keep start, the large horizontal blimp first travels to its own start
// column, through a wall and with no bounds, then keeps between start and end.
TEST(Blimps, ALargeHorizontalBlimpTravelsToItsOwnStartFirst) {
    std::vector<std::string> picture = testsupport::kObjectField;
    for (int row = 3; row <= 7; ++row) picture[size_t(row)][7] = '#';
    ObjectRoom room("6,3,5,0,0,12,1,9", "", picture);
    auto& blimp = dynamic_cast<objects::GameObject6&>(*room.object(1));
    EXPECT_TRUE(blimp.approachingStart);
    EXPECT_EQ(blimp.startPosition, 9);
    bool crossedWall = false;
    stepUntil(room.root, [&] {
        crossedWall = crossedWall || blimp.col == 7;
        return !blimp.approachingStart;
    });
    EXPECT_TRUE(crossedWall);
    EXPECT_EQ(blimp.col, 9);
    // From its first turn on it keeps between the two centres.
    stepUntil(room.root, [&] { return blimp.dirX == -1; });
    double low = blimp.x;
    double high = blimp.x;
    for (int i = 0; i < 200; ++i) {
        playSteps(room.root, 1);
        low = std::min(low, blimp.x);
        high = std::max(high, blimp.x);
    }
    EXPECT_EQ(high, centreOf(12));
    EXPECT_EQ(low, centreOf(9));
}

// A vertical blimp travels between its rows, its rider's feet on its deck.
TEST(Blimps, AVerticalBlimpCarriesItsRiderUpAndDown) {
    ObjectRoom room("8,10,3,0,0,7");
    GameObject& blimp = *room.object(1);
    auto& player = *room.root.player;
    board(room, blimp);
    double low = blimp.y;
    double high = blimp.y;
    for (int i = 0; i < 150; ++i) {
        playSteps(room.root, 1);
        low = std::min(low, blimp.y);
        high = std::max(high, blimp.y);
        ASSERT_EQ(player.ridingObject, &blimp) << i;
        EXPECT_EQ(player.y + player.feetOffset, blimp.y - blimp.anchorY + 32) << i;
        EXPECT_EQ(player.x, blimp.x) << i;
    }
    EXPECT_EQ(high, centreOf(7));
    EXPECT_LE(low, centreOf(3));
}

// A circular blimp stands at its start angle on its circle until boarded,
// then goes round its pivot for good, carrying its rider with its steps.
TEST(Blimps, ACircularBlimpKeepsCirclingAfterThePlayerHasLeft) {
    ObjectRoom room("10,10,5,0,1,2,1,90");
    auto& blimp = dynamic_cast<objects::CircularBlimp&>(*room.object(1));
    auto& player = *room.root.player;
    EXPECT_EQ(blimp.pivotX, centreOf(10));
    EXPECT_EQ(blimp.pivotY, centreOf(5));
    playSteps(room.root, 10);
    EXPECT_EQ(blimp.x, blimp.pivotX) << "the start angle of 90 degrees: straight below";
    EXPECT_EQ(blimp.y, blimp.pivotY + 64);

    board(room, blimp);
    const double onDeck = player.x - blimp.x;
    for (int i = 0; i < 30; ++i) {
        playSteps(room.root, 1);
        EXPECT_NEAR(std::hypot(blimp.x - blimp.pivotX, blimp.y - blimp.pivotY), 64, 1) << i;
        EXPECT_EQ(player.x - blimp.x, onDeck) << i;
    }
    leave(room);
    const double counter = blimp.angleCounter;
    playSteps(room.root, 30);
    EXPECT_EQ(blimp.angleCounter, counter + 30);
    EXPECT_TRUE(blimp.moving);
}

// A dropping blimp sinks under the player, one pixel a step faster every
// third level frame up to three, stops on its target row, and once the
// player has left rises back to its start row and bobs there again.
TEST(Blimps, ADroppingBlimpSinksUnderThePlayerAndRisesBack) {
    ObjectRoom room("12,10,4,0,9");
    GameObject& blimp = *room.object(1);
    board(room, blimp);
    std::vector<double> descent;
    double previous = blimp.y;
    while (descent.size() < 80 && blimp.y < centreOf(9)) {
        playSteps(room.root, 1);
        descent.push_back(blimp.y - previous);
        previous = blimp.y;
    }
    // The last step stops on the row's centre.
    ASSERT_GE(descent.size(), 3u);
    for (size_t i = 1; i + 1 < descent.size(); ++i) EXPECT_GE(descent[i], descent[i - 1]) << i;
    EXPECT_EQ(descent[descent.size() - 2], 3);
    EXPECT_EQ(*std::max_element(descent.begin(), descent.end()), 3);
    EXPECT_EQ(blimp.y, centreOf(9));
    playSteps(room.root, 5);
    EXPECT_EQ(blimp.y, centreOf(9)) << "it stays down while the player stands on it";

    leave(room);
    stepUntil(room.root, [&] { return blimp.y == centreOf(4); });
    EXPECT_EQ(blimp.y, centreOf(4));
    playSteps(room.root, 10);
    EXPECT_NE(blimp.y, centreOf(4)) << "it bobs again";
    EXPECT_LE(std::fabs(blimp.y - centreOf(4)), 6);
}

// The blimps' screen test looks at columns only: four beyond the view's on
// either side, whatever the row.
TEST(Blimps, ABlimpIsOnScreenByItsColumnAlone) {
    ObjectRoom room("4,6,6,0");
    GameObject& blimp = *room.object(1);
    const dumoGame::LevelView& view = *room.root.levelView;
    const struct {
        double col;
        double row;
        bool onScreen;
    } cases[] = {
        {view.firstCol, -40, true},     {view.lastCol + 3, 90, true},  {view.lastCol + 4, 5, false},
        {view.firstCol - 3, 5, true},   {view.firstCol - 4, 5, false},
    };
    for (const auto& c : cases) {
        blimp.col = c.col;
        blimp.row = c.row;
        EXPECT_EQ(blimp.isOnScreen(), c.onScreen) << c.col << "," << c.row;
    }
}

// A sheet frame outside an object's table of top depths (a cycle that shows
// it, or NaN) leaves the top where it was, and the riders with it.
TEST(Blimps, AFrameOutsideTheTableOfTopsKeepsTheTopWhereItWas) {
    // A blimp, a pressed switch, a drop berry and an on berry that stays on.
    ObjectRoom room("4,4,6,0|17,9,10,0,0|14,14,6,0|15,19,6,0,1,500,30");
    for (double id = 1; id <= 4; ++id) {
        GameObject& object = *room.object(id);
        playSteps(room.root, 1);
        const double top = object.topSurfaceOffset;
        ASSERT_GT(top, 0) << id;
        for (const double frame : {99.0, double(NAN)}) {
            const dumoGame::models::AnimDef odd("odd", 1, 0, 0, std::vector<double>{frame});
            if (auto* blimp = dynamic_cast<objects::Blimp*>(&object)) blimp->normalCycle = odd;
            if (auto* berry = dynamic_cast<objects::GameObject14*>(&object)) berry->hangCycle = odd;
            if (id == 2) object.inactiveCycle = odd;
            if (id == 4) object.activeCycle = odd;
            object.cycleName.clear();
            playSteps(room.root, 2);
            EXPECT_TRUE(object.frame == 99 || std::isnan(object.frame)) << id;
            EXPECT_EQ(object.topSurfaceOffset, top) << id << " at frame " << frame;
        }
    }
}

}  // namespace
