#pragma once
// The player's progress: the open save slot, the customer played, the level
// counters, the totals, the per-world and per-customer lists, badges, training
// tips and key bindings; beside it the scoring constants of the user table.

#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::managers {
class ChallengeManager;
}

namespace dumoGame::data {

struct SlotSummary;
struct TableShape;

class UserData {
public:
    explicit UserData(GameRoot* gameRoot);
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;
    ~UserData();

    // Level counters; each refreshes the HUD when there is one.
    void addScore(double n);
    void addCoins(double n);
    void addSpecialItem(double n);
    void addZillaDefeat(double n);
    // True while lives remain (at least 0).
    bool addLives(double delta);
    void recordEnemyKill(double enemyType, const std::string& weapon, const std::string& kind);
    void resetLevelStats();
    void resetLives();

    // Challenges, badges, customers, areas.
    void completeChallenge(double world, double number);
    void earnMedal(double n);
    bool isChallengeCompleted(double world, double number) const;
    bool hasMedal(double n) const;
    bool isCustomerUnlocked(double n) const;
    double countMedals() const;
    double countCustomersUnlocked() const;
    double countChallengesCompleted() const;
    void unlockCustomer(double n);
    void unlockWorlds();
    void refreshUnlocks();
    double getEnemyKills(double enemyType) const;
    // World -1 is the level being played; 0 outside the list.
    double getHighScore(double world) const;

    // Outfits.
    bool ownsOutfit(double customer, double outfit) const;
    double getOutfitStyle(double customer) const;
    bool buyOutfit(double customer, double outfit);

    // Scoring.
    double challengeBonus() const;
    double timeBonus() const;
    // The sum of the high scores and the rewards of the badges earned.
    double computeTotalScore() const;
    double finishLevel(bool returnPoints, bool saveAll);
    void recordBestTime(double frames);

    // Training tips and controls.
    bool isTrainingFlagName(const std::string& flagName) const;
    bool isTrainingFlagSet(const std::string& flagName) const;
    void setTrainingFlag(const std::string& flagName);
    bool setKeyBinding(double keyCode, const std::string& action);

    // Save slots and the user table.
    void newGame(double slotNumber, const std::string& name, const std::string& character);
    void loadSlot(double slotNumber);
    void deleteSlot(double slotNumber);
    // Writes the keys of one category ("all", "quitlevel", "challenge", "badge" ...).
    // A store that fails adds its reason to failedSaves.
    void save(const std::string& category);
    // Null for an empty slot.
    std::unique_ptr<SlotSummary> describeSlot(double slotNumber) const;
    // What userdata.json holds, as loadConstants takes it.
    static const TableShape kTableShape;
    bool loadConstants(const std::string& path);

    GameRoot* root;
    std::string saveSlotPrefix = "DumoKesto2_";
    std::string version = "1.0";
    std::unique_ptr<engine::SaveFile> saveFile;  // the open slot's document
    // Why each store that failed failed, in order, until the shell takes them
    // to show the player.
    std::vector<std::string> failedSaves;
    double slot = 1;
    std::string playerName = "Marty";
    std::string characterId = "customer";
    double lastCustomerUnlocked = 0;
    double whichCharacter = 0;  // roster index of the customer being played
    double style = 1;           // outfit style of that customer

    // Reset at each level start and level end.
    double levelRescuedCustomer = -1;  // roster index of the customer freed from a cage
    double levelScore = 0;
    double levelCoins = 0;
    double levelZillas = 0;
    double levelSpecialItems = 0;
    double levelLivesLost = 0;
    double levelWarpCoins = 0;
    double levelKills = 0;
    bool levelGotHit = false;
    bool levelTouchedWater = false;
    bool rescuedWasUnlocked = false;

    // From the user table.
    double startingLives = 0;
    double scoreTimeMaximum = 0;
    double scoreLostPerMinuteOver = 0;
    double scorePerChallengeCompeleted = 0;
    std::vector<double> timeBonusMinimums;  // frames, per level

    double totalScore = 0;
    double totalMoney = 0;
    double totalLives = 0;
    double warpCoins = 0;
    double totalTime = 0;  // frames played

    // Per world.
    std::vector<double> areasUnlocked;
    std::vector<double> highScores;
    std::vector<double> bestTimes;   // frames; 0 = none yet
    NumberRows challengesCompleted;  // row = level, entry n - 1 = challenge n
    bool revealedarea = true;
    double lastarearevealed = 0;

    // Per customer.
    std::vector<double> customersUnlocked;
    std::vector<double> customersUsed;
    NumberRows customerOutfits;  // row = customer, entry = outfit

    std::vector<double> enemyKills;    // per enemy type
    std::vector<double> medalsEarned;  // per badge
    std::vector<double> medalProgress;
    bool continuedgame = false;
    bool clicktwitter = false;
    bool clickfacebook = false;
    std::vector<std::string> trainingFlagNames;
    std::vector<double> trainingflags;  // parallel to trainingFlagNames: 1 = learned

    // Key bindings, as Flash key codes.
    double keyCodeLeft = 37;
    double keyCodeRight = 39;
    double keyCodeUp = 38;
    double keyCodeDown = 40;
    double keyCodeJump = 38;
    double keyCodeAttack = 32;
    double keyCodeDrop = 68;
    double keyCodePause = 80;
    double defaultKeyCodeLeft = 37;
    double defaultKeyCodeRight = 39;
    double defaultKeyCodeUp = 38;
    double defaultKeyCodeDown = 40;
    double defaultKeyCodeJump = 38;
    double defaultKeyCodeAttack = 32;
    double defaultKeyCodeDrop = 68;
    double defaultKeyCodePause = 80;

    // Templates of a new game, from the user table.
    std::vector<double> customersUnlockedTemplate;
    std::vector<double> areasUnlockedTemplate;
    std::vector<double> highScoresTemplate;
    std::vector<double> bestTimesTemplate;
    std::vector<double> enemyKillsTemplate;
    std::vector<double> customersUsedTemplate;
    NumberRows challengesCompletedTemplate;
    NumberRows customerOutfitsTemplate;

private:
    // The root's challenge records, or null.
    managers::ChallengeManager* challenges() const;
    void refreshHud() const;
    // The data manager's level number; -1 without level data.
    double currentLevel() const;
    // The slot's document name: the prefix, then the slot number.
    std::string slotDocumentName(double slotNumber) const;
    // The rewards of the badges whose entry in `medals` is 1.
    double badgeRewards(const std::vector<double>& medals) const;
    void readSlot(const engine::SaveFile& document);
    // The eight key bindings back to their defaults.
    void useDefaultKeys();
};

}  // namespace dumoGame::data
