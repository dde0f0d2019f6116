// The user table and the save slots, without a game around them: what a new
// game writes, what a slot loads back, what damaged slots load as, and the
// summaries of the slot-select screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Environment.h"
#include "Fixtures.h"
#include "Json.h"
#include "SaveFile.h"
#include "SaveFolder.h"
#include "SlotSummary.h"
#include "UserData.h"

using dumoGame::data::NumberRows;
using dumoGame::data::UserData;
using engine::JsonValue;
using testsupport::LogCapture;
using List = std::vector<double>;
namespace fs = std::filesystem;

namespace {

// A user table as the importer writes it: members in byte order, numbers
// set in code as constructed values.
const char* const kUserTable = R"({
"areasUnlocked": [0,0,0,0,0,0,0,0,0,0],
"bestTimes": [0,0,0,0,0,0,0,0,0,0],
"challengesCompleted": [[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]],
"customerOutfits": [[1,0,0],[1,0,0],[1,0]],
"customersUnlocked": [1,1,0],
"customersUsed": [0,0,0],
"defaultKeyCodeAttack": 90,
"defaultKeyCodePause": {"new":"uint","args":[27]},
"enemyKills": [0,0,0,0],
"highScores": [0,0,0,0,0,0,0,0,0,0],
"saveSlotPrefix": "TestGame_",
"saveSlotVersion": "2.5",
"scoreLostPerMinuteOver": 1000,
"scorePerChallengeCompeleted": 2500,
"scoreTimeMaximum": 10000,
"startingLives": {"new":"Number","args":[5,1]},
"timeBonusMinimums": [900,1800],
"trainingFlagNames": ["jump","styles",7]
}
)";

using testsupport::readSaveDocument;
using testsupport::saveFile;
using testsupport::savesDir;

// Shared setup for the slot tests. The user table lives in a temporary folder of its own, while
// the slots are files named by saveSlotPrefix plus the slot number, so slot 2 of the test table is
// TestGame_2.
class SaveSlots : public testsupport::WithoutSaves {
protected:
    // GoogleTest calls only the most derived SetUp, so the base version has to be called by hand.
    // Without that call the preparation done by WithoutSaves would be skipped.
    void SetUp() override {
        WithoutSaves::SetUp();
        testsupport::writeText(dir.path() / "userdata.json", kUserTable);
    }

    // User data with the test table's constants.
    std::unique_ptr<UserData> loaded() {
        // No game is passed in, so whatever these tests call on the object has to work without
        // one.
        auto user = std::make_unique<UserData>(nullptr);
        // A function that returns a value cannot use the ASSERT macros. A failed load is therefore
        // recorded here and the test carries on with an object that has only its built-in
        // defaults.
        EXPECT_TRUE(user->loadConstants((dir.path() / "userdata.json").string()));
        return user;
    }

