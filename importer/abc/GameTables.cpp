/*
 * Turns the static fields of a fixed list of game classes into JSON table files. A built-in list
 * pairs each file with the classes it holds; for each class the parsed blocks are searched in
 * order, the evaluated fields become text, and the text is saved with a closing line feed. Values
 * are written recursively, so arrays and objects may nest. The writers that take a budget pass the
 * same one on from class to class and table to table, so classes handled early can use up what
 * later ones need. The overloads that take an index parse its tags on each call and start a fresh
 * budget.
 */
#include "GameTables.h"

#include <charconv>
#include <cmath>

#include <SDL3/SDL.h>

#include "JsonWriting.h"

namespace swfimport {

// The order here is the order of the members in the written file, and each name serves as both the
// JSON key and the class name.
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
    // False means that members holds exactly one entry, whose class object is the whole file; its
    // name is left empty because it is never written.
    bool wrapper;
    std::vector<TableMember> members;
};

// "Enemy", then "Enemy1" to "Enemy39".
std::vector<TableMember> enemyMembers() {
    std::vector<TableMember> members{{"Enemy", "dumoGame.models", "Enemy"}};
    for (int i = 1; i <= kEnemyClasses; ++i) {
        const std::string name = "Enemy" + std::to_string(i);
        members.push_back({name, "dumoGame.models.enemies", name});
    }
    return members;
}

// Appends to what the list already holds, so a base class put in beforehand, such as "Bullet",
// stays first. N is deduced, which lets one function take both name arrays.
template <size_t N>
void addMembers(std::vector<TableMember>& members, const std::array<std::string_view, N>& names,
                const std::string& package) {
    for (std::string_view name : names) members.push_back({std::string(name), package, std::string(name)});
}

// The order of this list decides both the order in which files are written and the order in which
// the tables draw on the shared budget.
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

// Writes 3.0 as 3 and 2.5 as 2.5, while 0.1 becomes 0.10000000000000001 because 17 digits are
// enough to read the same double back. Negative zero equals its integer conversion and so comes
// out as 0.
void writeNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no form for them; the readers take their defaults
        return;
    }
    // Large enough for both forms: a 64-bit integer takes at most 20 characters, and a double with
    // 17 digits, sign, point and exponent at most 24. That is why the conversion's error code is
    // not looked at.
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

// Every table file ends with a line feed.
bool saveTable(const std::string& path, std::string text, WriteRoom* room) {
    text += '\n';
    return saveFile(path, text.data(), text.size(), room);
}

}  // namespace

// Kinds without a JSON form become null rather than being dropped, so array elements keep their
// positions and object keys stay present. The recursion has no depth limit of its own; it goes as
// deep as the value is nested.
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
    default:
        out += "null";
        return;
    }
}

std::string classStaticsJson(const std::vector<Abc>& blocks, const std::string& package, const std::string& className,
                             size_t& leftOut, BytecodeBudget& budget) {
    Abc::Statics statics;
    for (const Abc& abc : blocks) {
        size_t blockLeftOut = 0;
        // The budget's counter is the only sign that evaluation was refused, so it is compared
        // before and after the call. Empty statics alone would look like a class this block does
        // not have, and the search would go on.
        const size_t notEvaluated = budget.classesNotEvaluated;
        statics = abc.classStatics(package, className, blockLeftOut, budget);
        // Once the budget is spent, no later block would be evaluated either.
        if (budget.classesNotEvaluated != notEvaluated) break;
        if (statics.empty()) continue;
        // Only the block whose fields are written adds to the caller's count; blocks passed over
        // add nothing.
        leftOut += blockLeftOut;
        break;
    }
    std::string out = "{\n";
    // A flag rather than an index decides on the comma, because fields may be skipped: if the
    // first field is null, the second must still be written without a comma before it.
    bool first = true;
    for (const auto& [name, value] : statics) {
        // Null is left out only at this level, so that the key is missing. A null inside an array
        // or object is still written, and so is a NaN or infinite number, as null.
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
    BytecodeBudget budget;
    return classStaticsJson(parseBlocks(index.abcTags), package, className, leftOut, budget);
}

// Each member keeps its key even when its class yields no fields; its value is then an empty
// object. After the budget runs out, the remaining members come out that way too.
std::string wrapperJson(const std::vector<Abc>& blocks, const std::vector<TableMember>& members, size_t& leftOut,
                        BytecodeBudget& budget) {
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ',';
        out += '\n';
        out += jsonQuote(members[i].name);
        out += ": ";
        out += classStaticsJson(blocks, members[i].package, members[i].className, leftOut, budget);
    }
    out += "\n}";
    return out;
}

bool writeClassJson(const std::vector<Abc>& blocks, const std::string& package, const std::string& className,
                    const std::string& path, size_t& leftOut, BytecodeBudget& budget, WriteRoom* room) {
    return saveTable(path, classStaticsJson(blocks, package, className, leftOut, budget), room);
}

bool writeWrapperJson(const std::vector<Abc>& blocks, const std::vector<TableMember>& members,
                      const std::string& path, size_t& leftOut, BytecodeBudget& budget, WriteRoom* room) {
    return saveTable(path, wrapperJson(blocks, members, leftOut, budget), room);
}

void writeEnemiesJson(const SwfIndex& index, const std::string& path) {
    size_t leftOut = 0;
    BytecodeBudget budget;
    writeWrapperJson(parseBlocks(index.abcTags), enemyMembers(), path, leftOut, budget, nullptr);
}

// Taken from the same list that drives the writing, so names and order cannot drift apart.
std::vector<std::string> gameTableNames() {
    std::vector<std::string> names;
    for (const GameTable& table : gameTables()) names.emplace_back(table.file);
    return names;
}

// Tables saved before a failure stay in the folder. The error text is set only on failure, and
// SDL's message is read right after the failed save, before another SDL call could replace it.
bool writeGameTables(const std::vector<Abc>& blocks, const std::string& folder, BytecodeBudget& budget,
                     WriteRoom* room, size_t& leftOut, std::string& error) {
    for (const GameTable& table : gameTables()) {
        const std::string path = folder + "/" + table.file;
        const bool saved =
            table.wrapper
                ? writeWrapperJson(blocks, table.members, path, leftOut, budget, room)
                : writeClassJson(blocks, table.members[0].package, table.members[0].className, path, leftOut, budget,
                                 room);
        if (!saved) {
            error = std::string("cannot write ") + table.file + ": " + SDL_GetError();
            return false;
        }
    }
    return true;
}

void writeGameTables(const SwfIndex& index, const std::string& folder) {
    BytecodeBudget budget;
    size_t leftOut = 0;
    std::string error;
    writeGameTables(parseBlocks(index.abcTags), folder, budget, nullptr, leftOut, error);
}

}  // namespace swfimport
