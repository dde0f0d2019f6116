// The challenge manager: the challenge table read into challenges and badges,
// the questions of the HUD and the menus, the tallies, the recorders that
// complete challenges and earn badges, the dropdown that announces a
// completion, and the grouping of amounts.
#include "ChallengeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Fixtures.h"
#include "GameHUD.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "SoundManager.h"
#include "UserData.h"

using dumoGame::data::Challenge;
using dumoGame::managers::ChallengeManager;
using dumoGame::managers::formatWithCommas;
using testsupport::LoadedGame;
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

// Gives a test a manager that has loaded kTable but has no game behind it. What these tests ask
// must therefore be answered from the table alone, without reaching for save data or the HUD.
class ChallengeTable : public ::testing::Test {
protected:
    // The table is written to a fresh directory for each test, so a test may overwrite or break
    // its files without touching the others.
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
    // An entry counts even when its arguments are too few: the last challenge has three and still
    // takes a place, so positions in the list match those in the file.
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
    // The record exists but cannot be found as challenge 2 of world 0, because its world and
    // number stayed at the default -1 instead of taking 0 and 2.
    EXPECT_EQ(manager.getType(0, 2), "");
}

TEST_F(ChallengeTable, AnswersByWorldAndNumberOrByBadgeIndex) {
    EXPECT_EQ(manager.getTitle(-1, -1, 2), "");  // the third badge has no title
    EXPECT_EQ(manager.getTitle(-1, -1, 0), "Coin Collector");
    // A world of -1 selects the badge list, and the index is truncated: 1.7 becomes 1, the badge
    // "Rich".
    EXPECT_EQ(manager.getTitle(-1, -1, 1.7), "Rich");
    EXPECT_EQ(manager.getTitle(3, 2, 0), "Speedy");  // the index is ignored
    EXPECT_EQ(manager.getDescription(3, 2, 0), "Fast");
    EXPECT_EQ(manager.getDescription(-1, -1, 0), "Earn 10 warp coins");
    EXPECT_EQ(manager.getReward(-1, -1, 2), 1000);
    // Index 3 is one past the last badge and -1 lies before the first. Both give a reward of 0,
    // just as a missing title gives an empty text.
    EXPECT_EQ(manager.getReward(-1, -1, 3), 0);
    EXPECT_EQ(manager.getReward(-1, -1, -1), 0);
    EXPECT_EQ(manager.getTitle(3, 9, 0), "");
    EXPECT_EQ(manager.getType(3, 4), "rescue");
    // Badges carry world -1 in the table, but getType searches the challenges by world and number,
    // so it does not find the badge written as -1, 1.
    EXPECT_EQ(manager.getType(-1, 1), "");
    EXPECT_EQ(manager.getUpgradeType(3, 1), "glide");
    // The answer depends on the type when no skill is given: a time trial says "none", while a
    // rescue gives an empty text. An unknown challenge gives an empty text too.
    EXPECT_EQ(manager.getUpgradeType(3, 2), "none");
    EXPECT_EQ(manager.getUpgradeType(3, 4), "");
    EXPECT_EQ(manager.getUpgradeType(7, 1), "");
    EXPECT_EQ(manager.getTargetText(3, 2), "5400");
    EXPECT_EQ(manager.getTargetText(8, 2), "");
}

