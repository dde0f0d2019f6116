// The boss intro over the minimal imported game: when the boss level opens
// with it, its clip with the tile-art layers, the figure and the boss, the
// hold and the closing iris that begin play, and the intros that cannot close
// their iris.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BossIntroScreen.h"
#include "DataManager.h"
#include "EnemyManager.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "NumberLists.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "UserData.h"

using dumoGame::screens::BossIntroScreen;
using engine::MovieClip;
using testsupport::LoadedGame;

namespace {

constexpr double kBossLevel = 8;

// The level objects made as the level menu makes them, and the stage intro
// passed, so that the level starts at once. The frame scripts are loaded as
// the program loads them: they stop the opening iris.
void startLevel(LoadedGame& game, double level) {
    game.symbols.loadFrameScripts((game.gameDir() / "framescripts.txt").string());
    dumoGame::GameRoot& root = *game.root;
    root.levelNumber = level;
    root.createLevelObjects();
    root.closeStageIntroScreen();
    game.tick();
    root.startLevel(level);
}

// Play has begun: the room's enemies are out and the level step runs.
bool playing(const dumoGame::GameRoot& root) {
    return !root.enemyManager->liveList.empty() && !root.playState->transitionLock;
}

}  // namespace

TEST(BossIntroScreen, OnlyTheBossLevelWithoutAHighScoreOpensWithIt) {
    const struct {
        double level;
        double highScore;
        bool intro;
    } cases[] = {{kBossLevel, 0, true}, {kBossLevel, 1200, false}, {7, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.highScore));
        LoadedGame game;
        dumoGame::GameRoot& root = *game.root;
        dumoGame::data::setNumberAt(root.userData->highScores, kBossLevel, c.highScore);
        startLevel(game, c.level);
        ASSERT_NE(root.dataManager->currentRoom, nullptr);
        EXPECT_EQ(root.bossIntroScreen != nullptr, c.intro);
        EXPECT_EQ(root.isBusy(), c.intro);
        EXPECT_EQ(playing(root), !c.intro) << "the level waits under the intro";
    }
}

// The save file of a game whose tables end before the boss level reads its
// high score as 0: the intro shows.
TEST(BossIntroScreen, AHighScoreTableShortOfTheBossLevelReadsAsNoHighScore) {
    LoadedGame game;
    game.root->userData->highScores.assign(3, 500);
    startLevel(game, kBossLevel);
    EXPECT_NE(game.root->bossIntroScreen, nullptr);
}

TEST(BossIntroScreen, ItShowsDumoKestoAndTheBossOverTheTileArtToTheMidBossMusic) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    startLevel(game, kBossLevel);
    ASSERT_NE(root.bossIntroScreen, nullptr);
    const BossIntroScreen& intro = *root.bossIntroScreen;
    ASSERT_NE(intro.clip, nullptr);
    EXPECT_EQ(root.soundManager->currentTrack, "MidBossTrack");

    // Both layers are drawn below the clip's own content, the far one first.
    ASSERT_NE(intro.middleLayer, nullptr);
    ASSERT_NE(intro.backLayer, nullptr);
    ASSERT_EQ(intro.clip->attached.size(), 2u);
    EXPECT_EQ(intro.clip->attached[0].clip.get(), intro.backLayer);
    EXPECT_EQ(intro.clip->attached[1].clip.get(), intro.middleLayer);
    EXPECT_TRUE(intro.clip->attached[0].below && intro.clip->attached[1].below);
    EXPECT_TRUE(intro.middleLayer->hasPosition);
    EXPECT_EQ(intro.middleLayer->y, -150);
    EXPECT_FALSE(intro.backLayer->hasPosition);

    const MovieClip* holder = testsupport::childOf(intro.clip, "holder");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(intro.figure, nullptr);
    ASSERT_NE(intro.boss, nullptr);
    ASSERT_EQ(holder->attached.size(), 2u);
    EXPECT_EQ(holder->attached[0].clip.get(), intro.figure);
    EXPECT_EQ(holder->attached[1].clip.get(), intro.boss) << "the boss over the figure";
    EXPECT_EQ(intro.figure->scaleX, 0.27f);
    EXPECT_EQ(intro.figure->scaleY, 0.27f);
    EXPECT_EQ(intro.figure->x, 525);
    EXPECT_EQ(intro.figure->y, 197);
    EXPECT_EQ(intro.boss->x, 332);
    EXPECT_EQ(intro.boss->y, 160);
    EXPECT_EQ(testsupport::childOf(intro.clip, "iris")->currentLabel(), "irisin");
}

