// The main menu's dialogs and reference panels over the minimal imported
// game: the pause menu's quit confirmation, the map's exit choice, the help
// panel's tabs, key badges and scrolling, the baddies and the badges.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "DataManager.h"
#include "LoadedGame.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "PlayState.h"
#include "PointerState.h"
#include "ScreenText.h"
#include "UserData.h"
#include "core/SaveFolder.h"

using dumoGame::screens::MainMenuScreen;
using engine::MovieClip;
using testsupport::childOf;
using testsupport::LoadedGame;
using testsupport::textOf;

namespace {

class MainMenuDialogs : public testsupport::WithoutSaves {
protected:
    void SetUp() override {
        WithoutSaves::SetUp();
        // The panels' clips stop where the game's own would.
        game.symbols.loadFrameScripts((game.gameDir() / "framescripts.txt").string());
        root.userData->newGame(1, "Ann", "marty");
    }

    MainMenuScreen& openPauseMenu() {
        root.startLevel(0);
        root.playState->pause();
        root.setScreen("PauseMenu", dumoGame::ScreenArgs{"info", -1, false});
        return *root.mainMenuScreen;
    }

    // Ticks while the menu stays; the ticks it took, at most `limit`.
    int ticksWhileMenu(int limit) {
        int ticks = 0;
        while (root.mainMenuScreen && ticks < limit) {
            game.tick();
            ++ticks;
        }
        return ticks;
    }

    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
};

}  // namespace

// The bar's quit asks first: "no" leaves the pause menu as it was, "yes"
// slides the menu out and only then leaves the level for the map.
TEST_F(MainMenuDialogs, QuittingTheLevelAsksFirst) {
    MainMenuScreen& menu = openPauseMenu();
    MovieClip* overlay = childOf(menu.clip, "confirmquit");
    EXPECT_FALSE(overlay->visible) << "hidden until asked";
    ASSERT_NE(menu.confirmYesButton, nullptr);
    ASSERT_NE(menu.confirmNoButton, nullptr);
    EXPECT_FLOAT_EQ(menu.confirmYesButton->x, 234);
    EXPECT_FLOAT_EQ(menu.confirmNoButton->x, 385);
    for (int tick = 0; tick < 10; ++tick) game.tick();

    root.dispatchAction("clickQuit");
    EXPECT_TRUE(overlay->visible);
    EXPECT_FALSE(root.apiMenu.buttonsEnabled);
    EXPECT_FALSE(menu.closing) << "nothing happens before the answer";
    menu.confirmNoButton->onClick();
    EXPECT_FALSE(overlay->visible);
    EXPECT_TRUE(root.apiMenu.buttonsEnabled);
    EXPECT_FALSE(menu.quitLevelPending);
    EXPECT_FALSE(menu.closing);
    EXPECT_TRUE(root.apiMenu.built);

    root.dispatchAction("clickQuit");
    menu.confirmYesButton->onClick();
    EXPECT_FALSE(overlay->visible);
    EXPECT_TRUE(root.apiMenu.buttonsEnabled);
    EXPECT_TRUE(menu.quitLevelPending);
    EXPECT_TRUE(menu.closing);
    EXPECT_NE(root.playState, nullptr) << "the level stays until the menu has slid out";
    ticksWhileMenu(1);
    EXPECT_NE(root.playState, nullptr);
    ticksWhileMenu(40);
    EXPECT_EQ(root.playState, nullptr);
    EXPECT_EQ(root.apiScreen, "MainMenu");
    ASSERT_NE(root.mainMenuScreen, nullptr);
    EXPECT_EQ(root.mainMenuScreen->args.panel, "map");
}

// The bar's exit opens the choice: the panels and the bar stop reacting, and
// its buttons lead to the title screen, to the game picker, or back.
TEST_F(MainMenuDialogs, TheExitChoiceLeadsToTheTitleTheGamePickerOrBack) {
    for (const std::string choice : {"title", "picker", "cancel"}) {
        SCOPED_TRACE(choice);
        root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
        MainMenuScreen& menu = *root.mainMenuScreen;
        root.dispatchAction("clickExit");
        ASSERT_NE(menu.exitChoice, nullptr);
        EXPECT_FALSE(menu.clip->mouseChildren);
        EXPECT_FALSE(root.apiMenu.buttonsEnabled);
        // The game has no panel art for the dialog: its three buttons alone, in order.
        ASSERT_EQ(menu.exitChoice->attached.size(), 3u);
        MovieClip* title = menu.exitChoice->attached[0].clip.get();
        MovieClip* picker = menu.exitChoice->attached[1].clip.get();
        MovieClip* cancel = menu.exitChoice->attached[2].clip.get();
        EXPECT_FLOAT_EQ(title->x, 160);
        EXPECT_FLOAT_EQ(picker->x, 360);
        EXPECT_FLOAT_EQ(cancel->x, 280);
        EXPECT_FLOAT_EQ(cancel->y, 242);

        MovieClip* button = choice == "title" ? title : choice == "picker" ? picker : cancel;
        button->onClick();
        EXPECT_EQ(menu.exitChoice, nullptr);
        EXPECT_TRUE(root.apiMenu.buttonsEnabled);
        EXPECT_EQ(root.quitRequested, choice == "picker");
        if (choice == "title") {
            EXPECT_EQ(root.apiScreen, "SplashScreen");
        } else {
            EXPECT_EQ(root.apiScreen, "MainMenu");
            EXPECT_TRUE(menu.clip->mouseChildren);
        }
        root.quitRequested = false;
        game.tick();
    }
}

