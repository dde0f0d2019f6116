// The challenge table and the questions the HUD and the menus ask of it.
#include "ChallengeManager.h"

#include <gtest/gtest.h>

#include <string>

#include "Environment.h"
#include "Fixtures.h"

using dumoGame::managers::ChallengeManager;
using dumoGame::managers::formatWithCommas;
using testsupport::LogCapture;

namespace {

// Challenges of worlds 3 and 0 and three badges, as the importer writes them.
const char* const kTable = R"({
"badges": [{"new":"Challenge","args":[-1,1,"tagged",{"tagName":"warpCoin","targetAmount":10,"title":"Coin Collector",
              "description":"Earn 10 warp coins","rewardMoney":500,"showTally":true}]},
           {"new":"Challenge","args":[-1,2,"coins",{"targetAmount":1000,"title":"Rich"}]},
           {"new":"Challenge","args":[-1,3,"custom",{"tagName":"playAsCustomers","targetAmount":5,
              "rewardMoney":1000}]}],
"challenges": [{"new":"Challenge","args":[3,1,"coins",{"targetAmount":120,"title":"Coin Hunt","showTally":1,
                  "skillNeeded":"glide"}]},
               {"new":"Challenge","args":[3,2,"timetrial",{"targetAmount":5400,"title":"Speedy","description":"Fast"}]},
               {"new":"Challenge","args":[3,3,"multirocket",{"targetAmount":3}]},
               {"new":"Challenge","args":[3,4,"rescue",{"whichCustomer":2}]},
               {"new":"Challenge","args":[0,1,"enemytally",{"enemyCategory":"onion","targetAmount":10,
                  "title":"Onion Peeler"}]},
               {"new":"Challenge","args":[0,2,"coins"]}]
}
)";

class ChallengeTable : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeText(dir.path() / "challenges.json", kTable);
        ASSERT_TRUE(manager.loadChallenges(path("challenges.json")));
    }
    std::string path(const char* name) const { return (dir.path() / name).string(); }

    testsupport::TempDir dir;
    ChallengeManager manager{nullptr};
};

}  // namespace

TEST_F(ChallengeTable, ReadsBothListsInFileOrder) {
    ASSERT_EQ(manager.challenges.size(), 6u);
    ASSERT_EQ(manager.badges.size(), 3u);
    EXPECT_EQ(manager.challenges[0].title, "Coin Hunt");
    EXPECT_EQ(manager.challenges[4].type, "enemytally");
    EXPECT_EQ(manager.challenges[4].enemyCategory, "onion");
    EXPECT_EQ(manager.badges[2].tagName, "playAsCustomers");
    // Three arguments only: a record with every default.
    EXPECT_EQ(manager.challenges[5].world, -1);
    EXPECT_EQ(manager.challenges[5].number, -1);
    EXPECT_EQ(manager.challenges[5].type, "");
    EXPECT_EQ(manager.getType(0, 2), "");
}

TEST_F(ChallengeTable, AnswersByWorldAndNumberOrByBadgeIndex) {
    EXPECT_EQ(manager.getTitle(-1, -1, 2), "");  // the third badge has no title
    EXPECT_EQ(manager.getTitle(-1, -1, 0), "Coin Collector");
    EXPECT_EQ(manager.getTitle(-1, -1, 1.7), "Rich");
    EXPECT_EQ(manager.getTitle(3, 2, 0), "Speedy");  // the index is ignored
    EXPECT_EQ(manager.getDescription(3, 2, 0), "Fast");
    EXPECT_EQ(manager.getDescription(-1, -1, 0), "Earn 10 warp coins");
    EXPECT_EQ(manager.getReward(-1, -1, 2), 1000);
    EXPECT_EQ(manager.getReward(-1, -1, 3), 0);
    EXPECT_EQ(manager.getReward(-1, -1, -1), 0);
    EXPECT_EQ(manager.getTitle(3, 9, 0), "");
    EXPECT_EQ(manager.getType(3, 4), "rescue");
    EXPECT_EQ(manager.getType(-1, 1), "");
    EXPECT_EQ(manager.getUpgradeType(3, 1), "glide");
    EXPECT_EQ(manager.getUpgradeType(3, 2), "none");
    EXPECT_EQ(manager.getUpgradeType(3, 4), "");
    EXPECT_EQ(manager.getUpgradeType(7, 1), "");
    EXPECT_EQ(manager.getTargetText(3, 2), "5400");
    EXPECT_EQ(manager.getTargetText(8, 2), "");
}

