#include "CustomerList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using dumoGame::data::CustomerDataFile;
using dumoGame::data::CustomerList;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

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
    ASSERT_EQ(list.customers.size(), std::size(roster));
    for (size_t i = 0; i < std::size(roster); ++i) {
        SCOPED_TRACE(roster[i].name);
        EXPECT_EQ(list.getCustomerName(double(i)), roster[i].name);
        EXPECT_EQ(list.getCustomerId(double(i)), roster[i].id);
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
        if (customer.unlockLevel == -1) {
            EXPECT_EQ(customer.unlockCage, -1);
            EXPECT_LT(i, 2u);  // Marty and Rita play from the start
            continue;
        }
        EXPECT_TRUE(cages.insert({customer.unlockLevel, customer.unlockCage}).second) << "two customers in one cage";
        EXPECT_EQ(list.indexUnlockedAt(customer.unlockLevel - 1, customer.unlockCage), double(i));
    }
    EXPECT_EQ(cages.size(), 26u);
}

TEST(CustomerRoster, CustomersCarryTheirWeaponSkillAndTuning) {
    const CustomerList list(nullptr);
    const CustomerDataFile& marty = *list.getCustomer(0);
    EXPECT_EQ(marty.homeGame, "Dumo Kesto");
    EXPECT_EQ(marty.weaponName, "Spatula");
    EXPECT_EQ(marty.bulletClass, "BulletName");  // no bullet: the default stays
    EXPECT_EQ(marty.jumpSpeed, -23);
    EXPECT_EQ(marty.fireInterval, 5);

    const CustomerDataFile& dadire = *list.getCustomer(27);
    EXPECT_EQ(dadire.homeGame, "Dumo's Shellhouse!");
    EXPECT_EQ(dadire.weaponName, "X-Wand");
    EXPECT_EQ(dadire.bulletClass, "DadireStar");
    EXPECT_EQ(dadire.weaponType, "swing1");
    EXPECT_EQ(dadire.specialMove, "glide");
    EXPECT_TRUE(dadire.gliderPart);
    EXPECT_FALSE(dadire.altFrameSet);
    EXPECT_EQ(dadire.jumpSpeed, -19);
    EXPECT_EQ(dadire.jumpGravity, 1);
    EXPECT_EQ(dadire.runSpeed, 7);
    EXPECT_EQ(dadire.momentumCap, 7);
    EXPECT_EQ(dadire.skidDecayInterval, 1);
    EXPECT_EQ(dadire.skidDecayAmount, 0.7);
    EXPECT_EQ(dadire.fireInterval, 3);

    const CustomerDataFile& rico = *list.getCustomer(22);
    EXPECT_TRUE(rico.altFrameSet);
    EXPECT_EQ(rico.muzzleOffsetX, -15);
    EXPECT_EQ(rico.muzzleOffsetY, 0);
    const CustomerDataFile& yippy = *list.getCustomer(19);
    EXPECT_EQ(yippy.muzzleOffsetX, 10);
    EXPECT_EQ(yippy.muzzleOffsetY, 10);

    EXPECT_EQ(list.getSpecialMove(8), "pound");
    EXPECT_EQ(list.getWeaponType(12), "longgun");
    EXPECT_EQ(list.getWeaponType(6), "bazooka");
    EXPECT_EQ(list.getSpecialMove(17), "doublejump");
}

TEST(CustomerRoster, IndexesOutsideTheRosterFindNothing) {
    const CustomerList list(nullptr);
    for (const double index : {-1.0, 28.0, kNaN, 1e300, -0.5 - 1, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list.getCustomer(index), nullptr);
        EXPECT_EQ(list.getCustomerName(index), "");
        EXPECT_EQ(list.getCustomerId(index), "");
        EXPECT_EQ(list.getSpecialMove(index), "");
        EXPECT_EQ(list.getWeaponType(index), "");
        EXPECT_EQ(list.getWeaponClip(index, 2), "");
        EXPECT_EQ(list.getHeadSprite(index).texture, nullptr);
        EXPECT_EQ(list.getHeadSprite(index).srcW, 0);
    }
    EXPECT_EQ(list.getCustomerName(2.9), "Prudence");
    EXPECT_EQ(list.getCustomer(2.9), list.customers[2].get());
}

TEST(CustomerRoster, LooksUpByNameIdAndCage) {
    const CustomerList list(nullptr);
    EXPECT_EQ(list.indexOf("Doz Izevi"), 8);
    EXPECT_EQ(list.indexOf("ZezVuvad"), 8);
    EXPECT_EQ(list.indexOf("Nobody"), -1);
    EXPECT_EQ(list.indexOf("doz izevi"), -1);
    EXPECT_EQ(list.indexOf(""), -1);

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
    EXPECT_EQ(sprite.texture, list.headAtlas);
    EXPECT_EQ(sprite.srcX, 270);
    EXPECT_EQ(sprite.srcY, 0);
    EXPECT_EQ(sprite.srcX + sprite.srcW, 360);
    EXPECT_EQ(sprite.srcH, 90);
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(sprite.y, 0);
    EXPECT_EQ(sprite.width, 45);
    EXPECT_EQ(sprite.height, 45);
    EXPECT_EQ(list.getHeadSprite(27.9).srcX, 27 * 90);
}

TEST(CustomerRoster, CreatingTheCustomersAgainRebuildsTheRoster) {
    CustomerList list(nullptr);
    list.customers[0]->name = "Changed";
    list.createCustomers();
    ASSERT_EQ(list.customers.size(), 28u);
    EXPECT_EQ(list.getCustomerName(0), "Marty");
}
