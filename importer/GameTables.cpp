/*
 * Writes the field values of the game's classes as JSON files, one file per entry of gameTables().
 * For each class, classStaticsJson() takes the evaluated fields from the bytecode blocks and
 * writeJsonValue() turns them into text; wrapperJson() puts several such objects under their names
 * in one file. What was left out is added up through the leftOut references and returned by the
 * writeGameTables() that takes blocks. The overloads that take a SwfIndex parse the blocks on each
 * call, so code that already has them parsed should pass those.
 */
#include "GameTables.h"

#include <charconv>
#include <cmath>

#include <SDL3/SDL.h>

#include "JsonWriting.h"

namespace swfimport {

// The size is part of the type: one name too many does not compile, while one too few leaves an
// empty name at the end, which addMembers() would still turn into a member. Change the count
// together with the list.
const std::array<std::string_view, 50> effectClassNames = {
    "BBQBitEffect", "BeakerGlassEffect", "BlueberryBitEffect", "BlueberrySplatEffect", "BossEscapeEffect",
    "BossPropellerEffect", "CageBackBarsEffect", "CageCustomerEffect", "CageFrontBarsEffect", "CageSpinnerEffect",
    "CheeseBitEffect", "CheeseSplatEffect", "ChiliBitEffect", "ChiliSplatEffect", "CookieBitEffect",
    "CrackerBreakEffect", "DizzyEffect", "DoorFrontEffect", "DustEffect", "EndPortalEffect", "ExplosionEffect",
    "FeatherEffect", "FoodiniBalloonEffect", "FoodiniGlideEffect", "ItemBalloonEffect", "ItemCoinEffect",
    "ItemDaisyEffect", "ItemFizzoCanEffect", "ItemGlowEffect", "ItemGoldHelmetEffect", "ItemGummyWormEffect",
    "ItemHeartEffect", "ItemDumoCoinEffect", "ItemRadishCoinEffect", "ItemSargeCoinEffect", "LaughEffect",
    "PlayerCheckpointEffect", "PlayerStunSparkleEffect", "RadishDirtEffect", "RainbowBitEffect", "RomanSparkEffect",
    "RomanTrailEffect", "SauceBitEffect", "SauceSplatEffect", "SmokeRingEffect", "StarEffect", "StarburstEffect",
    "StuckCheeseEffect", "WarpCoinEffect", "ZillaPartsEffect",
};

const std::array<std::string_view, 19> bulletClassNames = {
    "Banana", "Basketball", "Beaker", "BeakerBlob", "BlueberryShot", "CheeseBullet", "ChiliCan", "Cookie", "DogToy",
    "GiantPepper", "GummyOnion", "PepperBomb", "RocketBBQ", "RocketMustard", "RomanCandle", "SargePepper",
    "SauceBullet", "ShroomArrow", "DadireStar",
};

namespace {

constexpr int kEnemyClasses = 39;

// One table file: a single class object, or a wrapper of named class objects.
struct GameTable {
    const char* file;
    bool wrapper;
    // A table that is no wrapper has one member, whose class object is the whole file; its name is
    // empty and is not written.
    std::vector<TableMember> members;
};

// "Enemy", then "Enemy1" to "Enemy39".
std::vector<TableMember> enemyMembers() {
    // The base class lives in a different package from the numbered ones, so it is added outside
    // the loop.
    std::vector<TableMember> members{{"Enemy", "dumoGame.models", "Enemy"}};
    for (int i = 1; i <= kEnemyClasses; ++i) {
        const std::string name = "Enemy" + std::to_string(i);
        members.push_back({name, "dumoGame.models.enemies", name});
    }
    return members;
}

template <size_t N>
void addMembers(std::vector<TableMember>& members, const std::array<std::string_view, N>& names,
                const std::string& package) {
    for (std::string_view name : names) members.push_back({std::string(name), package, std::string(name)});
}

std::vector<GameTable> gameTables() {
    std::vector<TableMember> effects;
    addMembers(effects, effectClassNames, "dumoGame.models.effects");
    std::vector<TableMember> bullets{{"Bullet", "dumoGame.models", "Bullet"}};
    addMembers(bullets, bulletClassNames, "dumoGame.models.bullets");
    return {
        {"datamanager.json", false, {{"", "dumoGame.data", "DataManager"}}},
        {"customerchar.json", false, {{"", "dumoGame.models.characters", "CustomerChar"}}},
        {"enemies.json", true, enemyMembers()},
        {"challenges.json", false, {{"", "dumoGame.managers", "ChallengeManager"}}},
        {"userdata.json", false, {{"", "dumoGame.data", "UserData"}}},
        {"objects.json", true, {{"GameObject", "dumoGame.models", "GameObject"}}},
        {"items.json", true,
         {{"ItemManager", "dumoGame.managers", "ItemManager"}, {"GameItem", "dumoGame.models", "GameItem"}}},
        {"effects.json", true, std::move(effects)},
        {"bullets.json", true, std::move(bullets)},
    };
}

// Whole numbers are written without fraction or exponent, so 25.0 becomes 25. The rest get 17
// significant digits, enough to read back the same double, so 0.1 becomes 0.10000000000000001.
// Minus zero passes the integer test and loses its sign.
void writeNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no form for them; the readers take their defaults
        return;
    }
    // The longest forms, a sign with 19 digits or a sign and 17 digits with a point and a
    // three-digit exponent, stay below 32 characters, so the error code of to_chars needs no
    // check.
    char buffer[32];
    std::to_chars_result written;
    // -2^63 <= value < 2^63: the conversion to a 64-bit integer is defined.
    if (value >= -9223372036854775808.0 && value < 9223372036854775808.0 &&
        double(static_cast<long long>(value)) == value)
        written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else
        written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, written.ptr);
}

