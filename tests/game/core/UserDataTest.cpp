// The user data's own bookkeeping, without a game around it: the lists, the
// counters, outfits, training flags and key bindings.
#include "UserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "Json.h"
#include "NumberLists.h"
#include "Paths.h"
#include "SaveFile.h"
#include "TestValues.h"

using dumoGame::data::UserData;
using List = std::vector<double>;

namespace {

using testsupport::kNaN;

}  // namespace

// An index is cut to a whole number, so 1.9 reads entry 1, which is 6, while 2.0 is already one
// past the two entries. NaN and 1e300 are tried as well because converting either to an integer
// type is undefined in C++, so the range has to be checked before the conversion.
TEST(NumberLists, ReadOutsideGivesZeroAndWritesGrowWithZerosUpToTheCap) {
    List list{5, 6};
    EXPECT_EQ(dumoGame::data::numberAt(list, 1.9), 6);
    for (const double outside : {-1.0, 2.0, kNaN, 1e300})
        EXPECT_EQ(dumoGame::data::numberAt(list, outside), 0) << outside;

    // Writing entry 4 of a two-entry list fills entries 2 and 3 with zeros on the way.
    dumoGame::data::setNumberAt(list, 4, 9);
    EXPECT_EQ(list, (List{5, 6, 0, 0, 9}));
    // A refused write must leave the list at its five entries. 65536 is the smallest whole index
    // refused; without the cap, 1e12 would ask for a list of that length.
    for (const double refused : {-1.0, kNaN, 65536.0, 1e12, std::numeric_limits<double>::infinity()}) {
        dumoGame::data::setNumberAt(list, refused, 7);
        EXPECT_EQ(list.size(), 5u) << refused;
    }
    // The last index under the cap: the list jumps from 5 to 65536 entries and the 1 lands at its
    // end.
    dumoGame::data::setNumberAt(list, 65535, 1);
    EXPECT_EQ(list.size(), 65536u);
    EXPECT_EQ(list.back(), 1);
}

// Losses and gains go through the same call. Taking 1 from 0 gives -1 and a false result, adding 2
// gives 1 and a true one. The gain leaves levelLivesLost at 1, so winning lives back does not undo
// a recorded loss.
TEST(UserDataCounters, LivesCountLossesOnly) {
    UserData user(nullptr);
    user.totalLives = 0;
    EXPECT_FALSE(user.addLives(-1));
    EXPECT_EQ(user.totalLives, -1);
    EXPECT_EQ(user.levelLivesLost, 1);
    EXPECT_TRUE(user.addLives(2));
    EXPECT_EQ(user.totalLives, 1);
    EXPECT_EQ(user.levelLivesLost, 1);
    user.startingLives = 5;
    user.resetLives();
    EXPECT_EQ(user.totalLives, 5);
}

TEST(UserDataCounters, LevelCountersResetAndKillsCountPerType) {
    UserData user(nullptr);
    // Three slots cover the types 0 to 2. The kills of type 7 and NaN raise levelKills to 3 but
    // neither grow this list nor touch its entries, so it ends as 0, 0, 1.
    user.enemyKills.assign(3, 0);
    user.addScore(50);
    user.addCoins(2);
    user.addSpecialItem(1);
    user.addZillaDefeat(1);
    user.recordEnemyKill(2, "spatula", "onion");
    user.recordEnemyKill(7, "spatula", "onion");  // only counts for the level
    user.recordEnemyKill(kNaN, "none", "");
    // These fields are set away from their resting values so that the reset further down has
    // something to undo.
    user.levelGotHit = true;
    user.levelTouchedWater = true;
    user.levelRescuedCustomer = 4;
    user.rescuedWasUnlocked = true;
    EXPECT_EQ(user.levelScore, 50);
    EXPECT_EQ(user.levelCoins, 2);
    EXPECT_EQ(user.levelSpecialItems, 1);
    EXPECT_EQ(user.levelZillas, 1);
    EXPECT_EQ(user.levelKills, 3);
    EXPECT_EQ(user.enemyKills, (List{0, 0, 1}));
    EXPECT_EQ(user.getEnemyKills(2), 1);
    EXPECT_EQ(user.getEnemyKills(9), 0);

    user.resetLevelStats();
    EXPECT_EQ(user.levelScore + user.levelCoins + user.levelSpecialItems + user.levelZillas + user.levelKills, 0);
    EXPECT_FALSE(user.levelGotHit);
    EXPECT_FALSE(user.levelTouchedWater);
    // The resting value is -1 because 0 is the index of a customer in the customer lists.
    EXPECT_EQ(user.levelRescuedCustomer, -1);
    EXPECT_TRUE(user.rescuedWasUnlocked);  // not a level counter
}

