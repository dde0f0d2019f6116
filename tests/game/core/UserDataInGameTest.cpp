// The user data inside a loaded game: the scoring of a level against the
// level data and the play state, outfits priced by the level data, badges of
// the challenge records, the HUD, and a save slot written by playing and
// loaded back by another game.
#include <array>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "DataManager.h"
#include "GameHUD.h"
#include "GameRootAdapter.h"
#include "Json.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "PlayState.h"
#include "SaveFolder.h"
#include "SlotSummary.h"
#include "UserData.h"

using dumoGame::data::NumberRows;
using dumoGame::data::UserData;
using testsupport::LoadedGame;
using testsupport::LogCapture;
using List = std::vector<double>;
namespace fs = std::filesystem;

namespace {

using testsupport::savesDir;

// The slot number is a double, and numberToString writes a whole one without decimals, so slot 1
// gives "DumoKesto2_1". The prefix has to match the "saveSlotPrefix" of the minimal game's user
// table.
fs::path slotFile(double slot) { return testsupport::saveFile("DumoKesto2_" + engine::numberToString(slot)); }

// Reads the slot back from disk, so that a test can check what was saved and not just what the
// user data holds in memory. Call it again after each step that saves, as the returned document
// does not follow the file.
engine::JsonValue readSlotDocument(double slot) {
    return testsupport::readSaveDocument("DumoKesto2_" + engine::numberToString(slot));
}

// A per-level table of the game's size, 0 but for one level's entry.
List levelTable(size_t level, double value) {
    // The size matters as well as the entry, because the tests compare whole lists. A level beyond
    // the table makes at() throw instead of writing past the end.
    List table(testsupport::kSavedLevels, 0);
    table.at(level) = value;
    return table;
}

// Each test starts without save files; the data home is the test program's own.
class UserDataInGame : public testsupport::WithoutSaves {
protected:
    // The assertion ends the test before its body if the game did not load, since the bodies use
    // its parts without asking. The log capture starts after that, which is why it is an optional
    // and not a plain member.
    void SetUp() override {
        WithoutSaves::SetUp();
        ASSERT_TRUE(game.loaded);
        quiet.emplace();
    }

    // The game comes first because root and user are references into it. The capture is declared
    // last and so is destroyed first, before the game is taken down.
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    UserData& user = *root.userData;
    std::optional<LogCapture> quiet;
};

}  // namespace

// A tier is 1800 frames, and one that has just begun counts in full. With a minimum of 900, frame
// 901 already costs 500, and 2701 is 1801 over, which makes two tiers and leaves 4000. After five
// tiers, from 8101 on, the bonus stays at 2500. A time that is NaN loses nothing.
TEST_F(UserDataInGame, TheTimeBonusLosesATierPerStartedMinuteOverTheLevelsMinimum) {
    root.dataManager->levelNumber = 0;
    user.timeBonusMinimums = {900};  // the game's table gives 1800 for level 0
    // Zero lives still earn the bonus; it takes -1, tried further down, to lose it.
    user.totalLives = 0;
    const struct {
        double frames;
        double bonus;  // 5000 at most, 500 less per tier
    } cases[] = {
        {0, 5000},    {900, 5000},  {901, 4500},  {2700, 4500}, {2701, 4000}, {4500, 4000},
        {4501, 3500}, {8100, 3000}, {8101, 2500}, {1e9, 2500},  {std::numeric_limits<double>::quiet_NaN(), 5000},
    };
    for (const auto& test : cases) {
        root.playState->levelTime = test.frames;
        EXPECT_EQ(user.timeBonus(), test.bonus) << test.frames;
    }
    user.totalLives = -1;
    root.playState->levelTime = 0;
    EXPECT_EQ(user.timeBonus(), 0) << "no bonus after the last life";

    // The list of minimums has one entry, so level 5 is past its end. Counting from 0, a single
    // frame starts the first tier and leaves 4500.
    root.dataManager->levelNumber = 5;  // beyond the minimums: a minimum of 0
    user.totalLives = 1;
    root.playState->levelTime = 1;
    EXPECT_EQ(user.timeBonus(), 4500);
}