    // GoogleTest builds a new fixture object for each test, so files such as bad.json or
    // prefix.json do not carry over from one test to the next.
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(SaveSlots, TheUserTableGivesConstantsTemplatesAndDefaults) {
    const auto user = loaded();
    // The table stores this as a constructed value with the arguments 5 and 1. Only the first
    // argument becomes the number.
    EXPECT_EQ(user->startingLives, 5);
    // Loading the table also fills the running state: lives start at startingLives and the bound
    // keys at their defaults, before a slot is opened.
    EXPECT_EQ(user->totalLives, 5);
    EXPECT_EQ(user->scoreTimeMaximum, 10000);
    EXPECT_EQ(user->scoreLostPerMinuteOver, 1000);
    EXPECT_EQ(user->scorePerChallengeCompeleted, 2500);
    EXPECT_EQ(user->timeBonusMinimums, (List{900, 1800}));
    EXPECT_EQ(user->defaultKeyCodeAttack, 90);
    EXPECT_EQ(user->keyCodeAttack, 90);
    EXPECT_EQ(user->defaultKeyCodePause, 27);
    EXPECT_EQ(user->keyCodePause, 27);
    // The table has no entry for the left key, so 37 is the built-in default that loadConstants()
    // leaves alone.
    EXPECT_EQ(user->keyCodeLeft, 37);
    // The third entry of the table is the number 7. It turns into an empty name and is not
    // dropped, so the list keeps its length of three, which is also the number of training flags a
    // new game writes.
    EXPECT_EQ(user->trainingFlagNames, (std::vector<std::string>{"jump", "styles", ""}));
    EXPECT_EQ(user->saveSlotPrefix, "TestGame_");
    EXPECT_EQ(user->version, "2.5");
    EXPECT_EQ(user->customersUnlocked, (List{1, 1, 0}));
    // The same list is kept twice: once as the running state and once as a template that later
    // changes to the state must not touch.
    EXPECT_EQ(user->customersUnlockedTemplate, (List{1, 1, 0}));
    EXPECT_EQ(user->customerOutfits, (NumberRows{{1, 0, 0}, {1, 0, 0}, {1, 0}}));
    EXPECT_EQ(user->challengesCompletedTemplate.size(), 3u);
    EXPECT_EQ(user->enemyKillsTemplate.size(), 4u);
    EXPECT_EQ(user->levelRescuedCustomer, -1);
}

TEST_F(SaveSlots, AMissingOrMalformedUserTableKeepsTheDefaults) {
    {
        LogCapture log;
        UserData user(nullptr);
        const std::string missing = (dir.path() / "none.json").string();
        EXPECT_FALSE(user.loadConstants(missing));
        // The message carries the full path and the system's reason, so the path given to
        // loadConstants() and the one expected here have to be the same string.
        EXPECT_TRUE(log.contains("Cannot read " + missing + ": No such file or directory (import the game again)"));
        EXPECT_EQ(user.saveSlotPrefix, "DumoKesto2_");
        EXPECT_EQ(user.version, "1.0");
        EXPECT_EQ(user.keyCodeDrop, 68);
    }
    // Three ways to fail parsing: an object cut off after a complete member, an empty file, and
    // text that is not JSON at all.
    for (const char* text : {"{\"startingLives\": 4,", "", "nonsense"}) {
        SCOPED_TRACE(text);
        testsupport::writeText(dir.path() / "bad.json", text);
        LogCapture log;
        UserData user(nullptr);
        EXPECT_FALSE(user.loadConstants((dir.path() / "bad.json").string()));
        EXPECT_TRUE(log.contains("Cannot read " + (dir.path() / "bad.json").string() + ": not valid JSON"));
        // The first text does contain startingLives 4 before it breaks off. The value staying 0
        // shows that nothing is taken from a document that fails to parse as a whole.
        EXPECT_EQ(user.startingLives, 0);
        EXPECT_TRUE(user.trainingFlagNames.empty());
    }
}

TEST_F(SaveSlots, OnlyASafeSlotPrefixIsTaken) {
    // Letters, digits, underscore and hyphen pass. A dot, slash, space, accented letter or NUL
    // character makes the loader keep the built-in prefix, yet the table as a whole still loads;
    // only a value of the wrong type makes loadConstants() return false. The raw strings leave the
    // backslash escapes for the JSON parser to decode.
    const struct {
        const char* value;  // JSON text of "saveSlotPrefix"
        const char* prefix;
        bool taken;  // a prefix that is not text refuses the table
    } cases[] = {
        {R"("Bun_2-")", "Bun_2-", true},
        {R"("../../x")", "DumoKesto2_", true},
        {R"("a b")", "DumoKesto2_", true},
        {R"("slot/")", "DumoKesto2_", true},
        {R"("caf\u00e9")", "DumoKesto2_", true},
        {R"("a\u0000b")", "DumoKesto2_", true},
        {"12", "DumoKesto2_", false},
        {R"("")", "", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        testsupport::writeText(dir.path() / "prefix.json", std::string("{\"saveSlotPrefix\": ") + test.value + "}");
        UserData user(nullptr);
        // The result and the prefix are checked separately because a rejected prefix can go with
        // either result: "a b" returns true and 12 returns false, and both leave DumoKesto2_.
        EXPECT_EQ(user.loadConstants((dir.path() / "prefix.json").string()), test.taken);
        EXPECT_EQ(user.saveSlotPrefix, test.prefix);
    }
}

TEST_F(SaveSlots, ANewGameWritesEveryKeyOfTheSlot) {
    auto user = loaded();
    user->newGame(2, "Ann", "rita");
    ASSERT_TRUE(fs::exists(saveFile("TestGame_2")));
    const JsonValue document = readSaveDocument("TestGame_2");
    // The lambda is called on the spot so that the expected document can be const although
    // parseJson() fills it through a reference.
    const JsonValue expected = [] {
        JsonValue v;
        // Several values differ from the table: the first area is unlocked, and customersUsed has
        // a 1 at index 1, the number that belongs to "rita". Note the key names: "char" holds the
        // number of the character, while "whichCharacter" holds its text id.
        EXPECT_TRUE(engine::parseJson(R"({
            "areasUnlocked":[1,0,0,0,0,0,0,0,0,0], "bestTimes":[0,0,0,0,0,0,0,0,0,0], "char":1,
            "challengesCompleted":[[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]],
            "clickfacebook":false, "clicktwitter":false, "continuedgame":false,
            "customerOutfits":[[1,0,0],[1,0,0],[1,0]], "customersUnlocked":[1,1,0], "customersUsed":[0,1,0],
            "enemyKills":[0,0,0,0], "highScores":[0,0,0,0,0,0,0,0,0,0],
            "keyCodeAttack":90, "keyCodeDown":40, "keyCodeDrop":68, "keyCodeJump":38, "keyCodeLeft":37,
            "keyCodePause":27, "keyCodeRight":39, "keyCodeUp":38,
            "lastCustomerUnlocked":0, "lastarearevealed":0, "medalProgress":[], "medalsEarned":[],
            "playerName":"Ann", "revealedarea":false, "style":1, "totalLives":5, "totalMoney":0, "totalScore":0,
            "totalTime":0, "trainingflags":[0,0,0], "version":"2.5", "warpCoins":1, "whichCharacter":"rita"})",
                                      v));
        return v;
    }();
    // Comparing the whole documents as text also catches a key that should not be there, which a
    // check key by key would miss. A new key in the slot format has to be added to the expected
    // document above.
    EXPECT_EQ(engine::writeJson(document), engine::writeJson(expected));
    EXPECT_EQ(user->slot, 2);
    EXPECT_EQ(user->whichCharacter, 1);
}

