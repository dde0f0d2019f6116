// The screens after a beaten level over the minimal imported game: the stage
// outro's coins and figures and its hand-on, the score tally's commit, steps
// and lobby, the parade's runners and the ending's rows.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CustomerList.h"
#include "CustomerParts.h"
#include "DataManager.h"
#include "GameEndingScreen.h"
#include "Json.h"
#include "LoadedGame.h"
#include "MainMenuScreen.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "NewCustomerScreen.h"
#include "PlayState.h"
#include "ParadeScreen.h"
#include "ScoreTallyScreen.h"
#include "StageOutroScreen.h"
#include "UserData.h"
#include "core/SaveFolder.h"

using engine::MovieClip;
using testsupport::childOf;
using testsupport::LoadedGame;
using testsupport::LogCapture;
using testsupport::textOf;

namespace {

class EndOfLevel : public testsupport::WithoutSaves {
protected:
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    dumoGame::data::UserData& user = *root.userData;

    void SetUp() override {
        WithoutSaves::SetUp();
        // The irises stop where the game's own would: open after "irisin", closed at "stopirisout".
        game.symbols.loadFrameScripts((game.gameDir() / "framescripts.txt").string());
        user.newGame(1, "Ann", "marty");
    }

    // Ticks until the condition holds; false after `limit` ticks.
    template <typename Condition>
    bool tickUntil(Condition&& condition, int limit = 2000) {
        for (int tick = 0; tick < limit; ++tick) {
            if (condition()) return true;
            game.tick();
        }
        return condition();
    }

    // The customers unlocked: exactly those given.
    void unlockOnly(const std::vector<double>& customers) {
        user.customersUnlocked.assign(28, 0);
        for (const double customer : customers) user.customersUnlocked[size_t(customer)] = 1;
    }
};

}  // namespace

// Ten coins a coin clip, the first one from a single coin on; warp coins one a clip.
TEST_F(EndOfLevel, TheOutroShowsWhatTheLevelEarned) {
    struct Case {
        double coins;
        double warpCoins;
        int coinClips;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{19, 2, 1}, Case{35, 3, 3}, Case{80, 0, 8}, Case{120, 3, 8}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.warpCoins) + " warp coins");
        user.levelCoins = c.coins;
        user.levelWarpCoins = c.warpCoins;
        root.showStageOutroScreen();
        const dumoGame::screens::StageOutroScreen& outro = *root.stageOutroScreen;
        EXPECT_FLOAT_EQ(outro.clip->x, 350);
        EXPECT_FLOAT_EQ(outro.clip->y, 208);
        MovieClip* inside = childOf(outro.clip, "inside");
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(childOf(inside, "coin" + std::to_string(n))->visible, n <= c.coinClips) << "coin" << n;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(childOf(inside, "warpcoin" + std::to_string(i))->visible, i <= c.warpCoins) << "warpcoin" << i;
        root.closeStageOutroScreen();
    }
}

// The played customer always falls; the rescued one only when newly rescued,
// upside down, and never the customer at roster index 0.
TEST_F(EndOfLevel, TheOutroDropsTheRescuedCustomerOnlyWhenNew) {
    struct Case {
        double rescued;
        bool wasUnlocked;
        bool falls;
    };
    for (const Case& c : {Case{-1, false, false}, Case{0, false, false}, Case{5, true, false}, Case{5, false, true}}) {
        SCOPED_TRACE(std::to_string(c.rescued) + (c.wasUnlocked ? " known" : " new"));
        user.levelRescuedCustomer = c.rescued;
        user.rescuedWasUnlocked = c.wasUnlocked;
        root.showStageOutroScreen();
        dumoGame::screens::StageOutroScreen& outro = *root.stageOutroScreen;
        ASSERT_NE(outro.playerFigure, nullptr);
        EXPECT_FALSE(outro.playerFigure->playing);
        EXPECT_EQ(outro.rescuedFigure != nullptr, c.falls);
        if (outro.rescuedFigure) {
            EXPECT_FLOAT_EQ(outro.rescuedFigure->rotation, 180);
            EXPECT_FLOAT_EQ(outro.rescuedFigure->x, -640);
            EXPECT_FLOAT_EQ(outro.rescuedFigure->y, 100);
        }
        MovieClip* inside = childOf(outro.clip, "inside");
        EXPECT_EQ(inside->attached.size(), c.falls ? 2u : 1u);
        root.closeStageOutroScreen();
        EXPECT_TRUE(inside->attached.empty()) << "the figures leave with the screen";
    }
}

