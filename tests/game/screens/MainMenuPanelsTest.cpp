// The main menu's map, character and info panels over the minimal imported
// game, and the ways the menu closes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CheckpointData.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "PlayState.h"
#include "TrainingTip.h"
#include "UserData.h"
#include "core/SaveFolder.h"

using dumoGame::screens::MainMenuScreen;
using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::childOf;
using testsupport::LogCapture;
using testsupport::textOf;

namespace {

class MainMenuPanels : public testsupport::WithoutSaves {
protected:
    MainMenuScreen& openMap() {
        root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
        return *root.mainMenuScreen;
    }

    MainMenuScreen& openArea(double area) {
        root.setScreen("MapSelectMenu", dumoGame::ScreenArgs{"character", area, true});
        return *root.mainMenuScreen;
    }

    MovieClip* area(MainMenuScreen& menu, int number) {
        return childOf(childOf(menu.clip, "map"), "world" + std::to_string(number));
    }

    std::string exportOf(const MovieClip& clip) const {
        for (const engine::SymbolExport& e : game.symbols.exports)
            if (e.id == clip.timeline->id) return e.name;
        return "";
    }

    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    dumoGame::data::UserData& user = *root.userData;
};

}  // namespace

// The tip a panel shows on its arrival: on the character panel the customers
// (more than two), then the challenges (once the warp keys are known), then
// the styles (the third area beaten and the second outfit affordable); on the
// map the warp keys (the last area shown already beaten, none new).
TEST_F(MainMenuPanels, APanelShowsItsTipOnArrival) {
    struct Save {
        std::vector<std::string> done{};
        double unlocked = 3;
        bool thirdBeaten = true;
        double money = 500;  // the price of Marty's second outfit
        bool newArea = false;
        bool lastBeaten = true;
    };
    const struct {
        const char* panel;
        Save save;
        const char* tip;  // "" for none
    } cases[] = {
        {"character", {}, "character"},
        {"character", {.done = {"nowarpkeys"}}, "character"},
        {"character", {.unlocked = 2}, "styles"},
        {"character", {.done = {"nowarpkeys"}, .unlocked = 2}, "challenges"},
        {"character", {.done = {"character"}}, "styles"},
        {"character", {.done = {"character", "nowarpkeys"}}, "challenges"},
        {"character", {.done = {"character", "nowarpkeys", "challenges"}}, "styles"},
        {"character", {.done = {"character", "nowarpkeys", "challenges"}, .money = 501}, "styles"},
        {"character", {.done = {"character", "nowarpkeys", "challenges"}, .money = 499}, ""},
        {"character", {.done = {"character", "nowarpkeys", "challenges"}, .thirdBeaten = false}, ""},
        {"character", {.done = {"character", "nowarpkeys", "challenges", "styles"}}, ""},
        {"map", {}, "nowarpkeys"},
        {"map", {.newArea = true}, ""},
        {"map", {.lastBeaten = false}, ""},
        {"map", {.done = {"nowarpkeys"}}, ""},
        {"baddies", {}, ""},
    };
    MainMenuScreen& menu = openMap();
    const std::vector<std::string> tips = {"nowarpkeys", "character", "challenges", "styles"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const Save& save = c.save;
        root.hideTrainingTip(false);
        user.trainingFlagNames = tips;
        user.trainingflags.assign(tips.size(), 0);
        for (const std::string& tip : save.done) user.setTrainingFlag(tip);
        user.customersUnlocked.assign(4, 0);
        for (double n = 0; n < save.unlocked; ++n) user.customersUnlocked[size_t(n)] = 1;
        user.whichCharacter = 0;
        user.highScores.assign(10, 0);
        user.lastarearevealed = 4;
        if (save.thirdBeaten) user.highScores[2] = 100;
        if (save.lastBeaten) user.highScores[4] = 100;
        user.totalMoney = save.money;
        menu.newAreaRevealed = save.newArea;
        menu.targetPanel = c.panel;
        menu.showPanelTips();
        const std::string shown = root.trainingTip ? root.trainingTip->tipId : "";
        EXPECT_EQ(shown, c.tip) << "case " << i << ": " << c.panel;
    }
}