TEST_F(SaveSlots, ALoadedSlotHasTheStateThatWasSaved) {
    auto user = loaded();
    user->newGame(1, "Ann", "marty");
    // Almost every value set from here on differs from what newGame() wrote, so a member that is
    // left out of saving or loading shows up as its old value.
    user->totalScore = 1200;
    user->totalMoney = 340;
    user->totalLives = 3;
    user->totalTime = 9000;
    user->warpCoins = 4;
    user->challengesCompleted[1][2] = 1;
    user->medalsEarned = {1, 0};
    user->medalProgress = {3, 1};
    user->revealedarea = true;
    user->lastarearevealed = 2;
    user->customersUnlocked[2] = 1;
    user->customerOutfits[2][1] = 1;
    user->lastCustomerUnlocked = 2;
    user->enemyKills = {1, 2, 3, 4};
    user->customersUsed = {1, 0, 1};
    // This sets the number only; the text id stays "marty". The two are stored under separate
    // keys, so both must come back as they were, even when they disagree.
    user->whichCharacter = 2;
    user->style = 2;
    user->clicktwitter = true;
    user->areasUnlocked[1] = 1;
    user->highScores[0] = 777;
    user->bestTimes[0] = 1500;
    user->trainingflags = {1, 0, 1};
    EXPECT_TRUE(user->setKeyBinding(65, "left"));
    user->save("all");

    // A second object rules out that values merely survived in memory. Its constants must be
    // loaded before the slot, because the table's prefix decides which file slot 1 is.
    UserData again(nullptr);
    again.loadConstants((dir.path() / "userdata.json").string());
    again.loadSlot(1);
    EXPECT_EQ(again.playerName, "Ann");
    EXPECT_EQ(again.characterId, "marty");
    // newGame() wrote false for this key. loadSlot() sets it to true itself when it finds a saved
    // player, as the case with only a name in the next test also shows.
    EXPECT_TRUE(again.continuedgame);
    EXPECT_EQ(again.totalScore, 1200);
    EXPECT_EQ(again.totalMoney, 340);
    EXPECT_EQ(again.totalLives, 3);
    EXPECT_EQ(again.totalTime, 9000);
    EXPECT_EQ(again.warpCoins, 4);
    EXPECT_EQ(again.challengesCompleted, user->challengesCompleted);
    EXPECT_EQ(again.medalsEarned, user->medalsEarned);
    EXPECT_EQ(again.medalProgress, user->medalProgress);  // no challenge records: the list itself is saved
    EXPECT_TRUE(again.revealedarea);
    EXPECT_EQ(again.lastarearevealed, 2);
    EXPECT_EQ(again.customersUnlocked, user->customersUnlocked);
    EXPECT_EQ(again.customerOutfits, user->customerOutfits);
    EXPECT_EQ(again.lastCustomerUnlocked, 2);
    EXPECT_EQ(again.enemyKills, user->enemyKills);
    EXPECT_EQ(again.customersUsed, user->customersUsed);
    EXPECT_EQ(again.whichCharacter, 2);
    EXPECT_EQ(again.style, 2);
    EXPECT_TRUE(again.clicktwitter);
    EXPECT_FALSE(again.clickfacebook);
    EXPECT_EQ(again.areasUnlocked, user->areasUnlocked);
    EXPECT_EQ(again.highScores, user->highScores);
    EXPECT_EQ(again.bestTimes, user->bestTimes);
    EXPECT_EQ(again.trainingflags, user->trainingflags);
    EXPECT_EQ(again.keyCodeLeft, 65);
    EXPECT_EQ(again.keyCodeAttack, 90);
    EXPECT_EQ(again.keyCodePause, 27);
    EXPECT_EQ(again.slot, 1);
}