namespace {

float alphaOf(const MovieClip& clip, const std::string& name) {
    for (const auto& [key, alpha] : clip.alphaOverrides)
        if (key == name) return alpha;
    return -1;
}

}  // namespace

// The tabs name the topics in bold and keep the chosen one lit; the page's
// badges show the bound keys: an arrow as its picture, a longer name as a word.
TEST_F(MainMenuDialogs, TheHelpPanelListsTheTopicsAndShowsTheBoundKeys) {
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    MovieClip* help = childOf(menu.clip, "help");
    MovieClip* tabs = childOf(help, "tabholder");
    MovieClip* first = childOf(tabs, "tab1");
    MovieClip* second = childOf(tabs, "tab2");
    EXPECT_EQ(textOf(*second, "name_txt"), "<b>" + dumoGame::screens::screenText(root, "help.topic2") + "</b>");
    EXPECT_EQ(menu.helpTopic, 1);
    EXPECT_TRUE(childOf(first, "hilite")->visible);
    EXPECT_TRUE(childOf(first, "arrow")->visible);
    EXPECT_FALSE(childOf(second, "hilite")->visible);

    second->onRollOver();
    EXPECT_TRUE(childOf(second, "hilite")->visible);
    second->onRollOut();
    EXPECT_FALSE(childOf(second, "hilite")->visible);
    first->onRollOut();
    EXPECT_TRUE(childOf(first, "hilite")->visible) << "the chosen topic stays lit";

    MovieClip* page = childOf(help, "mainpanel");
    MovieClip* jump = childOf(page, "key_jump");
    MovieClip* attack = childOf(page, "key_attack");
    EXPECT_EQ(jump->currentLabel(), "up") << "jump is bound to the up arrow";
    EXPECT_EQ(alphaOf(*jump, "letter_txt"), 0);
    EXPECT_EQ(alphaOf(*jump, "word_txt"), 0);
    const std::string space = root.dataManager->getKeyName("keyCodeAttack");
    ASSERT_GT(space.size(), 1u);
    EXPECT_EQ(attack->currentLabel(), "wide");
    EXPECT_EQ(alphaOf(*attack, "word_txt"), 1);
    EXPECT_EQ(textOf(*attack, "word_txt"), space);

    second->onPress();
    EXPECT_EQ(menu.helpTopic, 2);
    EXPECT_EQ(page->currentFrame, 1);
    EXPECT_FALSE(childOf(first, "hilite")->visible);
    EXPECT_TRUE(childOf(second, "arrow")->visible);
}

// A held arrow scrolls a long page 8 units a tick until its bottom meets the
// mask's; a page shorter than its mask stays put; a dragged scroll button
// stays on its track and carries the page to its top or bottom.
TEST_F(MainMenuDialogs, HelpPagesScrollOnlyAsFarAsTheyReach) {
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    MovieClip* help = childOf(menu.clip, "help");
    MovieClip* page = childOf(help, "mainpanel");
    MovieClip* button = childOf(childOf(help, "main_scrollpanel"), "scroll_btn");
    const auto held = [this](float y) { root.updateScreens(engine::PointerState{10, y, true, false, false}); };
    EXPECT_FLOAT_EQ(page->y, 60);
    EXPECT_FLOAT_EQ(button->y, 30);

    menu.scrollMainText(1);
    held(10);
    EXPECT_FLOAT_EQ(page->y, 52);
    for (int tick = 0; tick < 40; ++tick) held(10);
    EXPECT_FLOAT_EQ(page->y, 60 - (400 - 200)) << "the page's bottom on the mask's";
    EXPECT_FLOAT_EQ(button->y, 30 + 158);
    EXPECT_EQ(menu.mainScrollDir, 0);
    game.tick();
    EXPECT_FALSE(menu.mainScrolling) << "released";

    menu.showHelpTopic(2);
    EXPECT_FLOAT_EQ(page->y, 60) << "a new topic starts at its top";
    EXPECT_FLOAT_EQ(button->y, 30);
    menu.scrollMainText(1);
    for (int tick = 0; tick < 5; ++tick) held(10);
    EXPECT_FLOAT_EQ(page->y, 60) << "80 units in a mask of 200: nothing to scroll";
    EXPECT_FLOAT_EQ(button->y, 30);
    game.tick();

    menu.showHelpTopic(1);
    held(100);
    menu.startMainDrag();
    held(900);
    EXPECT_FLOAT_EQ(button->y, 188);
    EXPECT_FLOAT_EQ(page->y, -140);
    held(-400);
    EXPECT_FLOAT_EQ(button->y, 30);
    EXPECT_FLOAT_EQ(page->y, 60);
    game.tick();
    EXPECT_FALSE(menu.mainDragging);
}