// An area shows once unlocked and once the area before it has a high score;
// the map plays the unlock of the last one shown until that area has been
// chosen, and then rests on "ready".
TEST_F(MainMenuPanels, TheMapShowsTheAreasThatCanBeReached) {
    const struct {
        std::vector<double> unlocked, scores;
        double warpCoins, lastRevealed;
        std::vector<int> shown;  // area numbers
        std::string label;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 0, 0, {1}, "ready1"},
        {{1, 1, 1}, {5, 0, 0}, 0, 0, {1, 2}, "unlock2"},
        {{1, 0, 1}, {5, 5, 0}, 0, 2, {1, 3}, "ready3"},  // area 2 is locked, area 3 judged on its own
        {{}, {}, -1, 0, {}, "unlock0"},  // short of even the first area's price
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, 50, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "ready10"},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, 49, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9},
         "unlockbeat"},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, 49, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "ready10"},
    };
    // Prices of three areas only: the second costs warp coins, and the
    // cases' later areas open by their entries alone.
    root.dataManager->coinsToUnlockWorld = {0, 10, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        user.areasUnlocked = c.unlocked;
        user.highScores = c.scores;
        user.warpCoins = c.warpCoins;
        user.lastarearevealed = c.lastRevealed;
        MainMenuScreen& menu = openMap();
        std::vector<int> shown;
        for (int n = 1; n <= 10; ++n)
            if (area(menu, n)->visible) shown.push_back(n);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(childOf(menu.clip, "map")->currentLabel(), c.label);
        EXPECT_EQ(menu.newAreaRevealed, c.label.starts_with("unlock"));
        EXPECT_EQ(menu.lastShownArea, double(c.shown.size()) == 0 ? -1 : c.shown.back() - 1);
        for (const int n : c.shown) {
            EXPECT_EQ(textOf(*area(menu, n), "num_txt"), n == 10 ? "X" : std::to_string(n));
            EXPECT_EQ(childOf(area(menu, n), "newring")->visible, c.scores[size_t(n - 1)] == 0) << n;
        }
    }
}

TEST_F(MainMenuPanels, TheMapShowsTheTotalsAndTheCheckpointsRibbon) {
    user.areasUnlocked = {1, 1, 0};
    user.highScores = {1200, 800, 0};
    user.totalMoney = 4321;
    user.warpCoins = 12;
    root.dataManager->checkpoint = std::make_unique<dumoGame::data::CheckpointData>(
        &root, 1, 0, std::vector<std::unique_ptr<dumoGame::data::Room>>{}, 2, 3);
    MainMenuScreen& menu = openMap();
    MovieClip* map = childOf(menu.clip, "map");
    EXPECT_EQ(textOf(*map, "score_txt"), "2,000 PTS");
    EXPECT_EQ(textOf(*map, "coins_txt"), "4,321");
    EXPECT_EQ(textOf(*map, "warpcoins_txt"), "12");
    EXPECT_FALSE(childOf(map, "upsellMC")->visible);
    EXPECT_FALSE(childOf(map, "rollover_bubble")->visible);
    EXPECT_FALSE(childOf(map, "rollover_bubble")->mouseChildren);
    EXPECT_FALSE(childOf(area(menu, 1), "ribbon")->visible);
    EXPECT_TRUE(childOf(area(menu, 2), "ribbon")->visible) << "the checkpoint is in area 2";
    EXPECT_FALSE(childOf(area(menu, 2), "ribbon")->mouseEnabled);
}