TEST_F(SaveSlots, MissingAndOddKeysLoadWithTheirOwnDefaults) {
    // Each case stores one document as slot 3 and loads it into fresh user data. Defaults differ
    // from key to key, so a change to how one key is read should not be copied to the others
    // without checking here.
    const struct {
        const char* name;
        const char* document;
        std::function<void(const UserData&)> check;
    } cases[] = {
        {"only a name", R"({"playerName":"Bo"})",
         [](const UserData& u) {
             EXPECT_EQ(u.playerName, "Bo");
             EXPECT_EQ(u.characterId, "");
             EXPECT_TRUE(u.highScores.empty());
             EXPECT_TRUE(u.areasUnlocked.empty());
             // Parentheses matter: List(44, 0) is 44 zeros, while braces would make a list of the
             // two numbers 44 and 0. The length does not come from the table, whose enemyKills has
             // four entries.
             EXPECT_EQ(u.enemyKills, List(44, 0));
             EXPECT_EQ(u.warpCoins, 1);
             // A missing count of lives reads as 0, whereas a negative one is replaced by the
             // starting lives in a later case.
             EXPECT_EQ(u.totalLives, 0);
             EXPECT_EQ(u.keyCodeLeft, 37);
             EXPECT_EQ(u.keyCodeAttack, 90);
             EXPECT_EQ(u.keyCodePause, 27);
             EXPECT_TRUE(u.continuedgame);
             EXPECT_EQ(u.customersUsed, (List{0, 0, 0}));
             EXPECT_EQ(u.bestTimes, List(10, 0));
             EXPECT_EQ(u.trainingflags, (List{0, 0, 0}));
             EXPECT_EQ(u.style, 1);
             EXPECT_EQ(u.whichCharacter, 0);
         }},
        {"a stored 0 warp coins is 1", R"({"playerName":"Bo","warpCoins":0})",
         [](const UserData& u) { EXPECT_EQ(u.warpCoins, 1); }},
        {"left 0 takes the seven defaults", R"({"playerName":"Bo","keyCodeLeft":0,"keyCodeRight":65,"keyCodeDrop":66,
            "keyCodePause":67})",
         [](const UserData& u) {
             // The left key decides for seven keys together. Stored as 0 it marks them as unset,
             // so the stored 65 for right and 66 for drop are ignored. Pause is read on its own
             // and keeps its 67.
             EXPECT_EQ(u.keyCodeLeft, 37);
             EXPECT_EQ(u.keyCodeRight, 39);
             EXPECT_EQ(u.keyCodeDrop, 68);
             EXPECT_EQ(u.keyCodePause, 67);
         }},
        {"left set reads the seven, missing ones as 0", R"({"playerName":"Bo","keyCodeLeft":65,"keyCodeUp":87})",
         [](const UserData& u) {
             EXPECT_EQ(u.keyCodeLeft, 65);
             EXPECT_EQ(u.keyCodeUp, 87);
             // Once left is set, the other six are taken as stored, and an absent one becomes 0
             // and not its default. Pause still falls back to 27.
             EXPECT_EQ(u.keyCodeRight, 0);
             EXPECT_EQ(u.keyCodePause, 27);
         }},
        {"short training flags are padded", R"({"playerName":"Bo","trainingflags":[1]})",
         [](const UserData& u) {
             // The list is filled up with zeros to the number of trainingFlagNames, three in the
             // test table. A longer list, as in the next case, is not cut.
             EXPECT_EQ(u.trainingflags, (List{1, 0, 0}));
         }},
        {"long training flags stay", R"({"playerName":"Bo","trainingflags":[1,0,1,1,1]})",
         [](const UserData& u) {
             EXPECT_EQ(u.trainingflags, (List{1, 0, 1, 1, 1}));
         }},
        {"negative lives are the starting lives", R"({"playerName":"Bo","totalLives":-2})",
         [](const UserData& u) { EXPECT_EQ(u.totalLives, 5); }},
        {"the last area revealed is the last unlocked one", R"({"playerName":"Bo","areasUnlocked":[1,1,0,1,0]})",
         [](const UserData& u) { EXPECT_EQ(u.lastarearevealed, 3); }},
        {"numbers from bools, other values as 0", R"({"playerName":"Bo","totalMoney":true,"totalScore":"12",
            "highScores":[true,"3",null,4],"challengesCompleted":[[1],5,"x"]})",
         [](const UserData& u) {
             EXPECT_EQ(u.totalMoney, 1);
             EXPECT_EQ(u.totalScore, 0);
             // Entries that are not numbers become 0 in place, so the 4 stays at index 3. Dropping
             // them would shift scores to other areas.
             EXPECT_EQ(u.highScores, (List{1, 0, 0, 4}));
             EXPECT_EQ(u.challengesCompleted, (NumberRows{{1}, {}, {}}));
         }},
        {"lists of the wrong shape are empty", R"({"playerName":"Bo","highScores":{"a":1},"customerOutfits":7,
            "medalProgress":"x"})",
         [](const UserData& u) {
             EXPECT_TRUE(u.highScores.empty());
             EXPECT_TRUE(u.customerOutfits.empty());
             EXPECT_TRUE(u.medalProgress.empty());
         }},
        {"a name that is not text is empty", R"({"playerName":7,"whichCharacter":[1]})",
         [](const UserData& u) {
             // A name of the wrong type loads as empty but still counts as a continued game. An
             // empty or null name starts a new game instead, as the next test shows.
             EXPECT_EQ(u.playerName, "");
             EXPECT_EQ(u.characterId, "");
             EXPECT_TRUE(u.continuedgame);
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        testsupport::writeText(saveFile("TestGame_3"), test.document);
        auto user = loaded();
        user->loadSlot(3);
        test.check(*user);
    }
}

