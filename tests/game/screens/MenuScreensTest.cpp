// The menu screens over the minimal imported game: the main menu's panels and
// controls, the slot selection, the score tally's way out, the story intro
// and the stage intro.
#include <string>

#include <gtest/gtest.h>

#include "GameIntroScreen.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MainMenuScreen.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "NewCustomerScreen.h"
#include "CustomerList.h"
#include "FrontEndGame.h"
#include "ScoreTallyScreen.h"
#include "SlotSelectScreen.h"
#include "SoundManager.h"
#include "StageIntroScreen.h"
#include "TextItem.h"
#include "UserData.h"

using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::childOf;
using testsupport::LogCapture;

namespace {

std::vector<std::string> visiblePanels(MovieClip* menu) {
    std::vector<std::string> shown;
    for (const char* panel : {"map", "info", "character", "baddies", "controls", "medals", "credits", "help"})
        if (childOf(menu, panel)->visible) shown.push_back(panel);
    return shown;
}

}  // namespace

// The first panel rises from below the stage and arrives on the tenth tick;
// only then does the bar show its title. A bar click slides to another panel.
TEST(MainMenuScreen, PanelsSlideInAndTheBarTakesTheirTitle) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("MainMenu", {});
    dumoGame::screens::MainMenuScreen& menu = *root.mainMenuScreen;
    MovieClip* map = childOf(menu.clip, "map");
    EXPECT_EQ(visiblePanels(menu.clip), std::vector<std::string>{"map"});
    EXPECT_FLOAT_EQ(map->y, 480);
    EXPECT_EQ(root.apiMenu.title, "");
    for (const char* link : {"corvane1_btn", "links", "twitter_btn"})
        EXPECT_FALSE(childOf(childOf(menu.clip, "credits"), link)->visible) << link;

    for (int tick = 1; tick < 10; ++tick) game.tick();
    EXPECT_FLOAT_EQ(map->y, 0.9375f);
    EXPECT_TRUE(menu.currentPanel.empty());
    game.tick();
    EXPECT_EQ(menu.currentPanel, "map");
    EXPECT_FLOAT_EQ(map->y, 0);
    EXPECT_EQ(root.apiMenu.title, game.lang.tr("title.map"));

    root.dispatchAction("clickBaddies");
    EXPECT_EQ(visiblePanels(menu.clip), (std::vector<std::string>{"map", "baddies"}));
    game.tick();
    EXPECT_FLOAT_EQ(map->y, -240) << "the old panel leaves upwards";
    EXPECT_FLOAT_EQ(childOf(menu.clip, "baddies")->y, 240);
    for (int tick = 0; tick < 10; ++tick) game.tick();
    EXPECT_EQ(menu.currentPanel, "baddies");
    EXPECT_EQ(visiblePanels(menu.clip), std::vector<std::string>{"baddies"});
    EXPECT_EQ(root.apiMenu.title, game.lang.tr("menu.baddies"));
    root.dispatchAction("clickBaddies");
    EXPECT_FALSE(menu.panelSliding) << "the panel on show is not shown again";
}

TEST(MainMenuScreen, TitlesFollowThePanelOnShow) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("MainMenu", {});
    dumoGame::screens::MainMenuScreen& menu = *root.mainMenuScreen;
    for (const auto& [panel, title] : std::vector<std::pair<std::string, std::string>>{
             {"map", "title.map"},
             {"controls", "menu.controls"},
             {"baddies", "menu.baddies"},
             {"credits", "menu.credits"},
             {"medals", "menu.badges"},
             {"help", "menu.help"},
             {"info", "title.area_info"},
             {"character", "title.choose_your_character"},
             {"", ""},
             {"elsewhere", "elsewhere"}}) {
        menu.currentPanel = panel;
        EXPECT_EQ(menu.getTitle(), title);
    }
}