// Only defeated kinds show; the count is over the whole enemy key; the first
// detail is the first defeated of entries 0, 1 and 4, else entry 0; a press
// replaces the detail.
TEST_F(MainMenuDialogs, TheBaddiesPanelShowsTheDefeatedKinds) {
    dumoGame::data::UserData& user = *root.userData;
    user.enemyKills = {0, 0, 0, 0};
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
    MovieClip* baddies = childOf(root.mainMenuScreen->clip, "baddies");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(childOf(baddies, "thumb" + std::to_string(i))->visible) << i;
    EXPECT_EQ(textOf(*baddies, "tally_txt"), "0/2");
    EXPECT_EQ(textOf(*baddies, "name_txt"), "Onion") << "nobody defeated: entry 0 all the same";
    ASSERT_NE(root.mainMenuScreen->baddieDetail, nullptr);
    EXPECT_FLOAT_EQ(root.mainMenuScreen->baddieDetail->y, 101);

    user.enemyKills = {0, 0, 0, 2};  // two tomatoes
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    baddies = childOf(menu.clip, "baddies");
    MovieClip* onion = childOf(baddies, "thumb0");
    MovieClip* tomato = childOf(baddies, "thumb1");
    EXPECT_FALSE(onion->visible);
    EXPECT_TRUE(tomato->visible);
    EXPECT_EQ(tomato->currentFrame, 5);
    EXPECT_FALSE(childOf(baddies, "thumb2")->visible) << "beyond the enemy key";
    EXPECT_EQ(textOf(*baddies, "tally_txt"), "1/2");
    EXPECT_EQ(textOf(*baddies, "name_txt"), "Tomato");
    EXPECT_EQ(textOf(*baddies, "defeated_txt"), dumoGame::screens::screenText(root, "baddies.defeated", "2"));
    EXPECT_TRUE(childOf(tomato, "hilite")->visible);
    EXPECT_EQ(menu.baddieDetail, nullptr) << "the game has no tomato detail art";
    EXPECT_EQ(childOf(onion, "holder")->attached.size(), 1u) << "its thumbnail art";

    onion->onPress();
    EXPECT_EQ(textOf(*baddies, "name_txt"), "Onion");
    EXPECT_FALSE(childOf(tomato, "hilite")->visible);
    ASSERT_NE(menu.baddieDetail, nullptr);
    onion->onPress();
    EXPECT_NE(menu.baddieDetail, nullptr);
    EXPECT_EQ(baddies->attached.size(), 1u) << "the earlier detail was replaced";
}

// Some kinds are met or bounced on rather than defeated: their tally line says so.
TEST_F(MainMenuDialogs, TheBaddiesTallyLineFitsTheKind) {
    root.dataManager->enemyKey = {{25, "Met", "met"}, {32, "Bounced", "bounced"}, {1, "Onion", "onion"}};
    root.userData->enemyKills.assign(40, 0);
    root.userData->enemyKills[25] = 4;
    root.userData->enemyKills[32] = 7;
    root.userData->enemyKills[1] = 2;
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    const struct {
        double index;
        const char* key;
        const char* kills;
    } cases[] = {{0, "baddies.encounters", "4"}, {1, "baddies.bounced", "7"}, {2, "baddies.defeated", "2"}};
    for (const auto& c : cases) {
        menu.showBaddieDetail(c.index);
        EXPECT_EQ(textOf(*childOf(menu.clip, "baddies"), "defeated_txt"),
                  dumoGame::screens::screenText(root, c.key, c.kills))
            << c.key;
    }
}

