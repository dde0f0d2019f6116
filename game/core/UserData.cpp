/*
 * Keeps the player's progress while a level runs and settles it when the level ends. Gameplay
 * events raise the level counters, refresh the HUD where it shows them and report to the challenge
 * manager, whose records work beside these numbers. finishLevel then turns the counters into
 * points, a high score and money, and clears them. The level number comes from the data manager,
 * so it must still name the level just played when the scoring methods run. The HUD, the challenge
 * manager and the level data may each be absent, and the numbers are kept without them.
 */
#include "UserData.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "NumberLists.h"
#include "Numbers.h"
#include "PlayState.h"
#include "SaveFile.h"
#include "SlotSummary.h"

namespace dumoGame::data {

namespace {

// Counts entries equal to exactly 1, the mark for done, earned or unlocked; any other value adds
// nothing.
double countOnes(const std::vector<double>& list) { return double(std::count(list.begin(), list.end(), 1.0)); }

// The row of a row list that a game number names, or null.
std::vector<double>* rowAt(NumberRows& rows, double index) {
    // The pointer leads into the row list itself, so a write through it changes the progress, and
    // it must not be kept across a resize of that list.
    const auto position = engine::toIndex(index, rows.size());
    return position ? &rows[*position] : nullptr;
}

const std::vector<double>* rowAt(const NumberRows& rows, double index) {
    const auto position = engine::toIndex(index, rows.size());
    return position ? &rows[*position] : nullptr;
}

}  // namespace

UserData::UserData(GameRoot* gameRoot) : root(gameRoot) {}

// Defined here, where SaveFile.h is included, because deleting the open document through its
// unique_ptr needs the complete type.
UserData::~UserData() = default;

managers::ChallengeManager* UserData::challenges() const { return root ? root->challengeManager.get() : nullptr; }

double UserData::currentLevel() const { return root && root->dataManager ? root->dataManager->levelNumber : -1; }

void UserData::refreshHud() const {
    if (root && root->hud) root->hud->updateHUD();
}

void UserData::addScore(double n) {
    levelScore += n;
    refreshHud();
}

void UserData::addCoins(double n) {
    levelCoins += n;
    refreshHud();
}

void UserData::addSpecialItem(double n) {
    levelSpecialItems += n;
    refreshHud();
    if (auto* records = challenges()) records->recordSpecialItem();
}

void UserData::addZillaDefeat(double n) {
    levelZillas += n;
    refreshHud();
    if (auto* records = challenges()) records->recordZudododizer(n);
}

// Zero lives still counts as alive: going from 1 to 0 returns true, from 0 to -1 false. Only
// losses add to levelLivesLost, so a life gained later does not make up for one lost.
bool UserData::addLives(double delta) {
    totalLives += delta;
    refreshHud();
    if (delta < 0) levelLivesLost += -delta;
    return totalLives >= 0;
}

void UserData::recordEnemyKill(double enemyType, const std::string& weapon, const std::string& kind) {
    levelKills += 1;
    // A type outside the list still counts in levelKills and still reaches the challenge records;
    // only the tally per type leaves it out.
    if (const auto position = engine::toIndex(enemyType, enemyKills.size())) enemyKills[*position] += 1;
    if (auto* records = challenges()) records->recordEnemyKill(enemyType, weapon, kind);
}

void UserData::resetLevelStats() {
    // Roster index 0 is a real customer, so -1 stands for nobody rescued.
    levelRescuedCustomer = -1;
    levelScore = 0;
    levelCoins = 0;
    levelZillas = 0;
    levelSpecialItems = 0;
    levelLivesLost = 0;
    levelWarpCoins = 0;
    levelKills = 0;
    levelGotHit = false;
    levelTouchedWater = false;
}

void UserData::resetLives() { totalLives = startingLives; }

void UserData::completeChallenge(double world, double number) {
    // Challenges are numbered from 1 and entries from 0, so challenge 3 is entry 2;
    // isChallengeCompleted reads with the same shift.
    if (std::vector<double>* row = rowAt(challengesCompleted, world)) setNumberAt(*row, number - 1, 1);
    // World 9 marks its challenges as completed but pays no warp coin.
    if (world == 9) return;
    SDL_Log("EARN A WARP COIN!");
    if (auto* records = challenges()) records->recordTagged("warpCoin");
    warpCoins += 1;
    levelWarpCoins += 1;
    // The coin rises over the player's head; there is none to show it over outside a level.
    if (root && root->effectManager && root->player)
        root->effectManager->createEffect(root->player->x, root->player->y, "WarpCoinEffect", "", true, 0, -30);
}

void UserData::earnMedal(double n) { setNumberAt(medalsEarned, n, 1); }

bool UserData::isChallengeCompleted(double world, double number) const {
    const std::vector<double>* row = rowAt(challengesCompleted, world);
    return row && numberAt(*row, number - 1) == 1;
}

bool UserData::hasMedal(double n) const { return numberAt(medalsEarned, n) == 1; }

bool UserData::isCustomerUnlocked(double n) const { return numberAt(customersUnlocked, n) == 1; }

double UserData::countMedals() const { return countOnes(medalsEarned); }

double UserData::countCustomersUnlocked() const { return countOnes(customersUnlocked); }

double UserData::countChallengesCompleted() const {
    double count = 0;
    for (const auto& row : challengesCompleted) count += countOnes(row);
    return count;
}

void UserData::unlockCustomer(double n) {
    const auto position = engine::toIndex(n, customersUnlocked.size());
    if (!position) return;
    // Reported only while the entry is still 0, so unlocking the same customer again makes no
    // second report.
    if (customersUnlocked[*position] == 0)
        if (auto* records = challenges()) records->recordTagged("customerUnlocked");
    customersUnlocked[*position] = 1;
}

void UserData::unlockWorlds() {
    if (!root || !root->dataManager) return;
    const std::vector<double>& thresholds = root->dataManager->coinsToUnlockWorld;
    for (size_t i = 0; i < thresholds.size() && i < engine::kMaxListSize; ++i) {
        // Coins are compared, not spent. With thresholds 0, 5 and 10 and 7 warp coins, areas 0 and
        // 1 open and area 2 stays shut. An area already open is skipped, so revealedarea turns
        // false only when a new one opens.
        if (!(warpCoins >= thresholds[i]) || numberAt(areasUnlocked, double(i)) != 0) continue;
        SDL_Log(">>>> UNLOCK WORLD %zu", i + 1);
        setNumberAt(areasUnlocked, double(i), 1);
        revealedarea = false;
    }
}

void UserData::refreshUnlocks() {
    auto* records = challenges();
    if (!records) return;
    medalsEarned.resize(medalsEarned.size() + records->badges.size(), 0.0);
    medalProgress.resize(medalProgress.size() + records->badges.size(), 0.0);
    records->recordTagged("warpCoin");
    records->recordTagged("customerUnlocked");
    records->recordTagged("customerUnlocked");
}

double UserData::getEnemyKills(double enemyType) const { return numberAt(enemyKills, enemyType); }

double UserData::getHighScore(double world) const { return numberAt(highScores, world == -1 ? currentLevel() : world); }

bool UserData::ownsOutfit(double customer, double outfit) const {
    const std::vector<double>* row = rowAt(customerOutfits, customer);
    return row && isCustomerUnlocked(customer) && numberAt(*row, outfit) == 1;
}

double UserData::getOutfitStyle(double customer) const {
    const std::vector<double>* row = rowAt(customerOutfits, customer);
    if (!row) return 1;
    // The highest outfit owned decides, and styles count from 1: a row of 1, 1, 0, 1 stops at
    // entry 3 and gives style 4. Entry 0 needs no look, since style 1 is the answer when nothing
    // above it is owned.
    for (size_t i = row->size(); i-- > 1;)
        if ((*row)[i] == 1) return double(i) + 1;
    return 1;
}

bool UserData::buyOutfit(double customer, double outfit) {
    const double price = root && root->dataManager ? root->dataManager->getOutfitPrice(customer, outfit) : 0;
    std::vector<double>* row = rowAt(customerOutfits, customer);
    // Both refusals come before any change, so a failed purchase costs nothing. A price equal to
    // the money left is accepted.
    if (price > totalMoney || !row) return false;
    setNumberAt(*row, outfit, 1);
    totalMoney -= price;
    if (isTrainingFlagName("styles")) setTrainingFlag("styles");
    if (auto* records = challenges()) records->recordTagged("buyOutfit");
    // Saved last, so that the outfit and the lowered money are both in place when the save runs.
    save("outfit");
    return true;
}

double UserData::challengeBonus() const {
    const std::vector<double>* row = rowAt(challengesCompleted, currentLevel());
    return (row ? countOnes(*row) : 0) * scorePerChallengeCompeleted;
}

double UserData::timeBonus() const {
    if (totalLives < 0) return 0;
    const double frames = root && root->playState ? root->playState->levelTime : 0;
    const double over = frames - numberAt(timeBonusMinimums, currentLevel());
    // A tier is a started minute (1800 frames) over the level's minimum time, at most 5.
    double tier = 0;
    // With 1 frame over the tier is 1, with 1800 still 1, with 1801 it is 2 and with 7200 it is 4;
    // beyond that it stays 5 however long the level took.
    if (over > 7200)
        tier = 5;
    else if (over > 0)
        tier = std::ceil(over / 1800);
    return scoreTimeMaximum - tier * scoreLostPerMinuteOver;
}

double UserData::badgeRewards(const std::vector<double>& medals) const {
    const auto* records = challenges();
    if (!records) return 0;
    double rewards = 0;
    for (size_t i = 0; i < records->badges.size(); ++i)
        if (numberAt(medals, double(i)) == 1) rewards += records->getReward(-1, -1, double(i));
    return rewards;
}

// Summed afresh from the lists each time, so calling it again never counts a score or badge twice.
double UserData::computeTotalScore() const {
    double sum = 0;
    for (const double score : highScores) sum += score;
    return sum + badgeRewards(medalsEarned);
}

// The order matters: the points and coins must be read before resetLevelStats clears them, and the
// high score stored before the total is summed. With a best of 500 and 300 points now, the best
// stays 500, and the result is 300 with returnPoints, else 500.
double UserData::finishLevel(bool returnPoints, bool saveAll) {
    const double level = currentLevel();
    double points = challengeBonus() + timeBonus() + levelScore;
    if (points < 0) points = 0;
    const auto position = engine::toIndex(level, highScores.size());
    if (position && points > highScores[*position]) highScores[*position] = points;
    const double result = returnPoints ? points : numberAt(highScores, level);
    totalMoney += levelCoins;
    totalScore = computeTotalScore();
    resetLevelStats();
    if (saveAll) save("all");
    return result;
}

void UserData::recordBestTime(double frames) {
    const auto position = engine::toIndex(currentLevel(), bestTimes.size());
    if (!position) return;
    double& best = bestTimes[*position];
    // A stored 0 means no time yet, so the first finish is taken whatever its length; after that
    // only a shorter one replaces it.
    if (frames < best || best == 0) best = frames;
}

bool UserData::isTrainingFlagName(const std::string& flagName) const {
    return std::find(trainingFlagNames.begin(), trainingFlagNames.end(), flagName) != trainingFlagNames.end();
}

bool UserData::isTrainingFlagSet(const std::string& flagName) const {
    const auto it = std::find(trainingFlagNames.begin(), trainingFlagNames.end(), flagName);
    // The name's place in the name list is also the place of its flag, so the two lists must keep
    // the same order. An unknown name reads as not set.
    return it != trainingFlagNames.end() && numberAt(trainingflags, double(it - trainingFlagNames.begin())) == 1;
}

void UserData::setTrainingFlag(const std::string& flagName) {
    const auto it = std::find(trainingFlagNames.begin(), trainingFlagNames.end(), flagName);
    if (it != trainingFlagNames.end()) setNumberAt(trainingflags, double(it - trainingFlagNames.begin()), 1);
}

// By default jump and up are both key 38, so without their exemption neither could be bound to
// that key again. A refusal returns before any binding changes or is saved.
bool UserData::setKeyBinding(double keyCode, const std::string& action) {
    // A key that one control uses is refused to the others; jump and up may share one.
    if ((keyCode == keyCodeAttack && action != "attack") ||
        (keyCode == keyCodeJump && action != "jump" && action != "up") ||
        (keyCode == keyCodeDown && action != "down") || (keyCode == keyCodeUp && action != "up" && action != "jump") ||
        (keyCode == keyCodeLeft && action != "left") || (keyCode == keyCodeRight && action != "right"))
        return false;
    if (action == "attack")
        keyCodeAttack = keyCode;
    else if (action == "jump")
        keyCodeJump = keyCode;
    else if (action == "drop")
        keyCodeDrop = keyCode;
    else if (action == "down")
        keyCodeDown = keyCode;
    else if (action == "up")
        keyCodeUp = keyCode;
    else if (action == "left")
        keyCodeLeft = keyCode;
    else if (action == "right")
        keyCodeRight = keyCode;
    else if (action == "pause")
        keyCodePause = keyCode;
    save("controls");
    return true;
}

}  // namespace dumoGame::data