// Leaving the controls panel while a control waits ends the wait: the next
// key is no longer the menu's.
TEST(MainMenuScreen, LeavingTheControlsCancelsAKeyWait) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("PauseMenu", dumoGame::ScreenArgs{"controls", -1, false});
    dumoGame::screens::MainMenuScreen& menu = *root.mainMenuScreen;
    for (int tick = 0; tick < 10; ++tick) game.tick();
    ASSERT_EQ(menu.currentPanel, "controls");
    MovieClip* controls = childOf(menu.clip, "controls");
    MovieClip* attack = childOf(controls, "attack_btn");
    MovieClip* down = childOf(controls, "down_btn");
    ASSERT_TRUE(attack->onClick);
    attack->onClick();
    EXPECT_EQ(menu.waitingAction, "attack");
    down->onClick();  // another control while one waits: nothing
    EXPECT_EQ(menu.waitingAction, "attack");
    EXPECT_EQ(down->currentLabel(), "click");
    attack->onRollOut();
    EXPECT_EQ(attack->currentLabel(), "presskey") << "the waiting button keeps its label";

    root.dispatchAction("clickInfo");
    EXPECT_EQ(menu.waitingAction, "none");
    EXPECT_EQ(attack->currentLabel(), "click");
    EXPECT_FALSE(root.isWaitingForKey());
    const double key = root.userData->keyCodeAttack;
    root.onKeyDown(90);
    EXPECT_EQ(root.userData->keyCodeAttack, key);
    EXPECT_FALSE(menu.keysChanged);
}

// Starting the chosen level marks the customer as used and closes the
// character panel's iris, with the bar still in place.
TEST(MainMenuScreen, StartingALevelClosesTheIris) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.userData->customersUsed = {0, 0};
    root.setScreen("MapSelectMenu", dumoGame::ScreenArgs{"character", 0, true});
    dumoGame::screens::MainMenuScreen& menu = *root.mainMenuScreen;
    EXPECT_EQ(menu.chosenLevel, 0);
    menu.chosenCustomer = 1;
    root.dispatchAction("clickStartLevel");
    EXPECT_TRUE(menu.startLevelPending);
    EXPECT_TRUE(menu.closing);
    EXPECT_EQ(root.userData->customersUsed, (std::vector<double>{0, 1}));
    MovieClip* iris = childOf(childOf(menu.clip, "character"), "iris");
    EXPECT_EQ(iris->currentLabel(), "irisout");
    EXPECT_TRUE(iris->playing);
    EXPECT_TRUE(root.apiMenu.built);
}

