/*
 * Commits a beaten level to the user data, then replays the result as numbers counting up in the
 * clip's text fields. The constructor runs setupScreen, which reads the totals on both sides of
 * the commit; the counting only displays those stored values and changes no user data. Each
 * updateScreen tick moves the lobby and then either waits for the closing iris or advances the
 * current step. exitWith starts the iris, finishExit changes the screen once it has closed, and
 * removeScreen undoes the set-up.
 */
#include "ScoreTallyScreen.h"

#include <cmath>
#include <iterator>

#include <SDL3/SDL_log.h>

#include "ChallengeManager.h"
#include "ChallengeRows.h"
#include "DataManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "SymbolLibrary.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// The steps in order; each counts into the field of its name + "_txt".
constexpr const char* kStepTable[] = {"points", "timepoints", "challenge", "levelpoints",
                                      "high",   "totalpoints", "money",     "done"};
// Where the tally goes on when there is no new high score to count.
constexpr double kMoneyStep = 6;
constexpr float kIrisX = 30;
constexpr float kIrisY = -30;
constexpr const char* kOutOfAllWarpCoins = "/50";

std::string withCommas(double value) { return managers::formatWithCommas(value); }

}  // namespace

ScoreTallyScreen::ScoreTallyScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer)
    : root(gameRoot), layer(parentLayer) {
    setupScreen();
}

void ScoreTallyScreen::setupScreen() {
    clip = layer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    // The lobby picks its customers from the user data as it stands before finishLevel commits the
    // level.
    setupLobby(true);
    if (engine::MovieClip* cover = clip ? clip->getChildByName("leaderboard_cover") : nullptr) cover->visible = false;
    irisClip = layer->attach("", engine::MovieClip::create(root->symbols, kIrisSymbol));
    if (irisClip) {
        irisClip->hasPosition = true;
        irisClip->x = kIrisX;
        irisClip->y = kIrisY;
    }

    data::UserData& user = *root->userData;
    const double level = root->dataManager->levelNumber;
    const double levelTime = root->playState ? root->playState->levelTime : 0;
    if (clip) {
        clip->setText("title_txt", root->dataManager->getWorldTitle(level));
        clip->setText("levelnum_txt", levelNumberText(level));
        if (engine::MovieClip* picture = clip->getChildByName("levelinside")) {
            if (engine::MovieClip* inside = picture->getChildByName("inside")) inside->gotoFrame(engine::toInt(level), false);
            picture->setMask(clip->getChildByName("levelmask"));
        }
        clip->setText("time_txt", models::formatTime(levelTime, true, false));
    }

    challengePoints = user.challengeBonus();
    timePoints = user.timeBonus();
    money = user.levelCoins;
    points = user.levelScore;
    // The old values must be read before finishLevel below, or the counts would have no earlier
    // value to start from.
    oldHigh = user.getHighScore(-1);
    oldTotal = user.computeTotalScore();
    oldTotalMoney = user.totalMoney;

    // The level is committed, and the slot written, before anything counts:
    // leaving the tally early loses nothing.
    user.unlockWorlds();
    user.recordBestTime(levelTime);
    levelPoints = user.finishLevel(true, true);

    // Read again after the commit, these are the end values of the counts.
    newHigh = user.getHighScore(-1);
    newTotal = user.computeTotalScore();
    newTotalMoney = user.totalMoney;
    // A score equal to the old high is not a new high score, so nextStep then skips those two
    // steps.
    newHighScore = levelPoints > oldHigh;

    if (clip) {
        for (const char* field : {"points_txt", "timepoints_txt", "challenge_txt", "money_txt", "levelpoints_txt"})
            clip->setText(field, "");
        // The running totals show their old values at once, while the fields cleared above stay
        // blank until their own step counts.
        clip->setText("totalmoney_txt", withCommas(oldTotalMoney));
        clip->setText("high_txt", withCommas(oldHigh));
        clip->setText("totalpoints_txt", withCommas(oldTotal));
        if (engine::MovieClip* flasher = clip->getChildByName("highscore_flasher")) {
            flasher->visible = false;
            flasher->gotoFrame(0, false);
        }
        clip->setText("totalwarpcoins_txt", engine::numberToString(user.warpCoins) + kOutOfAllWarpCoins);
    }

    // Both handlers capture this screen, so removeScreen has to unregister them before it goes
    // away.
    root->addActionHandler("clickContinue", [this] { exitWith("continue"); });
    root->addActionHandler("clickQuit", [this] { exitWith("quit"); });
    if (clip) fillChallengeRows(*root, *clip, level, true);

    root->soundManager->playMusic("AlternateTrack", 1, 0, "outin");
    if (irisClip) irisClip->gotoLabel("irisin", true);
    root->soundManager->playSound("portalsound_spinfallout.wav", false, -1, 0);
}

