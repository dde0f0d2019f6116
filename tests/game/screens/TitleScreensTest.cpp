// The maker's logo and the splash screen over the minimal imported game.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "LogoScreen.h"
#include "MovieClip.h"
#include "SoundManager.h"
#include "SplashScreen.h"

using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::LogCapture;

// The logo asks for 24 steps a second while it plays; in the tick that shows
// its "stopframe" the splash screen opens, the logo goes and the rate is 30.
TEST(LogoScreen, LeadsToTheSplashScreenAtItsStopFrame) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.showLogoScreen();
    EXPECT_EQ(root.requestedFrameRate, 24);
    for (int tick = 1; tick < 8; ++tick) {
        game.tick();
        ASSERT_NE(root.logoScreen, nullptr) << tick;
    }
    const LogCapture log;
    game.tick();
    EXPECT_EQ(root.logoScreen, nullptr);
    EXPECT_NE(root.splashScreen, nullptr);
    EXPECT_EQ(root.requestedFrameRate, 30);
    EXPECT_EQ(log.count("API screen: SplashScreen"), 1u);
    EXPECT_EQ(root.retiredScreens.logoScreen->clip, nullptr) << "its clip left the layer";
}

TEST(SplashScreen, SetsUpTheTitleScreen) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SplashScreen", {});
    const dumoGame::screens::SplashScreen& splash = *root.splashScreen;
    EXPECT_EQ(splash.clip->getChildByName("iris")->currentFrame, 0);
    EXPECT_FALSE(splash.clip->getChildByName("iris")->playing);
    EXPECT_EQ(splash.clip->getChildByName("credits")->y, 416);
    for (const char* promo : {"promo_holder", "promo2_holder", "promo3_holder"})
        EXPECT_FALSE(splash.clip->getChildByName(promo)->visible) << promo;
    EXPECT_EQ(root.soundManager->currentTrack, "TitleTrack");
    EXPECT_EQ(root.soundManager->transition, "crossfade");
    EXPECT_TRUE(root.soundManager->musicStarted);

    // Later title screens fade the music out and in.
    root.soundManager->stopMusic();
    root.setScreen("SplashScreen", {});
    EXPECT_EQ(root.soundManager->transition, "outin");
}

TEST(SplashScreen, TheCreditsPanelSlidesUpAndBack) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SplashScreen", {});
    const dumoGame::screens::SplashScreen& splash = *root.splashScreen;
    MovieClip* credits = splash.clip->getChildByName("credits");
    root.dispatchAction("clickCredits");
    game.tick();
    EXPECT_EQ(credits->y, 312) << "a quarter of the way each tick";
    game.tick();
    EXPECT_EQ(credits->y, 234);
    root.dispatchAction("clickCredits");
    EXPECT_FALSE(splash.creditsOpen);
    game.tick();
    EXPECT_FLOAT_EQ(credits->y, 234 + (416 - 234) / 4.0f);

    root.dispatchAction("clickCredits");
    credits->onClick();
    EXPECT_FALSE(splash.creditsOpen) << "a click on the panel closes it";
}

// Start closes the credits and plays the iris; at its frame 20 the slot
// selection is asked for, once, and the splash screen goes.
TEST(SplashScreen, StartClosesTheIrisAndAsksForTheSlotSelection) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SplashScreen", {});
    dumoGame::screens::SplashScreen* splash = root.splashScreen.get();
    root.dispatchAction("clickCredits");
    root.dispatchAction("clickStart");
    EXPECT_FALSE(splash->creditsOpen);
    MovieClip* iris = splash->clip->getChildByName("iris");
    EXPECT_EQ(iris->currentLabel(), "irisout");
    EXPECT_TRUE(iris->playing);

    const LogCapture log;
    for (int tick = 0; tick < 18; ++tick) game.tick();
    EXPECT_EQ(root.splashScreen.get(), splash);
    root.dispatchAction("clickStart");  // starts the iris again
    for (int tick = 0; tick < 18; ++tick) game.tick();
    EXPECT_EQ(root.splashScreen.get(), splash);
    game.tick();
    EXPECT_EQ(log.count("API screen: SlotSelect"), 1u);
    EXPECT_EQ(root.splashScreen, nullptr);
    EXPECT_EQ(root.retiredScreens.splashScreen.get(), splash);
    EXPECT_EQ(root.actionHandlers.count("clickStart"), 0u);
    EXPECT_EQ(root.actionHandlers.count("clickCredits"), 0u);
    EXPECT_NE(root.slotSelectScreen, nullptr);
    for (int tick = 0; tick < 10; ++tick) game.tick();
    EXPECT_EQ(log.count("API screen: SlotSelect"), 1u);
}

// The program's own overlays (the frame-rate lines) keep clear of what the
// title screen shows, not only of its buttons: its boxes where they lie (the
// title picture's sky, hill and sun, the iris, the credits panel below the
// stage), moved by the widening; its hidden promotions show nothing.
TEST(SplashScreen, ShowsItsBoxesToTheProgramsOverlays) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SplashScreen", {});
    const engine::ShownBoxes shown = root.shownBoxes(30);
    std::vector<std::array<float, 4>> boxes;
    for (const SDL_FRect& box : shown.texts) boxes.push_back({box.x, box.y, box.w, box.h});
    EXPECT_EQ(boxes, (std::vector<std::array<float, 4>>{
                         {130, 80, 500, 150}, {130, 200, 500, 60}, {420, 100, 50, 50}, {30, 0, 40, 20}, {30, 416, 40, 20}}));
}
