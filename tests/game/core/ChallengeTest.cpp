/*
 * Checks how a challenge record is filled from JSON options and how it decides whether a kill
 * counts towards it. The setup tests send a type and a JSON text through one helper, which parses
 * the text, runs setup and hands back the finished record for its fields to be compared. They
 * cover the members that belong to a type, those common to the types, and the defaults left when a
 * member is missing or of the wrong kind. The matching tests mostly set the filter fields directly
 * and ask appliesTo about one kill at a time.
 */
#include "Challenge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Json.h"
#include "LogCapture.h"

using dumoGame::data::Challenge;
using engine::JsonValue;

namespace {

// A text that does not parse is reported but does not stop the test, because the fatal ASSERT
// macros cannot be used in a function that returns a value. The value is then returned as the
// parser left it.
JsonValue parsed(const std::string& text) {
    JsonValue value;
    EXPECT_TRUE(engine::parseJson(text, value)) << text;
    return value;
}

// The parsed options live only as long as this call, while the record is returned and outlives
// them. Setup must therefore copy what it needs, and the record must not keep the pointer it was
// given.
Challenge made(double world, double number, const std::string& type, const std::string& options) {
    const JsonValue args = parsed(options);
    Challenge record;
    record.setup(world, number, type, &args);
    return record;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(ChallengeSetup, ReadsEachTypesOwnMembersAndTheCommonOnes) {
    const struct {
        const char* name;
        std::string type;
        std::string options;
        // Each case brings its own assertions, so it can look at just the fields its options are
        // meant to touch. What all cases share is checked in the loop below the table.
        std::function<void(const Challenge&)> check;
    } cases[] = {
        {"tagged reads its tag and target", "tagged", R"({"tagName":"warpCoin","targetAmount":3,"whichWeapon":"x"})",
         [](const Challenge& c) {
             EXPECT_EQ(c.tagName, "warpCoin");
             EXPECT_EQ(c.targetAmount, 3);
             EXPECT_EQ(c.whichWeapon, "any");  // not a member of this type
         }},
        {"enemytally reads its filters", "enemytally",
         R"({"whichWeapon":"spatula","weaponType":"swing1","enemyType":12,"enemyWeapon":"fork",
             "enemyWeaponType":"melee","enemyHeadType":"helmet","enemyCategory":"onion","targetAmount":5})",
         [](const Challenge& c) {
             EXPECT_EQ(c.whichWeapon, "spatula");
             EXPECT_EQ(c.weaponType, "swing1");
             EXPECT_EQ(c.enemyType, 12);
             EXPECT_EQ(c.enemyWeapon, "fork");
             EXPECT_EQ(c.enemyWeaponType, "melee");
             // Two member names feed this one field, enemyHeadType and enemyHeadName. The next
             // case gives both and shows which one is kept.
             EXPECT_EQ(c.enemyHead, "helmet");
             EXPECT_EQ(c.enemyCategory, "onion");
             EXPECT_EQ(c.targetAmount, 5);
         }},
        {"enemyHeadName wins over enemyHeadType", "enemytally",
         R"({"enemyHeadType":"type","enemyHeadName":"name","targetAmount":1})",
         [](const Challenge& c) { EXPECT_EQ(c.enemyHead, "name"); }},
        {"enemyjuggle reads its juggle members and no target", "enemyjuggle",
         R"({"juggleTimesHit":4,"juggleStartingWeapon":"bat","juggleWeaponsAmount":2,
             "juggleWeapons":["a","b"],"includeStartingWeapon":true,"targetAmount":9})",
         [](const Challenge& c) {
             EXPECT_EQ(c.juggleTimesHit, 4);
             EXPECT_EQ(c.juggleStartingWeapon, "bat");
             EXPECT_EQ(c.juggleWeaponsAmount, 2);
             EXPECT_EQ(c.juggleWeapons, (Strings{"a", "b"}));
             EXPECT_TRUE(c.includeStartingWeapon);
             // The 9 in the options is ignored, as this type counts hits through juggleTimesHit
             // instead.
             EXPECT_EQ(c.targetAmount, 0);
         }},
        {"an empty juggleWeapons array empties the list", "enemyjuggle", R"({"juggleTimesHit":1,"juggleWeapons":[]})",
         [](const Challenge& c) { EXPECT_TRUE(c.juggleWeapons.empty()); }},
        {"a juggleWeapons that is not an array empties the list", "enemyjuggle",
         R"({"juggleTimesHit":1,"juggleWeapons":"a"})",
         [](const Challenge& c) { EXPECT_TRUE(c.juggleWeapons.empty()); }},
        {"mastery reads its weapon type and target", "mastery", R"({"weaponType":"toss","targetAmount":7})",
         [](const Challenge& c) {
             EXPECT_EQ(c.weaponType, "toss");
             EXPECT_EQ(c.targetAmount, 7);
         }},
        {"custom without upgradeType gets none", "custom", R"({"tagName":"noKills","targetAmount":2})",
         [](const Challenge& c) {
             EXPECT_EQ(c.tagName, "noKills");
             EXPECT_EQ(c.targetAmount, 2);
             EXPECT_EQ(c.upgradeType, "none");
             // This type does not read skillNeeded, so the field keeps the "none" of a new record.
             EXPECT_EQ(c.skillNeeded, "none");
         }},
        {"custom keeps a given upgradeType", "custom", R"({"upgradeType":"glide"})",
         [](const Challenge& c) { EXPECT_EQ(c.upgradeType, "glide"); }},
        {"coins without skillNeeded gets the empty skill", "coins", R"({"targetAmount":100})",
         [](const Challenge& c) {
             EXPECT_EQ(c.targetAmount, 100);
             // A type that does read skillNeeded overwrites the initial "none" with an empty text
             // when the member is missing. Code that asks whether a skill is needed can therefore
             // meet either value, depending on the type.
             EXPECT_EQ(c.skillNeeded, "");
         }},
        {"specialitems reads its skill", "specialitems", R"({"targetAmount":3,"skillNeeded":"pound"})",
         [](const Challenge& c) { EXPECT_EQ(c.skillNeeded, "pound"); }},
        {"zudododizers without skillNeeded gets the empty skill", "zudododizers", "{}",
         [](const Challenge& c) { EXPECT_EQ(c.skillNeeded, ""); }},
        {"rescue reads its customer and no target", "rescue", R"({"whichCustomer":2,"targetAmount":5})",
         [](const Challenge& c) {
             EXPECT_EQ(c.whichCustomer, 2);
             EXPECT_EQ(c.targetAmount, 0);
             EXPECT_EQ(c.skillNeeded, "");
         }},
        {"rescue without whichCustomer gets 0", "rescue", "{}",
         [](const Challenge& c) { EXPECT_EQ(c.whichCustomer, 0); }},
        {"timetrial keeps the skill none", "timetrial", R"({"targetAmount":900})",
         [](const Challenge& c) {
             EXPECT_EQ(c.targetAmount, 900);
             EXPECT_EQ(c.skillNeeded, "none");
         }},
        {"a type of no name gets the common members only", "bonus",
         R"({"targetAmount":5,"tagName":"t","title":"T","description":"D","rewardMoney":250,"showTally":1,
             "requiredCustomers":["Rita","Zoe"],"requiredLevel":3})",
         [](const Challenge& c) {
             // An unknown type is no error: its targetAmount of 5 and its tagName are passed over,
             // while title, reward and requirements are still read.
             EXPECT_EQ(c.targetAmount, 0);
             EXPECT_EQ(c.tagName, "");
             EXPECT_EQ(c.title, "T");
             EXPECT_EQ(c.description, "D");
             EXPECT_EQ(c.rewardMoney, 250);
             // The number 1 sets the flag just as true does, whereas the later cases show that 0
             // and the string "true" leave it off.
             EXPECT_TRUE(c.showTally);
             EXPECT_EQ(c.requiredCustomers, (Strings{"Rita", "Zoe"}));
             EXPECT_EQ(c.requiredLevel, 3);
         }},
        {"numbers from bools and strings", "multirocket", R"({"targetAmount":true,"rewardMoney":"50"})",
         [](const Challenge& c) {
             // A bool converts to a number, true to 1, but a numeric string is not parsed: "50"
             // gives 0, not 50.
             EXPECT_EQ(c.targetAmount, 1);
             EXPECT_EQ(c.rewardMoney, 0);
         }},
        {"false counts as 0", "combo", R"({"targetAmount":false})",
         [](const Challenge& c) { EXPECT_EQ(c.targetAmount, 0); }},
        {"a text given as a number is empty", "tagged", R"({"tagName":5,"title":7})",
         [](const Challenge& c) {
             // Conversion does not run the other way either; a number is not turned into text.
             EXPECT_EQ(c.tagName, "");
             EXPECT_EQ(c.title, "");
         }},
        {"showTally true sets the flag", "coins", R"({"showTally":true})",
         [](const Challenge& c) { EXPECT_TRUE(c.showTally); }},
        {"showTally as a string does not", "coins", R"({"showTally":"true"})",
         [](const Challenge& c) { EXPECT_FALSE(c.showTally); }},
        {"showTally 0 does not", "coins", R"({"showTally":0})", [](const Challenge& c) { EXPECT_FALSE(c.showTally); }},
        {"a present requiredLevel of 0 is 0", "coins", R"({"requiredLevel":0})",
         [](const Challenge& c) { EXPECT_EQ(c.requiredLevel, 0); }},
        {"a missing requiredLevel is -1", "coins", "{}", [](const Challenge& c) { EXPECT_EQ(c.requiredLevel, -1); }},
        {"arguments that are not an object find nothing", "tagged", R"(["tagName","x"])",
         [](const Challenge& c) {
             // The array holds the text "tagName", but members are looked up only in an object, so
             // the defaults remain.
             EXPECT_EQ(c.tagName, "");
             EXPECT_EQ(c.title, "");
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // World 4 and number 2 differ from each other and from the initial -1, so swapped or unset
        // values would show up.
        const Challenge record = made(4, 2, test.type, test.options);
        EXPECT_EQ(record.world, 4);
        EXPECT_EQ(record.number, 2);
        EXPECT_EQ(record.type, test.type);
        // The options were local to the helper and are gone by now, so a pointer still held here
        // would dangle.
        EXPECT_EQ(record.args, nullptr);
        test.check(record);
    }
}

