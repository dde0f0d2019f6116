// Which poses a customer's sheets hold, in cell order: the cells that the
// player's cycles and the caged customer's effect name.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerFrameLists.h"
#include "CustomerList.h"

using dumoGame::managers::customerFrameList;

namespace {

struct Case {
    const char* customer;  // display name
    size_t length;
    std::vector<std::pair<size_t, double>> entries;  // (cell, timeline frame) that must hold
};

}  // namespace

TEST(CustomerFrameLists, EachCustomerGetsItsBaseOwnCommonAndSkillPoses) {
    const dumoGame::data::CustomerList roster(nullptr);
    const Case cases[] = {
        // Base, own and common poses only; the common ones close the list.
        {"Marty", 102, {{0, 2}, {4, 19}, {31, 52}, {32, 53}, {68, 100}, {69, 102}, {81, 115}, {93, 127}, {94, 141},
                        {101, 149}}},
        // The alternate base list skips frames 53 to 61; then the pound poses.
        {"Doz Izevi", 105, {{31, 52}, {32, 62}, {68, 100}, {102, 161}, {104, 163}}},
        {"Kahuna", 105, {{32, 62}, {102, 161}}},
        // Crawlers: five crawl poses inside the base list, the crawl cycle after the common list.
        {"Dedodadi", 125, {{31, 52}, {32, 230}, {36, 234}, {37, 67}, {102, 235}, {117, 250}, {118, 252}, {124, 258}}},
        {"Viru", 125, {{32, 230}, {102, 235}}},
        {"Yippy", 125, {{32, 230}, {124, 258}}},
        {"Connor", 108, {{0, 281}, {3, 293}, {4, 298}, {19, 313}, {20, 36}, {102, 177}, {107, 182}}},
        {"Didida", 106, {{69, 289}, {85, 353}, {86, 2}, {93, 2}, {94, 141}, {102, 217}, {105, 220}}},
        {"Clover", 102, {{69, 387}, {85, 471}, {86, 2}, {93, 2}}},
        {"Dazurav", 114, {{68, 100}, {102, 177}, {107, 182}, {108, 285}, {113, 290}}},
        {"Dadire", 109, {{102, 197}, {108, 203}}},
        {"James", 121, {{102, 260}, {117, 275}, {118, 277}, {120, 279}}},
    };
    for (const Case& c : cases) {
        const auto* customer = roster.getCustomer(roster.indexOf(c.customer));
        ASSERT_NE(customer, nullptr) << c.customer;
        const std::vector<double> list = customerFrameList(customer, false);
        ASSERT_EQ(list.size(), c.length) << c.customer;
        for (const auto& [cell, frame] : c.entries) EXPECT_EQ(list[cell], frame) << c.customer << " cell " << cell;
    }
}

TEST(CustomerFrameLists, ACagedCustomerShowsTheTrappedPosesAndNoCustomerShowsNone) {
    const dumoGame::data::CustomerList roster(nullptr);
    const std::vector<double> trapped{2, 6, 10, 14, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    for (const char* name : {"Marty", "Dazurav", "Connor"})
        EXPECT_EQ(customerFrameList(roster.getCustomer(roster.indexOf(name)), true), trapped) << name;
    EXPECT_TRUE(customerFrameList(nullptr, false).empty());
    EXPECT_TRUE(customerFrameList(nullptr, true).empty());
}