TEST_F(ChallengeTable, TalliesOfCountedTypesOnly) {
    manager.setTally(3, 1, 40);
    manager.setTally(3, 3, 2);
    // The time trial was given 7 here, yet its tally reads -1 below. That value means "not
    // counted", which tells it apart from a counted challenge standing at 0.
    manager.setTally(3, 2, 7);
    EXPECT_EQ(manager.getTally(3, 1), 40);
    EXPECT_EQ(manager.getTally(3, 3), 2);   // multirocket counts, though nothing raises it
    EXPECT_EQ(manager.getTally(3, 2), -1);  // timetrial
    EXPECT_EQ(manager.getTally(3, 4), -1);  // rescue
    EXPECT_EQ(manager.getTally(3, 9), -1);
    EXPECT_EQ(manager.getTally(-1, 1), -1);

    manager.setTally(3, 1, -1);  // a checkpoint restoring an uncounted type
    EXPECT_EQ(manager.getTally(3, 1), 40);
    // World -1 and number -1 are the defaults of the last record, so a plain comparison would find
    // it. Its tally must stay 0 all the same.
    manager.setTally(-1, -1, 5);
    EXPECT_EQ(manager.challenges[5].tally, 0);

    // The text needs showTally and an unreached target. At 40 of 120 it reads "(40/120)", and at
    // 120 it disappears.
    EXPECT_EQ(manager.getProgressText(3, 1), "(40/120)");
    manager.setTally(3, 1, 120);
    EXPECT_EQ(manager.getProgressText(3, 1), "");
    EXPECT_EQ(manager.getProgressText(0, 1), "");  // no showTally

    // Tallies are matched to badges by position. The fourth value has no badge and is ignored,
    // while a shorter list, as the {9} below, changes the first badge and leaves 4 and 5 alone.
    manager.setBadgeTallies({3, 4, 5, 6});
    EXPECT_EQ(manager.getBadgeTallies(), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(manager.getBadgeProgressText(0), "(3/10)");
    EXPECT_EQ(manager.getBadgeProgressText(1), "");
    EXPECT_EQ(manager.getBadgeProgressText(3), "");
    manager.setBadgeTallies({9});
    EXPECT_EQ(manager.getBadgeTallies(), (std::vector<double>{9, 4, 5}));

    // One call clears the tallies of the badges and of the challenges, though setting them takes
    // separate methods.
    manager.resetAllTallies();
    EXPECT_EQ(manager.getBadgeTallies(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(manager.getTally(3, 1), 0);
}

TEST_F(ChallengeTable, AFailedReloadKeepsTheListsAndASuccessfulOneReplacesThem) {
    {
        LogCapture log;
        EXPECT_FALSE(manager.loadChallenges(path("missing.json")));
        EXPECT_TRUE(log.contains("Cannot read " + path("missing.json") +
                                 ": No such file or directory (import the game again)"));
    }
    // The first 200 characters end in the middle of the badge list, so the text is not valid JSON
    // and nothing of it may reach the lists.
    testsupport::writeText(dir.path() / "broken.json", std::string(kTable).substr(0, 200));
    {
        LogCapture log;
        EXPECT_FALSE(manager.loadChallenges(path("broken.json")));
        EXPECT_TRUE(log.contains("Cannot read " + path("broken.json") + ": not valid JSON (import the game again)"));
    }
    EXPECT_EQ(manager.challenges.size(), 6u);
    EXPECT_EQ(manager.badges.size(), 3u);

    // Of another shape: refused whole, its badges too.
    testsupport::writeText(dir.path() / "badges.json", R"({"badges":[{"args":[-1,1,"coins",{}]}],"challenges":7})");
    {
        LogCapture log;
        // The badge in this file is well formed, but "challenges" is a number. Taking the badge
        // anyway would leave one badge in place of the three, a mix of two tables.
        EXPECT_FALSE(manager.loadChallenges(path("badges.json")));
        EXPECT_TRUE(log.contains("Cannot read " + path("badges.json") +
                                 R"(: "challenges" is a number, not a list of objects (import the game again))"));
    }
    EXPECT_EQ(manager.challenges.size(), 6u);
    EXPECT_EQ(manager.badges.size(), 3u);

    testsupport::writeText(dir.path() / "badges.json", R"({"badges":[{"args":[-1,1,"coins",{}]}]})");
    // False does not mean here that the old lists were kept. The file has a usable shape, so it
    // replaces both: no challenges and one badge. The result merely tells whether a challenge was
    // read.
    EXPECT_FALSE(manager.loadChallenges(path("badges.json")));  // no challenge read
    EXPECT_TRUE(manager.challenges.empty());
    EXPECT_EQ(manager.badges.size(), 1u);
}

TEST_F(ChallengeTable, BadgeRequirementsNeedTheGame) {
    // Index 0 is a real badge and 7 is beyond the three. Both must answer false without using the
    // game pointer, which is null in this fixture.
    EXPECT_FALSE(manager.checkBadgeRequirements(0));
    EXPECT_FALSE(manager.checkBadgeRequirements(7));
}

TEST(ChallengeTableInput, DamagedTablesLoadWhatTheyCan) {
    const std::string whole = kTable;
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "challenges.json").string();
    LogCapture quiet;
    // Tries each length from the empty file to the whole table, so the parser meets an end of text
    // inside names, numbers, lists and objects.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        testsupport::writeText(file, whole.substr(0, cut));
        ChallengeManager manager(nullptr);
        const bool loaded = manager.loadChallenges(file);
        // Ties the result to the list for whatever was read: true exactly when there is at least
        // one challenge.
        EXPECT_EQ(loaded, !manager.challenges.empty()) << cut;
        // A table that parses only once it is whole: nothing before that.
        if (cut < whole.size() - 2) {
            // The table ends with its closing brace and a newline, so a text cut below size() - 2
            // lacks the brace and cannot be complete JSON.
            EXPECT_FALSE(loaded) << cut;
        }
    }
    for (const char* odd :
         {R"({"challenges":[7,"x",null,{"args":{}},{"args":[1,2]},{"args":[1e300,-1e300,5,[]]}]})",
          R"({"challenges":[{"args":["3","4",{"a":1},"options"]}],"badges":{"args":[1,2,"coins",{}]}})", "[1,2,3]",
          "{}"}) {
        // These texts parse but hold the wrong things: numbers, text and null in place of entries,
        // arguments that are an object, too few of them, or values such as 1e300 that fit no
        // integer. The whole list may also be missing.
        SCOPED_TRACE(odd);
        testsupport::writeText(file, odd);
        ChallengeManager manager(nullptr);
        // The result is left unchecked because some of these tables yield records and others do
        // not. What counts is that loading and the lookups below get through them.
        manager.loadChallenges(file);
        for (const auto& record : manager.challenges) {
            EXPECT_EQ(record.args, nullptr);
            // Asks with whatever world and number the record ended up with, so huge or default
            // values pass through the lookup as well.
            manager.getTally(record.world, record.number);
        }
    }
}

TEST(NumberGrouping, CommasGoBetweenGroupsOfThreeDigits) {
    // The sign is not a digit: -123 has one full group and gets no comma, and -100,000 has one
    // comma, not one after the minus. 999 and 1000 lie on either side of the first comma, and NaN
    // passes through ungrouped.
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

TEST(ChallengeManager, ReadsChallengesAndBadgesInFileOrder) {
    LoadedGame game;
    ChallengeManager& challenges = *game.root->challengeManager;
    // The loader goes by "args": entries without "new" are read normally, and the one without
    // "args" becomes a default record. An unknown field such as "extra" does no harm.
    testsupport::writeText(game.dir.path() / "more.json", R"({
"challenges": [
  {"args": [2,1,"timetrial",{"title":"Quick","targetAmount":900}]},
  {"args": [2,2,"coins"]},
  {"new": "Challenge"},
  {"args": [2,3,"coins",{"title":"Coins","rewardMoney":true,"showTally":1}], "extra": 1}
],
"badges": [{"args": [-1,1,"tagged",{"title":"First"}]}, {"args": []}]
})");
    ASSERT_TRUE(challenges.loadChallenges((game.dir.path() / "more.json").string()));
    ASSERT_EQ(challenges.challenges.size(), 4u);
    EXPECT_EQ(challenges.challenges[0].targetAmount, 900);
    EXPECT_EQ(challenges.challenges[1].type, "") << "three arguments: a default record";
    EXPECT_EQ(challenges.challenges[1].world, -1);
    EXPECT_EQ(challenges.challenges[2].world, -1);
    EXPECT_EQ(challenges.challenges[3].title, "Coins");
    // Values are converted between kinds: true as an amount becomes 1, and the number 1 as a flag
    // becomes true.
    EXPECT_EQ(challenges.challenges[3].rewardMoney, 1);
    EXPECT_TRUE(challenges.challenges[3].showTally);
    EXPECT_EQ(challenges.challenges[3].skillNeeded, "") << "a coin challenge without a skill has none";
    // The badge with empty arguments keeps its place. Badges are addressed by index, so leaving
    // one out would renumber those after it.
    ASSERT_EQ(challenges.badges.size(), 2u);
    EXPECT_EQ(challenges.badges[0].title, "First");
    EXPECT_EQ(challenges.badges[0].args, nullptr) << "the arguments are not kept";

    EXPECT_EQ(challenges.getTitle(2, 1, 0), "Quick") << "a world above -1 ignores the index";
    EXPECT_EQ(challenges.getTitle(-1, -1, 0), "First");
    EXPECT_EQ(challenges.getTitle(-1, -1, 2), "");
    // Truncation goes towards zero, so -0.5 becomes 0 and finds the first badge, while -1 stays
    // out of range.
    EXPECT_EQ(challenges.getTitle(-1, -1, -0.5), "First") << "truncated";
    EXPECT_EQ(challenges.getTitle(-1, -1, -1), "");
    EXPECT_EQ(challenges.getReward(2, 3, -1), 1);
    EXPECT_EQ(challenges.getTargetText(2, 1), "900");
    EXPECT_EQ(challenges.getType(2, 1), "timetrial");
    EXPECT_EQ(challenges.getUpgradeType(2, 3), "");
    EXPECT_EQ(challenges.getUpgradeType(-1, 1), "");
}

// Slides in for 34 steps, holds from counter 1 to 150, slides out for 34,
// then shows the next announcement: challenges before badges.
TEST(ChallengeManager, AnnouncesCompletionsOneAfterAnother) {
    LoadedGame game;
    // Queued challenges are given by number alone, so the level supplies the rest: 6 and 4 are
    // looked up in level 0 of the minimal game.
    game.root->dataManager->levelNumber = 0;
    ChallengeManager& challenges = *game.root->challengeManager;
    // The badge is queued first on purpose. The challenge must be shown before it, so the order of
    // queueing does not decide between the two queues.
    challenges.badgeQueue.push_back(1);
    challenges.challengeQueue = {6, 4};
    challenges.checkForDisplayingDropdown();
    engine::MovieClip* dropdown = challenges.dropdown;
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(challenges.dropdownKind, "challenge");
    EXPECT_EQ(dropdown->x, 188);
    // The dropdown starts above the top edge and slides down to y = 0.
    EXPECT_EQ(dropdown->y, -81);
    EXPECT_EQ(testsupport::textOf(*dropdown->getChildByName("challenge"), "title_txt"), "Collect the coins");
    EXPECT_EQ(testsupport::textOf(*dropdown->getChildByName("challenge"), "number_txt"), "6");
    EXPECT_FALSE(dropdown->getChildByName("badge")->visible);
    challenges.checkForDisplayingDropdown();
    EXPECT_EQ(challenges.dropdown, dropdown) << "one at a time";

    int slideIn = 0;
    // The counter stays 0 during the slide-in and starts when the dropdown has arrived. The limit
    // of 100 ends the loop if it does not.
    while (challenges.dropdownCounter == 0 && slideIn < 100) {
        challenges.update();
        ++slideIn;
    }
    EXPECT_EQ(slideIn, 34);
    EXPECT_EQ(dropdown->y, 0);
    int held = 0;
    while (challenges.dropdownCounter < challenges.holdFrames) {
        challenges.update();
        ++held;
    }
    // The counter is already 1 when the slide-in ends, so reaching 150 takes 149 more updates.
    EXPECT_EQ(held, 149);
    // Stops as soon as the next dropdown replaces this one, so the new one is not moved on by
    // updates left over from the 34.
    for (int step = 0; step < 34 && challenges.dropdown == dropdown; ++step) challenges.update();
    ASSERT_NE(challenges.dropdown, dropdown);
    // Challenge 6 has left the queue and 4, now on show, is still in it. An entry is thus removed
    // when its own dropdown is finished, not when it appears.
    EXPECT_EQ(challenges.challengeQueue, std::vector<double>{4});
    EXPECT_EQ(testsupport::textOf(*challenges.dropdown->getChildByName("challenge"), "title_txt"), "Find the specials");

    // A click during the hold: the slide-out starts at the second update after it.
    while (challenges.dropdownCounter == 0) challenges.update();
    challenges.dropdown->onClick();
    challenges.update();
    // The position is taken after the first update following the click, since that one does not
    // move the dropdown yet; the next one has to lift it.
    const float y = challenges.dropdown->y;
    challenges.update();
    EXPECT_LT(challenges.dropdown->y, y);
}

TEST(ChallengeManager, ABadgeShowsItsPictureAndReward) {
    LoadedGame game;
    ChallengeManager& challenges = *game.root->challengeManager;
    challenges.badgeQueue.push_back(1);
    challenges.checkForDisplayingDropdown();
    ASSERT_NE(challenges.dropdown, nullptr);
    EXPECT_EQ(challenges.dropdownKind, "badge");
    const engine::MovieClip* panel = challenges.dropdown->getChildByName("badge")->getChildByName("panel");
    EXPECT_EQ(testsupport::textOf(*panel, "title_txt"), "Onion Peeler");
    EXPECT_EQ(testsupport::textOf(*panel, "description_txt"), "Defeat 10 onions.");
    const std::string reward = testsupport::textOf(*panel, "reward_txt");
    const std::string points = testsupport::textOf(*panel, "points_txt");
    // The two fields write the same amount differently: the reward has its digits grouped as
    // "2,500" and the points read "2500".
    EXPECT_NE(reward.find("2,500"), std::string::npos) << reward;
    EXPECT_NE(points.find("2500"), std::string::npos) << points;
    // The picture is chosen by the badge's index, here 1.
    EXPECT_EQ(panel->getChildByName("thumb")->currentFrame, 1);
    // Both panels belong to the same clip, so the one for challenges has to be hidden, as the
    // badge panel is in the test above.
    EXPECT_FALSE(challenges.dropdown->getChildByName("challenge")->visible);
}

TEST(ChallengeManager, EachAnnouncementPlaysTheStarSound) {
    auto files = testsupport::minimalGameFiles();
    // With the sound gone, missingSounds counts the requests for it, which lets the test see that
    // a sound was asked for without listening to any output.
    files.erase("sounds/getstar.wav.wav");  // a missing sound is reported by name
    LoadedGame game(files);
    ChallengeManager& challenges = *game.root->challengeManager;
    // A reference to the live map, so the counts read in the loop are current and not those from
    // before the first announcement.
    const std::map<std::string, int>& missing = game.root->soundManager->missingSounds;
    int asked = 0;
    for (const char* kind : {"challenge", "badge"}) {
        SCOPED_TRACE(kind);
        const LogCapture log;
        (std::string(kind) == "badge" ? challenges.badgeQueue : challenges.challengeQueue).push_back(1);
        challenges.checkForDisplayingDropdown();
        ASSERT_NE(challenges.dropdown, nullptr);
        // The sound manager logs a missing sound the first time it is asked for, and counts the others.
        EXPECT_EQ(log.contains("Error Playing Sound: getstar.wav."), asked == 0);
        ASSERT_EQ(missing.count("getstar.wav"), 1u);
        // The count goes to 1 for the challenge and 2 for the badge, so each announcement asks
        // exactly once.
        EXPECT_EQ(missing.at("getstar.wav"), ++asked);
        // The dropdown is taken down by hand instead of running its slides. The queues are cleared
        // as well, or the challenge would still be waiting and come before the badge in the second
        // round.
        game.root->overlayLayer->detach(challenges.dropdown);
        challenges.dropdown = nullptr;
        challenges.challengeQueue.clear();
        challenges.badgeQueue.clear();
    }
}

namespace {

// A loaded game playing level 3 with an empty save, whose challenge lists a
// test replaces with entries of its own: challenge 1 of level 3 and badge 0.
class Recording : public ::testing::Test {
protected:
    void SetUp() override { reset(); }

    // An empty save and no challenges: each case of a table starts here.
    void reset() {
        // Must agree with the world of the entry made in onlyEntries(), since the recorders judge
        // the level being played.
        root.dataManager->levelNumber = 3;
        // Eight places for each saved level, all open. The custom rules below write to levels 0 to
        // 7 and 10, so the outer list has to reach that far.
        user.challengesCompleted.assign(testsupport::kSavedLevels, std::vector<double>(8, 0));
        user.medalsEarned.clear();
        user.customersUsed.clear();
        // The loaded game brings challenges and badges of its own. Left in place, they could be
        // completed by the same event and blur the result.
        challenges.challenges.clear();
        challenges.badges.clear();
    }

    // A challenge of level 3 and a badge, both of the type, rule and target.
    void onlyEntries(const std::string& type, const std::string& rule, double target) {
        // One entry serves for both lists. The challenge is copied while the world is 3; then the
        // world becomes -1, as badges have it, and the rest stays equal.
        Challenge entry;
        entry.world = 3;
        entry.number = 1;
        entry.type = type;
        entry.tagName = rule;
        entry.targetAmount = target;
        challenges.challenges = {entry};
        entry.world = -1;
        challenges.badges = {entry};
    }

    bool completed() const { return user.isChallengeCompleted(3, 1); }
    // Badge 0 is the single one that onlyEntries() creates; medals are looked up by the badge's
    // index.
    bool earned() const { return user.hasMedal(0); }

    // The references below are bound to parts of this game and are initialised in order of
    // declaration, so game has to come first, then root, then user and challenges.
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    dumoGame::data::UserData& user = *root.userData;
    ChallengeManager& challenges = *root.challengeManager;
    LogCapture quiet;
};

}  // namespace

// A combo counts from its target on and becomes the tally; a time counts up
// to its target and leaves the tally alone.
TEST_F(Recording, ACombosAndATimesTargetIsTheirLimit) {
    // Each limit is tried one below, on and one above the target. A combo of 5 against 5 succeeds
    // and 4 does not; a time of 900 against 900 succeeds and 901 does not. A combo above its
    // target stores its own size, 6, not the target.
    const struct {
        const char* type;
        double amount;
        double target;
        bool done;
        double tally;
    } cases[] = {
        {"combo", 4, 5, false, 0},     {"combo", 5, 5, true, 5},          {"combo", 6, 5, true, 6},
        {"timetrial", 899, 900, true, 0}, {"timetrial", 900, 900, true, 0}, {"timetrial", 901, 900, false, 0},
    };
    for (const auto& c : cases) {
        reset();
        onlyEntries(c.type, "", c.target);
        const std::string label = std::string(c.type) + " " + engine::numberToString(c.amount) + " against " +
                                  engine::numberToString(c.target);
        if (std::string(c.type) == "combo")
            challenges.recordCombo(c.amount);
        else
            challenges.recordTime(c.amount);
        EXPECT_EQ(completed(), c.done) << label;
        // The challenge and the badge share type and target, so one recorded amount must settle
        // both in the same way.
        EXPECT_EQ(earned(), c.done) << label;
        EXPECT_EQ(challenges.challenges[0].tally, c.tally) << label;
        EXPECT_EQ(challenges.badges[0].tally, c.tally) << label;
    }
}

// The rules of "custom" entries: a level's challenges are judged at its end
// ("all") by what happened in it; the badges by the save, at the end of a
// level or when a challenge is completed ("challenges"), each at its own.
TEST_F(Recording, CustomRulesJudgeWhatHappened) {
    // The defaults describe a level in which nothing happened, so a case names just what differs.
    // An empty one satisfies "gotHit", which in spite of its name asks for no hit at all.
    struct Happened {
        bool hit = false;
        bool water = false;
        double kills = 0;
        double livesLost = 0;
        double completedBefore = 0;  // challenges 1 to n of level 10
        double treasures = 0;        // challenge 4 of levels 0 to n - 1
        std::vector<double> used{};  // the customers-used list
    };
    // The target means different things: for "allNoDying" it is the least number of kills, for
    // "noKills" the most allowed. Used customers count where the entry is exactly 1, so {1, 0, 2}
    // gives a tally of 1. Tallies may pass the target, as 8 treasures against 2 do, and
    // "gotChallenges" leaves its tally at 0.
    const struct {
        const char* rule;
        double target;
        const char* event;
        Happened happened;
        bool done;
        double badgeTally;
    } cases[] = {
        {"gotHit", 0, "all", {}, true, 0},
        {"gotHit", 0, "all", {.hit = true}, false, 0},
        {"gotHit", 0, "challenges", {}, false, 0},
        {"endNoWater", 0, "all", {}, true, 0},
        {"endNoWater", 0, "all", {.water = true}, false, 0},
        {"allNoDying", 3, "all", {.kills = 3}, true, 0},
        {"allNoDying", 3, "all", {.kills = 4}, true, 0},
        {"allNoDying", 3, "all", {.kills = 2}, false, 0},
        {"allNoDying", 3, "all", {.kills = 3, .livesLost = 1}, false, 0},
        {"endNoDying", 0, "all", {.kills = 5}, true, 0},
        {"endNoDying", 0, "all", {.livesLost = 1}, false, 0},
        {"noKills", 0, "all", {}, true, 0},
        {"noKills", 0, "all", {.kills = 1}, false, 0},
        {"noKills", 2, "all", {.kills = 1}, true, 0},
        {"noKills", 2, "all", {.kills = 2}, true, 0},
        {"noKills", 2, "all", {.kills = 3}, false, 0},
        {"gotChallenges", 2, "challenges", {.completedBefore = 2}, true, 0},
        {"gotChallenges", 2, "challenges", {.completedBefore = 3}, true, 0},
        {"gotChallenges", 2, "challenges", {.completedBefore = 1}, false, 0},
        {"gotChallenges", 2, "all", {.completedBefore = 3}, false, 0},
        {"gotTreasures", 2, "challenges", {.treasures = 2}, true, 2},
        {"gotTreasures", 2, "challenges", {.treasures = 8}, true, 8},
        {"gotTreasures", 2, "challenges", {.treasures = 1}, false, 1},
        {"gotTreasures", 2, "all", {.treasures = 3}, false, 0},
        {"playAsCustomers", 2, "all", {.used = {1, 0, 1}}, true, 2},
        {"playAsCustomers", 2, "all", {.used = {1, 1, 1}}, true, 3},
        {"playAsCustomers", 2, "all", {.used = {1, 0, 2}}, false, 1},
        {"playAsCustomers", 2, "challenges", {.used = {1, 1, 1}}, false, 0},
        {"noSuchRule", 0, "all", {}, false, 0},
    };
    // These rules can complete a challenge but not earn a badge; the remaining known ones do the
    // reverse. As both entries carry the same rule, each case also checks that the other one stays
    // untouched.
    const std::vector<std::string> challengeRules = {"gotHit", "endNoWater", "allNoDying", "endNoDying", "noKills"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        reset();
        onlyEntries("custom", c.rule, c.target);
        const Happened& h = c.happened;
        user.levelGotHit = h.hit;
        user.levelTouchedWater = h.water;
        user.levelKills = h.kills;
        user.levelLivesLost = h.livesLost;
        // Level 10 is used so that these marks do not fall on challenge 1 of level 3, which
        // completed() reads.
        for (double n = 0; n < h.completedBefore; ++n) user.challengesCompleted[10][size_t(n)] = 1;
        // Index 3 is challenge 4. With eight treasures level 3 is marked too, but at a different
        // place from its challenge 1, so completed() still shows what the rule did.
        for (double world = 0; world < h.treasures; ++world) user.challengesCompleted[size_t(world)][3] = 1;
        user.customersUsed = h.used;
        const bool challengeRule =
            std::find(challengeRules.begin(), challengeRules.end(), c.rule) != challengeRules.end();
        const std::string label = "case " + std::to_string(i) + ": " + c.rule + " at \"" + c.event + "\"";
        challenges.checkCustom(c.event);
        // For a rule of the badges this expects false even if the case is done. The unknown rule
        // has done set to false, so neither entry may react to it.
        EXPECT_EQ(completed(), c.done && challengeRule) << label;
        EXPECT_EQ(earned(), c.done && !challengeRule) << label;
        // The tally is checked in failing cases too: one treasure against two leaves 1, while an
        // event that does not belong to the rule leaves 0.
        EXPECT_EQ(challenges.badges[0].tally, c.badgeTally) << label;
    }
}

// Completing a challenge and earning a badge refresh the HUD, whatever else
// the level's counters went through before.
TEST_F(Recording, ACompletionRefreshesTheHud) {
    ASSERT_TRUE(root.hud && root.hud->hudClip);
    // Each round empties the other list, so the refresh can come from the one kind of entry that
    // is left.
    for (const bool badge : {false, true}) {
        reset();
        onlyEntries("timetrial", "", 100);
        (badge ? challenges.challenges : challenges.badges).clear();
        // Written straight into the save, so the HUD does not hear of it. In the second round the
        // score has grown again, and the text on show is out of date once more.
        user.levelScore += 1000;  // not shown yet
        const std::string expected = "<b>" + dumoGame::managers::formatWithCommas(user.levelScore) + " PTS</b>";
        // Makes sure that the HUD still shows the old score. Were it up to date already, the final
        // comparison would pass without any refresh.
        ASSERT_NE(testsupport::textOf(*root.hud->hudClip, "points_txt"), expected);
        const char* label = badge ? "badge" : "challenge";
        // 50 is within the target of 100, so this one call completes the challenge or earns the
        // badge.
        challenges.recordTime(50);
        EXPECT_TRUE(badge ? earned() : completed()) << label;
        EXPECT_EQ(testsupport::textOf(*root.hud->hudClip, "points_txt"), expected) << label;
    }
}
