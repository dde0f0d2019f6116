// Screen switching over the minimal imported game: API screens by name,
// parked screens freed at the next update, the order of the per-tick screen
// update, the pointer's one receiver, and the training tip.
#include <string>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "MinimalGame.h"
#include "IndexedSwf.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "LogoScreen.h"
#include "MovieClip.h"
#include "SplashScreen.h"
#include "SwfTags.h"
#include "TrainingTip.h"
#include "UserData.h"

using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::LogCapture;

namespace {

engine::PointerState pressAt(float x, float y) { return {x, y, true, true, false}; }

// A clickable clip at the stage's top-left corner, counting the presses it gets.
MovieClip* addTarget(dumoGame::GameRoot& root, MovieClip& layer, int& presses) {
    MovieClip* clip = layer.attach("", MovieClip::create(root.symbols, "testButtonMC"));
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

    for (const char* other : {"", "NoSuchScreen", "splashscreen"}) {
        SCOPED_TRACE(other);
        root.setScreen(other, {});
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
    ASSERT_EQ(actions, (std::vector<std::string>{"clickStart", "clickCredits"}));

    const engine::ApiMenu::Button& credits = root.apiMenu.buttons[1];
    const float x = credits.x + credits.width / 2, y = credits.y + credits.height / 2;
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
    EXPECT_EQ(root.screenLayer->attached.size(), 1u);
    root.closeLogoScreen();
    EXPECT_EQ(root.logoScreen, nullptr);
    ASSERT_NE(root.retiredScreens.logoScreen, nullptr);
    EXPECT_TRUE(root.screenLayer->attached.empty()) << "a closed screen leaves its layer at once";
    EXPECT_FALSE(MovieClip::deferredDeletes.empty());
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

TEST(ScreenSwitching, AScreenWhoseSymbolIsMissingIsNotOpened) {
    testsupport::SwfBuilder movie;
    movie.tag(testsupport::defineShape(1, swfimport::Rect{0, 200, 0, 200}));
    movie.tag(testsupport::symbolClass({}));
    movie.showFrame();
    auto files = testsupport::minimalGameFiles();
    const std::vector<uint8_t> symbols = testsupport::symbolsOf(movie.build());
    files["symbols.bin"] = std::string(symbols.begin(), symbols.end());
    LoadedGame game(files);
    dumoGame::GameRoot& root = *game.root;

    const LogCapture log;
    root.setScreen("SplashScreen", {});
    root.showLogoScreen();
    EXPECT_TRUE(log.contains("Screen SplashScreen not opened: the symbol splashScreenMC is missing"));
    EXPECT_TRUE(log.contains("Screen LogoScreen not opened: the symbol corvaneLogoMC is missing"));
    EXPECT_EQ(root.splashScreen, nullptr);
    EXPECT_EQ(root.logoScreen, nullptr);
    EXPECT_TRUE(root.apiScreen.empty());
    EXPECT_FALSE(game.tick());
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
    ASSERT_EQ(logo->currentFrame, 7);

    int32_t frameAtPress = -1;
    int presses = 0;
    MovieClip* target = addTarget(root, *root.screenLayer, presses);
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
    EXPECT_EQ(root.logoScreen, nullptr);
    EXPECT_NE(root.retiredScreens.logoScreen, nullptr);
    ASSERT_NE(root.splashScreen, nullptr);
    EXPECT_TRUE(busy);
    // The splash screen was opened after its turn and after the layer advanced.
    EXPECT_EQ(root.splashScreen->clip->getChildByName("iris")->currentFrame, 0);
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

    root.updateScreens(pressAt(10, 10));
    EXPECT_EQ(onOverlay, 1);
    EXPECT_EQ(onScreen, 0) << "overlay content under the pointer keeps it from the screens";
    root.overlayLayer->detach(overlay);
    root.updateScreens(engine::PointerState{10, 10, false, false, true});
    root.updateScreens(pressAt(10, 10));
    EXPECT_EQ(onScreen, 1);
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
    root.apiScreen = "PauseMenu";
    EXPECT_TRUE(root.isBusy());
}

TEST(ScreenSwitching, ATrainingTipIsShownOnceUntilItsFlagIsLearned) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    EXPECT_FALSE(root.showTrainingTip("nosuchtip", true, "", "", "", -1));
    EXPECT_EQ(root.trainingTip, nullptr);

    ASSERT_TRUE(root.showTrainingTip("glide", false, "Up", "", "", -1));
    MovieClip* glide = root.trainingTip->clip;
    EXPECT_EQ(root.popupLayer->attached.size(), 1u);
    EXPECT_EQ(glide->currentLabel(), "glide");
    ASSERT_TRUE(root.showTrainingTip("groundpound", true, "Down", "", "", -1));
    EXPECT_TRUE(root.popupLayer->attached.empty()) << "a newer tip replaces the one shown";
    EXPECT_EQ(root.screenLayer->attached.size(), 1u);

    EXPECT_FALSE(root.dismissTrainingTip("glide", false)) << "not the tip shown";
    EXPECT_FALSE(root.userData->isTrainingFlagSet("glide"));
    EXPECT_TRUE(root.dismissTrainingTip("groundpound", true));
    EXPECT_TRUE(root.userData->isTrainingFlagSet("groundpound"));
    ASSERT_NE(root.trainingTip, nullptr) << "sliding out, it stays";
    EXPECT_TRUE(root.trainingTip->slidingOut);

    EXPECT_FALSE(root.showTrainingTip("groundpound", true, "", "", "", -1)) << "learned";
    EXPECT_NE(root.trainingTip, nullptr);
    root.hideTrainingTip(false);
    EXPECT_EQ(root.trainingTip, nullptr);
    EXPECT_TRUE(root.screenLayer->attached.empty());
    root.hideTrainingTip(true);  // nothing shown: nothing
    EXPECT_FALSE(root.dismissTrainingTip("glide", true));
}
