// Screen switching over the minimal imported game: API screens by name,
// parked screens freed at the next update, the order of the per-tick screen
// update, the pointer's one receiver, and the training tip.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "GameIntroScreen.h"
#include "LogoScreen.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "ScoreTallyScreen.h"
#include "SlotSelectScreen.h"
#include "SplashScreen.h"
#include "StageIntroScreen.h"
#include "TrainingTip.h"
#include "UserData.h"

using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::LogCapture;

namespace {

// The press half of a click. A test that needs a whole click sends {x, y, false, false, true} in a
// later update.
engine::PointerState pressAt(float x, float y) { return {x, y, true, true, false}; }

// A clickable clip at the stage's top-left corner, counting the presses it gets.
MovieClip* addTarget(dumoGame::GameRoot& root, MovieClip& layer, int& presses) {
    // The clip gets no position, so targets added to different layers lie on top of each other and
    // a press at (10, 10) is over all of them.
    MovieClip* clip = layer.attach("", MovieClip::create(root.symbols, "testButtonMC"));
    // The handler keeps a reference to the caller's counter, which has to live for as long as the
    // clip can be pressed.
    clip->onPress = [&presses] { ++presses; };
    return clip;
}

}  // namespace

TEST(ScreenSwitching, OpensAnApiScreenByNameAndLeavesAllWithAnyOther) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    const LogCapture log;
    root.setScreen("SplashScreen", {});
    EXPECT_TRUE(log.contains("API screen: SplashScreen"));
    ASSERT_NE(root.splashScreen, nullptr);
    EXPECT_EQ(root.apiScreen, "SplashScreen");
    EXPECT_TRUE(root.isBusy());
    EXPECT_EQ(root.actionHandlers.count("clickStart"), 1u);

    // No name, an unknown one and one in the wrong case: names are matched exactly. The splash
    // screen closes in the first round; the other two start with no API screen open.
    for (const char* other : {"", "NoSuchScreen", "splashscreen"}) {
        SCOPED_TRACE(other);
        root.setScreen(other, {});
        // The search is for part of a line. With an empty name it matches both "API screen:
        // SplashScreen" and the line just logged, which makes 2; the other names match only their
        // own line.
        EXPECT_EQ(log.count(std::string("API screen: ") + other), other[0] ? 1u : 2u);
        EXPECT_EQ(root.splashScreen, nullptr);
        EXPECT_TRUE(root.apiScreen.empty());
        EXPECT_FALSE(root.isBusy());
        EXPECT_TRUE(root.actionHandlers.empty()) << "the closed screen took its handlers along";
    }
}

// The splash screen's bar: "Play" and "Credits", whose clicks reach the
// screen's handlers by action name; leaving the screen clears the bar.
TEST(ScreenSwitching, TheMenuBarOfAnApiScreenDispatchesItsClicks) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SplashScreen", {});
    ASSERT_TRUE(root.apiMenu.built);
    std::vector<std::string> actions;
    for (const engine::ApiMenu::Button& button : root.apiMenu.buttons) actions.push_back(button.action);
    // The order is asserted because the test picks the credits button by its index.
    ASSERT_EQ(actions, (std::vector<std::string>{"clickStart", "clickCredits"}));

    const engine::ApiMenu::Button& credits = root.apiMenu.buttons[1];
    const float x = credits.x + credits.width / 2, y = credits.y + credits.height / 2;
    // Press and release go in separate updates at the middle of the button, and the check comes
    // after both.
    root.updateScreens({x, y, true, true, false});
    root.updateScreens({x, y, false, false, true});
    ASSERT_NE(root.splashScreen, nullptr);
    EXPECT_TRUE(root.splashScreen->creditsOpen);

    root.setScreen("", {});
    EXPECT_TRUE(root.apiMenu.buttons.empty());
}