TEST_F(ChallengeTable, TalliesOfCountedTypesOnly) {
    manager.setTally(3, 1, 40);
    manager.setTally(3, 3, 2);
    manager.setTally(3, 2, 7);
    EXPECT_EQ(manager.getTally(3, 1), 40);
    EXPECT_EQ(manager.getTally(3, 3), 2);   // multirocket counts, though nothing raises it
    EXPECT_EQ(manager.getTally(3, 2), -1);  // timetrial
    EXPECT_EQ(manager.getTally(3, 4), -1);  // rescue
    EXPECT_EQ(manager.getTally(3, 9), -1);
    EXPECT_EQ(manager.getTally(-1, 1), -1);

    manager.setTally(3, 1, -1);  // a checkpoint restoring an uncounted type
    EXPECT_EQ(manager.getTally(3, 1), 40);
    manager.setTally(-1, -1, 5);
    EXPECT_EQ(manager.challenges[5].tally, 0);

    EXPECT_EQ(manager.getProgressText(3, 1), "(40/120)");
    manager.setTally(3, 1, 120);
    EXPECT_EQ(manager.getProgressText(3, 1), "");
    EXPECT_EQ(manager.getProgressText(0, 1), "");  // no showTally

    manager.setBadgeTallies({3, 4, 5, 6});
    EXPECT_EQ(manager.getBadgeTallies(), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(manager.getBadgeProgressText(0), "(3/10)");
    EXPECT_EQ(manager.getBadgeProgressText(1), "");
    EXPECT_EQ(manager.getBadgeProgressText(3), "");
    manager.setBadgeTallies({9});
    EXPECT_EQ(manager.getBadgeTallies(), (std::vector<double>{9, 4, 5}));

    manager.resetAllTallies();
    EXPECT_EQ(manager.getBadgeTallies(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(manager.getTally(3, 1), 0);
}

TEST_F(ChallengeTable, AFailedReloadKeepsTheListsAndASuccessfulOneReplacesThem) {
    {
        LogCapture log;
        EXPECT_FALSE(manager.loadChallenges(path("missing.json")));
        EXPECT_TRUE(log.contains("Cannot read " + path("missing.json") + " (import the game again)"));
    }
    testsupport::writeText(dir.path() / "broken.json", std::string(kTable).substr(0, 200));
    EXPECT_FALSE(manager.loadChallenges(path("broken.json")));
    EXPECT_EQ(manager.challenges.size(), 6u);
    EXPECT_EQ(manager.badges.size(), 3u);

    testsupport::writeText(dir.path() / "badges.json", R"({"badges":[{"args":[-1,1,"coins",{}]}],"challenges":7})");
    EXPECT_FALSE(manager.loadChallenges(path("badges.json")));  // no challenge read
    EXPECT_TRUE(manager.challenges.empty());
    EXPECT_EQ(manager.badges.size(), 1u);
}

TEST_F(ChallengeTable, BadgeRequirementsNeedTheGame) {
    EXPECT_FALSE(manager.checkBadgeRequirements(0));
    EXPECT_FALSE(manager.checkBadgeRequirements(7));
}

TEST(ChallengeTableInput, DamagedTablesLoadWhatTheyCan) {
    const std::string whole = kTable;
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "challenges.json").string();
    LogCapture quiet;
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        testsupport::writeText(file, whole.substr(0, cut));
        ChallengeManager manager(nullptr);
        const bool loaded = manager.loadChallenges(file);
        EXPECT_EQ(loaded, !manager.challenges.empty()) << cut;
        // A table that parses only once it is whole: nothing before that.
        if (cut < whole.size() - 2) {
            EXPECT_FALSE(loaded) << cut;
        }
    }
    for (const char* odd :
         {R"({"challenges":[7,"x",null,{"args":{}},{"args":[1,2]},{"args":[1e300,-1e300,5,[]]}]})",
          R"({"challenges":[{"args":["3","4",{"a":1},"options"]}],"badges":{"args":[1,2,"coins",{}]}})", "[1,2,3]",
          "{}"}) {
        SCOPED_TRACE(odd);
        testsupport::writeText(file, odd);
        ChallengeManager manager(nullptr);
        manager.loadChallenges(file);
        for (const auto& record : manager.challenges) {
            EXPECT_EQ(record.args, nullptr);
            manager.getTally(record.world, record.number);
        }
    }
}

TEST(NumberGrouping, CommasGoBetweenGroupsOfThreeDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234567, "1,234,567"},
        {1000, "1,000"},
        {999, "999"},
        {0, "0"},
        {-1234, "-1,234"},
        {-123, "-123"},
        {12, "12"},
        {123456, "123,456"},
        {-100000, "-100,000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& test : cases) EXPECT_EQ(formatWithCommas(test.value), test.text) << test.value;
}
