// The user data's save slots and its constants: reading the user table,
// loading, starting, saving, deleting and summarising a slot.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "ChallengeManager.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "NumberLists.h"
#include "Numbers.h"
#include "SaveFile.h"
#include "SlotSummary.h"
#include "UserData.h"

namespace dumoGame::data {

namespace {

using engine::jsonToNumber;
using engine::jsonToNumberRows;
using engine::jsonToNumbers;
using engine::JsonType;
using engine::JsonValue;
using engine::numberToString;

// Moves the player's progress between the fields of UserData and one save document per slot, and
// fills the constants and templates those fields start from. loadConstants has to run first,
// because new games and the fallbacks for old documents take their sizes, lives and key codes from
// it. loadSlot then opens the slot's document and either reads it into the fields or hands over to
// newGame, which sets up fresh fields and stores them at once. After that, save writes the fields
// to the open document, using a table that says which keys belong to which category. Deleting and
// summarising a slot work on a document of their own and leave the loaded game alone.
constexpr const char* kDefaultSlotPrefix = "DumoKesto2_";
// Kill counts of a slot saved without them.
constexpr size_t kEnemyTypes = 44;

// What the game takes from userdata.json.
constexpr KeyShape kUserDataKeys[] = {
    {"startingLives", Held::Constant},
    {"scoreTimeMaximum", Held::Constant},
    {"scoreLostPerMinuteOver", Held::Constant},
    {"scorePerChallengeCompeleted", Held::Constant},
    {"defaultKeyCodeLeft", Held::Constant},
    {"defaultKeyCodeRight", Held::Constant},
    {"defaultKeyCodeUp", Held::Constant},
    {"defaultKeyCodeDown", Held::Constant},
    {"defaultKeyCodeJump", Held::Constant},
    {"defaultKeyCodeAttack", Held::Constant},
    {"defaultKeyCodeDrop", Held::Constant},
    {"defaultKeyCodePause", Held::Constant},
    {"timeBonusMinimums", Held::List},
    {"areasUnlocked", Held::List},
    {"highScores", Held::List},
    {"bestTimes", Held::List},
    {"customersUnlocked", Held::List},
    {"customersUsed", Held::List},
    {"enemyKills", Held::List},
    {"challengesCompleted", Held::Rows},
    {"customerOutfits", Held::Rows},
    {"trainingFlagNames", Held::List},
    {"saveSlotPrefix", Held::Text},
    {"saveSlotVersion", Held::Text},
};

// A number of the user table: a number, or a constructed value whose first
// argument is taken. Anything else leaves the field as it was.
void readConstant(const JsonValue& table, const char* key, double& field) {
    // A missing key returns early and keeps the value the field had. A plain 5 gives 5, and an
    // object with args [5] also gives 5. Where args is empty or not an array the field is
    // untouched, but a first argument that is not a number sets it to 0.
    const JsonValue* value = table.find(key);
    if (!value) return;
    if (value->type == JsonType::Number) {
        field = value->number;
        return;
    }
    const JsonValue* args = value->find("args");
    if (args && args->type == JsonType::Array && !args->items.empty()) {
        const JsonValue& first = args->items.front();
        field = first.type == JsonType::Number ? first.number : 0;
    }
}

void readList(const JsonValue& table, const char* key, std::vector<double>& list) {
    // An absent key keeps the old list; a present one replaces it whole, with no merging.
    if (const JsonValue* value = table.find(key)) list = jsonToNumbers(value);
}

void readRows(const JsonValue& table, const char* key, NumberRows& rows) {
    if (const JsonValue* value = table.find(key)) rows = jsonToNumberRows(value);
}

std::string textOf(const JsonValue* value) {
    // A missing value and one of another type both come back as empty text, so callers need no
    // null check of their own.
    return value && value->type == JsonType::String ? value->text.str() : std::string();
}

// Slot names end up as file names: only letters, digits, '_' and '-'.
bool isSafePrefix(const std::string& prefix) {
    // The ranges are spelled out instead of using isalnum, whose answer depends on the locale.
    // Dots, slashes and spaces are refused, so a prefix cannot point into another directory.
    return std::all_of(prefix.begin(), prefix.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

double sum(const std::vector<double>& list) {
    double total = 0;
    for (const double x : list) total += x;
    return total;
}

// The categories a save key is written by.
enum Category : unsigned {
    // One bit per category, so that a key can belong to several at once and a single AND tells
    // whether it is written.
    kAll = 1u << 0,
    kQuitLevel = 1u << 1,
    kTime = 1u << 2,
    kBadge = 1u << 3,
    kOutfit = 1u << 4,
    kChallenge = 1u << 5,
    kControls = 1u << 6,
};

unsigned categoryBits(const std::string& category) {
    // An unknown name gives 0, which matches no entry of kSaveKeys; such a save still writes the
    // version and the training flags.
    if (category == "all") return kAll;
    if (category == "quitlevel") return kQuitLevel;
    if (category == "time") return kTime;
    if (category == "badge") return kBadge;
    if (category == "outfit") return kOutfit;
    if (category == "challenge") return kChallenge;
    if (category == "controls") return kControls;
    return 0;
}

// One row of the save table: the key, the categories that write it, and a function that builds its
// value. The functions are lambdas without captures, so they convert to plain function pointers
// and must get all they need from the two parameters.
struct SaveKey {
    const char* key;
    unsigned categories;
    // The value to store; `tallies` are the badge tallies of the challenge records.
    JsonValue (*value)(const UserData& user, const std::vector<double>& tallies);
};

using List = std::vector<double>;

JsonValue number(double x) { return JsonValue::fromNumber(x); }

// Each of these sets contains kAll, so a save of "all" writes the keys that use them. As an
// example, "badge" writes continuedgame, totalMoney, medalsEarned, medalProgress, clicktwitter and
// clickfacebook, and no other key of the table.
constexpr unsigned kProgress = kAll | kQuitLevel;
constexpr unsigned kKeys = kAll | kControls;
constexpr unsigned kShared = kProgress | kBadge | kOutfit | kChallenge;

// Every key a slot document holds besides "version" and "trainingflags", with
// the categories that write it.
const SaveKey kSaveKeys[] = {
    {"playerName", kProgress, [](const UserData& u, const List&) { return JsonValue::fromString(u.playerName); }},
    {"whichCharacter", kProgress, [](const UserData& u, const List&) { return JsonValue::fromString(u.characterId); }},
    {"continuedgame", kProgress | kTime | kBadge | kChallenge | kControls,
     [](const UserData& u, const List&) { return JsonValue::fromBool(u.continuedgame); }},
    {"totalScore", kProgress, [](const UserData& u, const List&) { return number(u.totalScore); }},
    {"totalMoney", kProgress | kBadge | kOutfit, [](const UserData& u, const List&) { return number(u.totalMoney); }},
    {"totalLives", kProgress, [](const UserData& u, const List&) { return number(u.totalLives); }},
    {"totalTime", kProgress | kTime, [](const UserData& u, const List&) { return number(u.totalTime); }},
    {"warpCoins", kProgress, [](const UserData& u, const List&) { return number(u.warpCoins); }},
    {"challengesCompleted", kProgress | kChallenge,
     [](const UserData& u, const List&) { return engine::numberRowsToJson(u.challengesCompleted); }},
    {"medalsEarned", kShared, [](const UserData& u, const List&) { return engine::numbersToJson(u.medalsEarned); }},
    {"medalProgress", kShared, [](const UserData&, const List& tallies) { return engine::numbersToJson(tallies); }},
    {"revealedarea", kProgress, [](const UserData& u, const List&) { return JsonValue::fromBool(u.revealedarea); }},
    {"lastarearevealed", kProgress, [](const UserData& u, const List&) { return number(u.lastarearevealed); }},
    {"customersUnlocked", kProgress | kOutfit,
     [](const UserData& u, const List&) { return engine::numbersToJson(u.customersUnlocked); }},
    {"customerOutfits", kProgress | kOutfit,
     [](const UserData& u, const List&) { return engine::numberRowsToJson(u.customerOutfits); }},
    {"lastCustomerUnlocked", kProgress, [](const UserData& u, const List&) { return number(u.lastCustomerUnlocked); }},
    {"enemyKills", kProgress, [](const UserData& u, const List&) { return engine::numbersToJson(u.enemyKills); }},
    {"customersUsed", kProgress, [](const UserData& u, const List&) { return engine::numbersToJson(u.customersUsed); }},
    {"char", kProgress, [](const UserData& u, const List&) { return number(u.whichCharacter); }},
    {"style", kProgress, [](const UserData& u, const List&) { return number(u.style); }},
    {"clicktwitter", kShared, [](const UserData& u, const List&) { return JsonValue::fromBool(u.clicktwitter); }},
    {"clickfacebook", kShared, [](const UserData& u, const List&) { return JsonValue::fromBool(u.clickfacebook); }},
    {"areasUnlocked", kAll, [](const UserData& u, const List&) { return engine::numbersToJson(u.areasUnlocked); }},
    {"highScores", kAll, [](const UserData& u, const List&) { return engine::numbersToJson(u.highScores); }},
    {"bestTimes", kAll, [](const UserData& u, const List&) { return engine::numbersToJson(u.bestTimes); }},
    {"keyCodeLeft", kKeys, [](const UserData& u, const List&) { return number(u.keyCodeLeft); }},
    {"keyCodeRight", kKeys, [](const UserData& u, const List&) { return number(u.keyCodeRight); }},
    {"keyCodeUp", kKeys, [](const UserData& u, const List&) { return number(u.keyCodeUp); }},
    {"keyCodeDown", kKeys, [](const UserData& u, const List&) { return number(u.keyCodeDown); }},
    {"keyCodeJump", kKeys, [](const UserData& u, const List&) { return number(u.keyCodeJump); }},
    {"keyCodeAttack", kKeys, [](const UserData& u, const List&) { return number(u.keyCodeAttack); }},
    {"keyCodeDrop", kKeys, [](const UserData& u, const List&) { return number(u.keyCodeDrop); }},
    {"keyCodePause", kKeys, [](const UserData& u, const List&) { return number(u.keyCodePause); }},
};

}  // namespace

// Loading, saving, deleting and summarising all find a slot through this name, so a changed prefix
// makes them look at different documents. The prefix has been checked by loadConstants when it
// came from the table.
std::string UserData::slotDocumentName(double slotNumber) const { return saveSlotPrefix + numberToString(slotNumber); }

void UserData::useDefaultKeys() {
    // Copies all eight codes, pause included. The defaults must already be loaded, since whatever
    // they hold now becomes the player's keys.
    keyCodeLeft = defaultKeyCodeLeft;
    keyCodeRight = defaultKeyCodeRight;
    keyCodeUp = defaultKeyCodeUp;
    keyCodeDown = defaultKeyCodeDown;
    keyCodeJump = defaultKeyCodeJump;
    keyCodeAttack = defaultKeyCodeAttack;
    keyCodeDrop = defaultKeyCodeDrop;
    keyCodePause = defaultKeyCodePause;
}

// loadConstants reads exactly the keys listed in kUserDataKeys, so a new key belongs in both
// places.
const TableShape UserData::kTableShape{kUserDataKeys};

// Reads the user table in two steps: first the constants and templates, then the live fields as
// copies of them. When the table cannot be loaded it returns false before any field has changed. A
// key that is absent keeps the value its field had.
bool UserData::loadConstants(const std::string& path) {
    JsonValue table;
    if (!loadGameTable(path, table, kTableShape)) return false;

    readConstant(table, "startingLives", startingLives);
    readConstant(table, "scoreTimeMaximum", scoreTimeMaximum);
    readConstant(table, "scoreLostPerMinuteOver", scoreLostPerMinuteOver);
    // The key is matched by its exact text, so this spelling has to stay the same here, in the
    // shape list and in the table.
    readConstant(table, "scorePerChallengeCompeleted", scorePerChallengeCompeleted);
    readConstant(table, "defaultKeyCodeLeft", defaultKeyCodeLeft);
    readConstant(table, "defaultKeyCodeRight", defaultKeyCodeRight);
    readConstant(table, "defaultKeyCodeUp", defaultKeyCodeUp);
    readConstant(table, "defaultKeyCodeDown", defaultKeyCodeDown);
    readConstant(table, "defaultKeyCodeJump", defaultKeyCodeJump);
    readConstant(table, "defaultKeyCodeAttack", defaultKeyCodeAttack);
    readConstant(table, "defaultKeyCodeDrop", defaultKeyCodeDrop);
    readConstant(table, "defaultKeyCodePause", defaultKeyCodePause);
    readList(table, "timeBonusMinimums", timeBonusMinimums);
    // The lists from here on go to templates, not to the live fields, because play changes the
    // live ones and newGame needs the starting values again.
    readList(table, "areasUnlocked", areasUnlockedTemplate);
    readList(table, "highScores", highScoresTemplate);
    readList(table, "bestTimes", bestTimesTemplate);
    readList(table, "customersUnlocked", customersUnlockedTemplate);
    readList(table, "customersUsed", customersUsedTemplate);
    readList(table, "enemyKills", enemyKillsTemplate);
    readRows(table, "challengesCompleted", challengesCompletedTemplate);
    readRows(table, "customerOutfits", customerOutfitsTemplate);
    if (const JsonValue* names = table.find("trainingFlagNames")) {
        // Cleared first so that loading twice does not double the names. An entry that is not text
        // is kept as an empty name, which holds the later names at their positions; the number of
        // names also sets the length of trainingflags.
        trainingFlagNames.clear();
        if (names->type == JsonType::Array)
            for (const JsonValue& flagName : names->items) trainingFlagNames.push_back(textOf(&flagName));
    }
    if (const JsonValue* prefix = table.find("saveSlotPrefix")) {
        saveSlotPrefix = textOf(prefix);
        // The check comes before any slot name can be built from the new prefix.
        if (!isSafePrefix(saveSlotPrefix)) {
            SDL_Log("Save slot prefix refused (only letters, digits, '_' and '-'); using %s", kDefaultSlotPrefix);
            saveSlotPrefix = kDefaultSlotPrefix;
        }
    }
    // save stamps this text into the document on every call; readSlot does not look at it.
    if (const JsonValue* slotVersion = table.find("saveSlotVersion")) version = textOf(slotVersion);

    // These are copies, so later changes to the live lists leave the templates as they were read.
    // Unlike newGame, which zeroes several of these lists, this takes over the table's values too.
    areasUnlocked = areasUnlockedTemplate;
    highScores = highScoresTemplate;
    bestTimes = bestTimesTemplate;
    customersUnlocked = customersUnlockedTemplate;
    customersUsed = customersUsedTemplate;
    enemyKills = enemyKillsTemplate;
    challengesCompleted = challengesCompletedTemplate;
    customerOutfits = customerOutfitsTemplate;
    useDefaultKeys();
    totalLives = startingLives;
    resetLevelStats();
    return true;
}

// Makes a slot the current one, creating it when it holds no game yet. Everything that belongs to
// the previous slot, from the tallies to the checkpoint, is reset or replaced on the way.
void UserData::loadSlot(double slotNumber) {
    slot = slotNumber;
    whichCharacter = 0;
    style = 1;
    // The challenge records outlive a change of slot, so the old slot's tallies are cleared before
    // the new slot's are put in.
    if (auto* records = challenges()) records->resetAllTallies();
    saveFile = std::make_unique<engine::SaveFile>(slotDocumentName(slotNumber));
    // The player name is the mark of a used slot. newGame stores one at once, so a slot created
    // here is found as an existing one next time.
    if (!saveFile->getBool("playerName")) {
        newGame(slotNumber, "Marty", "dumokesto");
    } else {
        SDL_Log("Load from Existing Slot %s", numberToString(slotNumber).c_str());
        readSlot(*saveFile);
        // Has to follow readSlot, which fills medalProgress from the document.
        if (auto* records = challenges()) records->setBadgeTallies(medalProgress);
        // Set outright and not taken from the document, although save stores a value under this
        // key; newGame sets it to false.
        continuedgame = true;
    }
    resetLevelStats();
    // A checkpoint taken in the slot played before must not carry over into this one.
    if (root && root->dataManager) root->dataManager->clearCheckpoint();
}

// Fills the fields from an opened document. Keys that a document may lack go through a check and a
// fallback, some of which come from the templates and constants, so loadConstants must have run.
// The caller still has to pass medalProgress on to the challenge records.
void UserData::readSlot(const engine::SaveFile& document) {
    // A number read only when the stored value is truthy, else `otherwise`.
    const auto truthyNumber = [&](const char* key, double otherwise) {
        // A stored 0 is treated like a missing key. That makes no difference where the fallback is
        // 0, but a warpCoins of 0 is read back as 1.
        return document.getBool(key) ? jsonToNumber(document.find(key)) : otherwise;
    };
    playerName = textOf(document.find("playerName"));
    // The key "whichCharacter" holds the character's text id, while the field whichCharacter is a
    // number stored under "char". Swapping the two would break existing slots.
    characterId = textOf(document.find("whichCharacter"));
    totalScore = jsonToNumber(document.find("totalScore"));
    totalMoney = jsonToNumber(document.find("totalMoney"));
    totalLives = jsonToNumber(document.find("totalLives"));
    totalTime = truthyNumber("totalTime", 0);
    warpCoins = truthyNumber("warpCoins", 1);
    challengesCompleted = jsonToNumberRows(document.find("challengesCompleted"));
    medalsEarned = jsonToNumbers(document.find("medalsEarned"));
    medalProgress = document.getBool("medalProgress") ? jsonToNumbers(document.find("medalProgress")) : List();
    revealedarea = document.getBool("revealedarea");
    customersUnlocked = jsonToNumbers(document.find("customersUnlocked"));
    customerOutfits = jsonToNumberRows(document.find("customerOutfits"));
    lastCustomerUnlocked = jsonToNumber(document.find("lastCustomerUnlocked"));
    // Without stored counts the list still gets its full length, one zero for each of the 44
    // types.
    enemyKills = document.getBool("enemyKills") ? jsonToNumbers(document.find("enemyKills")) : List(kEnemyTypes, 0.0);
    customersUsed =
        document.getBool("customersUsed") ? jsonToNumbers(document.find("customersUsed")) : customersUsedTemplate;
    whichCharacter = truthyNumber("char", 0);
    // A customer the roster does not have would leave the player without one.
    if (root && root->customers && !root->customers->getCustomer(whichCharacter)) whichCharacter = 0;
    style = truthyNumber("style", 1);
    clicktwitter = document.getBool("clicktwitter");
    clickfacebook = document.getBool("clickfacebook");
    areasUnlocked = jsonToNumbers(document.find("areasUnlocked"));
    highScores = jsonToNumbers(document.find("highScores"));
    // The fallback is as long as the template, so each area has an entry, but it holds zeros and
    // not the template's times.
    bestTimes =
        document.getBool("bestTimes") ? jsonToNumbers(document.find("bestTimes")) : List(bestTimesTemplate.size(), 0.0);
    if (document.getBool("lastarearevealed")) {
        lastarearevealed = jsonToNumber(document.find("lastarearevealed"));
    } else {
        // Without a usable stored value, the highest unlocked area is taken. The scan runs down
        // from index 9 and stops at the first 1: with areas 0, 1 and 4 unlocked it gives 4.
        for (int area = 9; area >= 0; --area)
            if (numberAt(areasUnlocked, area) == 1) {
                lastarearevealed = area;
                break;
            }
    }
    // keyCodeLeft stands for the whole group: when it is set, the other six codes are read without
    // a check of their own, and when it is not, all of them take their defaults.
    if (document.getBool("keyCodeLeft")) {
        keyCodeLeft = jsonToNumber(document.find("keyCodeLeft"));
        keyCodeRight = jsonToNumber(document.find("keyCodeRight"));
        keyCodeUp = jsonToNumber(document.find("keyCodeUp"));
        keyCodeDown = jsonToNumber(document.find("keyCodeDown"));
        keyCodeJump = jsonToNumber(document.find("keyCodeJump"));
        keyCodeAttack = jsonToNumber(document.find("keyCodeAttack"));
        keyCodeDrop = jsonToNumber(document.find("keyCodeDrop"));
    } else {
        useDefaultKeys();  // pause is read on its own below
    }
    // Checked separately, so a document that has the movement keys but no pause key keeps the
    // player's keys and gets the default pause.
    keyCodePause = truthyNumber("keyCodePause", defaultKeyCodePause);
    trainingflags = document.getBool("trainingflags") ? jsonToNumbers(document.find("trainingflags")) : List();
    // Only ever lengthens the list. With 5 stored flags and 7 names, two zeros are added at the
    // end, so new names belong at the end of the table's list, or stored flags would shift to
    // other names.
    if (trainingflags.size() < trainingFlagNames.size()) trainingflags.resize(trainingFlagNames.size(), 0.0);
    // Only a negative count is replaced; a stored 0 stays 0.
    if (totalLives < 0) totalLives = startingLives;
}

// Puts each field of a slot at its starting value and stores the result, replacing the progress
// the slot's document held. loadSlot calls it for a slot without a player name.
void UserData::newGame(double slotNumber, const std::string& name, const std::string& character) {
    if (auto* records = challenges()) records->resetAllTallies();
    continuedgame = false;
    slot = slotNumber;
    // The new slot's document is open before anything can save: a badge
    // earned while the game is set up must not land in the previous slot.
    saveFile = std::make_unique<engine::SaveFile>(slotDocumentName(slotNumber));

    // Only "rita" gives customer 1; any other id starts as customer 0.
    whichCharacter = character == "rita" ? 1 : 0;
    style = 1;
    totalScore = 0;
    totalMoney = 0;
    totalLives = startingLives;
    totalTime = 0;
    // The same value readSlot falls back to when the document has no warp coins.
    warpCoins = 1;
    playerName = name;
    characterId = character;
    lastCustomerUnlocked = 0;

    // These three lists take the template's contents as well as its size.
    customersUnlocked = customersUnlockedTemplate;
    customerOutfits = customerOutfitsTemplate;
    challengesCompleted = challengesCompletedTemplate;
    // From here on the template gives only the length and the entries start at 0. With a template
    // of ten areas, areasUnlocked becomes ten zeros, and the first is then set to 1 below.
    customersUsed.assign(customersUsedTemplate.size(), 0.0);
    enemyKills.assign(enemyKillsTemplate.size(), 0.0);
    areasUnlocked.assign(areasUnlockedTemplate.size(), 0.0);
    highScores.assign(highScoresTemplate.size(), 0.0);
    bestTimes.assign(bestTimesTemplate.size(), 0.0);
    // Must come after whichCharacter is chosen and after the lists are zeroed, or the marks for
    // the starting customer and area would be wrong or wiped.
    setNumberAt(customersUsed, whichCharacter, 1);
    setNumberAt(areasUnlocked, 0, 1);

    revealedarea = false;
    lastarearevealed = 0;
    medalsEarned.clear();
    medalProgress.clear();
    // Runs after the lists and medals have been reset and before the save, so that it starts from
    // the new game's state and anything it changes is in the first stored document.
    refreshUnlocks();

    clicktwitter = false;
    clickfacebook = false;
    trainingflags.assign(trainingFlagNames.size(), 0.0);
    useDefaultKeys();

    // "all" is the one category that every entry of kSaveKeys carries, so the document starts out
    // complete and later saves can write just their part.
    save("all");
    resetLevelStats();
    if (root && root->dataManager) root->dataManager->clearCheckpoint();
}

// Writes the keys of one category from the fields into the open document and stores it. A failure
// is logged and remembered, not reported to the caller, so play goes on.
void UserData::save(const std::string& category) {
    const Uint64 start = SDL_GetTicks();
    if (!saveFile) {
        SDL_Log("Saved data was missing for this save.  Generating a new one.");
        // Reached when nothing has opened a document yet; the current slot number decides which
        // one is used.
        saveFile = std::make_unique<engine::SaveFile>(slotDocumentName(slot));
    }
    const auto* records = challenges();
    // The live tallies belong to the challenge records. Without records, the tallies last read are
    // written back, so that the save does not lose them.
    const List tallies = records ? records->getBadgeTallies() : medalProgress;
    const unsigned bits = categoryBits(category);
    for (const SaveKey& entry : kSaveKeys)
        if (entry.categories & bits) saveFile->set(entry.key, entry.value(*this, tallies));
    // Written outside the table's filter, so every category stores both, even an unknown one.
    saveFile->set("version", JsonValue::fromString(version));
    saveFile->set("trainingflags", engine::numbersToJson(trainingflags));
    if (saveFile->save()) {
        SDL_Log("Saved.");
    } else {
        // The error text is fetched before the next SDL call, which could replace it.
        failedSaves.emplace_back(SDL_GetError());
        SDL_Log("Error saving to Save Slot, may be disabled from saving.");
    }
    // SDL_GetTicks counts milliseconds. The cast is there because Uint64 is not the same type as
    // unsigned long long on every platform, and %llu needs that one.
    SDL_Log("Saving (%s): %llu ms.", category.c_str(), static_cast<unsigned long long>(SDL_GetTicks() - start));
}

void UserData::deleteSlot(double slotNumber) {
    // A separate document object is used, so the fields in memory and the open saveFile are not
    // changed, even when the slot is the current one.
    engine::SaveFile document(slotDocumentName(slotNumber));
    document.erase();
}

// Builds the summary straight from the slot's document without loading it, so the current game is
// untouched. A slot without a player name gives nullptr, by the same test loadSlot uses.
std::unique_ptr<SlotSummary> UserData::describeSlot(double slotNumber) const {
    const engine::SaveFile document(slotDocumentName(slotNumber));
    if (!document.getBool("playerName")) return nullptr;
    auto summary = std::make_unique<SlotSummary>();
    summary->playerName = textOf(document.find("playerName"));
    summary->totalMoney = jsonToNumber(document.find("totalMoney"));
    summary->warpCoins = jsonToNumber(document.find("warpCoins"));
    const List unlocked = jsonToNumbers(document.find("customersUnlocked"));
    // Only entries that are exactly 1 count as unlocked.
    summary->unlockedCount = double(std::count(unlocked.begin(), unlocked.end(), 1.0));
    // These fallbacks match those of readSlot, so the summary shows the same character, style and
    // time that loading would start from.
    summary->character = document.getBool("char") ? jsonToNumber(document.find("char")) : 0;
    summary->style = document.getBool("style") ? jsonToNumber(document.find("style")) : 1;
    summary->totalTime = document.getBool("totalTime") ? jsonToNumber(document.find("totalTime")) : 0;

    const List scores = jsonToNumbers(document.find("highScores"));
    const List medals = jsonToNumbers(document.find("medalsEarned"));
    // Worked out from the area scores and the badge rewards; the stored totalScore is not used.
    summary->totalScore = sum(scores) + badgeRewards(medals);

    const double areas = double(scores.size());
    // An area counts as done once its best score is above 0.
    const double areasScored = double(std::count_if(scores.begin(), scores.end(), [](double s) { return s > 0; }));
    double challengeSum = 0;
    for (const List& row : jsonToNumberRows(document.find("challengesCompleted"))) challengeSum += sum(row);
    // Capped so that the challenge share cannot pass its 30 points: a sum of 52 counts as 49.
    const double challengesShown = std::min(challengeSum, 49.0);
    const auto* records = challenges();
    const double badgeCount = records ? double(records->badges.size()) : 0;
    const double badgesEarned = double(std::count(medals.begin(), medals.end(), 1.0));
    double outfitEntries = 0;
    double outfitsOwned = 0;
    const NumberRows outfits = jsonToNumberRows(document.find("customerOutfits"));
    for (size_t customer = 0; customer < outfits.size(); ++customer) {
        // Every outfit entry adds to the total, but only those of unlocked customers count as
        // owned. Outfits set for a customer still locked therefore do not raise the percentage.
        outfitEntries += double(outfits[customer].size());
        if (numberAt(unlocked, double(customer)) == 1) outfitsOwned += sum(outfits[customer]);
    }
    // Without challenge records there are no badges to divide by, and the share is 0.
    const double badgeShare = badgeCount > 0 ? badgesEarned / badgeCount * 30 : 0;
    // Areas, challenges and badges give up to 30 points each and outfits up to 10. With 5 of 10
    // areas, 49 challenges, 12 of 40 badges and 20 of 80 outfits this is 15 + 30 + 9 + 2.5 = 56.5,
    // rounded down to 56.
    summary->percent = numberToString(std::floor(areasScored / areas * 30 + challengesShown / 49 * 30 + badgeShare +
                                                 outfitsOwned / outfitEntries * 10));
    SDL_Log("Slot %s: Areas: %s/%s. Challenges: %s/%s. Badges: %s/%s. Outfits: %s/%s. ",
            numberToString(slotNumber).c_str(), numberToString(areasScored).c_str(), numberToString(areas).c_str(),
            numberToString(challengesShown).c_str(), numberToString(49).c_str(), numberToString(badgesEarned).c_str(),
            numberToString(badgeCount).c_str(), numberToString(outfitsOwned).c_str(),
            numberToString(outfitEntries).c_str());
    return summary;
}

}  // namespace dumoGame::data
