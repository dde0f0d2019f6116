/*
 * Checks the customer roster that a CustomerList builds for itself on construction, against tables
 * written out by hand. Customers are addressed by position, given as a double, and the position is
 * also what the searches by name, id or cage return, so most tests go from index to data or back
 * again. Each test makes its own list from a null pointer, which is enough for the roster and the
 * lookups tried here. Failed lookups must give a null pointer, an empty text or -1.
 */
#include "CustomerList.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "TestValues.h"

using dumoGame::data::CustomerDataFile;
using dumoGame::data::CustomerList;

namespace {

using testsupport::kNaN;

}  // namespace

// The order of the rows is part of the check: a customer's position is its index, so moving a row
// changes what every index-based lookup returns.
TEST(CustomerRoster, HoldsTheTwentyEightCustomersByIndexNameAndId) {
    const struct {
        const char* name;
        const char* id;
    } roster[] = {
        {"Marty", "Marty"},           {"Rita", "Rita"},
        {"Prudence", "Prudence"},     {"Taylor", "Taylor"},
        {"Clover", "Clover"},         {"Mindy", "Mindy"},
        {"Akari", "Akari"},           {"Zoe", "Zoe"},
        {"Doz Izevi", "ZezVuvad"},    {"Kahuna", "Kahuna"},
        {"Kingsley", "Kingsley"},     {"Didida", "Didida"},
        {"Vizud", "Vizud"},           {"Sarge Fan", "SargeFan"},
        {"James", "James"},           {"Dazurav", "Dazurav"},
        {"Connor", "Connor"},         {"Peggy", "Peggy"},
        {"Dedodadi", "Dedodadi"},     {"Yippy", "Yippy"},
        {"Viru", "Viru"},             {"Captain Cori", "CaptainCori"},
        {"Rico", "Rico"},             {"Boomer", "Boomer"},
        {"Professor Fitz", "ProfessorFitz"}, {"Foodini", "Foodini"},
        {"Dumo Kesto", "DumoKesto"},  {"Dadire", "Dadire"},
    };
    const CustomerList list(nullptr);
    // The loop walks the expected table only, so a 29th customer in the list would go unnoticed
    // without this comparison of sizes.
    ASSERT_EQ(list.customers.size(), std::size(roster));
    for (size_t i = 0; i < std::size(roster); ++i) {
        SCOPED_TRACE(roster[i].name);
        EXPECT_EQ(list.getCustomerName(double(i)), roster[i].name);
        EXPECT_EQ(list.getCustomerId(double(i)), roster[i].id);
        // Name and id are searched through the same call, and both must lead back to the same row.
        // Two customers sharing a name would fail here, since one call can return only one of
        // their indexes.
        EXPECT_EQ(list.indexOf(roster[i].name), double(i));
        EXPECT_EQ(list.indexOf(roster[i].id), double(i));
    }
}

TEST(CustomerRoster, EveryCagedCustomerIsFoundInItsOwnCage) {
    const CustomerList list(nullptr);
    std::set<std::pair<double, double>> cages;
    for (size_t i = 0; i < list.customers.size(); ++i) {
        const CustomerDataFile& customer = *list.customers[i];
        SCOPED_TRACE(customer.name);
        // A level of -1 marks a customer with no cage. Such entries skip the cage checks below,
        // and only indexes 0 and 1 may be among them.
        if (customer.unlockLevel == -1) {
            EXPECT_EQ(customer.unlockCage, -1);
            EXPECT_LT(i, 2u);  // Marty and Rita play from the start
            continue;
        }
        // The second part of insert's result is false when the pair is already in the set, which
        // is how a doubly used cage shows up.
        EXPECT_TRUE(cages.insert({customer.unlockLevel, customer.unlockCage}).second) << "two customers in one cage";
        // Customers store the level counted from 1 while the search takes it counted from 0, hence
        // the subtraction: Prudence has level 1, cage 1 and is found with (0, 1).
        EXPECT_EQ(list.indexUnlockedAt(customer.unlockLevel - 1, customer.unlockCage), double(i));
    }
    // 28 customers less the two without a cage leave 26 different pairs: three cages on each of
    // levels 1 to 8, then one each on levels 9 and 10.
    EXPECT_EQ(cages.size(), 26u);
}

