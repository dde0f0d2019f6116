// Levels entered through the game root over the minimal game: the rooms set
// up from levels.xml, each room initialised once, the key names of the
// player's bindings, and a checkpoint's counters back when play begins again.

#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CheckpointData.h"
#include "DataManager.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "Room.h"
#include "TileManager.h"
#include "UserData.h"

namespace {

using dumoGame::data::DataManager;
using dumoGame::data::UserData;
using testsupport::LogCapture;

// Each test gets a game loaded anew. The root, the level data and the user data are kept as
// references, so a test changes the same objects that the game reads.
class LevelEntryTest : public ::testing::Test {
protected:
    // The files go in at construction because the game loads them there; a derived fixture that
    // needs other files has to pass them here, not in SetUp.
    explicit LevelEntryTest(const std::map<std::string, std::string>& files = testsupport::minimalGameFiles())
        : game(files) {}

    // Must stay declared first: members are initialised in order of declaration, and the
    // references below are bound through it.
    testsupport::LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    DataManager& data = *root.dataManager;
    UserData& user = *root.userData;
};

TEST_F(LevelEntryTest, StartingALevelEntersItsStartRoomOnce) {
    ASSERT_TRUE(game.loaded);
    {
        const LogCapture log;
        root.startLevel(0);
        EXPECT_TRUE(log.contains(">>>>> Setup Level Screens: 0"));
        EXPECT_TRUE(log.contains(">>>>> Normal Loading"));
        EXPECT_TRUE(log.contains("Preblit 0 bullet sheets"));
    }
    EXPECT_EQ(root.levelNumber, 0);
    EXPECT_EQ(data.levelNumber, 0);
    ASSERT_EQ(data.rooms.size(), 3u);
    EXPECT_EQ(data.currentRoom, data.rooms[0].get());
    EXPECT_TRUE(data.currentRoom->initialized);
    {
        // A capture of its own, since the start above has already logged "Preblit" and the check
        // for its absence would otherwise fail.
        const LogCapture log;
        data.initRoom(0);
        EXPECT_TRUE(log.contains("ERROR: Screen 0 is already initialized!"));
        EXPECT_FALSE(log.contains("Preblit"));
    }

    root.changeRoom(1, 0, 0, 0, 0, 0);
    EXPECT_EQ(data.currentRoomIndex, 1);
    EXPECT_EQ(data.currentRoom, data.rooms[1].get());
    // Leaving a room clears its flag, so the refusal of a second initRoom holds only while the
    // room is the entered one.
    EXPECT_FALSE(data.rooms[0]->initialized);
    EXPECT_TRUE(data.rooms[1]->initialized);
    // The tile queries answer for the room entered: its ladder.
    EXPECT_EQ(root.tileManager->getTile(1, 2, "ladder"), 1);
    EXPECT_EQ(root.tileManager->getTile(1, 3, "collision"), 1);

    // A room the level does not have leaves no level active.
    root.changeRoom(3, 0, 0, 0, 0, 0);
    EXPECT_EQ(data.currentRoom, nullptr);
    // The room left is given up even though the target, index 3 of rooms 0 to 2, does not exist.
    EXPECT_FALSE(data.rooms[1]->initialized);
}

// The same game with levels.xml altered before it is loaded: level 0 has no start room, and the
// world that other levels could fall back to is gone.
class LevelWithoutStartRoomTest : public LevelEntryTest {
protected:
    // Static because it supplies the base constructor's argument, before any member exists.
    static std::map<std::string, std::string> files() {
        auto files = testsupport::minimalGameFiles();
        std::string& levels = files["levels.xml"];
        const std::string start = "<startRoom>1</startRoom>";
        // The text must occur in the minimal game exactly as written: erase throws
        // std::out_of_range when find returns npos. Only the first occurrence goes.
        levels.erase(levels.find(start), start.size());
        // Nor a level 1 to fall back to.
        const size_t lane = levels.find("<world><worldID>2</worldID>");
        // The closing tag is searched for from the opening one, so no earlier world's end is
        // taken; 8 is the length of "</world>".
        levels.erase(lane, levels.find("</world>", lane) + 8 - lane);
        return files;
    }