// Every table file ends with a line feed; a failed save leaves the readers to their defaults.
void saveTable(const std::string& path, std::string text) {
    text += '\n';
    SDL_SaveFile(path.c_str(), text.data(), text.size());
}

}  // namespace

// Calls itself for each element and member, so stack use follows the nesting of the value;
// StaticEvaluator keeps no array or object nested deeper than 48.
void writeJsonValue(std::string& out, const AbcValue& value) {
    switch (value.kind) {
    case AbcValue::Number:
        writeNumber(out, value.number);
        return;
    case AbcValue::String:
        out += jsonQuote(value.text);
        return;
    case AbcValue::Array:
        out += '[';
        for (size_t i = 0; i < value.items.size(); ++i) {
            if (i > 0) out += ',';
            writeJsonValue(out, value.items[i]);
        }
        out += ']';
        return;
    case AbcValue::Object:
        out += '{';
        for (size_t i = 0; i < value.members.size(); ++i) {
            if (i > 0) out += ',';
            out += jsonQuote(value.members[i].first);
            out += ':';
            writeJsonValue(out, value.members[i].second);
        }
        out += '}';
        return;
    // Null values end here whatever their text holds, so a class reference kept inside an array
    // comes out as a plain null.
    default:
        out += "null";
        return;
    }
}

// Uses the first block that yields a field for the class; later blocks are neither read nor merged
// in. A class found in no block gives an empty object, not an error.
std::string classStaticsJson(const std::vector<Abc>& blocks, const std::string& package, const std::string& className,
                             size_t& leftOut) {
    Abc::Statics statics;
    for (const Abc& abc : blocks) {
        size_t blockLeftOut = 0;
        statics = abc.classStatics(package, className, blockLeftOut);
        if (statics.empty()) continue;
        // Only the block that is used counts; the figures of blocks that gave no fields are
        // dropped.
        leftOut += blockLeftOut;
        break;
    }
    std::string out = "{\n";
    bool first = true;
    for (const auto& [name, value] : statics) {
        // A null field is left out of the object altogether, while a null inside an array is
        // written, since it holds a position there. The skipped field may be the leading one,
        // which is why commas depend on a flag and not on an index.
        if (value.kind == AbcValue::Null) continue;
        if (!first) out += ",\n";
        first = false;
        out += jsonQuote(name);
        out += ": ";
        writeJsonValue(out, value);
    }
    out += "\n}";
    return out;
}

std::string classStaticsJson(const SwfIndex& index, const std::string& package, const std::string& className) {
    size_t leftOut = 0;
    return classStaticsJson(parseBlocks(index.abcTags), package, className, leftOut);
}

// A member whose class is in no block keeps its name with an empty object, so the file has an
// entry for every member asked for.
std::string wrapperJson(const std::vector<Abc>& blocks, const std::vector<TableMember>& members, size_t& leftOut) {
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ',';
        out += '\n';
        out += jsonQuote(members[i].name);
        out += ": ";
        out += classStaticsJson(blocks, members[i].package, members[i].className, leftOut);
    }
    out += "\n}";
    return out;
}

void writeClassJson(const std::vector<Abc>& blocks, const std::string& package, const std::string& className,
                    const std::string& path, size_t& leftOut) {
    saveTable(path, classStaticsJson(blocks, package, className, leftOut));
}

void writeWrapperJson(const std::vector<Abc>& blocks, const std::vector<TableMember>& members,
                      const std::string& path, size_t& leftOut) {
    saveTable(path, wrapperJson(blocks, members, leftOut));
}

void writeEnemiesJson(const SwfIndex& index, const std::string& path) {
    size_t leftOut = 0;
    writeWrapperJson(parseBlocks(index.abcTags), enemyMembers(), path, leftOut);
}

std::vector<std::string> gameTableNames() {
    std::vector<std::string> names;
    for (const GameTable& table : gameTables()) names.emplace_back(table.file);
    return names;
}

size_t writeGameTables(const std::vector<Abc>& blocks, const std::string& folder) {
    size_t leftOut = 0;
    for (const GameTable& table : gameTables()) {
        const std::string path = folder + "/" + table.file;
        // Each table that is no wrapper is listed with exactly one member, which is what makes
        // members[0] valid.
        if (table.wrapper) writeWrapperJson(blocks, table.members, path, leftOut);
        else writeClassJson(blocks, table.members[0].package, table.members[0].className, path, leftOut);
    }
    return leftOut;
}

// Parses the blocks once for all the tables and drops the count of what was left out.
void writeGameTables(const SwfIndex& index, const std::string& folder) { writeGameTables(parseBlocks(index.abcTags), folder); }

}  // namespace swfimport