TEST(CustomerRoster, CustomersCarryTheirWeaponSkillCageAndTuning) {
    // Flags: W the weapon changes with the outfit, G the glider part, A the
    // alternate frame set. Tuning: jump speed, jump gravity, run speed,
    // momentum cap, skid decay interval and amount, fire interval, muzzle x, y.
    const struct {
        const char* homeGame;
        const char* weaponName;
        const char* weaponClip;
        const char* bulletClass;
        const char* weaponType;
        const char* specialMove;
        double unlockLevel, unlockCage;
        const char* flags;
        // Values are matched by place, so this order must stay the same as in the array built from
        // the customer's fields at the end of the loop.
        std::array<double, 9> tuning;
    } roster[] = {
        {"Dumo Kesto", "Spatula", "spatula", "BulletName", "swing1", "none", -1, -1,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo Kesto", "Spatula", "spatula", "BulletName", "swing1", "none", -1, -1,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo Kesto", "Dog Squeak Toys", "dogtoy", "DogToy", "toss", "none", 1, 1,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 15}},
        {"Dumo Kesto", "Ear Buds", "headphones", "BulletName", "whip", "none", 1, 2,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo Kesto", "Drumsticks", "clover", "BulletName", "melee", "none", 1, 3,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo Kesto", "Hair Dryer Whip", "hairdryer", "BulletName", "whip", "none", 2, 2,
         "---", {-25, 2, 8, 8, 1, 0.7, 5, 0, 0}},
        {"Dumo's Bunnery", "Bananazooka", "bananazooka", "Banana", "bazooka", "none", 2, 3,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Shellhouse!", "Guitar", "guitar", "BulletName", "swing2", "none", 8, 3,
         "W--", {-24, 2, 8, 8, 1, 1.5, 5, 0, 0}},
        {"Dumo Kesto", "Pepper Bombs", "pepperjar", "PepperBomb", "toss", "pound", 2, 1,
         "--A", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Chillery", "Surfboard", "surfboard", "BulletName", "kahuna", "pound", 3, 2,
         "--A", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Crustery", "Microphone", "microphone", "BulletName", "whip", "pound", 5, 2,
         "--A", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Chillery", "Karate", "didida", "BulletName", "melee", "walljump", 7, 1,
         "---", {-25, 2, 9, 8, 1, 1, 5, 0, 0}},
        {"Dumo Kesto", "Blueberry Shooter", "blueberryshooter", "BlueberryShot", "longgun", "walljump", 7, 3,
         "---", {-23, 2, 8, 8, 1, 1, 2, 0, 0}},
        {"Dumo's Crustery", "Gummy Onions", "gummyonion", "GummyOnion", "toss", "walljump", 8, 1,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 15}},
        {"Dumo Kesto", "Plunger", "plunger", "BulletName", "swing1", "push", 6, 1,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Flappery", "Skateboard", "skateboard", "BulletName", "dazurav", "doublejump", 5, 1,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Bunnery", "Basketball", "basketball", "Basketball", "toss", "doublejump", 5, 3,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Crustery", "Lasso", "lassowhip", "BulletName", "whip", "doublejump", 7, 2,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Shellhouse!", "Money Bag", "moneybag", "BulletName", "swing1", "crawl", 4, 1,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Griddlery", "Rainbow Cookies", "cookie", "Cookie", "toss", "crawl", 4, 3,
         "---", {-23, 2, 8, 8, 1, 1, 5, 10, 10}},
        {"Dumo Kesto", "Yo-Yo", "yoyo", "BulletName", "whip", "crawl", 6, 2,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Chillery", "Anchor", "anchorwhip", "BulletName", "whip", "push", 6, 3,
         "---", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Shellhouse!", "Chili Bombs", "chilican", "ChiliCan", "toss", "push", 8, 2,
         "--A", {-23, 2, 8, 8, 1, 1, 5, -15, 0}},
        {"Dumo's Flappery", "Roman Candle", "romancandle", "RomanCandle", "pistol", "glide", 3, 1,
         "---", {-23, 2, 8, 8, 1, 1, 2, 0, 0}},
        {"Dumo's Flappery", "Beaker Bombs", "beaker", "Beaker", "toss", "glide", 3, 3,
         "---", {-23, 2, 8, 8, 1, 1, 5, -15, 0}},
        {"Dumo's Griddlery", "Balloon Whip", "balloonwhip", "BulletName", "whip", "glide", 4, 2,
         "--A", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo Kesto", "Pizza Paddle", "paddle", "BulletName", "swing2", "glide", 9, 1,
         "W--", {-23, 2, 8, 8, 1, 1, 5, 0, 0}},
        {"Dumo's Shellhouse!", "X-Wand", "xwand", "DadireStar", "swing1", "glide", 10, 1,
         "-G-", {-19, 1, 7, 7, 1, 0.7, 3, 0, 0}},
    };
    const CustomerList list(nullptr);
    // A fatal check, because the loop dereferences getCustomer's result at once and an index past
    // the end gives a null pointer.
    ASSERT_EQ(list.customers.size(), std::size(roster));
    for (size_t i = 0; i < std::size(roster); ++i) {
        const CustomerDataFile& customer = *list.getCustomer(double(i));
        const auto& expected = roster[i];
        SCOPED_TRACE(customer.name);
        EXPECT_EQ(customer.homeGame, expected.homeGame);
        EXPECT_EQ(customer.weaponName, expected.weaponName);
        EXPECT_EQ(customer.weaponClip, expected.weaponClip);
        EXPECT_EQ(customer.bulletClass, expected.bulletClass);
        EXPECT_EQ(customer.weaponType, expected.weaponType);
        EXPECT_EQ(customer.specialMove, expected.specialMove);
        // The getters that take an index must agree with the fields of the customer at that index,
        // so both routes are held to the same expected text.
        EXPECT_EQ(list.getWeaponType(double(i)), expected.weaponType);
        EXPECT_EQ(list.getSpecialMove(double(i)), expected.specialMove);
        EXPECT_EQ(customer.unlockLevel, expected.unlockLevel);
        EXPECT_EQ(customer.unlockCage, expected.unlockCage);
        // Each flag keeps its own place and a dash stands for false, so a glider part alone reads
        // "-G-". The parentheses are needed because + binds more tightly than the conditional
        // operator.
        const std::string flags = std::string(customer.weaponPerOutfit ? "W" : "-") +
                                  (customer.gliderPart ? "G" : "-") + (customer.altFrameSet ? "A" : "-");
        EXPECT_EQ(flags, expected.flags);
        const std::array<double, 9> tuning{customer.jumpSpeed,    customer.jumpGravity,       customer.runSpeed,
                                           customer.momentumCap,  customer.skidDecayInterval, customer.skidDecayAmount,
                                           customer.fireInterval, customer.muzzleOffsetX,     customer.muzzleOffsetY};
        // Arrays compare element by element and exactly, with no tolerance, so 0.7 has to be the
        // same double on both sides.
        EXPECT_EQ(tuning, expected.tuning);
    }
}