// Roll-over shows the area's challenges in its bubble over its button; the
// ninth area has only one, centred, the tenth none.
TEST_F(MainMenuPanels, TheBubbleShowsTheAreasChallenges) {
    user.challengesCompleted = {{1, 0, 1, 0, 0, 0}};
    MainMenuScreen& menu = openMap();
    MovieClip* map = childOf(menu.clip, "map");
    MovieClip* bubble = childOf(map, "rollover_bubble");
    MovieClip* inside = childOf(bubble, "inside");
    const auto challenge = [&](int n) { return childOf(inside, "chal" + std::to_string(n)); };
    const auto visibleChallenges = [&] {
        std::string shown;
        for (int n = 1; n <= 6; ++n) shown += challenge(n)->visible ? '1' : '0';
        return shown;
    };
    engine::Affine placed;
    ASSERT_TRUE(inside->getChildPlacement("chal1", placed));

    childOf(area(menu, 1), "btn")->onRollOver();
    EXPECT_TRUE(bubble->visible);
    EXPECT_FLOAT_EQ(bubble->x, 120);
    EXPECT_FLOAT_EQ(bubble->y, 200);
    EXPECT_EQ(visibleChallenges(), "111111");
    EXPECT_EQ(challenge(1)->currentFrame, 1) << "completed";
    EXPECT_EQ(challenge(2)->currentFrame, 0);
    EXPECT_EQ(challenge(3)->currentFrame, 1);
    EXPECT_FLOAT_EQ(challenge(1)->x, -22.75f);
    EXPECT_FLOAT_EQ(challenge(1)->y, placed.ty);
    EXPECT_EQ(textOf(*challenge(4), "num_txt"), "4");
    childOf(area(menu, 1), "btn")->onRollOut();
    EXPECT_FALSE(bubble->visible);

    menu.showAreaBubble(8);
    EXPECT_EQ(visibleChallenges(), "100000");
    EXPECT_FLOAT_EQ(challenge(1)->x, 13);
    menu.showAreaBubble(9);
    EXPECT_EQ(visibleChallenges(), "000000");
    EXPECT_TRUE(bubble->visible);
}

// A click on an area remembers it as revealed and opens its character panel.
TEST_F(MainMenuPanels, ChoosingAnAreaOpensItsCharacterPanel) {
    user.areasUnlocked = {1, 1, 0};
    user.highScores = {10, 0, 0};
    user.lastarearevealed = 0;
    user.revealedarea = false;
    MainMenuScreen& map = openMap();
    EXPECT_TRUE(map.newAreaRevealed);
    childOf(area(map, 1), "btn")->onClick();
    EXPECT_EQ(user.lastarearevealed, 1) << "the last area shown, not the one chosen";
    EXPECT_TRUE(user.revealedarea);
    EXPECT_EQ(root.apiScreen, "MapSelectMenu");
    ASSERT_NE(root.mainMenuScreen, nullptr);
    EXPECT_EQ(root.mainMenuScreen->chosenLevel, 0);
    EXPECT_TRUE(root.mainMenuScreen->chooseCharacter);
    EXPECT_EQ(root.mainMenuScreen->targetPanel, "character");
    EXPECT_EQ(openMap().newAreaRevealed, false) << "the unlock plays once";
}

// The area's texts and challenges, the customers that can be played, and the
// played customer standing in their outfit.
TEST_F(MainMenuPanels, TheCharacterPanelShowsTheAreaAndTheCustomers) {
    user.whichCharacter = 0;
    user.customersUsed = {1, 0};
    user.highScores = {4500, 0, 0};
    user.totalMoney = 2500;
    MainMenuScreen& menu = openArea(0);
    MovieClip* panel = childOf(menu.clip, "character");
    EXPECT_TRUE(menu.characterPanelActive);
    EXPECT_EQ(textOf(*panel, "title_txt"), "Test Meadow");
    EXPECT_EQ(textOf(*panel, "levelnum_txt"), "1");
    EXPECT_EQ(textOf(*panel, "score_txt"), "4,500");
    EXPECT_EQ(textOf(*panel, "totalmoney_txt"), "2,500");
    EXPECT_EQ(childOf(childOf(panel, "levelinside"), "inside")->currentFrame, 0);
    EXPECT_EQ(childOf(panel, "levelinside")->mask, childOf(panel, "levelmask"));
    EXPECT_FALSE(childOf(panel, "charholder")->mouseChildren);
    for (const char* hidden : {"link_btn", "underline", "bonus_facebook_btn", "bonus_twitter_btn"})
        EXPECT_FALSE(childOf(panel, hidden)->visible) << hidden;

    // Marty and Rita are unlocked; Rita has never been played.
    const std::string visible = [&] {
        std::string s;
        for (int i = 0; i < 6; ++i) s += childOf(panel, "thumb" + std::to_string(i))->visible ? '1' : '0';
        return s;
    }();
    EXPECT_EQ(visible, "110000");
    EXPECT_FALSE(childOf(childOf(panel, "thumb0"), "newbanner")->visible);
    EXPECT_TRUE(childOf(childOf(panel, "thumb1"), "newbanner")->visible);
    EXPECT_TRUE(childOf(childOf(panel, "thumb0"), "hilite")->visible);
    EXPECT_FALSE(childOf(childOf(panel, "thumb1"), "hilite")->visible);
    EXPECT_EQ(childOf(panel, "thumb0")->currentLabel(), "none") << "Marty's skill";
    EXPECT_EQ(childOf(childOf(panel, "thumb0"), "holder")->bitmaps.size(), 1u);

    EXPECT_EQ(textOf(*panel, "name_txt"), "Marty");
    EXPECT_EQ(textOf(*panel, "firstgame_txt"), "Dumo Kesto");
    EXPECT_EQ(textOf(*panel, "weaponname_txt"), "Spatula");
    EXPECT_EQ(textOf(*panel, "skillname_txt"), "None");
    ASSERT_NE(menu.currentFigure, nullptr);
    EXPECT_FLOAT_EQ(menu.currentFigure->x, 210) << "the first figure stands at once";
    EXPECT_FLOAT_EQ(menu.currentFigure->y, 80);
    EXPECT_FLOAT_EQ(menu.currentFigure->scaleX, 0.57f);
    EXPECT_EQ(menu.currentFigure->currentLabel(), "stand");
    EXPECT_FALSE(menu.currentFigure->mouseEnabled);
    EXPECT_EQ(menu.figureName, "Marty");
}