TEST_F(SaveSlots, AnEmptySlotStartsANewGameInIt) {
    // The empty string stands for no file at all. The others are an empty name, a null name beside
    // money that must not be picked up, and a document that is not an object.
    for (const char* stored : {"", R"({"playerName":""})", R"({"playerName":null,"totalMoney":50})", "[1,2]"}) {
        SCOPED_TRACE(stored);
        if (*stored) testsupport::writeText(saveFile("TestGame_1"), stored);
        auto user = loaded();
        // Leftover state from before the load: the new game has to reset it to 0.
        user->totalMoney = 99;
        user->loadSlot(1);
        EXPECT_EQ(user->playerName, "Marty");
        EXPECT_EQ(user->characterId, "dumokesto");
        EXPECT_FALSE(user->continuedgame);
        EXPECT_EQ(user->totalMoney, 0);
        // The new game is on disk as soon as loadSlot() returns, with no call to save().
        EXPECT_EQ(readSaveDocument("TestGame_1").find("playerName")->text, "Marty");
        fs::remove(saveFile("TestGame_1"));
    }
}

TEST_F(SaveSlots, ACategoryWritesOnlyItsKeys) {
    auto user = loaded();
    user->newGame(1, "Ann", "marty");
    // One change for each of the four keys that are watched below, each away from the value
    // newGame() stored. Without a change, a written key could not be told from a kept one.
    user->highScores[0] = 500;
    user->totalMoney = 70;
    user->keyCodeJump = 90;
    user->totalTime = 33;
    const struct {
        const char* category;
        std::vector<const char*> written;
        std::vector<const char*> kept;
    } cases[] = {
        {"quitlevel", {"totalMoney", "totalTime"}, {"highScores", "keyCodeJump"}},
        {"time", {"totalTime"}, {"totalMoney", "highScores", "keyCodeJump"}},
        {"badge", {"totalMoney"}, {"totalTime", "highScores", "keyCodeJump"}},
        {"outfit", {"totalMoney"}, {"totalTime", "highScores", "keyCodeJump"}},
        {"challenge", {}, {"totalMoney", "totalTime", "highScores", "keyCodeJump"}},
        {"controls", {"keyCodeJump"}, {"totalMoney", "totalTime", "highScores"}},
        {"unknown", {}, {"totalMoney", "totalTime", "highScores", "keyCodeJump"}},
        {"all", {"totalMoney", "totalTime", "highScores", "keyCodeJump"}, {}},
    };
    const JsonValue fresh = readSaveDocument("TestGame_1");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.category);
        // Puts the file back to the state after newGame(). Otherwise a key written by an earlier
        // category would still be in the document and look as if this category had written it.
        user->saveFile = std::make_unique<engine::SaveFile>("TestGame_1");
        user->saveFile->root = fresh;
        user->saveFile->save();
        user->trainingflags = {0, 1, 0};
        user->save(test.category);
        const JsonValue document = readSaveDocument("TestGame_1");
        for (const char* key : test.written) EXPECT_NE(*document.find(key), *fresh.find(key)) << key << " not written";
        for (const char* key : test.kept) EXPECT_EQ(*document.find(key), *fresh.find(key)) << key << " written";
        // The training flags go along with each of the categories in the list, even with "unknown"
        // and with "challenge", which writes none of the four watched keys.
        EXPECT_EQ(engine::jsonToNumbers(document.find("trainingflags")), (List{0, 1, 0}));
        user->trainingflags = {0, 0, 0};
    }
}