// At its last frame the outro opens the tally, or after level 8 the parade,
// and closes itself in the same tick.
TEST_F(EndOfLevel, TheOutroHandsOnAtItsLastFrame) {
    for (const auto& [level, parade] : std::vector<std::pair<double, bool>>{{1, false}, {8, true}}) {
        SCOPED_TRACE(level);
        LoadedGame fresh;
        dumoGame::GameRoot& r = *fresh.root;
        r.userData->newGame(2, "Bo", "rita");
        r.dataManager->levelNumber = level;
        r.showStageOutroScreen();
        const MovieClip* clip = r.stageOutroScreen->clip;
        const int32_t frames = int32_t(clip->timeline->frameCount);
        int ticks = 0;
        while (r.stageOutroScreen && ticks < 100) {
            EXPECT_EQ(r.scoreTallyScreen, nullptr);
            EXPECT_EQ(r.paradeScreen, nullptr);
            fresh.tick();
            ++ticks;
        }
        EXPECT_GE(ticks, frames - 2);
        EXPECT_LE(ticks, frames) << "the tick that reaches the last frame hands on";
        EXPECT_EQ(r.scoreTallyScreen != nullptr, !parade);
        EXPECT_EQ(r.apiScreen == "EndOfDay", !parade);
        EXPECT_EQ(r.paradeScreen != nullptr, parade);
    }
}

// The road after a level: the beaten level opens the outro, the outro the
// tally, and continue the map with the next area open; the save holds the
// level's score and best time.
TEST_F(EndOfLevel, ABeatenLevelLeadsThroughTheOutroAndTheTallyBackToTheMap) {
    root.startLevel(0);
    root.playState->levelTime = 2000;
    user.addScore(640);
    user.warpCoins = 12;
    const double points = 640 + user.challengeBonus() + user.timeBonus();
    root.beatLevel();
    ASSERT_NE(root.stageOutroScreen, nullptr);
    EXPECT_TRUE(root.playState->controlLocked);
    ASSERT_TRUE(tickUntil([&] { return root.scoreTallyScreen != nullptr; }, 100));
    EXPECT_EQ(root.stageOutroScreen, nullptr);
    dumoGame::screens::ScoreTallyScreen& tally = *root.scoreTallyScreen;
    ASSERT_TRUE(tickUntil([&] { return tally.step == "none"; }));
    EXPECT_EQ(textOf(*tally.clip, "levelpoints_txt"), dumoGame::managers::formatWithCommas(points));

    root.dispatchAction("clickContinue");
    ASSERT_TRUE(tickUntil([&] { return root.mainMenuScreen != nullptr; }, 100));
    EXPECT_EQ(root.apiScreen, "MainMenu");
    EXPECT_EQ(root.mainMenuScreen->args.panel, "map");
    EXPECT_EQ(root.playState, nullptr) << "the level's objects are gone";
    const engine::JsonValue saved = testsupport::readSaveDocument("DumoKesto2_1");
    EXPECT_EQ(engine::jsonToNumbers(saved.find("highScores"))[0], points);
    EXPECT_EQ(engine::jsonToNumbers(saved.find("bestTimes"))[0], 2000);
    EXPECT_EQ(engine::jsonToNumbers(saved.find("areasUnlocked"))[1], 1);
}

