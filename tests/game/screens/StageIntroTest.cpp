// The stage intro over the minimal imported game: the trapped figure, the
// bakes on the next-to-last frame, the wait for the jingle on the last one,
// and the level start.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio.h"
#include "BitmapManager.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "LevelsXml.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MainMenuScreen.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "StageIntroScreen.h"
#include "UserData.h"

using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::LogCapture;

namespace {

int32_t frameCount(const MovieClip& clip) { return int32_t(clip.timeline->frameCount); }

// The level started, the intro closed: the current room exists.
bool levelStarted(const dumoGame::GameRoot& root) { return root.dataManager->currentRoom != nullptr; }

// The minimal game with a jingle of that many samples of silence at 8000 Hz;
// none for -1.
std::map<std::string, std::string> gameWithJingle(int samples) {
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    files.erase("sounds/startofday.wav.wav");
    if (samples >= 0) files["sounds/startofday.wav.wav"] = testsupport::silentWav(size_t(samples), 8000);
    return files;
}

}  // namespace

// The clip plays; on its next-to-last frame the player and the caged
// customers are baked in that one tick, and its last frame starts the level
// without baking the player again.
TEST(StageIntroScreen, BakesOnTheNextToLastFrameAndStartsTheLevelOnTheLast) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.levelNumber = 0;
    root.waitIntroMusic = false;
    root.createLevelObjects();
    dumoGame::screens::StageIntroScreen& intro = *root.stageIntroScreen;
    const int32_t frames = frameCount(*intro.clip);
    ASSERT_GE(frames, 3);
    const LogCapture log;
    while (intro.clip->currentFrame < frames - 3) game.tick();
    EXPECT_FALSE(intro.playerSpriteReady);
    EXPECT_EQ(root.player->blitter, nullptr);
    EXPECT_EQ(log.count("Start Creating Player Sprite"), 0u);

    game.tick();
    ASSERT_EQ(intro.clip->currentFrame, frames - 2);
    EXPECT_TRUE(intro.playerSpriteReady);
    EXPECT_TRUE(intro.cagedSpritesReady);
    EXPECT_NE(root.player->blitter, nullptr);
    EXPECT_EQ(log.count("SPRITE READY, load caged sprites:"), 1u);
    EXPECT_EQ(log.count("CAGED SPRITES READY"), 1u);
    const std::vector<std::string> lines = log.lines();
    const auto lineOf = [&lines](const char* text) {
        return std::find_if(lines.begin(), lines.end(), [text](const std::string& l) { return l.find(text) == 0; });
    };
    EXPECT_LT(lineOf("SPRITE READY"), lineOf("CAGED SPRITES READY"));
    EXPECT_EQ(log.count("Start Creating Player Sprite"), 4u) << "the player, then cages 1 to 3";
    EXPECT_FALSE(levelStarted(root));
    EXPECT_EQ(root.stageIntroScreen.get(), &intro);

    game.tick();
    EXPECT_TRUE(levelStarted(root));
    EXPECT_EQ(root.stageIntroScreen, nullptr);
    EXPECT_EQ(root.retiredScreens.stageIntroScreen.get(), &intro);
    EXPECT_EQ(intro.clip, nullptr) << "off the layer";
    EXPECT_EQ(log.count("Start Creating Player Sprite"), 4u) << "the level start keeps the baked player";
    EXPECT_EQ(log.count("Stage intro: level 0 starts with Marty in outfit 1"), 1u);
}

// With the jingle setting on, the last frame waits while the jingle plays, one
// tick counted at a time, and at most 150 ticks. The jingle plays for the
// steps that its length gives at 30 steps a second, rounded up, from the
// update that starts it (the clip's first frame); how far the audio device
// has played it does not count: here the device is never opened, so every
// channel is finished at once.
TEST(StageIntroScreen, TheLastFrameWaitsForTheJingleByItsLength) {
    const struct {
        bool waitSetting;
        int jingleFrames;  // samples at 8000 Hz; -1 no jingle
        int waited;        // ticks the level start waits on the clip's 30th and last frame
    } cases[] = {
        {false, 80000, 0},
        {true, -1, 0},
        {true, 80000, 150},  // ten seconds, 300 steps: the wait ends at 150 ticks
        {true, 12000, 17},   // 1.5 s, 45 steps: the 46th update starts the level
        {true, 12001, 18},   // a sample frame more is a step more
        {true, 4000, 0},     // half a second ends before the clip does
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.waitSetting) + " " + std::to_string(c.jingleFrames));
        LoadedGame game(gameWithJingle(c.jingleFrames));
        dumoGame::GameRoot& root = *game.root;
        root.createLevelObjects();
        dumoGame::screens::StageIntroScreen& intro = *root.stageIntroScreen;
        ASSERT_EQ(intro.startSound != nullptr, c.jingleFrames >= 0);
        if (intro.startSound) {
            EXPECT_TRUE(intro.startSound->finished) << "the device has nothing to play it with";
        }
        const int32_t frames = frameCount(*intro.clip);
        ASSERT_EQ(frames, 30);
        int ticks = 0;
        // updateScreens copies the setting in; here the root's member is the setting.
        while (!levelStarted(root) && ticks < frames + 400) {
            root.waitIntroMusic = c.waitSetting;
            game.tick();
            ++ticks;
            if (intro.clip && intro.clip->currentFrame == frames - 1)
                intro.clip->playing = false;  // the artwork's own stop on its last frame
        }
        EXPECT_TRUE(levelStarted(root));
        // The clip reaches its last frame on tick frames - 1, and the level starts on it or after the wait.
        EXPECT_EQ(ticks, frames - 1 + c.waited);
        EXPECT_EQ(intro.musicWaitFrames, c.waited);
    }
}