// The result is made of the challenge bonus, the time bonus and the points of the level, and the
// high score keeps the larger of the old and the new result. The counters of the level go back to
// 0 after they are used, so each later call in this test sets its own score first if it needs one.
TEST_F(UserDataInGame, FinishingALevelKeepsTheBestScoreAndResetsTheCounters) {
    user.newGame(1, "Ann", "marty");
    root.dataManager->levelNumber = 1;
    root.playState->levelTime = 2700;  // at the level's minimum: the whole time bonus
    // Two of the six challenges are done, at 1000 each, which gives the bonus of 2000 checked
    // below.
    user.challengesCompleted[1] = {1, 0, 1, 0, 0, 0};
    user.levelScore = 300;
    user.levelCoins = 12;
    user.levelKills = 4;
    EXPECT_EQ(user.challengeBonus(), 2000);
    EXPECT_EQ(user.finishLevel(true, false), 2000 + 5000 + 300);
    EXPECT_EQ(user.highScores, levelTable(1, 7300));
    EXPECT_EQ(user.totalMoney, 1500 + 12) << "the new game's first badge, then the level's coins";
    // The total is the sum of the high scores, here 7300, plus the 1500 reward of the badge that
    // the new game earned.
    EXPECT_EQ(user.totalScore, 7300 + 1500);
    EXPECT_EQ(user.levelScore, 0);
    EXPECT_EQ(user.levelCoins, 0);
    EXPECT_EQ(user.levelKills, 0);
    EXPECT_EQ(user.levelRescuedCustomer, -1);

    // Points below the high score leave it; without returnPoints the high score is the result.
    user.challengesCompleted[1] = List(6, 0);
    // With -1 lives there is no time bonus, and the challenges were just cleared, so the result is
    // the bare level score. That makes 80 and -50 easy to follow through finishLevel.
    user.totalLives = -1;
    user.levelScore = 80;
    EXPECT_EQ(user.finishLevel(true, false), 80);
    EXPECT_EQ(user.highScores[1], 7300);
    user.levelScore = -50;
    EXPECT_EQ(user.finishLevel(true, false), 0) << "points never go below 0";
    // The first argument chooses what is returned: true gives the points of this run, false the
    // high score of the level, which is still 7300 here.
    EXPECT_EQ(user.finishLevel(false, false), 7300);

    // The level number equals the size of the table, so it is the first index past the end. The
    // result is 0 and the list must not grow to make room for it.
    root.dataManager->levelNumber = double(testsupport::kSavedLevels);  // a level without a high-score entry
    user.levelScore = 10;
    EXPECT_EQ(user.finishLevel(false, false), 0);
    EXPECT_EQ(user.highScores.size(), testsupport::kSavedLevels);
}

// The high scores add up to 350, and the minimal game's two badges are worth 1500 and 2500. The
// second badge alone gives 2850, and with both it is 4350.
TEST_F(UserDataInGame, TheTotalScoreAddsTheRewardsOfTheBadgesEarned) {
    user.highScores = {100, 250, 0};
    user.medalsEarned = {0, 1};
    EXPECT_EQ(user.computeTotalScore(), 350 + 2500);
    user.medalsEarned = {1, 1, 1};  // an entry beyond the badges counts nothing
    EXPECT_EQ(user.computeTotalScore(), 350 + 1500 + 2500);
    EXPECT_EQ(user.getHighScore(1), 250);
    root.dataManager->levelNumber = 0;
    // A level of -1 stands for the current one, which was set to 0 the line before.
    EXPECT_EQ(user.getHighScore(-1), 100);
}

