/*
 * Counts game events towards the challenges of the current level and towards the badges, and
 * records those that are done. Most record calls build a small step function and hand it to
 * countEntries, which runs it on entries of one type and completes or earns those for which it
 * answers true. Completion goes into the user data, which also guards against repeats, then into a
 * queue for the dropdown. A completed challenge triggers checkCustom in turn, since some badges
 * depend on the number of completed challenges. The tallies live in the loaded entries and are
 * read and restored through the getters and setters.
 */
#include "ChallengeManager.h"

#include <SDL3/SDL.h>

#include "CustomerList.h"
#include "DataManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "Lang.h"
#include "MovieClip.h"
#include "NumberLists.h"
#include "Numbers.h"
#include "UserData.h"

namespace dumoGame::managers {

namespace {

using data::Challenge;
using engine::numberToString;

// What the game takes from challenges.json.
constexpr data::KeyShape kChallengeKeys[] = {
    {"challenges", data::Held::Records},
    {"badges", data::Held::Records},
};

// Appends one record per element of a table array; an element without at
// least four arguments gives a record with every default.
void readEntries(const engine::JsonValue* array, std::vector<Challenge>& out) {
    // A missing or mistyped list leaves the output empty and is not an error here.
    if (!array || array->type != engine::JsonType::Array) return;
    for (const engine::JsonValue& entry : array->items) {
        if (out.size() >= engine::kMaxListSize) {
            SDL_Log("Challenge table: more than %zu entries in one list; the rest is left out", engine::kMaxListSize);
            return;
        }
        Challenge record;
        const engine::JsonValue* args = entry.find("args");
        if (args && args->type == engine::JsonType::Array && args->items.size() > 3)
            record.setup(args->items[0].number, args->items[1].number, args->items[2].text, &args->items[3]);
        // The record is added even when its arguments were unusable. A badge is identified by its
        // position, so dropping one would renumber those after it.
        out.push_back(std::move(record));
    }
}

// The types whose tally getTally reports.
bool isCountedType(const std::string& type) {
    // Types such as rescue, timetrial and custom are not listed, so getTally answers -1 for them.
    for (const char* counted : {"zudododizers", "coins", "specialitems", "tagged", "multijuggle", "multiexplosion",
                                "multirocket", "combo", "enemytally"})
        if (type == counted) return true;
    return false;
}

std::string tallyText(const Challenge& entry) {
    // The text disappears once the target is reached. A tally of 3 with target 10 gives (3/10),
    // while 10 of 10 gives an empty string.
    if (!entry.showTally || !(entry.targetAmount > entry.tally)) return {};
    return "(" + numberToString(entry.tally) + "/" + numberToString(entry.targetAmount) + ")";
}

// The common step of the counted types: one more, done at the target.
bool countOne(Challenge& entry) {
    entry.tally += 1;
    // The tally keeps growing past the target and the answer stays true on later calls, so
    // completeChallenge and earnBadge must tolerate being called again for a finished entry.
    return entry.tally >= entry.targetAmount;
}

}  // namespace

ChallengeManager::ChallengeManager(GameRoot* gameRoot) : root(gameRoot) {}

const data::TableShape ChallengeManager::kTableShape{kChallengeKeys};

bool ChallengeManager::loadChallenges(const std::string& path) {
    engine::JsonValue table;
    // A failed load returns before the lists are cleared, so the earlier entries survive.
    if (!data::loadGameTable(path, table, kTableShape)) return false;
    challenges.clear();
    badges.clear();
    readEntries(table.find("challenges"), challenges);
    readEntries(table.find("badges"), badges);
    // Badges alone do not count as success: without at least one challenge the result is false,
    // although the lists have been replaced.
    return !challenges.empty();
}

const Challenge* ChallengeManager::findChallenge(double world, double number) const {
    // Written as a negated comparison so that NaN is refused along with -1 and below.
    if (!(world > -1)) return nullptr;
    for (const Challenge& entry : challenges)
        if (entry.world == world && entry.number == number) return &entry;
    return nullptr;
}

const Challenge* ChallengeManager::findBadge(double index) const {
    if (!(index > -1)) return nullptr;
    // An index past the last badge gives no position, and so a null result.
    const auto position = engine::toIndex(index, badges.size());
    return position ? &badges[*position] : nullptr;
}

std::string ChallengeManager::getTitle(double world, double number, double index) const {
    // A world above -1 selects the challenge list and index is then ignored. When nothing matches,
    // the text getters return an empty string and getReward returns 0.
    const Challenge* entry = world > -1 ? findChallenge(world, number) : findBadge(index);
    return entry ? entry->title : std::string();
}

std::string ChallengeManager::getDescription(double world, double number, double index) const {
    const Challenge* entry = world > -1 ? findChallenge(world, number) : findBadge(index);
    return entry ? entry->description : std::string();
}

double ChallengeManager::getReward(double world, double number, double index) const {
    const Challenge* entry = world > -1 ? findChallenge(world, number) : findBadge(index);
    return entry ? entry->rewardMoney : 0;
}

std::string ChallengeManager::getType(double world, double number) const {
    const Challenge* entry = findChallenge(world, number);
    return entry ? entry->type : std::string();
}

std::string ChallengeManager::getUpgradeType(double world, double number) const {
    const Challenge* entry = findChallenge(world, number);
    return entry ? entry->skillNeeded : std::string();
}

std::string ChallengeManager::getTargetText(double world, double number) const {
    const Challenge* entry = findChallenge(world, number);
    return entry ? numberToString(entry->targetAmount) : std::string();
}

double ChallengeManager::getTally(double world, double number) const {
    const Challenge* entry = findChallenge(world, number);
    // The answer -1 stands both for an unknown challenge and for a type that is not counted.
    return entry && isCountedType(entry->type) ? entry->tally : -1;
}

void ChallengeManager::setTally(double world, double number, double tally) {
    // A tally of -1 is what getTally gives for "no tally", so handing such a value back changes
    // nothing.
    if (!(world > -1) || tally == -1) return;
    for (Challenge& entry : challenges)
        if (entry.world == world && entry.number == number) entry.tally = tally;
}

std::string ChallengeManager::getProgressText(double world, double number) const {
    const Challenge* entry = findChallenge(world, number);
    return entry ? tallyText(*entry) : std::string();
}

std::string ChallengeManager::getBadgeProgressText(double index) const {
    const Challenge* badge = findBadge(index);
    return badge ? tallyText(*badge) : std::string();
}

std::vector<double> ChallengeManager::getBadgeTallies() const {
    std::vector<double> tallies;
    tallies.reserve(badges.size());
    for (const Challenge& badge : badges) tallies.push_back(badge.tally);
    return tallies;
}

void ChallengeManager::setBadgeTallies(const std::vector<double>& tallies) {
    // The shorter list sets the limit. Five stored tallies for seven badges leave the last two
    // badges as they were.
    for (size_t i = 0; i < tallies.size() && i < badges.size(); ++i) badges[i].tally = tallies[i];
}

void ChallengeManager::resetAllTallies() {
    for (Challenge& badge : badges) badge.tally = 0;
    for (Challenge& entry : challenges) entry.tally = 0;
}

void ChallengeManager::resetWorldTallies() {
    const double level = currentLevel();
    // Without level data the level is -1, and the second test then keeps entries whose world is -1
    // from being reset.
    for (Challenge& entry : challenges)
        if (entry.world == level && entry.world != -1) entry.tally = 0;
}

bool ChallengeManager::checkBadgeRequirements(double index) const {
    const Challenge* badge = findBadge(index);
    // Without the badge or the user data the answer is false, which callers read as requirements
    // met.
    if (!badge || !root || !root->userData) return false;
    const data::UserData& user = *root->userData;
    if (!badge->requiredCustomers.empty()) {
        bool anyUnlocked = false;
        for (const std::string& name : badge->requiredCustomers) {
            const double customer = root->customers ? root->customers->indexOf(name) : -1;
            if (user.isCustomerUnlocked(customer)) anyUnlocked = true;
        }
        // One unlocked customer from the list is enough; the area test below is reached only then,
        // or when no customers are required.
        if (!anyUnlocked) return true;
    }
    // An area past the end of the list counts as unlocked.
    const auto area = engine::toIndex(badge->requiredLevel - 1, user.areasUnlocked.size());
    // The required level counts from 1, so level 3 reads areasUnlocked[2]. A required level of 0
    // or less asks for nothing.
    return badge->requiredLevel > 0 && area && user.areasUnlocked[*area] == 0;
}

double ChallengeManager::currentLevel() const {
    return root && root->dataManager ? root->dataManager->levelNumber : -1;
}

void ChallengeManager::countEntries(const std::string& type, const Step& onChallenge, const Step& onBadge,
                                    bool saveChallenge) {
    // The step changes the tally, so it comes last in the condition and runs only on entries of
    // the right level and type. Badges are matched by type alone, whatever the level. The loops
    // hold references into both lists, so nothing called from here may add to or clear them.
    if (onChallenge) {
        const double level = currentLevel();
        for (Challenge& entry : challenges)
            if (entry.world == level && entry.type == type && onChallenge(entry))
                completeChallenge(entry, saveChallenge);
    }
    if (onBadge) {
        // Looped by index because a badge's position is the number under which it is earned.
        for (size_t i = 0; i < badges.size(); ++i)
            if (badges[i].type == type && onBadge(badges[i])) earnBadge(i, badges[i], true);
    }
}

// The final false means that a challenge completed by a coin is not saved at once; a badge earned
// through countEntries is.
void ChallengeManager::recordCoin() { countEntries("coins", countOne, countOne, false); }

void ChallengeManager::recordSpecialItem() { countEntries("specialitems", countOne, countOne, false); }

// The argument n is only logged and does not affect the count.
void ChallengeManager::recordZudododizer(double n) {
    SDL_Log("Record Zudododizer! %s", numberToString(n).c_str());
    const auto logged = [](Challenge& entry) {
        const bool done = countOne(entry);
        SDL_Log("Got Challenge. Current Tally = %s/%s.  Completed?: %s", numberToString(entry.tally).c_str(),
                numberToString(entry.targetAmount).c_str(), done ? "true" : "false");
        return done;
    };
    countEntries("zudododizers", logged, countOne, false);
}

void ChallengeManager::recordEnemyKill(double enemyType, const std::string& weapon, const std::string& kind) {
    // The match is tested first, so a kill that does not apply leaves the tally alone.
    const auto matching = [&](Challenge& entry) { return entry.appliesTo(enemyType, weapon, kind) && countOne(entry); };
    countEntries("enemytally", matching, matching, true);
}

void ChallengeManager::recordTagged(const std::string& tag) {
    const auto matching = [&](Challenge& entry) { return entry.tagName == tag && countOne(entry); };
    countEntries("tagged", matching, matching, true);
}

void ChallengeManager::recordCombo(double combo) {
    const auto reached = [combo](Challenge& entry) {
        // The tally is set to the combo rather than added to, and only when the target is met.
        // With target 10, a combo of 12 stores 12 and a combo of 8 leaves the old tally.
        if (!(combo >= entry.targetAmount)) return false;
        entry.tally = combo;
        return true;
    };
    countEntries("combo", reached, reached, true);
}

void ChallengeManager::recordTime(double frames) {
    // The target is an upper limit and is included: with a target of 1800, a run of 1800 frames
    // passes and one of 1801 does not. The tally is not touched.
    const auto inTime = [frames](Challenge& entry) { return frames <= entry.targetAmount; };
    countEntries("timetrial", inTime, inTime, true);
}

void ChallengeManager::recordRescue(double cageNumber) {
    const auto freed = [cageNumber](Challenge& entry) { return entry.whichCustomer == cageNumber; };
    // The null step skips the badges, so a rescue can complete challenges only.
    countEntries("rescue", freed, nullptr, false);
}

void ChallengeManager::checkCustom(const std::string& event) {
    if (!root || !root->userData) return;
    const data::UserData& user = *root->userData;
    // Level challenges are judged only for "all"; the badge loop below runs for either event and
    // picks its rule by event and tag.
    if (event == "all") {
        const auto met = [&user](Challenge& entry) {
            const std::string& rule = entry.tagName;
            if (rule == "gotHit") return !user.levelGotHit;
            if (rule == "endNoWater") return !user.levelTouchedWater;
            // Both conditions must hold here, whereas endNoDying looks at lost lives alone. The
            // rule noKills allows kills up to the target, so a target of 0 permits none. An
            // unknown tag is never met.
            if (rule == "allNoDying") return user.levelKills >= entry.targetAmount && user.levelLivesLost == 0;
            if (rule == "endNoDying") return user.levelLivesLost == 0;
            if (rule == "noKills") return user.levelKills <= entry.targetAmount;
            return false;
        };
        countEntries("custom", met, nullptr, true);
    }
    for (size_t i = 0; i < badges.size(); ++i) {
        Challenge& badge = badges[i];
        if (badge.type != "custom") continue;
        bool earned = false;
        if (event == "challenges" && badge.tagName == "gotChallenges") {
            earned = user.countChallengesCompleted() >= badge.targetAmount;
        } else if (event == "challenges" && badge.tagName == "gotTreasures") {
            double treasures = 0;
            // Counts the worlds from 0 to 7 whose challenge number 4 is completed, so the result
            // is at most 8.
            for (int world = 0; world <= 7; ++world)
                if (user.isChallengeCompleted(world, 4)) treasures += 1;
            // The count is made afresh and stored, not added to, so repeated checks do not inflate
            // it and the badge's progress text can show it.
            badge.tally = treasures;
            earned = treasures >= badge.targetAmount;
        } else if (event == "all" && badge.tagName == "playAsCustomers") {
            double played = 0;
            for (const double used : user.customersUsed)
                if (used == 1) played += 1;
            badge.tally = played;
            earned = played >= badge.targetAmount;
        }
        if (earned) earnBadge(i, badge, false);
    }
}

void ChallengeManager::completeChallenge(data::Challenge& challenge, bool save) {
    if (!root || !root->userData) return;
    data::UserData& user = *root->userData;
    // These guards return before the depth is raised, which keeps it balanced with the decrement
    // at the end.
    if (user.isChallengeCompleted(challenge.world, challenge.number)) return;
    for (const Challenge* busy : completing_)
        if (busy == &challenge) return;
    completing_.push_back(&challenge);
    ++completionDepth_;

    // Recorded before checkCustom runs, so that the badge rules that count completed challenges
    // include this one.
    user.completeChallenge(challenge.world, challenge.number);
    if (root->hud) root->hud->updateHUD();
    SDL_Log("COMPLETE CHALLENGE #%s. ADD TO QUEUE!", numberToString(challenge.number).c_str());
    challengeQueue.push_back(challenge.number);
    checkForDisplayingDropdown();
    checkCustom("challenges");
    // The save comes after the badge check, so it also takes in what that check changed in the
    // user data.
    if (save) user.save("challenge");

    // The list is emptied only when the outermost completion ends. A nested one must leave it
    // alone, or a challenge still in progress further out could be entered again.
    if (--completionDepth_ == 0) completing_.clear();
}

void ChallengeManager::earnBadge(std::size_t index, data::Challenge& badge, bool saveFirst) {
    if (!root || !root->userData) return;
    data::UserData& user = *root->userData;
    // A counted badge keeps answering true after its target, and this test keeps the reward from
    // being paid twice.
    if (user.hasMedal(double(index))) return;
    user.earnMedal(double(index));
    // The money is added before either save and before the HUD is refreshed, so both see the new
    // total.
    if (badge.rewardMoney > 0) user.totalMoney += badge.rewardMoney;
    if (saveFirst) user.save("badge");
    if (root->hud) root->hud->updateHUD();
    SDL_Log("EARN BADGE #%s. ADD TO QUEUE!", numberToString(double(index)).c_str());
    badgeQueue.push_back(double(index));
    checkForDisplayingDropdown();
    // One of the two saves runs in either case; the flag decides whether it comes before or after
    // the announcement is queued.
    if (!saveFirst) user.save("badge");
}

}  // namespace dumoGame::managers