// An area whose level cannot be set up is not started: a dialog over the
// menu says why and what to do until its OK, and the iris stays open.
TEST(MainMenuScreen, AnAreaThatCannotBeSetUpSaysWhyAndStays) {
    auto files = testsupport::minimalGameFiles();
    std::string& levels = files["levels.xml"];
    const std::string firstRoom = "<startRoom>1</startRoom><roomArray>0,0,0,0,0,0,1|";
    ASSERT_NE(levels.find(firstRoom), std::string::npos);
    levels.replace(levels.find(firstRoom), firstRoom.size(), "<startRoom>1</startRoom><roomArray>0,0,0,0,0,0,999|");
    LoadedGame game(files);
    ASSERT_TRUE(game.loaded);
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("MapSelectMenu", dumoGame::ScreenArgs{"character", 0, true});
    dumoGame::screens::MainMenuScreen& menu = *root.mainMenuScreen;
    const testsupport::LogCapture log;
    root.dispatchAction("clickStartLevel");
    const std::string why = "room 1: levels.xml holds no level with roomID 999";
    EXPECT_TRUE(log.contains("Level 0 refused: " + why));
    EXPECT_FALSE(menu.startLevelPending);
    EXPECT_FALSE(menu.closing);
    EXPECT_NE(childOf(childOf(menu.clip, "character"), "iris")->currentLabel(), "irisout");
    ASSERT_NE(menu.levelRefusal, nullptr);
    EXPECT_FALSE(menu.clip->mouseChildren);
    EXPECT_FALSE(root.apiMenu.buttonsEnabled);
    for (const auto& [name, text] : {std::pair{"title", "This area cannot be played"}, std::pair{"reason", why.c_str()},
                                     std::pair{"what_to_do", "Import the game again to mend it."}}) {
        const engine::TextItem* item = menu.levelRefusal->findTextItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text, text);
    }
    // Its one button, OK, closes it; the menu takes the pointer again.
    ASSERT_EQ(menu.levelRefusal->attached.size(), 1u);
    menu.levelRefusal->attached[0].clip->onClick();
    EXPECT_EQ(menu.levelRefusal, nullptr);
    EXPECT_TRUE(menu.clip->mouseChildren);
    EXPECT_TRUE(root.apiMenu.buttonsEnabled);
    EXPECT_EQ(root.apiScreen, "MapSelectMenu");

    // Reached by its stage intro all the same (a new game's first level is),
    // the level takes the player to the map, which says why.
    root.levelNumber = 0;
    root.createLevelObjects();
    root.startLevelFromMenu();
    EXPECT_EQ(root.levelRefusal, why);
    EXPECT_EQ(root.apiScreen, "MainMenu");
    ASSERT_NE(root.mainMenuScreen, nullptr);
    EXPECT_EQ(root.mainMenuScreen->args.panel, "map");
    ASSERT_NE(root.mainMenuScreen->levelRefusal, nullptr);
    EXPECT_EQ(root.mainMenuScreen->levelRefusal->findTextItem("reason")->text, why);
    EXPECT_EQ(root.playState, nullptr);
}

TEST(SlotSelectScreen, SetsUpTheSlotTray) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SlotSelect", {});
    dumoGame::screens::SlotSelectScreen& screen = *root.slotSelectScreen;
    EXPECT_EQ(screen.state, "slots");
    EXPECT_FALSE(childOf(screen.clip, "missing")->visible);
    EXPECT_EQ(childOf(screen.clip, "slots")->currentLabel(), "show");
    EXPECT_EQ(childOf(screen.clip, "entername")->currentFrame, 0);
    for (int n = 1; n <= 3; ++n) {
        MovieClip* slot = screen.slotClip(n);
        ASSERT_NE(slot, nullptr) << n;
        for (const char* hidden : {"confirmMC", "savebackup_btn", "loadbackup_btn"})
            EXPECT_FALSE(childOf(slot, hidden)->visible) << n << " " << hidden;
    }
    EXPECT_EQ(screen.slotClip(4), nullptr);

    MovieClip* confirm = childOf(screen.slotClip(2), "confirmMC");
    childOf(screen.slotClip(2), "delete_btn")->onClick();
    EXPECT_TRUE(confirm->visible);
    childOf(confirm, "no_btn")->onClick();
    EXPECT_FALSE(confirm->visible);

    root.dispatchAction("clickBack");
    EXPECT_EQ(root.apiScreen, "SplashScreen");
    EXPECT_EQ(root.slotSelectScreen, nullptr);
}

// A loaded slot: the tray slides away, and on its last frame the main menu
// opens on the map.
TEST(SlotSelectScreen, ALoadedSlotLeadsToTheMainMenu) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SlotSelect", {});
    dumoGame::screens::SlotSelectScreen& screen = *root.slotSelectScreen;
    childOf(screen.slotClip(1), "select_btn")->onClick();
    EXPECT_TRUE(screen.hiding);
    MovieClip* tray = childOf(screen.clip, "slots");
    EXPECT_EQ(tray->currentLabel(), "hide");
    EXPECT_FALSE(tray->mouseChildren);
    const LogCapture log;
    game.tick();
    EXPECT_EQ(root.slotSelectScreen.get(), &screen);
    game.tick();
    EXPECT_EQ(log.count("API screen: MainMenu"), 1u);
    EXPECT_EQ(root.slotSelectScreen, nullptr);
    ASSERT_NE(root.mainMenuScreen, nullptr);
    EXPECT_EQ(root.mainMenuScreen->targetPanel, "map");
    EXPECT_FLOAT_EQ(childOf(root.mainMenuScreen->clip, "map")->y, 240)
        << "the menu, later in the update order, had its first update in the same tick";
}