TEST(ScreenSwitching, AParkedScreenIsFreedAtTheNextUpdate) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.showLogoScreen();
    ASSERT_NE(root.logoScreen, nullptr);
    // The layer's own list is checked besides the screen pointer, because the two are cleared
    // separately: the screen object is parked while its clip leaves the layer.
    EXPECT_EQ(root.screenLayer->attached.size(), 1u);
    root.closeLogoScreen();
    EXPECT_EQ(root.logoScreen, nullptr);
    ASSERT_NE(root.retiredScreens.logoScreen, nullptr);
    EXPECT_TRUE(root.screenLayer->attached.empty()) << "a closed screen leaves its layer at once";
    // The list of clips waiting to be deleted is static, shared by all clips and not kept per
    // game. The next update has to empty it together with the parked screens.
    EXPECT_FALSE(MovieClip::deferredDeletes.empty());
    // A second close must not move the now empty pointer over the parked screen, since that would
    // free it before the next update.
    root.closeLogoScreen();  // not open: nothing
    EXPECT_NE(root.retiredScreens.logoScreen, nullptr);

    game.tick();
    EXPECT_EQ(root.retiredScreens.logoScreen, nullptr);
    EXPECT_TRUE(MovieClip::deferredDeletes.empty());
}

TEST(ScreenSwitching, ReopeningAScreenParksTheOneThatIsOpen) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.showLogoScreen();
    // The raw pointer stays valid after the reopening because the parked screen is still owned by
    // retiredScreens. That also keeps the new screen from getting the same address, so comparing
    // pointers is meaningful.
    dumoGame::screens::LogoScreen* first = root.logoScreen.get();
    root.showLogoScreen();
    EXPECT_EQ(root.retiredScreens.logoScreen.get(), first);
    EXPECT_EQ(root.screenLayer->attached.size(), 1u) << "only the new logo is on the layer";

    root.setScreen("SplashScreen", {});
    dumoGame::screens::SplashScreen* splash = root.splashScreen.get();
    root.setScreen("SplashScreen", {});
    EXPECT_EQ(root.retiredScreens.splashScreen.get(), splash);
    EXPECT_NE(root.splashScreen.get(), splash);
}