// The six rows of an area's challenges: hidden where the area has none, the
// description by type, the picture's frame and the skill the challenge needs;
// the info panel shows the tally instead of the target.
TEST_F(MainMenuPanels, ChallengeRowsDescribeTheAreasChallenges) {
    // The game's own first three challenges of areas 1 and 4 make way for the case's.
    std::erase_if(root.challengeManager->challenges, [](const dumoGame::data::Challenge& c) {
        return (c.world == 0 || c.world == 3) && c.number <= 3;
    });
    dumoGame::data::Challenge rescue;
    rescue.world = 0;
    rescue.number = 1;
    rescue.type = "rescue";
    root.challengeManager->challenges.push_back(rescue);
    rescue.world = 3;
    root.challengeManager->challenges.push_back(rescue);
    user.challengesCompleted = {{0, 0, 0, 0, 1, 0}};
    MainMenuScreen& menu = openArea(0);
    MovieClip* panel = childOf(menu.clip, "character");
    const auto row = [&](int n) { return childOf(panel, "panel" + std::to_string(n)); };
    const auto icon = [&](int n) { return childOf(panel, "icon" + std::to_string(n)); };
    for (const int n : {2, 3}) {
        EXPECT_FALSE(row(n)->visible) << n;
        EXPECT_FALSE(icon(n)->visible) << n;
    }
    EXPECT_EQ(textOf(*row(1), "description_txt"), "Rescue:");
    EXPECT_EQ(textOf(*row(4), "description_txt"), "Find 3:");
    EXPECT_EQ(textOf(*row(5), "description_txt"), "Defeat 2:");
    EXPECT_EQ(textOf(*row(6), "description_txt"), "Find 50:");
    const std::pair<int, int> pictures[] = {{1, 0}, {4, 3}, {5, 1}, {6, 2}};
    for (const auto& [n, frame] : pictures) EXPECT_EQ(childOf(row(n), "icon")->currentFrame, frame) << n;
    EXPECT_EQ(icon(5)->currentFrame, 1) << "completed";
    EXPECT_EQ(icon(4)->currentFrame, 0);
    EXPECT_EQ(textOf(*icon(4), "num_txt"), "4");
    EXPECT_EQ(childOf(row(4), "skill")->currentLabel(), "pound");
    EXPECT_TRUE(childOf(row(4), "skill")->visible);
    EXPECT_FALSE(childOf(row(5), "skill")->visible);
    EXPECT_FALSE(childOf(row(5), "needs")->visible);

    // The rescued customer's head: Prudence waits in area 1; Dedodadi, in area 4, sits higher.
    MovieClip* picture = childOf(row(1), "icon");
    MovieClip* holder = childOf(picture, "holder");
    ASSERT_EQ(holder->bitmaps.size(), 1u);
    EXPECT_FLOAT_EQ(holder->bitmaps[0].x, -8);
    EXPECT_FLOAT_EQ(holder->bitmaps[0].y, -8);
    EXPECT_EQ(holder->bitmaps[0].srcX, 90 * root.customers->indexOf("Prudence"));
    EXPECT_EQ(holder->mask, childOf(picture, "masker"));
    MainMenuScreen& fourth = openArea(3);
    MovieClip* raised = childOf(childOf(childOf(childOf(fourth.clip, "character"), "panel1"), "icon"), "holder");
    ASSERT_EQ(raised->bitmaps.size(), 1u);
    EXPECT_FLOAT_EQ(raised->bitmaps[0].y, -16);
    EXPECT_EQ(textOf(*childOf(fourth.clip, "character"), "title_txt"), "Test Steps");

    // The info panel during level 1: the coin challenge's tally.
    root.startLevel(0);
    root.setScreen("PauseMenu", dumoGame::ScreenArgs{"info", -1, false});
    MovieClip* info = childOf(root.mainMenuScreen->clip, "info");
    EXPECT_EQ(textOf(*childOf(info, "panel6"), "description_txt"), "(0/50)");
    EXPECT_EQ(textOf(*childOf(info, "panel4"), "description_txt"), "") << "a challenge that shows no tally";
}