    LevelWithoutStartRoomTest() : LevelEntryTest(files()) {}
};

TEST_F(LevelWithoutStartRoomTest, IsNotStarted) {
    ASSERT_TRUE(game.loaded);
    const LogCapture log;
    EXPECT_FALSE(root.startLevel(0));
    // The missing element reads as NaN, which matches no room index. The three rooms counted in
    // the message are dropped again, as the empty list below shows.
    EXPECT_TRUE(log.contains("Level 0 refused: its start room NaN is none of its 3 rooms"));
    EXPECT_TRUE(data.rooms.empty());
    EXPECT_EQ(data.currentRoom, nullptr);
    EXPECT_FALSE(log.contains("Preblit"));

    // A level without a world, and no level 1 to fall back to, or past the
    // last level: it is not started, and nothing is set up.
    EXPECT_FALSE(root.startLevel(2.5));
    EXPECT_TRUE(log.contains("Level 2.5 not started: levels.xml holds no world for it"));
    EXPECT_FALSE(root.startLevel(99));
    EXPECT_TRUE(log.contains("Level 99 not started: it does not exist: the last level is "));
    EXPECT_TRUE(data.rooms.empty());
    EXPECT_EQ(data.tileset, 0);
    EXPECT_EQ(root.levelNumber, 0);
}

TEST_F(LevelEntryTest, KeyNamesFollowThePlayersBindings) {
    const struct {
        double code;
        std::string name;
    } codes[] = {{38, "Up"}, {65, "A"}, {57, "9"}, {220, "|"}, {108, "???"}, {223, "???"},
                 {0, "???"}, {-1, "???"}, {NAN, "???"}, {65.9, "A"}, {1e300, "???"}};
    for (const auto& c : codes) {
        user.keyCodeJump = c.code;
        EXPECT_EQ(data.getKeyName("keyCodeJump"), c.name) << c.code;
    }

    // Each action reads its own binding.
    user.keyCodeLeft = 65;
    // Eight different codes, 65 to 72 for A to H, so that an action reading another's binding
    // shows the wrong letter.
    user.keyCodeRight = 66;
    user.keyCodeUp = 67;
    user.keyCodeDown = 68;
    user.keyCodeJump = 69;
    user.keyCodeAttack = 70;
    user.keyCodeDrop = 71;
    user.keyCodePause = 72;
    const struct {
        std::string action, name;
    } actions[] = {{"keyCodeLeft", "A"},   {"keyCodeRight", "B"}, {"keyCodeUp", "C"},     {"keyCodeDown", "D"},
                   {"keyCodeJump", "E"},   {"keyCodeAttack", "F"}, {"keyCodeDrop", "G"},  {"keyCodePause", "H"},
                   {"keyCodeFire", "???"}, {"", "???"}};
    for (const auto& a : actions) EXPECT_EQ(data.getKeyName(a.action), a.name) << a.action;
}

TEST_F(LevelEntryTest, PlayBeginningAgainTakesTheCheckpointsCounters) {
    root.startLevel(0);
    auto& challenges = *root.challengeManager;
    // Every counter gets its own value, so that two swapped on restoring would show: 12 coins give
    // 13, 14, 15 and 16, and a coin tally of 12 gives 6 for challenge 4. The flags are false at 12
    // coins and true at 40.
    const auto setCounters = [&](double coins, double time, double coinTally) {
        user.levelCoins = coins;
        user.levelZillas = coins + 1;
        user.levelSpecialItems = coins + 2;
        user.levelKills = coins + 3;
        user.levelLivesLost = coins + 4;
        user.levelGotHit = coins > 20;
        user.levelTouchedWater = coins > 20;
        root.playState->levelTime = time;
        challenges.setTally(0, 6, coinTally);
        challenges.setTally(0, 4, coinTally / 2);
    };
    setCounters(12, 900, 12);
    data.saveCheckpoint(2, 1);
    ASSERT_TRUE(data.checkpoint);
    // Challenges 1 to 3 of the level do not exist, 5 counts and stands at 0.
    EXPECT_EQ(data.checkpoint->tallies, (std::array<double, 6>{-1, -1, -1, 6, 0, 12}));

    // All values now differ from the snapshot, flags included, so what is read after the restart
    // can only come from the checkpoint.
    setCounters(40, 2000, 40);
    {
        const LogCapture log;
        root.startLevel(0);
        EXPECT_TRUE(log.contains(">>>>>  Use Checkpoint Data"));
        EXPECT_TRUE(log.contains("Restore progress from checkpoint"));
    }
    EXPECT_EQ(user.levelCoins, 12);
    EXPECT_EQ(user.levelZillas, 13);
    EXPECT_EQ(user.levelSpecialItems, 14);
    EXPECT_EQ(user.levelKills, 15);
    EXPECT_EQ(user.levelLivesLost, 16);
    EXPECT_FALSE(user.levelGotHit);
    EXPECT_FALSE(user.levelTouchedWater);
    EXPECT_EQ(root.playState->levelTime, 900);
    EXPECT_EQ(challenges.getTally(0, 6), 12);
    EXPECT_EQ(challenges.getTally(0, 4), 6);
    // The last two values are the arguments given to saveCheckpoint.
    EXPECT_EQ(data.currentRoom->startPoint, (std::vector<double>{0, 2, 1}));

    // Another level's play leaves the counters alone.
    setCounters(40, 2000, 40);
    // Set directly, since startLevel would reset the counters itself. The checkpoint belongs to
    // level 0, so restoring must do nothing; the counters were moved back to 40 first, or a wrong
    // restore to 12 would go unseen.
    data.levelNumber = 1;
    {
        const LogCapture log;
        data.restoreCheckpoint();
        EXPECT_FALSE(log.contains("Restore progress from checkpoint"));
    }
    EXPECT_EQ(user.levelCoins, 40);
    EXPECT_EQ(root.playState->levelTime, 2000);
    EXPECT_EQ(challenges.getTally(0, 6), 40);
}

}  // namespace