TEST(ChallengeSetup, RequiredMembersThatAreMissingAreLoggedWithWorldAndNumber) {
    const struct {
        std::string type;
        std::string options;
        const char* message;
    } cases[] = {
        {"enemytally", R"({"enemyCategory":"cheese","title":"Cheese Please","description":"Stun cheese"})",
         "### No Target Amount set for Enemy Tally Challenge! (3,2)"},
        {"mastery", R"({"weaponType":"toss","title":"Cheese Please"})",
         "### No Target Amount set for Mastery Challenge! (3,2)"},
        {"enemyjuggle", R"({"juggleStartingWeapon":"bat","title":"Cheese Please"})",
         "### No Juggle Times Amount set for Enemy Juggle Challenge! (3,2)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.type);
        // The capture has to exist before the record is made, as the message is written during
        // setup. A new one for each case keeps an earlier message from satisfying a later check.
        testsupport::LogCapture log;
        const Challenge record = made(3, 2, test.type, test.options);
        EXPECT_TRUE(log.contains(test.message));
        // A missing amount is logged and left at 0; setup does not give up on the record.
        EXPECT_EQ(record.targetAmount, 0);
        EXPECT_EQ(record.title, "Cheese Please");  // the common part still runs
    }
    // The type's other members must also survive the missing amount, so the category is checked
    // along with the common description.
    const Challenge tally = made(3, 2, "enemytally", R"({"enemyCategory":"cheese","description":"Stun cheese"})");
    EXPECT_EQ(tally.enemyCategory, "cheese");
    EXPECT_EQ(tally.description, "Stun cheese");
    const Challenge juggle = made(3, 2, "enemyjuggle", R"({"juggleStartingWeapon":"bat"})");
    EXPECT_EQ(juggle.juggleStartingWeapon, "bat");

    // This capture is opened only now because the two records above lack their amounts too and log
    // "###" lines of their own, which would make the check below fail.
    testsupport::LogCapture quiet;
    made(3, 2, "enemytally", R"({"targetAmount":1})");
    EXPECT_FALSE(quiet.contains("###"));
}

TEST(ChallengeSetup, WithoutArgumentsOnlyTheRecordsIdentityAndCommonDefaultsChange) {
    // The values of an untouched record are checked first, so that the later checks show what
    // setup changed.
    Challenge record;
    EXPECT_EQ(record.world, -1);
    EXPECT_EQ(record.number, -1);
    EXPECT_EQ(record.type, "");
    EXPECT_EQ(record.juggleWeapons, (Strings{"any"}));
    EXPECT_EQ(record.whichCustomer, 1);
    // Null options are allowed and act like options with no members.
    record.setup(1, 6, "coins", nullptr);
    EXPECT_EQ(record.world, 1);
    EXPECT_EQ(record.number, 6);
    EXPECT_EQ(record.targetAmount, 0);
    // The type's own step still runs without options: "coins" replaces the initial "none" with an
    // empty text.
    EXPECT_EQ(record.skillNeeded, "");
    EXPECT_EQ(record.requiredLevel, -1);
    EXPECT_FALSE(record.showTally);
}

TEST(ChallengeMatching, AKillCountsWhenTypeCategoryAndWeaponAllMatch) {
    // Sets the three filter fields directly, so these cases do not depend on how setup reads them.
    // A type of -1 and the exact text "any" are the wildcards.
    const auto filter = [](double enemyType, const std::string& category, const std::string& weapon) {
        Challenge record;
        record.enemyType = enemyType;
        record.enemyCategory = category;
        record.whichWeapon = weapon;
        return record;
    };
    const struct {
        const char* name;
        Challenge record;
        // The wildcard -1 works only on the record's side: a kill of type -1 does not satisfy a
        // record that asks for type 3.
        double killedType;
        // For a kill, "none" means that no weapon did it. On the record it is an ordinary value,
        // not a wildcard, so it matches only such kills.
        std::string weapon;
        std::string category;
        bool counts;
    } cases[] = {
        {"defaults count every kill", Challenge(), 17, "spatula", "onion", true},
        {"defaults count a kill by no weapon", Challenge(), 0, "none", "", true},
        {"type 3 counts type 3", filter(3, "any", "any"), 3, "spatula", "onion", true},
        {"type 3 ignores type 4", filter(3, "any", "any"), 4, "spatula", "onion", false},
        {"type 3 ignores type -1", filter(3, "any", "any"), -1, "spatula", "onion", false},
        {"category onion counts onions", filter(-1, "onion", "any"), 8, "none", "onion", true},
        {"category onion ignores cheese", filter(-1, "onion", "any"), 8, "none", "cheese", false},
        {"categories compare with letter case", filter(-1, "onion", "any"), 8, "none", "Onion", false},
        {"only exact any is the category wildcard", filter(-1, "Any", "any"), 8, "none", "onion", false},
        {"weapon none counts a kill by no weapon", filter(-1, "onion", "none"), 8, "none", "onion", true},
        {"a named weapon ignores a kill by no weapon", filter(-1, "onion", "spatula"), 8, "none", "onion", false},
        {"a named weapon counts its own kills", filter(-1, "any", "spatula"), 8, "spatula", "cheese", true},
        {"only exact any is the weapon wildcard", filter(-1, "any", "ANY"), 8, "spatula", "cheese", false},
        {"all three must hold", filter(5, "cheese", "plunger"), 5, "plunger", "onion", false},
        {"all three holding", filter(5, "cheese", "plunger"), 5, "plunger", "cheese", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Mind the order: appliesTo takes the weapon before the category, while the filter helper
        // above takes the category first. Both are strings, so a swap would still compile.
        EXPECT_EQ(test.record.appliesTo(test.killedType, test.weapon, test.category), test.counts);
    }
}

TEST(ChallengeMatching, TheOtherEnemyFiltersTakeNoPart) {
    // The options leave out enemyType, enemyCategory and whichWeapon, so all three stay wildcards
    // after setup.
    const Challenge record = made(0, 1, "enemytally",
                                  R"({"enemyWeapon":"fork","enemyWeaponType":"melee","enemyHeadName":"helmet",
                                      "weaponType":"toss","targetAmount":1})");
    // The kill carries only a type, a weapon and a category, so the record's "fork", "melee",
    // "helmet" and "toss" have nothing to be compared with. Type 9 killed by a bat counts.
    EXPECT_TRUE(record.appliesTo(9, "bat", "onion"));
}