// A screen whose symbol the library lacks is not opened; it says so once and
// counts as finished: the game goes on to what its end would open.
TEST(ScreenSwitching, AScreenWhoseSymbolIsMissingIsPassedOver) {
    // This game's library lacks the symbols named in the cases below, so each opening fails and
    // the root goes on to whatever would follow.
    LoadedGame game(testsupport::gameWithoutSymbols());
    dumoGame::GameRoot& root = *game.root;
    const auto passedOver = [](const std::string& screen, const std::string& symbol) {
        return "Screen " + screen + " passed over: the symbol " + symbol + " is missing";
    };

    // Each case lists the whole chain. The logo would lead to the splash screen and that to the
    // slot selection, so one call reports three screens; MapSelectMenu and PauseMenu end after
    // themselves.
    const struct {
        std::function<void(dumoGame::GameRoot&)> open;
        std::vector<std::pair<std::string, std::string>> passed;  // in order: the screen and what followed it
    } cases[] = {
        {[](dumoGame::GameRoot& r) { r.showLogoScreen(); },
         {{"LogoScreen", "corvaneLogoMC"}, {"SplashScreen", "splashScreenMC"}, {"SlotSelect", "slotSelectMC"}}},
        {[](dumoGame::GameRoot& r) { r.setScreen("SplashScreen", {}); },
         {{"SplashScreen", "splashScreenMC"}, {"SlotSelect", "slotSelectMC"}}},
        {[](dumoGame::GameRoot& r) { r.setScreen("MapSelectMenu", {}); }, {{"MapSelectMenu", "mainMenuMC"}}},
        {[](dumoGame::GameRoot& r) { r.setScreen("PauseMenu", {}); }, {{"PauseMenu", "mainMenuMC"}}},
        {[](dumoGame::GameRoot& r) { r.setScreen("EndOfDay", {}); },
         {{"EndOfDay", "scoreTallyMC"}, {"MainMenu", "mainMenuMC"}}},
        {[](dumoGame::GameRoot& r) { r.showNewCustomerScreen(2); },
         {{"NewCustomerScreen", "newCustomerScreenMC"}, {"MainMenu", "mainMenuMC"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed.front().first);
        // A new capture for each case keeps the messages of earlier cases out of the list.
        const LogCapture log;
        c.open(root);
        std::vector<std::string> told;
        for (const std::string& line : log.lines())
            if (line.find(" passed over: ") != std::string::npos) told.push_back(line);
        std::vector<std::string> expected;
        for (const auto& [screen, symbol] : c.passed) expected.push_back(passedOver(screen, symbol));
        // Comparing the full lists checks the order and also that no screen is reported twice.
        EXPECT_EQ(told, expected);
        EXPECT_TRUE(root.apiScreen.empty());
        EXPECT_FALSE(root.apiMenu.built);
        // A screen that was passed over must not leave handlers behind, or later clicks would
        // reach an object that was not opened.
        EXPECT_TRUE(root.actionHandlers.empty());
        EXPECT_FALSE(game.tick());
    }

    // The story intro and the stage intro pass straight into level 0.
    root.levelNumber = 2;
    const LogCapture log;
    root.showGameIntroScreen();
    EXPECT_TRUE(log.contains(passedOver("GameIntroScreen", "gameIntroMC")));
    EXPECT_TRUE(log.contains(passedOver("StageIntroScreen", "stageIntroMC")));
    EXPECT_EQ(root.gameIntroScreen, nullptr);
    EXPECT_EQ(root.stageIntroScreen, nullptr);
    // The level number was set to 2 beforehand, so 0 here can only come from the intro being
    // passed over.
    EXPECT_EQ(root.levelNumber, 0);
    EXPECT_NE(root.dataManager->currentRoom, nullptr) << "the level started";
    EXPECT_NE(root.player->blitter, nullptr) << "with its player baked";
    EXPECT_FALSE(game.tick());
}

namespace {

// What one API screen should show: an empty title means that the bar has none, otherwise the key
// is translated before it is compared.
struct ApiScreenCase {
    std::string name;
    std::string title;  // the bar's title key as built
    float topHeight, bottomHeight;
    std::vector<std::string> buttons;  // kind, then action, of each button
};

// Turns the bar into short strings that can be compared as a list: 0 for a large button, 2 for a
// red one, 1 for the rest. Large is tested first, so a button that is both counts as 0. The red
// back button reads "2 clickBack".
std::vector<std::string> barButtons(const engine::ApiMenu& menu) {
    std::vector<std::string> buttons;
    for (const engine::ApiMenu::Button& button : menu.buttons)
        buttons.push_back(std::to_string(button.large ? 0 : button.red ? 2 : 1) + " " + button.action);
    return buttons;
}

// Whether the slot of the named API screen holds a screen.
bool screenOpen(const dumoGame::GameRoot& root, const std::string& name) {
    if (name == "SplashScreen") return root.splashScreen != nullptr;
    if (name == "SlotSelect") return root.slotSelectScreen != nullptr;
    if (name == "EndOfDay") return root.scoreTallyScreen != nullptr;
    // MainMenu, MapSelectMenu and PauseMenu share one slot, so this answers for all three. It
    // tells that some main menu is open, not which one.
    return root.mainMenuScreen != nullptr;
}

}  // namespace

// Each API screen by name: its screen in its slot, and its menu bar with the
// panel heights, title and buttons of that screen; the next name closes it.
TEST(ScreenSwitching, EachApiScreenOpensWithItsMenuBar) {
    // The order matters: the three menus that share a slot stand next to each other, and the check
    // for a closed predecessor below relies on that.
    const std::vector<ApiScreenCase> cases{
        {"SplashScreen", "", 73, 120, {"0 clickStart", "1 clickCredits"}},
        {"SlotSelect", "title.choose_slot", 43, 101, {"2 clickBack"}},
        {"MainMenu", "", 43, 101,
         {"1 clickBaddies", "1 clickMedals", "1 clickControls", "1 clickHelp", "1 clickCredits", "2 clickExit"}},
        {"MapSelectMenu", "", 43, 101, {"0 clickStartLevel", "1 clickBackToMap"}},
        {"PauseMenu", "", 43, 101,
         {"0 clickBackToGame", "1 clickInfo", "1 clickBaddies", "1 clickMedals", "1 clickControls", "1 clickHelp",
          "1 clickCredits", "2 clickQuit"}},
        {"EndOfDay", "title.level_complete", 43, 101, {"2 clickQuit", "0 clickContinue"}},
    };
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    std::string previous;
    for (const ApiScreenCase& screen : cases) {
        SCOPED_TRACE(screen.name);
        root.setScreen(screen.name, {});
        EXPECT_EQ(root.apiScreen, screen.name);
        EXPECT_TRUE(screenOpen(root, screen.name));
        // After MainMenu and MapSelectMenu the next screen uses the same slot, which is therefore
        // not empty. PauseMenu is checked, because EndOfDay after it has a slot of its own.
        if (!previous.empty() && previous != "MainMenu" && previous != "MapSelectMenu") {
            EXPECT_FALSE(screenOpen(root, previous)) << "the previous API screen was closed";
        }
        ASSERT_TRUE(root.apiMenu.built);
        EXPECT_EQ(root.apiMenu.title, screen.title.empty() ? "" : game.lang.tr(screen.title));
        EXPECT_EQ(root.apiMenu.layout.topHeight, screen.topHeight);
        EXPECT_EQ(root.apiMenu.layout.bottomHeight, screen.bottomHeight);
        EXPECT_EQ(barButtons(root.apiMenu), screen.buttons);
        previous = screen.name;
    }
    // No tick runs in the loop, so the replaced screens are still parked here.
    EXPECT_NE(root.retiredScreens.splashScreen, nullptr);
    EXPECT_NE(root.retiredScreens.slotSelectScreen, nullptr);
    EXPECT_NE(root.retiredScreens.mainMenuScreen, nullptr);
    root.setScreen("", {});
    EXPECT_EQ(root.scoreTallyScreen, nullptr);
    EXPECT_TRUE(root.actionHandlers.empty()) << "every screen took its handlers along";
    EXPECT_TRUE(root.screenLayer->attached.empty());
}

// "MainMenu" while "PauseMenu" is open: the old menu is parked with its
// arguments, a new one is made with the new ones, and the old one goes at the
// next update.
TEST(ScreenSwitching, ReopeningTheMainMenuBuildsItAfresh) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("PauseMenu", dumoGame::ScreenArgs{"info", -1, false});
    // Kept to recognise the old menu after the switch; it must not be used after the tick at the
    // end, which frees the object.
    dumoGame::screens::MainMenuScreen* pause = root.mainMenuScreen.get();
    root.setScreen("MainMenu", dumoGame::ScreenArgs{"controls", 2, true});
    EXPECT_EQ(root.retiredScreens.mainMenuScreen.get(), pause);
    ASSERT_NE(root.mainMenuScreen.get(), pause);
    EXPECT_EQ(root.mainMenuScreen->args.panel, "controls");
    // The arguments have to be those of the second call. A menu that was reused instead of rebuilt
    // would still have "info" and -1.
    EXPECT_EQ(root.mainMenuScreen->chosenLevel, 2);
    EXPECT_EQ(root.mainMenuScreen->targetPanel, "controls");
    game.tick();
    EXPECT_EQ(root.retiredScreens.mainMenuScreen, nullptr);
}

// A click on a bar button reaches the handler its screen registered, even
// one that replaces that very screen while it runs.
TEST(ScreenSwitching, AMenuBarClickReachesTheScreensHandler) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("MapSelectMenu", dumoGame::ScreenArgs{"character", 1, true});
    dumoGame::screens::MainMenuScreen* areaMenu = root.mainMenuScreen.get();
    ASSERT_EQ(root.apiMenu.buttons.size(), 2u);
    const engine::ApiMenu::Button& back = root.apiMenu.buttons[1];
    ASSERT_EQ(back.action, "clickBackToMap");
    const float x = back.x + back.width / 2, y = back.y + back.height / 2;
    const LogCapture log;
    root.updateScreens({x, y, true, true, false});
    // The release runs the handler, which opens MainMenu and so replaces the menu the handler
    // belongs to. Parking keeps that object alive until a later update, so the handler can return
    // into it.
    root.updateScreens({x, y, false, false, true});
    EXPECT_TRUE(log.contains("API screen: MainMenu"));
    EXPECT_EQ(root.apiScreen, "MainMenu");
    ASSERT_NE(root.mainMenuScreen, nullptr);
    EXPECT_NE(root.mainMenuScreen.get(), areaMenu);
    EXPECT_EQ(root.mainMenuScreen->args.panel, "map");
    EXPECT_EQ(root.retiredScreens.mainMenuScreen.get(), areaMenu);
    // Reading the old menu is valid only because no further update has run. Its clip is already
    // gone although the object is still there.
    EXPECT_EQ(areaMenu->clip, nullptr) << "the area menu was taken down";

    // A bar action no screen handles does nothing.
    root.dispatchAction("clickExit");
    EXPECT_EQ(root.apiScreen, "MainMenu");
}

