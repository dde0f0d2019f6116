// The challenge manager: the challenge table read into challenges and badges,
// the questions of the HUD and the menus, the dropdown that announces a
// completion, and the grouping of amounts.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "DataManager.h"
#include "MinimalGame.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MovieClip.h"

using dumoGame::managers::ChallengeManager;
using testsupport::LoadedGame;

namespace {

std::string textOf(const engine::MovieClip* clip, const std::string& name) {
    for (const auto& [key, value] : clip->textOverrides)
        if (key == name) return value;
    return "<unset>";
}

}  // namespace

TEST(ChallengeManager, ReadsChallengesAndBadgesInFileOrder) {
    LoadedGame game;
    ChallengeManager& challenges = *game.root->challengeManager;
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
    EXPECT_EQ(challenges.challenges[3].rewardMoney, 1);
    EXPECT_TRUE(challenges.challenges[3].showTally);
    EXPECT_EQ(challenges.challenges[3].skillNeeded, "") << "a coin challenge without a skill has none";
    ASSERT_EQ(challenges.badges.size(), 2u);
    EXPECT_EQ(challenges.badges[0].title, "First");
    EXPECT_EQ(challenges.badges[0].args, nullptr) << "the arguments are not kept";

    EXPECT_EQ(challenges.getTitle(2, 1, 0), "Quick") << "a world above -1 ignores the index";
    EXPECT_EQ(challenges.getTitle(-1, -1, 0), "First");
    EXPECT_EQ(challenges.getTitle(-1, -1, 2), "");
    EXPECT_EQ(challenges.getTitle(-1, -1, -0.5), "First") << "truncated";
    EXPECT_EQ(challenges.getTitle(-1, -1, -1), "");
    EXPECT_EQ(challenges.getReward(2, 3, -1), 1);
    EXPECT_EQ(challenges.getTargetText(2, 1), "900");
    EXPECT_EQ(challenges.getType(2, 1), "timetrial");
    EXPECT_EQ(challenges.getUpgradeType(2, 3), "");
    EXPECT_EQ(challenges.getUpgradeType(-1, 1), "");
}

TEST(ChallengeManager, AFailedReloadKeepsTheLists) {
    LoadedGame game;
    ChallengeManager& challenges = *game.root->challengeManager;
    const auto path = game.dir.path() / "broken.json";
    testsupport::writeText(path, "{\"challenges\": [");
    const testsupport::LogCapture log;
    EXPECT_FALSE(challenges.loadChallenges(path.string()));
    EXPECT_FALSE(log.contains("Cannot read")) << "a table that does not parse fails silently";
    EXPECT_FALSE(challenges.loadChallenges((game.dir.path() / "none.json").string()));
    EXPECT_TRUE(log.contains("Cannot read " + (game.dir.path() / "none.json").string()));
    EXPECT_EQ(challenges.challenges.size(), 3u);
    EXPECT_EQ(challenges.badges.size(), 2u);

    testsupport::writeText(path, R"({"badges": [{"args": [-1,1,"tagged",{}]}]})");
    EXPECT_FALSE(challenges.loadChallenges(path.string())) << "true only with challenges";
    EXPECT_TRUE(challenges.challenges.empty());
    EXPECT_EQ(challenges.badges.size(), 1u);
}

// Slides in for 34 steps, holds from counter 1 to 150, slides out for 34,
// then shows the next announcement: challenges before badges.
TEST(ChallengeManager, AnnouncesCompletionsOneAfterAnother) {
    LoadedGame game;
    game.root->dataManager->levelNumber = 0;
    ChallengeManager& challenges = *game.root->challengeManager;
    challenges.badgeQueue.push_back(1);
    challenges.challengeQueue = {6, 4};
    challenges.checkForDisplayingDropdown();
    engine::MovieClip* dropdown = challenges.dropdown;
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(challenges.dropdownKind, "challenge");
    EXPECT_EQ(dropdown->x, 188);
    EXPECT_EQ(dropdown->y, -81);
    EXPECT_EQ(textOf(dropdown->getChildByName("challenge"), "title_txt"), "Collect the coins");
    EXPECT_EQ(textOf(dropdown->getChildByName("challenge"), "number_txt"), "6");
    EXPECT_FALSE(dropdown->getChildByName("badge")->visible);
    challenges.checkForDisplayingDropdown();
    EXPECT_EQ(challenges.dropdown, dropdown) << "one at a time";

    int slideIn = 0;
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
    EXPECT_EQ(held, 149);
    for (int step = 0; step < 34 && challenges.dropdown == dropdown; ++step) challenges.update();
    ASSERT_NE(challenges.dropdown, dropdown);
    EXPECT_EQ(challenges.challengeQueue, std::vector<double>{4});
    EXPECT_EQ(textOf(challenges.dropdown->getChildByName("challenge"), "title_txt"), "Find the specials");

    // A click during the hold: the slide-out starts at the second update after it.
    while (challenges.dropdownCounter == 0) challenges.update();
    challenges.dropdown->onClick();
    challenges.update();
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
    EXPECT_EQ(textOf(panel, "title_txt"), "Onion Peeler");
    EXPECT_EQ(textOf(panel, "description_txt"), "Defeat 10 onions.");
    EXPECT_NE(textOf(panel, "reward_txt").find("2,500"), std::string::npos) << textOf(panel, "reward_txt");
    EXPECT_NE(textOf(panel, "points_txt").find("2500"), std::string::npos) << textOf(panel, "points_txt");
    EXPECT_EQ(panel->getChildByName("thumb")->currentFrame, 1);
    EXPECT_FALSE(challenges.dropdown->getChildByName("challenge")->visible);
}

TEST(ChallengeManager, GroupsDigitsInThrees) {
    const std::pair<double, const char*> cases[] = {
        {1234567, "1,234,567"}, {1000, "1,000"}, {999, "999"},          {0, "0"},
        {-1234, "-1,234"},      {-123, "-123"},  {-100000, "-100,000"}, {std::nan(""), "NaN"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(dumoGame::managers::formatWithCommas(value), text) << value;
}