// A badge still hidden (none of the customers it names unlocked, or the area
// it names locked) shows the hidden picture and texts and no reward, earned or not.
TEST_F(MainMenuDialogs, AHiddenBadgeShowsNothingOfItself) {
    const struct {
        std::vector<std::string> customers;
        double area;
        bool earned;
        bool hidden;
    } cases[] = {
        {{}, -1, false, false},
        {{"Taylor"}, -1, false, true},
        {{"Taylor"}, -1, true, true},
        {{"Rita"}, -1, false, false},
        {{"Taylor", "Rita"}, -1, false, false},
        {{}, 3, false, true},
        {{}, 2, false, false},
    };
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    dumoGame::data::UserData& user = *root.userData;
    dumoGame::data::Challenge& badge = root.challengeManager->badges.at(1);
    user.customersUnlocked = {1, 1, 0, 0};  // Marty and Rita, not Taylor
    user.areasUnlocked.assign(10, 0);
    user.areasUnlocked[1] = 1;  // the second area
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        badge.requiredCustomers = c.customers;
        badge.requiredLevel = c.area;
        user.medalsEarned = {1, c.earned ? 1.0 : 0.0};
        menu.setupMedals(true);
        MovieClip* slot = childOf(childOf(childOf(menu.clip, "medals"), "panel"), "panel2");
        const std::string label = "case " + std::to_string(i);
        EXPECT_EQ(childOf(slot, "thumb")->currentFrame, c.hidden ? 48 : 1) << label;
        EXPECT_EQ(textOf(*slot, "title_txt"),
                  c.hidden ? dumoGame::screens::screenText(root, "badge.hidden_title") : "Onion Peeler")
            << label;
        EXPECT_EQ(textOf(*slot, "description_txt"),
                  c.hidden ? dumoGame::screens::screenText(root, "badge.hidden_text")
                           : "Defeat 10 onions. " + root.challengeManager->getBadgeProgressText(1))
            << label;
        EXPECT_EQ(textOf(*slot, "reward_txt").empty(), c.hidden) << label;
        EXPECT_EQ(textOf(*slot, "points_txt").empty(), c.hidden) << label;
    }
}

// The badges come a page at a time; a page button answers only once the page
// has come in, and a second press during the turn is ignored.
TEST_F(MainMenuDialogs, TheBadgesTurnPageByPage) {
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"map", -1, false});
    MainMenuScreen& menu = *root.mainMenuScreen;
    MovieClip* medals = childOf(menu.clip, "medals");
    MovieClip* page = childOf(medals, "panel");
    EXPECT_EQ(textOf(*medals, "total_txt"), "1/2") << "a new game earns the first badge";
    EXPECT_EQ(textOf(*medals, "page_txt"), "1 / 1");
    EXPECT_FALSE(childOf(medals, "next_btn")->visible);
    EXPECT_TRUE(childOf(page, "panel2")->visible);
    EXPECT_FALSE(childOf(page, "panel3")->visible);

    menu.badgesPerPage = 1;
    menu.setupMedals(true);
    MovieClip* next = childOf(medals, "next_btn");
    MovieClip* previous = childOf(medals, "prev_btn");
    EXPECT_EQ(textOf(*medals, "page_txt"), "1 / 2");
    EXPECT_TRUE(next->visible);
    EXPECT_FALSE(previous->visible);
    MovieClip* slot = childOf(page, "panel1");
    EXPECT_EQ(textOf(*slot, "title_txt"), "Warp Traveller");
    EXPECT_FALSE(childOf(slot, "thumb")->grayscale) << "earned";
    EXPECT_TRUE(childOf(slot, "earned")->visible);

    next->onClick();
    EXPECT_EQ(menu.badgePage, 0) << "the first page is still coming in";
    for (int tick = 0; tick < 5 && menu.pageTurning; ++tick) game.tick();
    ASSERT_FALSE(menu.pageTurning);
    next->onClick();
    next->onClick();
    EXPECT_EQ(menu.badgePage, 1);
    EXPECT_EQ(textOf(*slot, "title_txt"), "Warp Traveller") << "refilled only once out of view";
    for (int tick = 0; tick < 10 && menu.pageTurning; ++tick) game.tick();
    EXPECT_FALSE(menu.pageTurning);
    EXPECT_EQ(menu.badgePage, 1) << "the second press fell in the turn";
    EXPECT_EQ(textOf(*slot, "title_txt"), "Onion Peeler");
    EXPECT_TRUE(childOf(slot, "thumb")->grayscale) << "not earned";
    EXPECT_FALSE(childOf(slot, "earned")->visible);
    EXPECT_EQ(textOf(*medals, "page_txt"), "2 / 2");
    EXPECT_TRUE(previous->visible);
    EXPECT_FALSE(next->visible);
}