// The tally commits the level before it counts anything: the save already
// holds the score, the best time and the next area. It then counts every step
// with a new high score, and closes with the exact values.
TEST_F(EndOfLevel, TheTallyCommitsTheLevelAndCountsEveryStepWithANewHighScore) {
    root.dataManager->levelNumber = 0;
    user.levelScore = 640;
    user.levelCoins = 30;
    user.levelWarpCoins = 2;
    user.warpCoins = 12;  // enough for the second area
    const double challengeBonus = user.challengeBonus();
    const double timeBonus = user.timeBonus();
    root.setScreen("EndOfDay", {});
    dumoGame::screens::ScoreTallyScreen& tally = *root.scoreTallyScreen;
    const double levelPoints = 640 + challengeBonus + timeBonus;
    EXPECT_EQ(tally.levelPoints, levelPoints);
    EXPECT_TRUE(tally.newHighScore);
    EXPECT_EQ(tally.oldHigh, 0);
    EXPECT_EQ(tally.newHigh, levelPoints);
    EXPECT_EQ(user.levelScore, 0) << "the level's counters start again";
    EXPECT_EQ(user.areasUnlocked[1], 1) << "the next area is open";

    const engine::JsonValue saved = testsupport::readSaveDocument("DumoKesto2_1");
    EXPECT_EQ(engine::jsonToNumbers(saved.find("highScores"))[0], levelPoints);
    EXPECT_EQ(engine::jsonToNumbers(saved.find("areasUnlocked"))[1], 1);
    EXPECT_EQ(engine::jsonToNumber(saved.find("totalMoney")), tally.newTotalMoney);

    MovieClip& clip = *tally.clip;
    EXPECT_EQ(textOf(clip, "levelnum_txt"), "1");
    EXPECT_EQ(textOf(clip, "points_txt"), "");
    EXPECT_EQ(textOf(clip, "high_txt"), "0");
    EXPECT_EQ(textOf(clip, "totalwarpcoins_txt"), "12/50");
    EXPECT_FALSE(childOf(&clip, "highscore_flasher")->visible);

    std::vector<std::string> steps{tally.step};
    EXPECT_TRUE(tickUntil([&] {
        if (tally.step != steps.back()) steps.push_back(tally.step);
        return tally.step == "none";
    }));
    EXPECT_EQ(steps, (std::vector<std::string>{"points", "timepoints", "challenge", "levelpoints", "high",
                                               "totalpoints", "money", "done", "none"}));
    EXPECT_EQ(textOf(clip, "points_txt"), "640");
    EXPECT_EQ(textOf(clip, "levelpoints_txt"), dumoGame::managers::formatWithCommas(levelPoints));
    EXPECT_EQ(textOf(clip, "high_txt"), dumoGame::managers::formatWithCommas(levelPoints));
    EXPECT_EQ(textOf(clip, "money_txt"), "30");
    EXPECT_EQ(textOf(clip, "totalmoney_txt"), dumoGame::managers::formatWithCommas(tally.newTotalMoney));
    EXPECT_TRUE(childOf(&clip, "highscore_flasher")->visible);
}

// Level points equal to the old high score are no new high score: the high
// score and the total are passed over and keep their first values.
TEST_F(EndOfLevel, TheTallySkipsTheHighScoreWhenItIsNotBeaten) {
    root.dataManager->levelNumber = 0;
    user.levelScore = 100;
    const double points = 100 + user.challengeBonus() + user.timeBonus();
    user.highScores[0] = points;
    root.setScreen("EndOfDay", {});
    dumoGame::screens::ScoreTallyScreen& tally = *root.scoreTallyScreen;
    EXPECT_FALSE(tally.newHighScore);
    const std::string high = textOf(*tally.clip, "high_txt");
    const std::string total = textOf(*tally.clip, "totalpoints_txt");
    std::vector<std::string> steps{tally.step};
    const LogCapture log;
    EXPECT_TRUE(tickUntil([&] {
        if (tally.step != steps.back()) steps.push_back(tally.step);
        return tally.step == "none";
    }));
    EXPECT_EQ(steps, (std::vector<std::string>{"points", "timepoints", "challenge", "levelpoints", "money", "done",
                                               "none"}));
    EXPECT_TRUE(log.contains("Skip high score and total tally, go right to money."));
    EXPECT_EQ(textOf(*tally.clip, "high_txt"), high);
    EXPECT_EQ(textOf(*tally.clip, "totalpoints_txt"), total);
    EXPECT_FALSE(childOf(tally.clip, "highscore_flasher")->visible);
}

// An iris without its stop label is given the time the game's irises take
// to close; the tally then leaves all the same.
TEST_F(EndOfLevel, ATallyWhoseIrisLacksItsStopLabelLeavesAfterItsHold) {
    root.setScreen("EndOfDay", {});
    dumoGame::screens::ScoreTallyScreen& tally = *root.scoreTallyScreen;
    root.screenLayer->detach(tally.irisClip);
    tally.irisClip = root.screenLayer->attach("", MovieClip::create(root.symbols, "testButtonMC"));
    root.dispatchAction("clickQuit");
    int ticks = 0;
    while (root.scoreTallyScreen && ticks < 100) {
        game.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, dumoGame::screens::ScoreTallyScreen::kIrisHold);
    EXPECT_EQ(root.apiScreen, "SplashScreen");
}

// The last area's number reads "X"; an area's missing challenges hide their rows.
TEST_F(EndOfLevel, TheTallyNamesTheLastAreaXAndHidesMissingChallenges) {
    root.dataManager->levelNumber = 9;
    root.setScreen("EndOfDay", {});
    const MovieClip& clip = *root.scoreTallyScreen->clip;
    EXPECT_EQ(textOf(clip, "levelnum_txt"), "X");
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(childOf(&clip, "icon" + std::to_string(n))->visible);
        EXPECT_FALSE(childOf(&clip, "panel" + std::to_string(n))->visible);
    }
}