// Continue and quit both close the iris at once and take the bar away; once
// the iris has closed the tally leaves for the map or for the title screen.
TEST(ScoreTallyScreen, LeavesThroughItsIris) {
    for (const auto& [action, next] : std::vector<std::pair<std::string, std::string>>{
             {"clickContinue", "MainMenu"}, {"clickQuit", "SplashScreen"}}) {
        SCOPED_TRACE(action);
        LoadedGame game;
        dumoGame::GameRoot& root = *game.root;
        root.setScreen("EndOfDay", {});
        dumoGame::screens::ScoreTallyScreen& tally = *root.scoreTallyScreen;
        ASSERT_NE(tally.irisClip, nullptr);
        EXPECT_EQ(tally.irisClip->currentLabel(), "irisin");
        EXPECT_FLOAT_EQ(tally.irisClip->x, 30);
        EXPECT_FALSE(childOf(tally.clip, "leaderboard_cover")->visible);
        EXPECT_EQ(root.screenLayer->attached.size(), 2u);

        root.dispatchAction(action);
        EXPECT_TRUE(tally.exiting);
        EXPECT_FALSE(root.apiMenu.built);
        EXPECT_EQ(tally.irisClip->currentLabel(), "irisout");
        for (int tick = 0; tick < 3; ++tick) game.tick();
        EXPECT_EQ(root.scoreTallyScreen.get(), &tally);
        game.tick();
        EXPECT_EQ(root.apiScreen, next);
        EXPECT_EQ(root.scoreTallyScreen, nullptr);
        EXPECT_EQ(root.hud, nullptr) << "the level's objects are gone";
    }
}

// Each pass of the story clip turns a page; skipping starts level 0 at once.
TEST(GameIntroScreen, TurnsPagesAndSkipsToTheFirstLevel) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.levelNumber = 5;
    root.showGameIntroScreen();
    dumoGame::screens::GameIntroScreen& intro = *root.gameIntroScreen;
    MovieClip* panel = childOf(intro.clip, "panel2");
    EXPECT_EQ(panel->currentFrame, 0);
    EXPECT_FALSE(panel->playing);
    game.tick();
    game.tick();
    EXPECT_EQ(intro.page, 2);
    EXPECT_EQ(panel->currentFrame, 1);
    EXPECT_EQ(intro.clip->currentFrame, 0);
    // The turn shows the page's first frame: a page of three frames lasts two ticks.
    for (int tick = 0; tick < 7; ++tick) game.tick();
    EXPECT_EQ(intro.page, 5);
    EXPECT_EQ(root.soundManager->currentTrack, "TitleTrack");
    game.tick();
    EXPECT_EQ(intro.page, 6);
    EXPECT_EQ(root.soundManager->currentTrack, "BossTrack");

    childOf(intro.clip, "skip_btn")->onClick();
    EXPECT_EQ(root.levelNumber, 0);
    EXPECT_EQ(root.gameIntroScreen, nullptr);
    EXPECT_NE(root.stageIntroScreen, nullptr) << "the level start goes through the stage intro";
    EXPECT_FALSE(intro.clip) << "removed from the layer";
}

TEST(GameIntroScreen, TheLastPageStartsTheFirstLevel) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.showGameIntroScreen();
    for (int tick = 0; tick < 15; ++tick) game.tick();
    ASSERT_NE(root.gameIntroScreen, nullptr);
    EXPECT_EQ(root.gameIntroScreen->page, 8);
    EXPECT_EQ(root.stageIntroScreen, nullptr);
    game.tick();
    EXPECT_EQ(root.gameIntroScreen, nullptr);
    EXPECT_NE(root.stageIntroScreen, nullptr);
}