// Another customer: the old figure runs off to the left and is dropped, the
// new one walks in from the right by 18 a tick and stands at 210.
TEST_F(MainMenuPanels, ChoosingAnotherCustomerWalksTheFiguresOffAndIn) {
    user.whichCharacter = 0;
    MainMenuScreen& menu = openArea(0);
    MovieClip* holder = childOf(childOf(menu.clip, "character"), "charholder");
    MovieClip* marty = menu.currentFigure;
    childOf(childOf(menu.clip, "character"), "thumb1")->onPress();
    EXPECT_EQ(menu.chosenCustomer, 1);
    EXPECT_EQ(menu.previousCustomer, 0);
    EXPECT_EQ(user.whichCharacter, 1);
    EXPECT_EQ(menu.figureName, "Rita");
    ASSERT_EQ(menu.leavingFigures, std::vector<MovieClip*>{marty});
    MovieClip* rita = menu.currentFigure;
    ASSERT_NE(rita, marty);
    EXPECT_FLOAT_EQ(rita->x, 500);
    EXPECT_EQ(holder->attached.size(), 2u);

    int ticks = 0;
    while (rita->x > 210 && ticks < 40) {
        game.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 17) << "(500 - 210) / 18, the last step cut short";
    EXPECT_FLOAT_EQ(rita->x, 210);
    EXPECT_EQ(rita->currentLabel(), "stand");
    EXPECT_EQ(menu.leavingFigures.size(), 1u) << "Marty is at " << marty->x;
    game.tick();
    EXPECT_TRUE(menu.leavingFigures.empty()) << "18 steps from 210 pass -100";
    EXPECT_EQ(holder->attached.size(), 1u);
}