// A newly rescued customer jumps in beside the played one and is announced
// after the tally; the other unlocked customers stand in the lobby, three at
// most; a customer rescued before is only one of those.
TEST_F(EndOfLevel, TheLobbyGathersTheCustomersAndANewOneIsAnnounced) {
    root.dataManager->levelNumber = 0;
    unlockOnly({0, 1, 3, 4, 5, 6});
    user.levelRescuedCustomer = 3;
    user.rescuedWasUnlocked = false;
    root.setScreen("EndOfDay", {});
    dumoGame::screens::ScoreTallyScreen& tally = *root.scoreTallyScreen;
    EXPECT_TRUE(tally.hasNewCustomer);
    EXPECT_EQ(tally.newCustomer, 3);
    ASSERT_NE(tally.rescuedFigure, nullptr);
    ASSERT_NE(tally.playerFigure, nullptr);
    EXPECT_FLOAT_EQ(tally.playerFigure->scaleX, -0.5f);
    int standing = 0;
    for (MovieClip* figure : tally.lobbyFigures) standing += figure != nullptr;
    EXPECT_EQ(standing, 3) << "four others unlocked: three stand";
    EXPECT_TRUE(tickUntil([&] { return !tally.playerJumping && !tally.rescuedJumping; }, 400));
    EXPECT_FLOAT_EQ(tally.playerFigure->x, 340);
    EXPECT_FLOAT_EQ(tally.playerFigure->y, 159);
    EXPECT_FLOAT_EQ(tally.rescuedFigure->x, 172);
    EXPECT_FLOAT_EQ(tally.rescuedFigure->y, 159);
    root.dispatchAction("clickContinue");
    EXPECT_TRUE(tickUntil([&] { return root.newCustomerScreen != nullptr; }, 100));
    EXPECT_EQ(root.newCustomerScreen->customer, 3);

    LoadedGame other;
    dumoGame::data::UserData& known = *other.root->userData;
    known.newGame(2, "Cy", "marty");
    known.customersUnlocked.assign(28, 0);
    known.customersUnlocked[0] = 1;
    known.levelRescuedCustomer = 3;
    known.rescuedWasUnlocked = true;
    other.root->setScreen("EndOfDay", {});
    const dumoGame::screens::ScoreTallyScreen& again = *other.root->scoreTallyScreen;
    EXPECT_FALSE(again.hasNewCustomer);
    EXPECT_EQ(again.rescuedFigure, nullptr);
    EXPECT_NE(again.playerFigure, nullptr) << "only the player when nobody else is unlocked";
    for (MovieClip* figure : again.lobbyFigures) EXPECT_EQ(figure, nullptr);
}

// Runners set off in roster order: soon behind one of the same special move,
// later behind another; the ending follows once the last has left.
TEST_F(EndOfLevel, TheParadeRunsTheUnlockedCustomersInRosterOrder) {
    const dumoGame::data::CustomerList& roster = *root.customers;
    // A and B share a special move, C has another; all three have the one
    // pose the synthetic game draws.
    const auto runs = [&roster](double i) {
        return std::string(dumoGame::data::weaponPoseSymbol(roster.getWeaponType(i))) == "customerOneSwingMC";
    };
    double a = -1, b = -1, c = -1;
    for (double i = 0; i < 28 && c < 0; ++i)
        for (double j = i + 1; j < 28 && c < 0 && runs(i); ++j)
            if (runs(j) && roster.getSpecialMove(i) == roster.getSpecialMove(j))
                for (double k = j + 1; k < 28 && c < 0; ++k)
                    if (runs(k) && roster.getSpecialMove(k) != roster.getSpecialMove(j)) a = i, b = j, c = k;
    ASSERT_GE(c, 0);
    unlockOnly({c, a, b});
    root.showParadeScreen(true);
    dumoGame::screens::ParadeScreen& parade = *root.paradeScreen;
    EXPECT_EQ(parade.queue, (std::vector<double>{a, b, c}));
    root.showParadeScreen(true);
    EXPECT_EQ(root.paradeScreen.get(), &parade) << "a second parade does nothing";
    ASSERT_EQ(parade.walkers.size(), 1u);

    // Where the newest runner stood when the next one set off.
    std::vector<double> setOffAt;
    double sentLast = parade.nextIndex;
    ASSERT_TRUE(tickUntil([&] {
        if (parade.nextIndex != sentLast) {
            sentLast = parade.nextIndex;
            setOffAt.push_back(double(parade.walkers[parade.walkers.size() - 2]->x));
        }
        return setOffAt.size() == 2;
    }, 400));
    EXPECT_EQ(setOffAt[0], 84) << "the same move: the next sets off once the newest is past x 80";
    EXPECT_EQ(setOffAt[1], 204) << "another move: past x 200";

    EXPECT_TRUE(tickUntil([&] { return root.gameEndingScreen != nullptr; }, 1000));
    EXPECT_EQ(root.paradeScreen, nullptr);
}

