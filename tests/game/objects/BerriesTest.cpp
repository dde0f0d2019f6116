// The berries in whole level steps over a room of 24 x 13 tiles with its
// floor at row 11: the drop berry falls with its riders some steps after the
// player stands on it, bursts and grows back; the on and off berries come
// and go on their step counts, with their warning wobble and their sounds.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Berries.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "LevelSteps.h"
#include "LevelView.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "Room.h"

namespace {

using dumoGame::models::Character;
using dumoGame::models::GameObject;
using testsupport::ObjectRoom;
using testsupport::playSteps;
using testsupport::stepUntil;
namespace objects = dumoGame::models::objects;

constexpr double kTile = 32;

bool startsWith(const std::vector<std::string>& names, const std::string& stem) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(stem, 0) == 0; });
}

// Stood on by the player, the berry waits 20 steps, falls with the player on
// it, bursts on the floor throwing the player up, then grows back at home:
// not a platform while it grows, a platform again once grown.
TEST(Berries, ADropBerryFallsWithThePlayerBurstsAndGrowsBack) {
    ObjectRoom room("14,8,5,0");
    auto& berry = dynamic_cast<objects::GameObject14&>(*room.object(1));
    auto& player = *room.root.player;
    testsupport::soundsStarted(room.game);

    testsupport::dropOnto(player, berry);
    playSteps(room.root, 1);
    ASSERT_EQ(player.ridingObject, &berry);
    EXPECT_TRUE(berry.stoodOn);
    const std::vector<std::string> landing = testsupport::soundsStarted(room.game);
    EXPECT_TRUE(startsWith(landing, "dropberry_step")) << landing.size();
    playSteps(room.root, 1);
    EXPECT_EQ(berry.frame, 17) << "it stands";

    const int waited = stepUntil(room.root, [&] { return berry.airborne; });
    EXPECT_EQ(waited + 2, 20) << "it drops on the 20th step, the landing's the first";
    EXPECT_TRUE(startsWith(testsupport::soundsStarted(room.game), "dropberry_drop"));
    while (berry.airborne) {
        const double top = berry.y - berry.anchorY + berry.topSurfaceOffset;
        ASSERT_EQ(player.ridingObject, &berry);
        EXPECT_EQ(player.y + player.feetOffset, top);
        playSteps(room.root, 1);
    }
    EXPECT_TRUE(berry.splatting);
    EXPECT_FALSE(berry.isPlatform);
    EXPECT_FALSE(player.riding);
    EXPECT_TRUE(player.airborne) << "thrown up";
    const std::vector<std::string> burst = testsupport::soundsStarted(room.game);
    EXPECT_NE(std::find(burst.begin(), burst.end(), "watersplash.wav"), burst.end());

    stepUntil(room.root, [&] { return berry.refilling; });
    EXPECT_EQ(berry.y, kTile * 5 + kTile / 2) << "home again";
    EXPECT_FALSE(berry.isPlatform);
    stepUntil(room.root, [&] { return !berry.refilling; });
    EXPECT_TRUE(berry.isPlatform);
    EXPECT_FALSE(berry.stoodOn);
    playSteps(room.root, 2);
    EXPECT_GE(berry.frame, 9) << "hanging";
    EXPECT_LE(berry.frame, 16);
}

// Any character may ride a drop berry, but only the player starts its count;
// only the player's first landing sounds a step until it has left again.
TEST(Berries, OnlyThePlayerStartsTheDropAndSoundsItsFirstStep) {
    ObjectRoom room("14,8,5,0");
    auto& berry = dynamic_cast<objects::GameObject14&>(*room.object(1));
    auto& player = *room.root.player;
    Character other(&room.root);
    testsupport::soundsStarted(room.game);
    berry.onRiderLand(&other);
    EXPECT_EQ(other.ridingObject, &berry);
    EXPECT_FALSE(berry.stoodOn);
    EXPECT_TRUE(testsupport::soundsStarted(room.game).empty());

    const struct {
        bool leaveFirst;
        bool sounds;
    } landings[] = {{false, true}, {false, false}, {true, true}};
    for (const auto& landing : landings) {
        if (landing.leaveFirst) berry.onRiderLeave(&player);
        berry.onRiderLand(&player);
        EXPECT_EQ(startsWith(testsupport::soundsStarted(room.game), "dropberry_step"), landing.sounds);
        EXPECT_TRUE(berry.stoodOn);
    }
    berry.onRiderLeave(&other);
}