// A style that is owned is worn at once; one that is not is bought when the
// money reaches its price, with the burst, and re-dresses the same figure.
TEST_F(MainMenuPanels, StylesAreChosenOrBought) {
    user.whichCharacter = 0;
    user.style = 1;
    user.totalMoney = 700;
    MainMenuScreen& menu = openArea(0);
    MovieClip* panel = childOf(menu.clip, "character");
    const auto frames = [&] {
        std::string shown;
        for (const char* name : {"styleA", "styleB", "styleC"})
            shown += std::to_string(childOf(panel, name)->currentFrame);
        return shown;
    };
    EXPECT_EQ(frames(), "023") << "chosen, for 500, too dear at 1000";
    EXPECT_EQ(textOf(*childOf(panel, "styleB"), "price_txt"), "500");
    EXPECT_EQ(textOf(*childOf(panel, "styleC"), "price_txt"), "");

    MovieClip* figure = menu.currentFigure;
    game.audio.takeStartedNames();
    childOf(panel, "styleB")->onPress();
    EXPECT_EQ(user.totalMoney, 200);
    EXPECT_TRUE(user.ownsOutfit(0, 1));
    EXPECT_EQ(menu.chosenStyle, 2);
    EXPECT_EQ(user.style, 2);
    EXPECT_EQ(menu.currentFigure, figure) << "the same figure, dressed again";
    EXPECT_EQ(figure->currentLabel(), "stand");
    EXPECT_EQ(textOf(*panel, "totalmoney_txt"), "200");
    EXPECT_EQ(childOf(panel, "starburst")->currentFrame, 1);
    const std::vector<std::string> sounds = game.audio.takeStartedNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "getstar.wav"), sounds.end());
    EXPECT_EQ(frames(), "103");

    childOf(panel, "styleC")->onPress();  // too dear: nothing changes
    EXPECT_EQ(menu.chosenStyle, 2);
    EXPECT_EQ(user.totalMoney, 200);
    childOf(panel, "styleA")->onPress();
    EXPECT_EQ(menu.chosenStyle, 1);
    EXPECT_EQ(frames(), "013");
    EXPECT_EQ(user.totalMoney, 200);
    const std::vector<std::string> owned = game.audio.takeStartedNames();
    EXPECT_EQ(std::find(owned.begin(), owned.end(), "getstar.wav"), owned.end()) << "no burst for an owned style";

    // Nothing is chosen while the level starts.
    menu.closing = true;
    childOf(panel, "styleB")->onPress();
    childOf(panel, "thumb1")->onPress();
    EXPECT_EQ(menu.chosenStyle, 1);
    EXPECT_EQ(menu.chosenCustomer, 0);
}

TEST_F(MainMenuPanels, ThePaddleIsAnUmbrellaInTheThirdOutfit) {
    MainMenuScreen& menu = openArea(0);
    MovieClip* panel = childOf(menu.clip, "character");
    const double dumo = root.customers->indexOf("Dumo Kesto");
    for (const auto& [style, weapon] : std::vector<std::pair<double, std::string>>{
             {1, "Pizza Paddle"}, {2, "Pizza Paddle"}, {3, "Beach Umbrella"}}) {
        menu.selectCustomer(dumo, style);
        EXPECT_EQ(textOf(*panel, "weaponname_txt"), weapon) << style;
    }
    EXPECT_EQ(textOf(*panel, "skillname_txt"), "Glide");
    // An index outside the roster changes none of the texts.
    menu.selectCustomer(99, 1);
    EXPECT_EQ(textOf(*panel, "name_txt"), "Dumo Kesto");
}

// Start level closes the character panel's iris; once it has closed the menu
// goes and the chosen level's stage intro opens.
TEST_F(MainMenuPanels, TheClosedIrisStartsTheChosenLevel) {
    user.customersUsed = {0, 0};
    MainMenuScreen& menu = openArea(0);
    root.dispatchAction("clickStartLevel");
    const LogCapture log;
    int ticks = 0;
    while (root.mainMenuScreen && ticks < 20) {
        game.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 6) << "from the iris's frame 1 to its \"stopirisout\" on 7";
    EXPECT_TRUE(log.contains(">>>>>>>>>>>>>>>>>>>>>>>>>> SETUP GAME"));
    EXPECT_EQ(root.levelNumber, 0);
    EXPECT_NE(root.stageIntroScreen, nullptr);
    EXPECT_TRUE(root.apiScreen.empty());
    EXPECT_FALSE(menu.closing);
    EXPECT_EQ(user.customersUsed, (std::vector<double>{1, 0}));
}