TEST_F(SaveSlots, SavingWithoutAnOpenSlotOpensTheCurrentOne) {
    auto user = loaded();
    // Only the slot number is set; neither newGame() nor loadSlot() has run, so save() has to open
    // the file itself.
    user->slot = 3;
    user->playerName = "Cy";
    LogCapture log;
    user->save("all");
    EXPECT_TRUE(log.contains("Saved data was missing for this save.  Generating a new one."));
    EXPECT_TRUE(log.contains("Saved."));
    EXPECT_TRUE(log.contains("Saving (all): "));
    EXPECT_EQ(readSaveDocument("TestGame_3").find("playerName")->text, "Cy");
}

TEST_F(SaveSlots, DeletingTheOpenSlotKeepsItsDataForTheNextSave) {
    auto user = loaded();
    user->newGame(2, "Ann", "marty");
    user->deleteSlot(2);
    EXPECT_FALSE(fs::exists(saveFile("TestGame_2")));
    EXPECT_EQ(user->describeSlot(2), nullptr);
    // The "time" category does not write the name. The name is in the new file because the
    // document of the open slot stays in memory after the delete and is written out whole.
    user->save("time");
    EXPECT_EQ(readSaveDocument("TestGame_2").find("playerName")->text, "Ann");
    user->deleteSlot(5);  // a slot that never was
    EXPECT_TRUE(fs::exists(saveFile("TestGame_2")));
}