// The screens that are not API screens: opened and closed by their own
// operations; the stage intro by every createLevelObjects, replacing one still open.
TEST(ScreenSwitching, TheIntroScreensOpenAndClose) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    // Opened directly and not through setScreen(), so apiScreen plays no part; an open intro alone
    // has to make the root busy.
    root.showGameIntroScreen();
    ASSERT_NE(root.gameIntroScreen, nullptr);
    EXPECT_TRUE(root.isBusy());
    root.closeGameIntroScreen();
    EXPECT_EQ(root.gameIntroScreen, nullptr);
    EXPECT_NE(root.retiredScreens.gameIntroScreen, nullptr);
    EXPECT_TRUE(root.screenLayer->attached.empty());

    root.createLevelObjects();
    dumoGame::screens::StageIntroScreen* first = root.stageIntroScreen.get();
    ASSERT_NE(first, nullptr);
    root.createLevelObjects();
    EXPECT_NE(root.stageIntroScreen.get(), first);
    // The first intro is parked and not destroyed on the spot, so its address can still be
    // compared.
    EXPECT_EQ(root.retiredScreens.stageIntroScreen.get(), first);
    EXPECT_EQ(root.screenLayer->attached.size(), 1u) << "only the new stage intro is on the layer";
    EXPECT_TRUE(root.isBusy());
    root.closeStageIntroScreen();
    // The second call finds nothing open and must do nothing.
    root.closeStageIntroScreen();
    EXPECT_FALSE(root.isBusy());
    EXPECT_TRUE(root.screenLayer->attached.empty());
}