// Buying takes the price from totalMoney, marks the outfit as owned and saves the slot. When it is
// refused, the money stays as it was. The cases run on the same user data, so the two outfits
// bought are both still owned at the end.
TEST_F(UserDataInGame, OutfitsCostTheirPriceAndAreSaved) {
    user.newGame(1, "Ann", "marty");
    // The flag is added by hand with the value 0, so the check after the loop shows that buying an
    // outfit is what sets it.
    user.trainingFlagNames.push_back("styles");
    user.trainingflags.push_back(0);
    const struct {
        double customer, outfit, money;
        bool bought;
        double moneyLeft;
    } cases[] = {
        {1, 1, 600, true, 0},    // exactly the price
        {1, 2, 1199, false, 1199},  // one coin short
        {0, 2, 1500, true, 500},
        {0, 1, 0, false, 0},
        {5, 1, 9999, false, 9999},  // no such customer row
        {0, 4, 5000, false, 5000},  // an outfit without a price is not for sale
    };
    // The money is set afresh for each case, so one purchase does not pay for or hinder the next.
    // The saved amount is compared only after a purchase, since a refusal need not write the slot.
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.customer << "/" << test.outfit);
        user.totalMoney = test.money;
        EXPECT_EQ(user.buyOutfit(test.customer, test.outfit), test.bought);
        EXPECT_EQ(user.totalMoney, test.moneyLeft);
        EXPECT_EQ(user.ownsOutfit(test.customer, test.outfit), test.bought);
        if (test.bought) {
            EXPECT_EQ(engine::jsonToNumber(readSlotDocument(1).find("totalMoney")), test.moneyLeft)
                << "saved with the outfit";
        }
    }
    // There is one row per customer, and outfit 0 is owned from the start. Customer 0 bought
    // outfit 2 and customer 1 bought outfit 1. The style below is counted from 1, so outfit 2
    // answers 3.
    EXPECT_EQ(user.customerOutfits, (NumberRows{{1, 0, 1}, {1, 1, 0}}));
    EXPECT_EQ(user.getOutfitStyle(0), 3);
    EXPECT_TRUE(user.isTrainingFlagSet("styles"));
    EXPECT_EQ(engine::jsonToNumberRows(readSlotDocument(1).find("customerOutfits")), user.customerOutfits);
}

// Each world has a number of coins that unlocks it. With 3 coins the world at index 1, which needs
// 2, opens and the one that needs 5 stays shut. The log counts worlds from 1, so index 1 is WORLD
// 2, and a world that was open before is not reported again.
TEST_F(UserDataInGame, WorldsUnlockWithWarpCoins) {
    root.dataManager->coinsToUnlockWorld = {0, 2, 5};
    user.areasUnlocked = {1, 0, 0};
    user.revealedarea = true;
    user.warpCoins = 3;
    const LogCapture log;
    user.unlockWorlds();
    EXPECT_EQ(user.areasUnlocked, (List{1, 1, 0}));
    EXPECT_FALSE(user.revealedarea);
    EXPECT_TRUE(log.contains(">>>> UNLOCK WORLD 2"));
    EXPECT_FALSE(log.contains(">>>> UNLOCK WORLD 1"));
    EXPECT_FALSE(log.contains(">>>> UNLOCK WORLD 3"));

    // A world beyond the list is unlocked by growing it.
    root.dataManager->coinsToUnlockWorld = {0, 2, 5, 5};
    user.areasUnlocked = {1};
    // Five coins reach the limit exactly, which is enough, and they open three worlds in one call.
    // The list had one entry and ends with four.
    user.warpCoins = 5;
    user.unlockWorlds();
    EXPECT_EQ(user.areasUnlocked, (List{1, 1, 1, 1}));
}

// A stored 0 means that no time has been set, so 500 replaces it although it is larger. After that
// a time must be shorter to count: 600 changes nothing and 400 does.
TEST_F(UserDataInGame, TheBestTimeIsTheShortest) {
    root.dataManager->levelNumber = 0;
    user.bestTimes = {0, 0};
    for (const auto& [frames, best] : {std::pair{500.0, 500.0}, {600.0, 500.0}, {400.0, 400.0}}) {
        user.recordBestTime(frames);
        EXPECT_EQ(user.bestTimes[0], best) << frames;
    }
    // Level 2 is past the end of the two entries. The time is dropped and the list keeps its size.
    root.dataManager->levelNumber = 2;
    user.recordBestTime(100);
    EXPECT_EQ(user.bestTimes.size(), 2u);
}

// Each add call also writes its counter to the HUD, with no separate refresh by the test. Points
// get a comma between thousands. The number after a slash is the level's total and is not passed
// in by these calls.
TEST_F(UserDataInGame, CountersShowOnTheHud) {
    ASSERT_TRUE(root.hud && root.hud->hudClip);
    root.dataManager->levelNumber = 0;
    user.addScore(1234);
    EXPECT_EQ(testsupport::textOf(*root.hud->hudClip, "points_txt"), "<b>1,234 PTS</b>");
    user.addCoins(7);
    EXPECT_EQ(testsupport::textOf(*root.hud->hudClip, "coins_txt"), "<b>7/50</b>");
    user.addSpecialItem(1);
    EXPECT_EQ(testsupport::textOf(*root.hud->hudClip, "special_txt"), "<b>1/3</b>");
    user.addZillaDefeat(2);
    EXPECT_EQ(testsupport::textOf(*root.hud->hudClip, "burgers_txt"), "<b>2/2</b>");
}