TEST(CustomerRoster, IndexesOutsideTheRosterFindNothing) {
    const CustomerList list(nullptr);
    // 28 is the first index past the end, and -1.5 stays negative once its fraction is dropped.
    // NaN, infinity and 1e300 have no integer counterpart, and converting them to an integer type
    // is undefined in C++, so they have to be turned away before any such conversion.
    for (const double index : {-1.0, 28.0, kNaN, 1e300, -0.5 - 1, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list.getCustomer(index), nullptr);
        EXPECT_EQ(list.getCustomerName(index), "");
        EXPECT_EQ(list.getCustomerId(index), "");
        EXPECT_EQ(list.getSpecialMove(index), "");
        EXPECT_EQ(list.getWeaponType(index), "");
        // Style 2 would add a suffix for some customers. Without a customer the result must stay
        // empty and not become "2".
        EXPECT_EQ(list.getWeaponClip(index, 2), "");
        EXPECT_EQ(list.getHeadSprite(index).texture, nullptr);
        EXPECT_EQ(list.getHeadSprite(index).srcW, 0);
    }
    // A fraction within the range is dropped, not rounded: 2.9 means customer 2, not 3.
    EXPECT_EQ(list.getCustomerName(2.9), "Prudence");
    EXPECT_EQ(list.getCustomer(2.9), list.customers[2].get());
}