// A drop berry over a pit bursts below the room's last row.
TEST(Berries, ADropBerryBurstsBelowTheRoomWithoutLanding) {
    std::vector<std::string> picture = testsupport::kObjectField;
    for (int row = 11; row <= 12; ++row) picture[size_t(row)].replace(6, 4, "....");
    ObjectRoom room("14,8,5,0", "", picture);
    auto& berry = dynamic_cast<objects::GameObject14&>(*room.object(1));
    berry.stoodOn = true;
    berry.dropTimer = berry.dropDelay - 1;
    stepUntil(room.root, [&] { return berry.splatting; });
    EXPECT_TRUE(berry.splatting);
    EXPECT_GE(berry.row, 13);
}

// A rider that a tile holds back as the berry falls is thrown off with a
// vertical speed of -6 instead of being pushed into the tile.
TEST(Berries, ARiderHeldByATileIsThrownOffTheFallingBerry) {
    std::vector<std::string> picture = testsupport::kObjectField;
    picture[7][9] = '#';
    ObjectRoom room("14,8,5,0", "", picture);
    auto& berry = dynamic_cast<objects::GameObject14&>(*room.object(1));
    auto& player = *room.root.player;
    testsupport::dropOnto(player, berry);
    playSteps(room.root, 1);
    ASSERT_EQ(player.ridingObject, &berry);
    // The rider stands at the berry's right edge, its right foot over the tile at (9, 7).
    player.x = berry.x + 18;
    stepUntil(room.root, [&] { return berry.airborne; });
    stepUntil(room.root, [&] { return !player.riding; }, 20);
    EXPECT_FALSE(player.riding);
    EXPECT_TRUE(player.airborne);
    EXPECT_EQ(player.vy, -6);
    EXPECT_TRUE(berry.riders.empty());
    EXPECT_TRUE(berry.airborne) << "the berry falls on alone";
    EXPECT_LE(player.y + player.feetOffset, 7 * kTile) << "not pushed into the tile";
}

// The wobble of the last 20 active steps: from step 10 of 30, from the start
// when the active time is 20 or less.
TEST(Berries, AnOnBerryWobblesInItsLast20ActiveSteps) {
    ObjectRoom room("15,6,6,0,1,30,30");
    auto& berry = dynamic_cast<objects::GameObject15&>(*room.object(1));
    const struct {
        double activeFrames;
        double timer;
        const char* cycle;
    } cases[] = {{30, 0, "active"}, {30, 9, "active"}, {30, 10, "almost"}, {30, 29, "almost"},
                 {20, 0, "almost"}, {12, 0, "almost"}};
    for (const auto& c : cases) {
        berry.activeFrames = c.activeFrames;
        berry.stateTimer = c.timer;
        EXPECT_EQ(berry.currentCycle().name, c.cycle) << c.activeFrames << " at " << c.timer;
    }
}

// An on berry's life in steps: active, two steps going, inactive (riders
// fall through), three steps coming (no riders), active with its sound.
TEST(Berries, OnAndOffBerriesComeAndGoOnTheirTimes) {
    const struct {
        const char* row;
        const char* sound;
    } berries[] = {{"15,6,6,0,1,30,40", "blue_berry.wav"}, {"16,6,6,0,1,30,40", "orange_berry.wav"}};
    for (const auto& b : berries) {
        ObjectRoom room(b.row);
        auto& berry = dynamic_cast<objects::GameObject15&>(*room.object(1));
        auto& player = *room.root.player;
        testsupport::dropOnto(player, berry);
        playSteps(room.root, 1);
        ASSERT_EQ(player.ridingObject, &berry) << b.row;
        EXPECT_EQ(stepUntil(room.root, [&] { return berry.deactivating; }) + 1, 30) << b.row;
        playSteps(room.root, 1);
        EXPECT_EQ(player.ridingObject, &berry) << b.row << ": still carried while it goes";
        EXPECT_LE(stepUntil(room.root, [&] { return berry.inactive; }), 2);
        playSteps(room.root, 1);
        EXPECT_FALSE(player.riding) << b.row << ": it falls through";

        EXPECT_EQ(stepUntil(room.root, [&] { return berry.activating; }) + 1, 40) << b.row;
        testsupport::dropOnto(player, berry);
        playSteps(room.root, 1);
        EXPECT_FALSE(player.riding) << b.row << ": a berry coming back takes no rider";
        testsupport::soundsStarted(room.game);
        EXPECT_LE(stepUntil(room.root, [&] { return berry.active; }), 3);
        const std::vector<std::string> sounds = testsupport::soundsStarted(room.game);
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), b.sound), sounds.end()) << b.row;
        EXPECT_EQ(berry.stateTimer, 0);
    }
}

