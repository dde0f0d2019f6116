#pragma once
// One challenge of a level or one badge, as an entry of the challenge table
// describes it.

#include <string>
#include <vector>

#include "EngineTypes.h"

namespace dumoGame::data {

struct Challenge {
    std::string title;
    std::string description;
    double rewardMoney = 0;
    double world = -1;   // the level the challenge belongs to
    double number = -1;  // 1-based within its level
    std::string type;
    std::string tagName;  // the tag a "tagged" challenge counts; the rule of a "custom" one
    double targetAmount = 0;
    double tally = 0;  // changed only by the challenge manager
    std::string whichWeapon = "any";
    std::string weaponType = "any";
    double enemyType = -1;
    std::string enemyWeapon = "any";
    std::string enemyWeaponType = "any";
    std::string enemyHead = "any";
    std::string enemyCategory = "any";
    double juggleTimesHit = 0;
    double juggleWeaponsAmount = 0;
    std::string juggleStartingWeapon = "any";
    std::vector<std::string> juggleWeapons{"any"};
    bool includeStartingWeapon = false;
    std::string skillNeeded = "none";
    double whichCustomer = 1;  // the cage whose opening completes a "rescue" challenge
    std::string upgradeType = "any";
    bool showTally = false;
    std::vector<std::string> requiredCustomers;
    double requiredLevel = -1;
    const engine::JsonValue* args = nullptr;  // held only while setup runs

    // Fills the record from an entry's arguments, by type; args may be null.
    void setup(double challengeWorld, double challengeNumber, const std::string& challengeType,
               const engine::JsonValue* options);
    // Whether a kill of that enemy type, weapon and category counts for the record.
    bool appliesTo(double killedType, const std::string& weapon, const std::string& category) const;
};

}  // namespace dumoGame::data
