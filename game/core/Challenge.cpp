/*
 * Turns the JSON arguments of a challenge into a typed record, and tests kills against it. setup
 * picks the members to read by the type text, then reads those common to all types. It does not
 * put fields back to their defaults first, so it expects a fresh record. The defaults "any" and -1
 * matter later: appliesTo takes them as filters that let everything through.
 */
#include "Challenge.h"

#include <SDL3/SDL.h>

#include <cmath>

#include "Json.h"

namespace dumoGame::data {

namespace {

using engine::JsonType;
using engine::JsonValue;

// An options object's member, or null (also for options that are not an object).
const JsonValue* member(const JsonValue* options, const char* key) { return options ? options->find(key) : nullptr; }

// The text of a string member; any other value gives the empty text.
std::string textOf(const JsonValue* value) {
    return value && value->type == JsonType::String ? value->text.str() : std::string();
}

// Numbers count as true unless they are 0 or NaN, so -1 is true. Text is false, even "true".
bool flagOf(const JsonValue* value) {
    if (!value) return false;
    if (value->type == JsonType::Bool) return value->boolean;
    return value->type == JsonType::Number && value->number != 0 && !std::isnan(value->number);
}

std::vector<std::string> textsOf(const JsonValue* value) {
    std::vector<std::string> texts;
    if (value && value->type == JsonType::Array) {
        texts.reserve(value->items.size());
        // An entry that is not a string becomes an empty text instead of being skipped, so
        // positions match the array's.
        for (const JsonValue& item : value->items) texts.push_back(textOf(&item));
    }
    return texts;
}

void readText(const JsonValue* options, const char* key, std::string& field) {
    // A missing member keeps the field's default, but one of the wrong type overwrites it with the
    // empty text.
    if (const JsonValue* value = member(options, key)) field = textOf(value);
}

// False, and the field unchanged, when the member is missing.
bool readNumber(const JsonValue* options, const char* key, double& field) {
    const JsonValue* value = member(options, key);
    // True is returned for a member of whatever type, so the error logs in setup appear only when
    // the key itself is absent.
    if (value) field = engine::jsonToNumber(value);
    return value != nullptr;
}

}  // namespace

void Challenge::setup(double challengeWorld, double challengeNumber, const std::string& challengeType,
                      const engine::JsonValue* options) {
    world = challengeWorld;
    number = challengeNumber;
    type = challengeType;
    args = options;

    // Unlike readNumber this writes targetAmount even when the member is missing, with whatever
    // jsonToNumber makes of a null pointer.
    const auto target = [&] { targetAmount = engine::jsonToNumber(member(args, "targetAmount")); };
    // A missing "skillNeeded" gives the empty text here, not the default "none".
    const auto skill = [&] { skillNeeded = textOf(member(args, "skillNeeded")); };

    if (type == "tagged") {
        tagName = textOf(member(args, "tagName"));
        target();
    } else if (type == "timetrial" || type == "combo" || type == "multiexplosion" || type == "multirocket" ||
               type == "multijuggle") {
        target();
    } else if (type == "enemytally") {
        readText(args, "whichWeapon", whichWeapon);
        readText(args, "weaponType", weaponType);
        readNumber(args, "enemyType", enemyType);
        readText(args, "enemyWeapon", enemyWeapon);
        readText(args, "enemyWeaponType", enemyWeaponType);
        // "enemyHeadName" wins when both are given; "enemyHeadType" is then not read. Both end in
        // enemyHead.
        if (member(args, "enemyHeadName"))
            readText(args, "enemyHeadName", enemyHead);
        else
            readText(args, "enemyHeadType", enemyHead);
        readText(args, "enemyCategory", enemyCategory);
        if (!readNumber(args, "targetAmount", targetAmount))
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "### No Target Amount set for Enemy Tally Challenge! (%g,%g)",
                         world, number);
    } else if (type == "enemyjuggle") {
        if (!readNumber(args, "juggleTimesHit", juggleTimesHit))
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                         "### No Juggle Times Amount set for Enemy Juggle Challenge! (%g,%g)", world, number);
        readText(args, "juggleStartingWeapon", juggleStartingWeapon);
        readNumber(args, "juggleWeaponsAmount", juggleWeaponsAmount);
        // The given list replaces the default entry "any" instead of adding to it; a member that
        // is no array leaves the list empty.
        if (const JsonValue* weapons = member(args, "juggleWeapons")) juggleWeapons = textsOf(weapons);
        if (const JsonValue* include = member(args, "includeStartingWeapon")) includeStartingWeapon = flagOf(include);
    } else if (type == "mastery") {
        readText(args, "weaponType", weaponType);
        if (!readNumber(args, "targetAmount", targetAmount))
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "### No Target Amount set for Mastery Challenge! (%g,%g)", world,
                         number);
    } else if (type == "custom") {
        tagName = textOf(member(args, "tagName"));
        target();
        const JsonValue* upgrade = member(args, "upgradeType");
        // A custom challenge without the member gets "none", while the other types keep the
        // field's default "any".
        upgradeType = upgrade ? textOf(upgrade) : "none";
    } else if (type == "zudododizers" || type == "coins" || type == "specialitems") {
        target();
        skill();
    } else if (type == "rescue") {
        whichCustomer = engine::jsonToNumber(member(args, "whichCustomer"));
        skill();
    }

    // Reached by every type, so a type that matches no branch above still gets its texts, reward
    // and requirements.
    readText(args, "title", title);
    readText(args, "description", description);
    rewardMoney = engine::jsonToNumber(member(args, "rewardMoney"));
    showTally = flagOf(member(args, "showTally"));
    requiredCustomers = textsOf(member(args, "requiredCustomers"));
    const JsonValue* level = member(args, "requiredLevel");
    // -1 stands for no required level.
    requiredLevel = level ? engine::jsonToNumber(level) : -1;
    // The options belong to the caller and may be gone after this call, so the record must not
    // keep the pointer.
    args = nullptr;
}

// All three filters have to pass. With enemyType 4 and the others at "any", a kill of type 4
// counts with every weapon and type 5 never does. The wildcards work on the record's side only: a
// kill reported with weapon "any" does not match a record that names a weapon. The record's
// weaponType, enemyHead and enemyWeapon are not looked at here.
bool Challenge::appliesTo(double killedType, const std::string& weapon, const std::string& category) const {
    return (enemyType == killedType || enemyType == -1) && (enemyCategory == category || enemyCategory == "any") &&
           (whichWeapon == weapon || whichWeapon == "any");
}

}  // namespace dumoGame::data