// Key presses reach the main menu only while one of its controls waits for a key.
TEST(ScreenSwitching, AKeyGoesToTheMenuOnlyWhileAControlWaits) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    dumoGame::data::UserData& user = *root.userData;
    // Read from the user data and not written as a number, since the imported table decides it.
    // The refused case below presses this very key.
    const double attack = user.keyCodeAttack;
    root.onKeyDown(87);  // no menu open
    EXPECT_FALSE(root.isWaitingForKey());

    root.setScreen("MainMenu", dumoGame::ScreenArgs{"controls", -1, false});
    dumoGame::screens::MainMenuScreen& menu = *root.mainMenuScreen;
    // The menu is open here but not waiting, so the key must leave the bindings alone. 87 is also
    // the key bound later, which makes a binding made too early visible.
    root.onKeyDown(87);  // no control waits
    EXPECT_EQ(user.keyCodeJump, 38);
    EXPECT_EQ(user.keyCodeAttack, attack);

    struct Case {
        const char* action;
        int key;
        bool bound;
        const char* label;
    };
    // The cases build on each other: jump takes 87 first, so that up can then show that the two
    // may share it. Left asks for the attack key and is refused.
    for (const Case& c : {Case{"jump", 87, true, "click"}, Case{"left", int(attack), false, "alreadyused"},
                          Case{"up", 87, true, "click"}}) {
        SCOPED_TRACE(c.action);
        menu.waitForKey(c.action);
        EXPECT_TRUE(root.isWaitingForKey());
        MovieClip* button = menu.clip->getChildByName("controls")->getChildByName(std::string(c.action) + "_btn");
        // The label tells the state of the button: "presskey" while it waits, then "click" after a
        // binding or "alreadyused" after a refusal.
        EXPECT_EQ(button->currentLabel(), "presskey");
        root.onKeyDown(c.key);
        // A refused key ends the waiting too; the player has to choose the control again to try
        // another key.
        EXPECT_FALSE(root.isWaitingForKey());
        EXPECT_EQ(button->currentLabel(), c.label);
    }
    EXPECT_EQ(user.keyCodeJump, 87);
    EXPECT_EQ(user.keyCodeUp, 87) << "jump and up may share a key";
    EXPECT_EQ(user.keyCodeLeft, 37) << "a key of another control is refused";
    // Stays set although one of the three attempts was refused.
    EXPECT_TRUE(menu.keysChanged);
    EXPECT_EQ(testsupport::textOf(*menu.clip->getChildByName("controls"), "jump_txt"),
              root.dataManager->getKeyName("keyCodeJump"));
}