// The info panel outside a level keeps the artwork; in the pause menu it shows
// the level and the game's totals and the played customer.
TEST_F(MainMenuPanels, TheInfoPanelShowsTheLevelBeingPlayed) {
    {
        const LogCapture log;
        MainMenuScreen& menu = openMap();
        EXPECT_TRUE(log.contains("No area screen."));
        EXPECT_EQ(menu.infoFigure, nullptr);
        EXPECT_EQ(textOf(*childOf(menu.clip, "info"), "title_txt"), "<unset>");
    }
    user.whichCharacter = 1;
    user.style = 2;
    root.startLevel(0);
    user.levelScore = 1234;
    user.levelCoins = 56;
    user.totalMoney = 78910;
    user.totalTime = 30 * 60 * 61;
    root.playState->levelTime = 30 * 65 + 15;
    root.setScreen("PauseMenu", dumoGame::ScreenArgs{"info", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    MovieClip* info = childOf(menu.clip, "info");
    EXPECT_EQ(textOf(*info, "title_txt"), "Test Meadow");
    EXPECT_EQ(textOf(*info, "levelnum_txt"), "1");
    EXPECT_EQ(childOf(info, "currentstyle")->currentFrame, 1);
    EXPECT_EQ(textOf(*info, "name_txt"), "Rita");
    EXPECT_EQ(textOf(*info, "points_txt"), "1,234");
    EXPECT_EQ(textOf(*info, "time_txt"), "01:05:50");
    EXPECT_EQ(textOf(*info, "coins_txt"), "56");
    EXPECT_EQ(textOf(*info, "totalcoins_txt"), "78,910");
    EXPECT_EQ(textOf(*info, "totaltime_txt"), "01:01:00:00");
    EXPECT_EQ(textOf(*info, "totalcustomers_txt"), "2/28");
    ASSERT_NE(menu.infoFigure, nullptr);
    EXPECT_EQ(info->attached.back().clip.get(), menu.infoFigure);
    EXPECT_FLOAT_EQ(menu.infoFigure->x, 555);
    EXPECT_FLOAT_EQ(menu.infoFigure->y, 80);
    EXPECT_FLOAT_EQ(menu.infoFigure->scaleX, -0.55f);
    EXPECT_FALSE(menu.infoFigure->mouseEnabled);
    root.setScreen("", {});
    EXPECT_TRUE(info->attached.empty()) << "the removal takes the figure away";
}

// Back to the game: the backdrop goes at once, the menu slides out, and the
// level resumes; its objects resume only when a key was rebound meanwhile.
TEST_F(MainMenuPanels, BackToTheGameResumesTheLevel) {
    root.startLevel(0);
    root.playState->pause();
    root.setScreen("PauseMenu", dumoGame::ScreenArgs{"info", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    for (int tick = 0; tick < 10; ++tick) game.tick();
    root.dispatchAction("clickBackToGame");
    EXPECT_FALSE(childOf(menu.clip, "blackbg")->visible);
    EXPECT_FALSE(root.apiMenu.built);
    EXPECT_TRUE(menu.closing);
    EXPECT_TRUE(root.playState->paused);
    int ticks = 0;
    while (root.mainMenuScreen && ticks < 20) {
        game.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10) << "the panel halves its way to -480 until it is within a unit of it";
    EXPECT_FALSE(root.playState->paused);
    EXPECT_TRUE(root.apiScreen.empty());
}

// The removal closes an exit choice still open and gives the menu back the pointer.
TEST_F(MainMenuPanels, TheRemovalClosesAnOpenExitChoice) {
    MainMenuScreen& menu = openMap();
    menu.exitChoice = root.screenLayer->attach("", MovieClip::create(root.symbols, "testButtonMC"));
    menu.clip->mouseChildren = false;
    root.apiMenu.buttonsEnabled = false;
    MovieClip* clip = menu.clip;
    root.setScreen("", {});
    EXPECT_EQ(menu.exitChoice, nullptr);
    EXPECT_TRUE(clip->mouseChildren);
    EXPECT_TRUE(root.apiMenu.buttonsEnabled);
    EXPECT_TRUE(root.screenLayer->attached.empty());
}

TEST_F(MainMenuPanels, TheHelpTextArrowsAndTheHeightOfAClip) {
    MainMenuScreen& menu = openMap();
    menu.scrollMainText(1);
    EXPECT_EQ(menu.mainScrollDir, 1);
    EXPECT_TRUE(menu.mainScrolling);
    menu.scrollMainText(-1);
    EXPECT_EQ(menu.mainScrollDir, -1);
    const auto box = MovieClip::create(root.symbols, "testButtonMC");
    EXPECT_DOUBLE_EQ(MainMenuScreen::clipHeight(*box), 20);
    EXPECT_DOUBLE_EQ(MainMenuScreen::clipHeight(*MovieClip::createEmpty(root.symbols)), 0);
}
