#pragma once
// The challenges of every level and the badges: their tallies, completion,
// and the dropdown that announces them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Challenge.h"
#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {
struct TableShape;
}

namespace dumoGame::managers {

class ChallengeManager {
public:
    explicit ChallengeManager(GameRoot* gameRoot);

    // What challenges.json holds, as loadChallenges takes it.
    static const data::TableShape kTableShape;
    bool loadChallenges(const std::string& path);

    // With world > -1 the challenge of that world and number, else the badge at index.
    std::string getTitle(double world, double number, double index) const;
    std::string getDescription(double world, double number, double index) const;
    double getReward(double world, double number, double index) const;
    std::string getType(double world, double number) const;
    // The challenge's skillNeeded.
    std::string getUpgradeType(double world, double number) const;
    std::string getTargetText(double world, double number) const;
    // The tally of a counted type, else -1.
    double getTally(double world, double number) const;
    void setTally(double world, double number, double tally);
    std::string getProgressText(double world, double number) const;
    std::string getBadgeProgressText(double index) const;
    std::vector<double> getBadgeTallies() const;
    void setBadgeTallies(const std::vector<double>& tallies);
    void resetAllTallies();
    // The tallies of the level being played.
    void resetWorldTallies();
    // True while the badge's requirements are not met (shown hidden).
    bool checkBadgeRequirements(double index) const;

    void recordCoin();
    void recordSpecialItem();
    void recordZudododizer(double n);
    void recordEnemyKill(double enemyType, const std::string& weapon, const std::string& kind);
    void recordTagged(const std::string& tag);
    void recordCombo(double combo);
    void recordTime(double frames);
    void recordRescue(double cageNumber);
    // "all" at the level's end, "challenges" after a completed challenge.
    void checkCustom(const std::string& event);
    void completeChallenge(data::Challenge& challenge, bool save);
    void earnBadge(std::size_t index, data::Challenge& badge, bool saveFirst);

    // Shows the next queued announcement unless one is on screen.
    void checkForDisplayingDropdown();
    // One logic step of the dropdown.
    void update();

    GameRoot* root;
    std::vector<data::Challenge> challenges;  // every level's, in file order
    std::vector<data::Challenge> badges;      // a badge's index is its number
    std::vector<double> badgeQueue;
    std::vector<double> challengeQueue;
    engine::MovieClip* dropdown = nullptr;  // owned by the root's overlay layer
    double dropdownX = 188;
    double dropdownHiddenY = 0;
    double dropdownHeight = 81;
    double easeDivisor = 8;
    double holdFrames = 150;
    double dropdownCounter = 0;
    std::string dropdownKind;  // "challenge" or "badge"

private:
    // Changes an entry's tally; true when the entry is then done.
    using Step = std::function<bool(data::Challenge&)>;

    // Runs `onChallenge` over the level's challenges of the type, then
    // `onBadge` over the badges of the type (a null step skips that list),
    // completing or earning each entry whose step answers true.
    void countEntries(const std::string& type, const Step& onChallenge, const Step& onBadge, bool saveChallenge);
    const data::Challenge* findChallenge(double world, double number) const;
    const data::Challenge* findBadge(double index) const;
    // The level being played, -1 without level data.
    double currentLevel() const;

    // The challenges completed in the current cascade of completions. A
    // completion can count towards another challenge (a warp coin is a tag),
    // and one that the user data cannot record would otherwise recurse for ever.
    std::vector<const data::Challenge*> completing_;
    int completionDepth_ = 0;
};

// A number's text with "," between groups of three digits.
std::string formatWithCommas(double value);

}  // namespace dumoGame::managers