void ScoreTallyScreen::updateScreen() {
    updateLobby();
    // Leaving takes precedence over counting: once the iris starts to close, the numbers stand
    // still.
    if (exiting) {
        ++exitTicks;
        // An iris without its stop label is given the time the game's irises take.
        const bool closed = !irisClip ||
                            (irisClip->timeline->frameForLabel("stopirisout") >= 0
                                 ? irisClip->currentLabel() == "stopirisout"
                                 : exitTicks >= kIrisHold);
        if (!closed) return;
        // Cleared first, so that finishExit runs once for each exit.
        exiting = false;
        finishExit();
        return;
    }
    // After "none" no step counts again, but the lobby goes on being updated above.
    if (step == "done") {
        counter = 0;
        step = "none";
    } else if (step != "none") {
        countStep();
    }
}

void ScoreTallyScreen::showCount(const std::string& field, double value) {
    if (clip) clip->setText(field, withCommas(std::round(value)));
}

void ScoreTallyScreen::countStep() {
    // A counter at or below 0 is a pause. The first step starts at -20 and waits 20 ticks; later
    // ones start at -15 and wait 15, then count for 15 more.
    counter += 1;
    if (counter <= 0) return;
    const std::string field = step + "_txt";
    if (counter < framesPerStep) {
        const double t = counter / framesPerStep;
        if (step == "high") {
            // Counts from the old high rather than from 0: from 900 to 1200, tick 5 of 15 shows
            // 300 * 5 / 15 + 900 = 1000.
            showCount(field, (newHigh - oldHigh) * t + oldHigh);
            engine::MovieClip* flasher = clip ? clip->getChildByName("highscore_flasher") : nullptr;
            // The visible flag also marks the flasher as started; without that test it would jump
            // back to its first frame every tick.
            if (newHighScore && flasher && !flasher->visible) {
                flasher->visible = true;
                flasher->gotoFrame(0, true);
            }
        } else if (step == "totalpoints") {
            showCount(field, (newTotal - oldTotal) * t + oldTotal);
        } else {
            showCount(field, t * stepValue(step));
        }
        // The money step drives two fields at once, the level's coins and the running total.
        if (step == "money") showCount("totalmoney_txt", t * money + oldTotalMoney);
        return;
    }
    // The last tick writes the stored end values instead of an interpolated one, so the field ends
    // on the committed figure.
    if (clip) {
        clip->setText(field, withCommas(stepValue(step)));
        if (step == "money") clip->setText("totalmoney_txt", withCommas(newTotalMoney));
    }
    nextStep();
}

// A name that is not in the list, such as "done", gives 0.
double ScoreTallyScreen::stepValue(const std::string& name) const {
    if (name == "points") return points;
    if (name == "timepoints") return timePoints;
    if (name == "challenge") return challengePoints;
    if (name == "levelpoints") return levelPoints;
    if (name == "high") return newHigh;
    if (name == "totalpoints") return newTotal;
    if (name == "money") return money;
    return 0;
}

void ScoreTallyScreen::nextStep() {
    // Set before the step is chosen, so a step reached by the jump to money pauses as well.
    counter = -framesPerStep;
    stepIndex += 1;
    // An index past the end of the table also gives "done", which stops the counting.
    const auto at = engine::toIndex(stepIndex, std::size(kStepTable));
    step = at ? kStepTable[*at] : "done";
    if (step == "high" && !newHighScore) {
        SDL_Log("Skip high score and total tally, go right to money.");
        // Moves from index 4 to 6, passing "high" and "totalpoints"; stepIndex has to move along
        // with step so that the next call reaches "done" at 7.
        stepIndex = kMoneyStep;
        step = kStepTable[size_t(kMoneyStep)];
    }
}

// Only records the choice and starts the iris; the screen changes later, from updateScreen. A
// further call replaces the action and restarts the tick count.
void ScoreTallyScreen::exitWith(const std::string& action) {
    exitAction = action;
    exiting = true;
    exitTicks = 0;
    if (irisClip) irisClip->gotoLabel("irisout", true);
    root->apiMenu.clear();
}

void ScoreTallyScreen::finishExit() {
    if (exitAction == "continue") {
        root->destroyLevelObjects();
        if (hasNewCustomer)
            root->showNewCustomerScreen(newCustomer);
        else
            root->setScreen("MainMenu", ScreenArgs{"map", -1, false});
    } else if (exitAction == "quit") {
        root->destroyLevelObjects();
        root->setScreen("SplashScreen", ScreenArgs{"", -1, false});
    }
}

void ScoreTallyScreen::removeScreen() {
    // The lobby's figures sit inside clip, so they are detached while clip still exists.
    setupLobby(false);
    root->removeActionHandler("clickContinue");
    root->removeActionHandler("clickQuit");
    layer->detach(clip);
    layer->detach(irisClip);
    clip = nullptr;
    irisClip = nullptr;
}

}  // namespace dumoGame::screens