TEST(CustomerRoster, LooksUpByNameIdAndCage) {
    const CustomerList list(nullptr);
    EXPECT_EQ(list.indexOf("Doz Izevi"), 8);
    EXPECT_EQ(list.indexOf("ZezVuvad"), 8);
    EXPECT_EQ(list.indexOf("Nobody"), -1);
    // The search respects case, so the lower-case form of a name that exists is not found.
    EXPECT_EQ(list.indexOf("doz izevi"), -1);
    EXPECT_EQ(list.indexOf(""), -1);

    // Levels count from 0 here and cages from 1. Level 8, cage 1 therefore finds customer 26, who
    // is stored with level 9, while level 8, cage 2 is a cage nobody sits in.
    const struct {
        double level, cage, index;
    } cages[] = {{0, 1, 2}, {8, 1, 26}, {9, 1, 27}, {8, 2, -1}, {0, 0, -1}, {kNaN, 1, -1}, {1, 4, -1}};
    for (const auto& test : cages) {
        SCOPED_TRACE(testing::Message() << test.level << ", " << test.cage);
        EXPECT_EQ(list.indexUnlockedAt(test.level, test.cage), test.index);
    }
}

TEST(CustomerRoster, WeaponClipsFollowTheOutfitOnlyForThoseThatChangeWithIt) {
    const CustomerList list(nullptr);
    // Only customers with the outfit flag, here 7 and 26, get a suffix. Styles 0 and 1 add
    // nothing, and from 2 on the number is appended as written, so 2.5 gives "paddle2.5". Customer
    // 0 keeps "spatula" even at style 5.
    const struct {
        double index, style;
        const char* clip;
    } cases[] = {
        {26, 1, "paddle"}, {26, 2, "paddle2"}, {26, 3, "paddle3"}, {7, 2, "guitar2"},
        {0, 5, "spatula"}, {26, 0, "paddle"},  {26, 2.5, "paddle2.5"}, {12, 4, "blueberryshooter"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.index << " style " << test.style);
        EXPECT_EQ(list.getWeaponClip(test.index, test.style), test.clip);
    }
}

TEST(CustomerRoster, HeadSpritesCoverTheirCellOfTheAtlas) {
    CustomerList list(nullptr);
    const auto sprite = list.getHeadSprite(3);
    // Compared by address: the sprite points at the list's own atlas and holds no copy, so it must
    // not be used after the list is gone.
    EXPECT_EQ(sprite.texture, &list.headAtlas) << "the atlas as it is kept";
    EXPECT_EQ(sprite.srcX, 270);
    EXPECT_EQ(sprite.srcY, 0);
    // Cells are 90 wide and lie side by side, so customer 3 starts at 3 * 90 = 270 and ends at
    // 360, where the next cell begins.
    EXPECT_EQ(sprite.srcX + sprite.srcW, 360);
    EXPECT_EQ(sprite.srcH, 90);
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(sprite.y, 0);
    // The drawn size is half the 90 by 90 source cell.
    EXPECT_EQ(sprite.width, 45);
    EXPECT_EQ(sprite.height, 45);
    // The fraction goes before the multiplication, giving 2430. Multiplying 27.9 directly would
    // give 2511, inside the cell and not at its edge.
    EXPECT_EQ(list.getHeadSprite(27.9).srcX, 27 * 90);
}

TEST(CustomerRoster, CreatingTheCustomersAgainRebuildsTheRoster) {
    CustomerList list(nullptr);
    // The changed name serves as a marker: it would survive if the second call left the existing
    // entries in place.
    list.customers[0]->name = "Changed";
    list.createCustomers();
    // Appending to the old roster would give 56 entries, so the count shows that it was replaced.
    ASSERT_EQ(list.customers.size(), 28u);
    EXPECT_EQ(list.getCustomerName(0), "Marty");
}