// One tick: the pointer goes to the layers before they advance, the layers
// advance before the screens update, the screens update in their order, and
// the dropdown and the training tip come last.
TEST(ScreenSwitching, TheScreenUpdateRunsInItsOrder) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.showLogoScreen();
    MovieClip* logo = root.logoScreen->clip;
    for (int tick = 0; tick < 7; ++tick) game.tick();
    // The steps below are written for the tick after frame 7, in which the logo ends. If the
    // logo's length changes, this stops the test before the later checks mislead.
    ASSERT_EQ(logo->currentFrame, 7);

    int32_t frameAtPress = -1;
    int presses = 0;
    MovieClip* target = addTarget(root, *root.screenLayer, presses);
    // Replaces the counting handler with one that notes the logo's frame at the moment of the
    // press. That frame shows whether routing came before or after the layer advanced.
    target->onPress = [&] { frameAtPress = logo->currentFrame; };
    root.challengeManager->challengeQueue.push_back(6);
    root.challengeManager->checkForDisplayingDropdown();
    ASSERT_TRUE(root.showTrainingTip("glide", false, "", "", "", 1));

    const LogCapture log;
    const bool busy = root.updateScreens(pressAt(10, 10));
    EXPECT_EQ(root.pointer.x, 10);
    EXPECT_TRUE(root.pointer.pressed);
    EXPECT_EQ(frameAtPress, 7) << "the pointer is routed before the screen layer advances";
    // The logo saw the frame its layer advanced to in this tick, opened the
    // splash screen and closed itself.
    EXPECT_TRUE(log.contains("API screen: SplashScreen"));
    // All of this happens within one update: the layer advances, the logo's update opens the
    // splash screen, and the logo closes. It is parked and not freed, since its own update is
    // still running at that point.
    EXPECT_EQ(root.logoScreen, nullptr);
    EXPECT_NE(root.retiredScreens.logoScreen, nullptr);
    ASSERT_NE(root.splashScreen, nullptr);
    EXPECT_TRUE(busy);
    // The splash screen was opened after its turn and after the layer advanced.
    EXPECT_EQ(root.splashScreen->clip->getChildByName("iris")->currentFrame, 0);
    // The dropdown starts at -81 and covers an eighth of the way to 0 in one update: -81 + 10.125
    // = -70.875. The exact value shows that it was updated once, and in this same tick.
    EXPECT_FLOAT_EQ(root.challengeManager->dropdown->y, -81.0f + 81.0f / 8);
    EXPECT_TRUE(root.trainingTip->slidingOut) << "a tip of one frame starts leaving at its first update";

    game.tick();
    EXPECT_EQ(root.retiredScreens.logoScreen, nullptr);
    EXPECT_EQ(root.requestedFrameRate, 30);
}