TEST(StageIntroScreen, PlaysInTheMiddleOfTheStage) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.soundManager->playMusic("TitleTrack", 1, 0, "none");
    root.createLevelObjects();
    dumoGame::screens::StageIntroScreen& intro = *root.stageIntroScreen;
    ASSERT_NE(intro.clip, nullptr);
    EXPECT_TRUE(intro.clip->hasPosition);
    EXPECT_FLOAT_EQ(intro.clip->x, 350);
    EXPECT_FLOAT_EQ(intro.clip->y, 208);
    EXPECT_EQ(root.soundManager->currentTrack, "none") << "the music stops for the jingle";
    root.closeStageIntroScreen();
    EXPECT_EQ(intro.clip, nullptr);
    EXPECT_TRUE(root.screenLayer->attached.empty());
}

// The announcement shows the customer's name and skill; a customer without a
// skill, or an index outside the roster, shows no skill box. At the clip's end
// the main menu opens on the map and the screen closes.
TEST(NewCustomerScreen, AnnouncesTheCustomerAndLeadsToTheMap) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    const dumoGame::data::CustomerList& roster = *root.customers;
    double withSkill = -1;
    for (double i = 0; withSkill < 0 && !roster.getCustomerId(i).empty(); ++i)
        if (roster.getSpecialMove(i) == "pound") withSkill = i;
    ASSERT_GE(withSkill, 0);

    for (const double index : {withSkill, 0.0, 999.0}) {
        SCOPED_TRACE(index);
        root.soundManager->playMusic("TitleTrack", 1, 0, "none");
        root.showNewCustomerScreen(index);
        dumoGame::screens::NewCustomerScreen& screen = *root.newCustomerScreen;
        EXPECT_EQ(root.soundManager->currentTrack, "none") << "the music stops";
        EXPECT_EQ(testsupport::textOf(*screen.clip, "name_txt"), roster.getCustomerName(index));
        MovieClip* skill = childOf(screen.clip, "skillbox");
        const bool hasSkill = index == withSkill;
        EXPECT_EQ(skill->visible, hasSkill);
        if (hasSkill) {
            EXPECT_EQ(skill->currentLabel(), "pound");
        }
        // The customer runs in place in "charholder", facing left; Doz Izevi's
        // toss pose is not in the minimal game, so he has no figure.
        MovieClip* holder = childOf(screen.clip, "charholder");
        if (hasSkill) {
            EXPECT_EQ(screen.figure, nullptr);
            EXPECT_TRUE(holder->attached.empty());
            root.closeNewCustomerScreen();
            continue;
        }
        ASSERT_NE(screen.figure, nullptr);
        ASSERT_EQ(holder->attached.size(), 1u);
        EXPECT_EQ(holder->attached.front().clip.get(), screen.figure);
        EXPECT_FLOAT_EQ(screen.figure->scaleX, -0.6f);
        EXPECT_FLOAT_EQ(screen.figure->x, 400);
        EXPECT_FLOAT_EQ(screen.figure->y, 119);
        root.closeNewCustomerScreen();
        EXPECT_TRUE(holder->attached.empty());
        EXPECT_EQ(screen.figure, nullptr);
    }
    EXPECT_EQ(roster.getCustomerName(999), "");

    // It stays one pass of its clip, and opens the map on its last frame.
    root.showNewCustomerScreen(withSkill);
    for (int tick = 0; tick < testsupport::kNewCustomerFrames - 2; ++tick) game.tick();
    EXPECT_NE(root.newCustomerScreen, nullptr);
    game.tick();
    EXPECT_EQ(root.newCustomerScreen, nullptr);
    EXPECT_EQ(root.apiScreen, "MainMenu");
    ASSERT_NE(root.mainMenuScreen, nullptr);
    EXPECT_EQ(root.mainMenuScreen->targetPanel, "map");
    EXPECT_FLOAT_EQ(childOf(root.mainMenuScreen->clip, "map")->y, 480)
        << "the menu comes before this screen in the update order: its first update is in the next tick";
}