// The world picks the row directly, while challenges are numbered from one: number 2 of world 9
// sets entry 1 of row 9. Marking and paying are independent, so challenge 0, world 12 and number
// 1e9 mark nothing and still earn the coin.
TEST(UserDataChallenges, CompletingMarksTheEntryAndEarnsAWarpCoinOutsideWorldNine) {
    const struct {
        const char* name;
        double world, number;
        dumoGame::data::NumberRows rowsAfter;
        double coins;
    } cases[] = {
        {"world 9 earns no coin", 9, 2, {{}, {}, {}, {}, {0, 0, 0}, {}, {}, {}, {}, {0, 1}}, 0},
        {"challenge 0 marks nothing", 3, 0, {{}, {}, {}, {}, {0, 0, 0}, {}, {}, {}, {}, {}}, 1},
        {"a short row grows", 4, 6, {{}, {}, {}, {}, {0, 0, 0, 0, 0, 1}, {}, {}, {}, {}, {}}, 1},
        {"a world without a row marks nothing", 12, 1, {{}, {}, {}, {}, {0, 0, 0}, {}, {}, {}, {}, {}}, 1},
        {"a number past the cap marks nothing", 4, 1e9, {{}, {}, {}, {}, {0, 0, 0}, {}, {}, {}, {}, {}}, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        UserData user(nullptr);
        user.challengesCompleted = {{}, {}, {}, {}, {0, 0, 0}, {}, {}, {}, {}, {}};
        // Starting from one coin shows that the total is added to, while levelWarpCoins holds just
        // what this level earned.
        user.warpCoins = 1;
        user.completeChallenge(test.world, test.number);
        EXPECT_EQ(user.challengesCompleted, test.rowsAfter);
        EXPECT_EQ(user.warpCoins, 1 + test.coins);
        EXPECT_EQ(user.levelWarpCoins, test.coins);
    }
}

// A value of 2 does not count as completed or earned. The rows hold 1, 0, 1 and 2, 1, which makes
// three completed challenges, and the medals 1, 1, 0, 2 make two.
TEST(UserDataChallenges, CountsAndLookUpsSeeOnlyEntriesOfOne) {
    UserData user(nullptr);
    user.challengesCompleted = {{1, 0, 1}, {}, {2, 1}};
    user.medalsEarned = {1, 1, 0, 2};
    user.customersUnlocked = {1, 1, 0, 1};
    EXPECT_EQ(user.countChallengesCompleted(), 3);
    EXPECT_TRUE(user.isChallengeCompleted(0, 3));
    EXPECT_FALSE(user.isChallengeCompleted(0, 2));
    EXPECT_FALSE(user.isChallengeCompleted(2, 1));
    EXPECT_FALSE(user.isChallengeCompleted(5, 1));
    // Challenge 0 would be entry -1, which has to read as not completed.
    EXPECT_FALSE(user.isChallengeCompleted(0, 0));
    EXPECT_EQ(user.countMedals(), 2);
    EXPECT_FALSE(user.hasMedal(3));
    // Earning a medal past the end grows the list, here from 4 to 7 entries. Unlocking a customer
    // past the end does not.
    user.earnMedal(6);
    EXPECT_TRUE(user.hasMedal(6));
    EXPECT_EQ(user.medalsEarned.size(), 7u);
    EXPECT_EQ(user.countCustomersUnlocked(), 3);

    user.unlockCustomer(2);
    user.unlockCustomer(40);  // outside the list: nothing
    EXPECT_EQ(user.customersUnlocked, (List{1, 1, 1, 1}));
}

// Outfits are indexed from zero and styles from one: with 1, 0, 1, 0 the last owned index is 2, so
// the style is 3, and the gap at index 1 does not matter. Owning none, owning just the first and
// an unknown customer all give style 1.
TEST(UserDataOutfits, StyleIsOneAfterTheLastOwnedOutfit) {
    UserData user(nullptr);
    user.customerOutfits = {{1, 0, 1, 0}, {1, 1}, {1}, {0, 0, 0}};
    user.customersUnlocked = {1, 1, 1, 0};
    const double styles[] = {3, 2, 1, 1};
    for (size_t i = 0; i < std::size(styles); ++i) EXPECT_EQ(user.getOutfitStyle(double(i)), styles[i]) << i;
    EXPECT_EQ(user.getOutfitStyle(9), 1);
    EXPECT_EQ(user.getOutfitStyle(kNaN), 1);

    EXPECT_TRUE(user.ownsOutfit(0, 2));
    EXPECT_FALSE(user.ownsOutfit(0, 1));
    EXPECT_FALSE(user.ownsOutfit(0, 9));
    user.customerOutfits[3][1] = 1;
    EXPECT_FALSE(user.ownsOutfit(3, 1));  // the customer is locked
}

TEST(UserDataTraining, FlagsFollowTheirNames) {
    UserData user(nullptr);
    user.trainingFlagNames = {"jump", "styles", "jump"};
    // The flag list is shorter than the name list on purpose. A flag without an entry reads as not
    // set, and setting "styles" (index 1) grows the list to two entries.
    user.trainingflags = {0};
    EXPECT_TRUE(user.isTrainingFlagName("styles"));
    EXPECT_FALSE(user.isTrainingFlagName("glide"));
    EXPECT_FALSE(user.isTrainingFlagSet("styles"));
    user.setTrainingFlag("styles");
    user.setTrainingFlag("glide");
    EXPECT_EQ(user.trainingflags, (List{0, 1}));
    EXPECT_TRUE(user.isTrainingFlagSet("styles"));
    // The name "jump" is listed twice and the first place wins: entry 0 is set and no third entry
    // appears.
    user.setTrainingFlag("jump");
    EXPECT_EQ(user.trainingflags, (List{1, 1}));
    EXPECT_TRUE(user.isTrainingFlagSet("jump"));
}

TEST(UserDataControls, AKeyOfOneControlIsRefusedToTheOthers) {
    const struct {
        double key;
        const char* action;
        bool accepted;
        const char* name;
    } cases[] = {
        {38, "jump", true, "jump and up share a key"},
        {38, "up", true, "up keeps its key"},
        {32, "left", false, "attack's key is refused to left"},
        {32, "attack", true, "attack keeps its key"},
        {40, "up", false, "down's key is refused to up"},
        {37, "right", false, "left's key is refused to right"},
        {39, "left", false, "right's key is refused to left"},
        {68, "left", true, "drop's key is not compared"},
        {80, "jump", true, "pause's key is not compared"},
        {65, "pause", true, "a free key"},
        {65, "fly", true, "an unknown control changes nothing and is saved"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        UserData user(nullptr);
        // A prefix of its own keeps these saves apart from other slots; with it, the binding is
        // stored under "KeyTest_1".
        user.saveSlotPrefix = "KeyTest_";
        EXPECT_EQ(user.setKeyBinding(test.key, test.action), test.accepted);
        const double bindings[] = {user.keyCodeLeft, user.keyCodeRight,  user.keyCodeUp,   user.keyCodeDown,
                                   user.keyCodeJump, user.keyCodeAttack, user.keyCodeDrop, user.keyCodePause};
        const double defaults[] = {37, 39, 38, 40, 38, 32, 68, 80};
        const char* actions[] = {"left", "right", "up", "down", "jump", "attack", "drop", "pause"};
        // One binding at most may differ from its default. For a refused key, or for the unknown
        // "fly", all eight must still be the defaults.
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(bindings[i], test.accepted && std::string(actions[i]) == test.action ? test.key : defaults[i])
                << actions[i];
        // Only an accepted binding is saved.
        EXPECT_EQ(user.saveFile != nullptr, test.accepted);
        engine::SaveFile stored("KeyTest_1");
        // The left key is looked up whichever control was changed, because an accepted binding
        // saves it along with the rest.
        EXPECT_EQ(stored.find("keyCodeLeft") != nullptr, test.accepted);
        // Each case must start without a stored slot, or a refused case would find the save of an
        // accepted one before it.
        stored.erase();
    }
}