// A clip that jumps past its next-to-last frame (as a frame action may), or
// has only one, still bakes and starts the level.
TEST(StageIntroScreen, AClipWithoutItsNextToLastFrameStillStartsTheLevel) {
    for (const bool oneFrame : {false, true}) {
        SCOPED_TRACE(oneFrame);
        LoadedGame game;
        dumoGame::GameRoot& root = *game.root;
        root.waitIntroMusic = false;
        root.createLevelObjects();
        dumoGame::screens::StageIntroScreen& intro = *root.stageIntroScreen;
        if (oneFrame) {
            root.screenLayer->detach(intro.clip);
            intro.figure = nullptr;
            intro.clip = root.screenLayer->attach("", MovieClip::create(root.symbols, "testButtonMC"));
            ASSERT_EQ(frameCount(*intro.clip), 1);
        } else {
            intro.clip->gotoFrame(frameCount(*intro.clip) - 1, false);
        }
        game.tick();
        EXPECT_TRUE(intro.playerSpriteReady);
        EXPECT_FALSE(levelStarted(root)) << "the last frame comes before the bakes in a tick";
        game.tick();
        EXPECT_TRUE(levelStarted(root));
        EXPECT_EQ(root.stageIntroScreen, nullptr);
    }
}

// A level whose world names a room that levels.xml lacks, or no room at all,
// is refused when its intro ends: the reason is logged and the player is back
// on the map, with no level left half made.
TEST(StageIntroScreen, ALevelOfMissingRoomsReturnsToTheMap) {
    const struct {
        const char* name;
        std::vector<int> rooms;
        const char* logged;
    } cases[] = {
        {"a room the levels lack", {1, 77}, "Level 0 refused: room 2: levels.xml holds no level with roomID 77"},
        // An empty list of rooms is one room, of no number.
        {"no room", {}, "Level 0 refused: room 1: levels.xml holds no level with roomID NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LevelsXml levels = testsupport::oneRoomLevel({"....", "....", "####"}, 1, 1);
        levels.worlds[0].set("roomArray", testsupport::roomArrayText(c.rooms));
        std::map<std::string, std::string> files = testsupport::minimalGameFiles();
        files["levels.xml"] = levels.text();
        LoadedGame game(files);
        ASSERT_TRUE(game.loaded);
        dumoGame::GameRoot& root = *game.root;
        root.levelNumber = 0;
        root.waitIntroMusic = false;
        root.createLevelObjects();
        ASSERT_NE(root.stageIntroScreen, nullptr);
        root.stageIntroScreen->clip->gotoFrame(frameCount(*root.stageIntroScreen->clip) - 1, false);
        const LogCapture log;
        game.tick();
        game.tick();
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_FALSE(levelStarted(root));
        EXPECT_EQ(root.stageIntroScreen, nullptr);
        EXPECT_EQ(root.player, nullptr);
        EXPECT_EQ(root.hud, nullptr);
        ASSERT_NE(root.mainMenuScreen, nullptr);
        EXPECT_EQ(root.apiScreen, "MainMenu");
        EXPECT_EQ(root.mainMenuScreen->args.panel, "map");
    }
}

// The played customer falls in the trapped pose, in the clip's "inside",
// wearing their own parts and weapon; the removal takes the figure out.
TEST(StageIntroScreen, ShowsThePlayedCustomerTrapped) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.userData->whichCharacter = 0;
    root.createLevelObjects();
    dumoGame::screens::StageIntroScreen& intro = *root.stageIntroScreen;
    ASSERT_NE(intro.figure, nullptr);
    MovieClip* inside = intro.clip->getChildByName("inside");
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(inside->attached.size(), 1u);
    EXPECT_EQ(inside->attached.front().clip.get(), intro.figure);
    EXPECT_EQ(intro.figure->timeline->id, uint16_t(root.symbols->findClassId("customerTrappedMC")));
    const MovieClip* hand = intro.figure->getChildByName("fronthand");
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->attached.size(), 1u);
    EXPECT_EQ(hand->attached.front().clip->timeline->id, uint16_t(root.symbols->findClassId("customer_Marty_hand")));
    EXPECT_FALSE(intro.figure->playing);

    root.closeStageIntroScreen();
    EXPECT_EQ(intro.figure, nullptr);
    EXPECT_TRUE(inside->attached.empty());
}
