#include "Challenge.h"

#include <SDL3/SDL_log.h>

#include "Json.h"

namespace dumoGame::data {

namespace {

// The three ways of taking a member of the arguments.
double numberOf(const engine::JsonValue* member) { return engine::jsonToNumber(member); }

std::string textOf(const engine::JsonValue* member) {
    return member && member->type == engine::JsonType::String ? member->text : std::string();
}

bool flagOf(const engine::JsonValue* member) {
    if (!member) return false;
    if (member->type == engine::JsonType::Bool) return member->boolean;
    return member->type == engine::JsonType::Number && member->number != 0;
}

std::vector<std::string> textsOf(const engine::JsonValue* member) {
    std::vector<std::string> texts;
    if (member)
        for (const engine::JsonValue& element : member->items) texts.push_back(textOf(&element));
    return texts;
}

}  // namespace

void Challenge::setup(double challengeWorld, double challengeNumber, const std::string& challengeType,
                      const engine::JsonValue* options) {
    world = challengeWorld;
    number = challengeNumber;
    type = challengeType;
    args = options;
    // find answers null for a null or non-object value, so a missing member reads as absent.
    const auto member = [&](const char* key) { return args ? args->find(key) : nullptr; };
    const auto readText = [&](const char* key, std::string& field) {
        if (const engine::JsonValue* m = member(key)) field = textOf(m);
    };
    const auto readNumber = [&](const char* key, double& field) {
        if (const engine::JsonValue* m = member(key)) field = numberOf(m);
    };

    if (type == "tagged") {
        tagName = textOf(member("tagName"));
        targetAmount = numberOf(member("targetAmount"));
    } else if (type == "timetrial" || type == "combo" || type == "multiexplosion" || type == "multirocket" ||
               type == "multijuggle") {
        targetAmount = numberOf(member("targetAmount"));
    } else if (type == "enemytally") {
        readText("whichWeapon", whichWeapon);
        readText("weaponType", weaponType);
        readNumber("enemyType", enemyType);
        readText("enemyWeapon", enemyWeapon);
        readText("enemyWeaponType", enemyWeaponType);
        if (member("enemyHeadName"))
            readText("enemyHeadName", enemyHead);
        else
            readText("enemyHeadType", enemyHead);
        readText("enemyCategory", enemyCategory);
        if (const engine::JsonValue* target = member("targetAmount"))
            targetAmount = numberOf(target);
        else
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "### No Target Amount set for Enemy Tally Challenge! (%g,%g)",
                         world, number);
    } else if (type == "enemyjuggle") {
        if (const engine::JsonValue* hits = member("juggleTimesHit"))
            juggleTimesHit = numberOf(hits);
        else
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                         "### No Juggle Times Amount set for Enemy Juggle Challenge! (%g,%g)", world, number);
        readText("juggleStartingWeapon", juggleStartingWeapon);
        readNumber("juggleWeaponsAmount", juggleWeaponsAmount);
        if (const engine::JsonValue* weapons = member("juggleWeapons")) juggleWeapons = textsOf(weapons);
        if (const engine::JsonValue* include = member("includeStartingWeapon")) includeStartingWeapon = flagOf(include);
    } else if (type == "mastery") {
        readText("weaponType", weaponType);
        if (const engine::JsonValue* target = member("targetAmount"))
            targetAmount = numberOf(target);
        else
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "### No Target Amount set for Mastery Challenge! (%g,%g)",
                         world, number);
    } else if (type == "custom") {
        tagName = textOf(member("tagName"));
        targetAmount = numberOf(member("targetAmount"));
        const engine::JsonValue* upgrade = member("upgradeType");
        upgradeType = upgrade ? textOf(upgrade) : "none";
    } else if (type == "zudododizers" || type == "coins" || type == "specialitems") {
        targetAmount = numberOf(member("targetAmount"));
        skillNeeded = textOf(member("skillNeeded"));
    } else if (type == "rescue") {
        whichCustomer = numberOf(member("whichCustomer"));
        skillNeeded = textOf(member("skillNeeded"));
    }

    readText("title", title);
    readText("description", description);
    rewardMoney = numberOf(member("rewardMoney"));
    showTally = flagOf(member("showTally"));
    requiredCustomers = textsOf(member("requiredCustomers"));
    const engine::JsonValue* level = member("requiredLevel");
    requiredLevel = level ? numberOf(level) : -1;
    args = nullptr;
}

}  // namespace dumoGame::data