// Without anybody to parade, the iris closes after a short hold all the same.
TEST_F(EndOfLevel, AnEmptyParadeGoesOnToTheEnding) {
    unlockOnly({});
    root.showParadeScreen(true);
    EXPECT_TRUE(root.paradeScreen->queue.empty());
    EXPECT_TRUE(tickUntil([&] { return root.gameEndingScreen != nullptr; }, 200));
}

// Unlocked customers take their places, locked ones leave theirs empty; at
// tick 250 the iris closes and the tally of the last level follows.
TEST_F(EndOfLevel, TheEndingPosesTheUnlockedCustomersThenOpensTheTally) {
    const double zoe = root.customers->indexOf("Zoe");
    const double marty = root.customers->indexOf("Marty");
    const double rita = root.customers->indexOf("Rita");
    unlockOnly({marty, rita});
    root.dataManager->levelNumber = 8;
    root.showGameEndingScreen();
    dumoGame::screens::GameEndingScreen& ending = *root.gameEndingScreen;
    ASSERT_EQ(ending.figures.size(), 2u);
    MovieClip* front = childOf(ending.clip, "front_holder");
    EXPECT_FALSE(front->mouseChildren);
    EXPECT_FLOAT_EQ(ending.figures[0]->x, 192) << "Marty";
    EXPECT_FLOAT_EQ(ending.figures[0]->scaleX, 0.82f);
    EXPECT_FLOAT_EQ(ending.figures[1]->x, 507) << "Rita, mirrored";
    EXPECT_FLOAT_EQ(ending.figures[1]->scaleX, -0.82f);
    EXPECT_FALSE(user.isCustomerUnlocked(zoe));
    EXPECT_TRUE(childOf(ending.clip, "back_holder")->attached.empty());

    MovieClip* iris = childOf(ending.clip, "iris");
    EXPECT_TRUE(tickUntil([&] { return ending.ticks == 249; }, 300));
    EXPECT_NE(iris->currentLabel(), "irisout");
    game.tick();
    EXPECT_EQ(iris->currentLabel(), "irisout");
    EXPECT_TRUE(tickUntil([&] { return root.scoreTallyScreen != nullptr; }, 100));
    EXPECT_EQ(root.apiScreen, "EndOfDay");
    EXPECT_EQ(root.gameEndingScreen, nullptr);
    EXPECT_EQ(textOf(*root.scoreTallyScreen->clip, "levelnum_txt"), "9");
}

// The last level beaten: its outro hands on to the parade, the parade to the
// ending, and the ending to the tally of that level, which commits it as
// every tally does.
TEST_F(EndOfLevel, BeatingTheLastLevelLeadsThroughTheParadeAndTheEndingToTheFinalTally) {
    unlockOnly({root.customers->indexOf("Marty"), root.customers->indexOf("Rita")});
    root.startLevel(8);
    ASSERT_TRUE(tickUntil([&] { return root.bossIntroScreen == nullptr; }, 200)) << "the boss intro plays first";
    root.playState->levelTime = 3000;
    user.addScore(200);
    const double points = 200 + user.challengeBonus() + user.timeBonus();
    root.beatLevel();
    const auto screen = [&]() -> std::string {
        if (root.stageOutroScreen) return "outro";
        if (root.paradeScreen) return "parade";
        if (root.gameEndingScreen) return "ending";
        if (root.scoreTallyScreen) return "tally";
        return "none";
    };
    std::vector<std::string> screens{screen()};
    ASSERT_TRUE(tickUntil([&] {
        if (screen() != screens.back()) screens.push_back(screen());
        return root.scoreTallyScreen && root.scoreTallyScreen->step == "none";
    }, 3000)) << screens.back();
    EXPECT_EQ(screens, (std::vector<std::string>{"outro", "parade", "ending", "tally"}));
    EXPECT_EQ(root.apiScreen, "EndOfDay");
    const MovieClip& tally = *root.scoreTallyScreen->clip;
    EXPECT_EQ(textOf(tally, "levelnum_txt"), "9");
    EXPECT_EQ(textOf(tally, "levelpoints_txt"), dumoGame::managers::formatWithCommas(points));
    const engine::JsonValue saved = testsupport::readSaveDocument("DumoKesto2_1");
    EXPECT_EQ(engine::jsonToNumbers(saved.find("highScores"))[8], points);
    EXPECT_EQ(engine::jsonToNumbers(saved.find("bestTimes"))[8], 3000);
}