TEST_F(UserDataInGame, ChallengesAndBadgesReachTheUserData) {
    user.newGame(1, "Ann", "marty");
    root.dataManager->levelNumber = 0;
    // Kept before the kills, to show that this amount is the first badge's reward and that the
    // later 2500 comes from the second.
    const double money = user.totalMoney;
    // The new game's warp coin tag earned the first badge.
    EXPECT_TRUE(user.hasMedal(0));
    EXPECT_EQ(money, 1500);

    // Ten onions, the weapon and the type do not matter: the second badge.
    for (int kill = 0; kill < 9; ++kill) user.recordEnemyKill(1, "spatula", "onion");
    // A tomato after nine onions: it counts as a kill of the level but not towards the badge, so
    // the badge is still missing. The tenth onion, with another weapon and type, completes it.
    user.recordEnemyKill(3, "spatula", "tomato");
    EXPECT_FALSE(user.hasMedal(1));
    user.recordEnemyKill(2, "dogtoy", "onion");
    EXPECT_TRUE(user.hasMedal(1));
    EXPECT_EQ(user.totalMoney, 1500 + 2500);
    // Kills are counted by the type passed in, which is the index here: nine of type 1 and one
    // each of types 2 and 3. The level's count takes in all eleven, tomato included.
    EXPECT_EQ(user.enemyKills, (List{0, 9, 1, 1}));
    EXPECT_EQ(user.levelKills, 11);
    EXPECT_EQ(engine::jsonToNumbers(readSlotDocument(1).find("medalsEarned")), (List{1, 1}));

    // Two zudododizers complete challenge 5 of level 0 and earn a warp coin.
    const double coins = user.warpCoins;
    // The first defeat alone must not complete the challenge. The warp coins are compared with the
    // amount from before, because the new game may already hold some.
    user.addZillaDefeat(1);
    EXPECT_FALSE(user.isChallengeCompleted(0, 5));
    user.addZillaDefeat(1);
    EXPECT_TRUE(user.isChallengeCompleted(0, 5));
    EXPECT_EQ(user.warpCoins, coins + 1);
    EXPECT_EQ(user.levelWarpCoins, 1);
    EXPECT_EQ(user.countChallengesCompleted(), 1);
}