// What an on berry carries: a body over it whose edge may touch its side,
// on a slope too, while it is not gone and not one nobody may ride.
TEST(Berries, AnOnBerryCarriesWhatStandsOverItWhileItIsThere) {
    ObjectRoom room("15,6,6,0,1,30,40");
    GameObject& berry = *room.object(1);
    ASSERT_EQ(berry.x, 208);  // its sides at 188 and 228
    const struct {
        const char* what;
        double x;
        double vy;
        double slopeKind;
        bool deactivating;
        bool inactive;
        bool noRide;
        bool carried;
    } cases[] = {
        {"over the middle", 208, 0, 0, false, false, false, true},
        {"its edge on the left side", 173, 0, 0, false, false, false, true},
        {"past the left side", 172, 0, 0, false, false, false, false},
        {"its edge on the right side", 243, 0, 0, false, false, false, true},
        {"past the right side", 244, 0, 0, false, false, false, false},
        {"rising", 208, -2, 0, false, false, false, false},
        {"on a slope", 208, 0, 3, false, false, false, true},
        {"while it goes", 208, 0, 0, true, false, false, true},
        {"once it is gone", 208, 0, 0, false, true, false, false},
        {"when nobody may ride it", 208, 0, 0, false, false, true, false},
    };
    EXPECT_FALSE(berry.noRide);
    for (const auto& c : cases) {
        Character rider(&room.root);
        berry.active = true;
        berry.deactivating = berry.inactive = berry.noRide = false;
        testsupport::dropOnto(rider, berry);
        berry.onRiderLand(&rider);
        ASSERT_EQ(rider.ridingObject, &berry) << c.what;
        rider.x = c.x;
        rider.vy = c.vy;
        rider.airborne = c.vy < 0;
        rider.slopeKind = c.slopeKind;
        berry.active = !c.deactivating && !c.inactive;
        berry.deactivating = c.deactivating;
        berry.inactive = c.inactive;
        berry.noRide = c.noRide;
        EXPECT_EQ(berry.carriesRider(&rider), c.carried) << c.what;
        EXPECT_EQ(rider.ridingObject, c.carried ? &berry : nullptr) << c.what;
        berry.onRiderLeave(&rider);
    }
}

// A berry that becomes active out of view makes no sound.
TEST(Berries, ABerryOutOfViewComesBackSilently) {
    ObjectRoom room("15,6,6,0,0,30,5");
    auto& berry = *room.object(1);
    berry.col = room.root.levelView->lastCol + 2;
    testsupport::soundsStarted(room.game);
    stepUntil(room.root, [&] { return berry.active; });
    const std::vector<std::string> sounds = testsupport::soundsStarted(room.game);
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "blue_berry.wav"), sounds.end());
}

// The row written back is the level's: the starting state, the two times
// and the timer's start, whatever the berry is doing when it leaves.
TEST(Berries, AnOnBerryLeavesItsRowAsTheLevelGaveIt) {
    ObjectRoom room("15,6,6,0,1,30,40,7");
    auto& berry = *room.object(1);
    EXPECT_EQ(dynamic_cast<objects::GameObject15&>(berry).stateTimer, 7);
    stepUntil(room.root, [&] { return berry.inactive; });
    room.objects().removeAllObjects();
    EXPECT_EQ(testsupport::rowText(room.root.dataManager->currentRoom->objectArray[0]), "15,6,6,0,1,30,40,7");
}

}  // namespace