// The iris closes on tick 120, and play begins on the first tick after it on
// which the iris shows frame 20; the screen closes itself in that tick.
TEST(BossIntroScreen, PlayBeginsWhenTheClosingIrisReachesFrameTwenty) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    startLevel(game, kBossLevel);
    BossIntroScreen* intro = root.bossIntroScreen.get();
    ASSERT_NE(intro, nullptr);
    const MovieClip* iris = testsupport::childOf(intro->clip, "iris");
    ASSERT_NE(iris, nullptr);
    std::vector<int32_t> frames;
    int tick = 0;
    while (root.bossIntroScreen && tick < 400) {
        game.tick();
        ++tick;
        if (root.bossIntroScreen) frames.push_back(iris->currentFrame);
        if (tick == 120) {
            EXPECT_EQ(iris->currentLabel(), "irisout");
        }
    }
    ASSERT_GT(tick, 120);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), BossIntroScreen::kCoveredFrame), 0)
        << "open until the tick the iris covers the stage";
    EXPECT_EQ(intro->frames, tick);
    EXPECT_EQ(root.retiredScreens.bossIntroScreen.get(), intro);
    EXPECT_EQ(intro->clip, nullptr) << "off the layer";
    EXPECT_TRUE(playing(root));
    EXPECT_EQ(root.soundManager->currentTrack, "PreBossTrack") << "the level's own music";
    EXPECT_FALSE(game.tick());
}

// An iris that shows frame 20 begins play on that tick, except on the tick
// that closes the iris.
TEST(BossIntroScreen, TheTickThatClosesTheIrisSkipsTheFrameTest) {
    for (const int shownAt : {60, 120}) {
        SCOPED_TRACE(shownAt);
        LoadedGame game;
        dumoGame::GameRoot& root = *game.root;
        startLevel(game, kBossLevel);
        MovieClip* iris = testsupport::childOf(root.bossIntroScreen->clip, "iris");
        ASSERT_NE(iris, nullptr);
        for (int tick = 1; tick < shownAt; ++tick) game.tick();
        ASSERT_NE(root.bossIntroScreen, nullptr);
        iris->gotoFrame(BossIntroScreen::kCoveredFrame, false);
        game.tick();
        EXPECT_EQ(root.bossIntroScreen == nullptr, shownAt != 120);
        EXPECT_EQ(playing(root), shownAt != 120);
        if (shownAt == 120) {
            EXPECT_EQ(iris->currentLabel(), "irisout");
        }
    }
}

// An intro clip without an iris still begins play, once the hold is over.
TEST(BossIntroScreen, WithoutAnIrisPlayBeginsWhenTheHoldEnds) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    startLevel(game, kBossLevel);
    BossIntroScreen& intro = *root.bossIntroScreen;
    intro.removeScreen();
    intro.clip = root.screenLayer->attach("", MovieClip::create(root.symbols, "tilesheet4_bg"));
    ASSERT_NE(intro.clip, nullptr);
    ASSERT_EQ(intro.clip->getChildByName("iris"), nullptr);
    for (int tick = 1; tick < 120; ++tick) game.tick();
    EXPECT_NE(root.bossIntroScreen, nullptr);
    EXPECT_FALSE(playing(root));
    game.tick();
    EXPECT_EQ(root.bossIntroScreen, nullptr);
    EXPECT_TRUE(playing(root));
}

// A game without the intro's symbol passes it over and begins play at once.
TEST(BossIntroScreen, WithoutItsSymbolPlayBeginsAtOnce) {
    LoadedGame game(testsupport::gameWithoutSymbols());
    const testsupport::LogCapture log;
    startLevel(game, kBossLevel);
    EXPECT_TRUE(log.contains("Screen BossIntroScreen passed over: the symbol bossIntroMC is missing"));
    EXPECT_EQ(game.root->bossIntroScreen, nullptr);
    EXPECT_TRUE(playing(*game.root));
    EXPECT_FALSE(game.tick());
}