TEST(ScreenSwitching, ThePointerGoesToOneLayerOnly) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    int onScreen = 0, onOverlay = 0, onPopup = 0;
    addTarget(root, *root.screenLayer, onScreen);
    MovieClip* overlay = addTarget(root, *root.overlayLayer, onOverlay);
    addTarget(root, *root.popupLayer, onPopup);

    // All three targets lie under this point, so the counters tell which layer took the press.
    root.updateScreens(pressAt(10, 10));
    EXPECT_EQ(onOverlay, 1);
    EXPECT_EQ(onScreen, 0) << "overlay content under the pointer keeps it from the screens";
    root.overlayLayer->detach(overlay);
    // The release ends the first press, so that the next call is a new press and not a button
    // still held.
    root.updateScreens(engine::PointerState{10, 10, false, false, true});
    root.updateScreens(pressAt(10, 10));
    EXPECT_EQ(onScreen, 1);
    // Away from the targets nothing is counted, which shows that the press is tested against the
    // clip's area and not just handed to the layer.
    root.updateScreens(pressAt(500, 300));
    EXPECT_EQ(onScreen, 1);
    EXPECT_EQ(onPopup, 0) << "the popup layer never takes the pointer";
}

TEST(ScreenSwitching, BusyWhileAScreenThatCoversTheGameIsOpen) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    EXPECT_FALSE(root.isBusy());
    root.showLogoScreen();
    EXPECT_TRUE(root.isBusy());
    root.closeLogoScreen();
    EXPECT_FALSE(root.isBusy());
    // Only the name is set and no screen object exists, so a name in apiScreen is enough to make
    // the root busy.
    root.apiScreen = "PauseMenu";
    EXPECT_TRUE(root.isBusy());
}

TEST(ScreenSwitching, ATrainingTipIsShownOnceUntilItsFlagIsLearned) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    // A name without a tip is refused and creates nothing.
    EXPECT_FALSE(root.showTrainingTip("nosuchtip", true, "", "", "", -1));
    EXPECT_EQ(root.trainingTip, nullptr);

    // The second argument picks the layer: false puts the tip on the popup layer, true on the
    // screen layer, as the counts after each call show.
    ASSERT_TRUE(root.showTrainingTip("glide", false, "Up", "", "", -1));
    MovieClip* glide = root.trainingTip->clip;
    EXPECT_EQ(root.popupLayer->attached.size(), 1u);
    EXPECT_EQ(glide->currentLabel(), "glide");
    ASSERT_TRUE(root.showTrainingTip("groundpound", true, "Down", "", "", -1));
    EXPECT_TRUE(root.popupLayer->attached.empty()) << "a newer tip replaces the one shown";
    EXPECT_EQ(root.screenLayer->attached.size(), 1u);

    // The name has to be that of the tip on show. Otherwise the call returns false, sets no flag
    // and leaves the current tip alone.
    EXPECT_FALSE(root.dismissTrainingTip("glide", false)) << "not the tip shown";
    EXPECT_FALSE(root.userData->isTrainingFlagSet("glide"));
    EXPECT_TRUE(root.dismissTrainingTip("groundpound", true));
    // The flag is set at the moment of dismissal, before the tip has finished sliding out, so the
    // tip cannot be asked for again in between.
    EXPECT_TRUE(root.userData->isTrainingFlagSet("groundpound"));
    ASSERT_NE(root.trainingTip, nullptr) << "sliding out, it stays";
    EXPECT_TRUE(root.trainingTip->slidingOut);

    // A refused request must also leave the tip that is sliding out in place.
    EXPECT_FALSE(root.showTrainingTip("groundpound", true, "", "", "", -1)) << "learned";
    EXPECT_NE(root.trainingTip, nullptr);
    // With false the tip goes at once, even in the middle of sliding out, and its clip leaves the
    // layer with it.
    root.hideTrainingTip(false);
    EXPECT_EQ(root.trainingTip, nullptr);
    EXPECT_TRUE(root.screenLayer->attached.empty());
    root.hideTrainingTip(true);  // nothing shown: nothing
    EXPECT_FALSE(root.dismissTrainingTip("glide", true));
}