// A slot written while playing: a new game, an outfit bought, a key rebound
// and a level finished, each saving; another game loads the same state.
TEST_F(UserDataInGame, PlayingWritesTheSlotThatAnotherGameLoads) {
    // The expected values of this test build on each other: the money, the score and the keys set
    // here are read back first from the file and then from a second game.
    user.newGame(2, "Ann", "rita");
    ASSERT_TRUE(fs::exists(slotFile(2)));
    EXPECT_EQ(readSlotDocument(2).find("playerName")->text, "Ann");
    // One entry per customer of the roster: Rita, the second, is played.
    List used(28, 0);
    used[1] = 1;
    EXPECT_EQ(engine::jsonToNumbers(readSlotDocument(2).find("customersUsed")), used);

    user.totalMoney = 2000;
    ASSERT_TRUE(user.buyOutfit(1, 2));
    // The outfit costs 1200, so 800 of the 2000 are left. The coins collected later bring this to
    // the 830 checked below.
    EXPECT_EQ(engine::jsonToNumber(readSlotDocument(2).find("totalMoney")), 800);

    ASSERT_TRUE(user.setKeyBinding(65, "left"));
    // Key 32 already belongs to the attack, so it is refused as a jump key, and the second game
    // must still have it for the attack.
    ASSERT_FALSE(user.setKeyBinding(32, "jump")) << "the attack key";
    EXPECT_EQ(engine::jsonToNumber(readSlotDocument(2).find("keyCodeLeft")), 65);

    root.dataManager->levelNumber = 0;
    root.playState->levelTime = 2000;  // 200 frames over the minimum: one tier
    user.addScore(640);
    user.addCoins(30);
    // The total time is added by hand, and finishLevel must leave it alone: the document below
    // holds 2000, not 4000, though the level time is 2000 too.
    user.totalTime += 2000;
    const double points = user.finishLevel(true, true);
    EXPECT_EQ(points, 640 + 4500);

    // Read after finishLevel without any other save, so the score of 5140 and the coins found here
    // show that finishing the level wrote the slot.
    const engine::JsonValue document = readSlotDocument(2);
    EXPECT_EQ(engine::jsonToNumbers(document.find("highScores")), levelTable(0, 5140));
    EXPECT_EQ(engine::jsonToNumber(document.find("totalMoney")), 830);
    EXPECT_EQ(engine::jsonToNumber(document.find("totalScore")), 5140 + 1500);
    EXPECT_EQ(engine::jsonToNumber(document.find("totalTime")), 2000);
    EXPECT_EQ(engine::jsonToNumber(document.find("char")), 1);
    EXPECT_EQ(engine::jsonToNumberRows(document.find("customerOutfits")), (NumberRows{{1, 0, 0}, {1, 0, 1}}));
    EXPECT_EQ(engine::jsonToNumber(document.find("keyCodeLeft")), 65);
    EXPECT_EQ(document.find("whichCharacter")->text, "rita");
    EXPECT_EQ(document.find("version")->text, "1.0");

    // A second game beside the first, sharing nothing with it but the save folder. The first one
    // stays alive so that its user data can serve as the expected values.
    LoadedGame other;
    UserData& again = *other.root->userData;
    again.loadSlot(2);
    EXPECT_TRUE(again.continuedgame);
    EXPECT_EQ(again.slot, 2);
    EXPECT_EQ(again.playerName, "Ann");
    EXPECT_EQ(again.characterId, "rita");
    EXPECT_EQ(again.whichCharacter, 1);
    EXPECT_EQ(again.totalMoney, user.totalMoney);
    EXPECT_EQ(again.totalScore, user.totalScore);
    EXPECT_EQ(again.totalLives, user.totalLives);
    EXPECT_EQ(again.totalTime, user.totalTime);
    EXPECT_EQ(again.warpCoins, user.warpCoins);
    EXPECT_EQ(again.highScores, user.highScores);
    EXPECT_EQ(again.bestTimes, user.bestTimes);
    EXPECT_EQ(again.areasUnlocked, user.areasUnlocked);
    EXPECT_EQ(again.challengesCompleted, user.challengesCompleted);
    EXPECT_EQ(again.customersUnlocked, user.customersUnlocked);
    EXPECT_EQ(again.customersUsed, user.customersUsed);
    EXPECT_EQ(again.customerOutfits, user.customerOutfits);
    EXPECT_EQ(again.getOutfitStyle(1), 3);
    EXPECT_EQ(again.enemyKills, user.enemyKills);
    EXPECT_EQ(again.medalsEarned, user.medalsEarned);
    EXPECT_EQ(again.trainingflags, user.trainingflags);
    EXPECT_EQ(again.keyCodeLeft, 65);
    EXPECT_EQ(again.keyCodeAttack, 32);
    // The tallies live in the challenge manager and not in the user data, so loading a slot has to
    // hand them over. Otherwise a badge in progress would start from nothing.
    EXPECT_EQ(other.root->challengeManager->getBadgeTallies(), root.challengeManager->getBadgeTallies())
        << "the badge tallies come back to the challenge records";

    const auto summary = other.root->userData->describeSlot(2);
    // The summary is a pointer that can be null, so the test stops here before it is read.
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->playerName, "Ann");
    EXPECT_EQ(summary->character, 1);
    EXPECT_EQ(summary->totalScore, user.totalScore);
}