TEST_F(SaveSlots, SummariesCountAreasChallengesBadgesAndOutfits) {
    testsupport::writeText(saveFile("TestGame_1"), R"({"playerName":"Ann","totalMoney":70,"warpCoins":3,
        "customersUnlocked":[1,0,1,1],"char":2,"style":3,"totalTime":4500,
        "highScores":[100,0,50,0,0,20,0,0,10,5],
        "challengesCompleted":[[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],
                               [1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1]],
        "customerOutfits":[[1,1,1,1,1,0,0,0,0,0,0,0],[1,1,1,1,1,1,1,1,1,1,1,1],
                           [1,1,1,1,0,0,0,0,0,0,0,0],[1,1,1,0,0,0,0,0,0,0,0,0]]})");
    const auto user = loaded();
    LogCapture log;
    const auto summary = user->describeSlot(1);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->playerName, "Ann");
    EXPECT_EQ(summary->totalMoney, 70);
    EXPECT_EQ(summary->warpCoins, 3);
    // Counts the ones in customersUnlocked, so [1,0,1,1] gives 3.
    EXPECT_EQ(summary->unlockedCount, 3);
    EXPECT_EQ(summary->character, 2);
    EXPECT_EQ(summary->style, 3);
    EXPECT_EQ(summary->totalTime, 4500);
    // The stored document has no totalScore. The figure is the sum of the high scores: 100 + 50 +
    // 20 + 10 + 5 = 185.
    EXPECT_EQ(summary->totalScore, 185);
    // 5 of 10 areas scored (15), 60 challenges counted as 49 (30), no badges
    // without records (0), 12 of 48 outfit entries owned (2.5).
    EXPECT_EQ(summary->percent, "47");
    // The outfit rows hold 5, 12, 4 and 3 ones. The 12 owned match the rows of the three unlocked
    // customers, 5 + 4 + 3, while the total of 48 covers all four rows. The percentage adds up to
    // 47.5 and is shown as 47, cut and not rounded.
    EXPECT_TRUE(log.contains("Slot 1: Areas: 5/10. Challenges: 49/49. Badges: 0/0. Outfits: 12/48. "));

    testsupport::writeText(saveFile("TestGame_2"), R"({"playerName":"Bo","highScores":[]})");
    const auto empty = user->describeSlot(2);
    ASSERT_NE(empty, nullptr);
    // With an empty score list and no outfits there is nothing to divide by, and the result is
    // shown as the text NaN and not as 0.
    EXPECT_EQ(empty->percent, "NaN");
    EXPECT_EQ(empty->style, 1);
    EXPECT_EQ(user->describeSlot(3), nullptr);
    EXPECT_EQ(user->saveFile, nullptr);  // summaries open no slot
}

TEST_F(SaveSlots, DamagedSlotsLoadSoftly) {
    auto writer = loaded();
    writer->newGame(1, "Ann", "rita");
    writer->challengesCompleted[0][1] = 1;
    writer->highScores[2] = 123;
    writer->save("all");
    const std::string whole = testsupport::readText(saveFile("TestGame_1"));
    // Guards the loops below, which would prove little on an empty or tiny file.
    ASSERT_GT(whole.size(), 100u);

    // The same object takes all the damaged loads, so state left by one document is still there
    // when the next is loaded.
    const auto user = loaded();
    const auto loadDamaged = [&](const std::string& text) {
        testsupport::writeText(saveFile("TestGame_1"), text);
        user->loadSlot(1);
        // Either the damaged document still names a player, or the slot
        // became a new game, saved at once; both leave a slot that loads.
        if (!user->continuedgame) {
            EXPECT_EQ(user->playerName, "Marty");
        }
        // The summary reads the file on its own path, so it has to agree with loadSlot() on the
        // name. After a fallback to a new game both say "Marty", because that game was already
        // saved.
        const auto summary = user->describeSlot(1);
        return summary && summary->playerName == user->playerName;
    };

    LogCapture quiet;
    // Tries each proper beginning of the file, from no bytes at all up to all but the last one.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(loadDamaged(whole.substr(0, cut)));
    }
    // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
    // Adding or removing a call to random() changes all the rounds after it.
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        std::string damaged = whole;
        const int changes = 1 + int(random() % 6);
        for (int i = 0; i < changes; ++i) {
            const size_t at = random() % damaged.size();
            switch (random() % 3) {
                case 0:
                    damaged[at] = char(random() % 256);
                    break;
                case 1:
                    // Removes one to eight bytes; erase() stops at the end of the string if fewer
                    // are left.
                    damaged.erase(at, 1 + random() % 8);
                    break;
                default:
                    // The string has 20 characters, so the remainder picks one of them and not the
                    // terminating NUL.
                    damaged.insert(at, 1, "0123456789[]{},:-e.\""[random() % 20]);
                    break;
            }
            // An erase can take the last byte, and the next change would then compute a remainder
            // by zero.
            if (damaged.empty()) damaged = "{";
        }
        EXPECT_TRUE(loadDamaged(damaged)) << damaged;
    }
    // Values of every wrong kind and size, in a document that parses.
    EXPECT_TRUE(loadDamaged(R"({"playerName":"Bo","char":1e308,"style":-1e308,"totalLives":nan,
        "challengesCompleted":[[1e300,-1],[]],"customerOutfits":[[1,1,1,1],"x",{}],"areasUnlocked":[1e20],
        "customersUnlocked":{"a":1},"trainingflags":{},"keyCodeLeft":"left","medalsEarned":[[1]],
        "bestTimes":true,"highScores":[-1,inf]})"));
}