// What decides is whether a player's name can be read. With one, the slot is kept and bad values
// are replaced one by one; without one, the whole slot gives way to a new game, even if other
// entries before the cut were intact.
TEST_F(UserDataInGame, ADamagedSlotLoadsSoftly) {
    user.newGame(1, "Ann", "rita");
    user.totalMoney = 2000;
    // The outfit makes this slot differ from a new game, so the default outfit rows expected below
    // cannot be left over from it.
    user.buyOutfit(1, 1);
    const std::string whole = testsupport::readText(slotFile(1));
    const struct {
        const char* name;
        std::string text;
        bool keepsPlayer;  // else the slot starts a new game with the defaults
    } cases[] = {
        {"cut inside the player's name", whole.substr(0, whole.find("\"playerName\":\"Ann") + 16), false},
        {"empty", "", false},
        {"not an object", "[\"Ann\"]", false},
        {"values of the wrong kinds", R"({"playerName":"Bo","char":99,"style":"x","totalLives":-4,
            "customerOutfits":{"a":1},"highScores":7,"keyCodeLeft":"a","medalProgress":[1e308,-1]})",
         true},
    };
    // The file is written again for each case because a new game started by the case before has
    // been saved over it. Each case also loads its own game, so no user data carries over.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        testsupport::writeText(slotFile(1), test.text);
        LoadedGame other;
        UserData& loaded = *other.root->userData;
        loaded.loadSlot(1);
        EXPECT_EQ(loaded.continuedgame, test.keepsPlayer);
        EXPECT_EQ(loaded.playerName, test.keepsPlayer ? "Bo" : "Marty");
        // The value 99 in the last case is no customer of the roster and falls back to 0, just as
        // -4 lives become 3. The pause key is 80 either way, unlike the attack key, which differs
        // between the two branches.
        EXPECT_EQ(loaded.whichCharacter, 0) << "a customer outside the roster plays the first";
        EXPECT_EQ(loaded.totalLives, 3);
        EXPECT_EQ(loaded.keyCodePause, 80);
        if (test.keepsPlayer) {
            // An object or a bare number where a list is expected reads as an empty list, and not
            // as the defaults of a new game.
            EXPECT_TRUE(loaded.customerOutfits.empty());
            EXPECT_TRUE(loaded.highScores.empty());
            EXPECT_EQ(loaded.keyCodeLeft, 0) << "a stored left key reads all seven, a text as 0";
            EXPECT_EQ(loaded.keyCodeAttack, 0);
        } else {
            EXPECT_EQ(loaded.keyCodeAttack, 32);
            EXPECT_EQ(loaded.customerOutfits, (NumberRows{{1, 0, 0}, {1, 0, 0}}));
            EXPECT_EQ(loaded.totalMoney, 1500) << "the first badge of the new game";
            EXPECT_EQ(readSlotDocument(1).find("playerName")->text, "Marty") << "the new game is saved at once";
        }
    }
}

// A slot cut short keeps the entries that stand whole before the cut, and
// the damaged file stays beside it; the entries after the cut take their
// readers' defaults.
TEST_F(UserDataInGame, ACutSlotKeepsWhatStandsWholeInIt) {
    user.newGame(1, "Ann", "rita");
    user.totalMoney = 2000;
    user.buyOutfit(1, 1);
    const std::string whole = testsupport::readText(slotFile(1));
    // The 18 characters end with the closing quote of the name, so the name stands whole. The
    // three more taken below are the comma and the first two characters of the next entry, which
    // is the one cut in the middle.
    const size_t afterName = whole.find("\"playerName\":\"Ann\",") + 18;
    ASSERT_LT(afterName, whole.size());
    const std::string cut = whole.substr(0, afterName + 3);  // a few bytes of the next entry
    testsupport::writeText(slotFile(1), cut);
    LoadedGame other;
    UserData& loaded = *other.root->userData;
    loaded.loadSlot(1);
    EXPECT_TRUE(loaded.continuedgame);
    EXPECT_EQ(loaded.playerName, "Ann");
    EXPECT_EQ(loaded.customerOutfits, user.customerOutfits) << "an entry before the player's name";
    // The name survived, so no new game is started and its 1500 does not appear. The missing entry
    // reads as 0 instead.
    EXPECT_EQ(loaded.totalMoney, 0) << "an entry after it";
    // The copy must hold the very bytes of the cut file. The slot itself can be read again and has
    // the name but no totalMoney: the default used in memory was not written into it.
    EXPECT_EQ(testsupport::readText(slotFile(1).string() + ".damaged"), cut);
    EXPECT_EQ(readSlotDocument(1).find("playerName")->text, "Ann");
    EXPECT_EQ(readSlotDocument(1).find("totalMoney"), nullptr);
}

TEST_F(UserDataInGame, ASummaryCountsAreasChallengesBadgesAndOutfits) {
    std::string badges;
    // Builds sixteen badges with rewards of 10, 20 and so on up to 160, so that each badge adds a
    // different amount to the total and a wrong one would show.
    for (int i = 1; i <= 16; ++i)
        badges += std::string(i > 1 ? "," : "") + "{\"args\":[-1," + std::to_string(i) +
                  ",\"tagged\",{\"tagName\":\"never\",\"rewardMoney\":" + std::to_string(i * 10) + "}]}";
    auto files = testsupport::minimalGameFiles();
    files["challenges.json"] = "{\"badges\":[" + badges + "],\"challenges\":[]}";
    LoadedGame sixteen(files);
    // Written by hand and not loaded, since describeSlot works from the file. Customer 1 owns all
    // twelve outfits but is locked, so that row adds none: 5, 4 and 3 make the 12 owned, out of 48
    // with the locked row included.
    testsupport::writeText(slotFile(1), R"({"playerName":"Ann",
        "highScores":[100,0,50,0,0,20,0,0,10,5],
        "challengesCompleted":[[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],
                               [1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1]],
        "medalsEarned":[1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0],
        "customersUnlocked":[1,0,1,1],
        "customerOutfits":[[1,1,1,1,1,0,0,0,0,0,0,0],[1,1,1,1,1,1,1,1,1,1,1,1],
                           [1,1,1,1,0,0,0,0,0,0,0,0],[1,1,1,0,0,0,0,0,0,0,0,0]]})");
    const LogCapture log;
    const auto summary = sixteen.root->userData->describeSlot(1);
    ASSERT_NE(summary, nullptr);
    // 5 of 10 areas (15), 60 challenges counted as 49 (30), 8 of 16 badges
    // (15), 12 of 48 outfit entries owned (2.5).
    EXPECT_EQ(summary->percent, "62");
    EXPECT_TRUE(log.contains("Slot 1: Areas: 5/10. Challenges: 49/49. Badges: 8/16. Outfits: 12/48. "));
    // The five high scores add up to 185. The badges earned are every other one, starting with the
    // first, which gives the rewards 10, 30 and on to 150.
    EXPECT_EQ(summary->totalScore, 185 + 10 + 30 + 50 + 70 + 90 + 110 + 130 + 150);
}

// The shell's developer run with a level appends its own suffix to the slot
// prefix once the game is loaded, after the user table's prefix was checked,
// and reads the key bindings from the user data.
TEST_F(UserDataInGame, TheShellsDeveloperRunSavesUnderNamesOfItsOwn) {
    const struct {
        const char* prefix;  // JSON text of the user table's "saveSlotPrefix"
        const char* file;
    } cases[] = {
        {R"("Bun_")", "Bun_DevTest_1.json"},
        {R"("../../evil")", "DumoKesto2_DevTest_1.json"},
        {R"("a/b")", "DumoKesto2_DevTest_1.json"},
    };
    // The expected names show how a prefix is treated: a plain one is kept, while one that
    // contains a path separator is replaced by the default. The test suffix follows in either
    // case.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.prefix);
        auto files = testsupport::minimalGameFiles();
        std::string& table = files["userdata.json"];
        const std::string key = "\"saveSlotPrefix\": \"DumoKesto2_\"";
        ASSERT_NE(table.find(key), std::string::npos);
        table.replace(table.find(key), key.size(), "\"saveSlotPrefix\": " + std::string(test.prefix));
        // Loaded for its symbols, audio and language, which are lent to the adapter below by
        // pointer. It must outlive the adapter, and does, because locals are destroyed in reverse
        // order.
        LoadedGame stores(files, false);
        engine::GameStores lent;
        lent.symbols = &stores.symbols;
        lent.audio = &stores.audio;
        lent.lang = &stores.lang;
        dumoGame::GameRootAdapter game(lent);
        std::vector<std::string> unread;
        ASSERT_TRUE(game.loadData(stores.gameDir().string(), unread));
        // This comes after loadData, as the suffix is added to the prefix that the user table has
        // set, and before newGame, which saves at once and would otherwise write under the plain
        // name.
        game.useTestSaveSlots();
        UserData& data = *game.root().userData;
        data.newGame(1, "Dev", "marty");
        EXPECT_TRUE(fs::exists(savesDir() / test.file));
        EXPECT_EQ(std::distance(fs::directory_iterator(savesDir()), fs::directory_iterator()), 1) << "no other file";

        ASSERT_TRUE(data.setKeyBinding(65, "left"));
        ASSERT_TRUE(data.setKeyBinding(87, "jump"));
        // The array starts with the left key and ends with jump and attack. The two keys bound
        // above show at positions 0 and 4, and the others keep their defaults.
        EXPECT_EQ(game.keyBindings(), (std::array<int32_t, 6>{65, 39, 38, 40, 87, 32}));
        // Empties the folder for the next case, whose check for exactly one file would otherwise
        // count this case's slot as well.
        fs::remove_all(savesDir());
    }
}
