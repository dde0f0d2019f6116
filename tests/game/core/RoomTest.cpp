/*
 * Checks how a room is built from the text lists of a level element, how a door is found by tile,
 * and how object rows are replaced. The constructor does the parsing, so the parsing tests build
 * an element from a string, construct a Room and then only read its fields. In the lists, "|"
 * separates rows and "," separates cells, while tiles and events split their cells further. The
 * lookup and replacement tests run tables of cases, with the input added to the failure message.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Room.h"
#include "Xml.h"

namespace {

using dumoGame::data::NumberRows;
using dumoGame::data::PropRow;
using dumoGame::data::PropValue;
using dumoGame::data::Room;

using Grid = std::vector<std::vector<std::vector<double>>>;

std::unique_ptr<engine::XmlNode> levelElement(const std::string& children) {
    auto node = engine::parseXml("<level>" + children + "</level>");
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failed parse the caller receives a null pointer.
    EXPECT_TRUE(node) << children;
    return node;
}

// Compares only the leading cells, so a row may be longer than the list given; callers check the
// full length themselves where it matters. A cell of type 1 is a number and must have an empty
// text.
void expectNumbers(const PropRow& row, const std::vector<double>& numbers) {
    ASSERT_GE(row.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(row[i].type, 1) << i;
        // NaN is unequal to itself, so an expected NaN needs its own test instead of EXPECT_EQ.
        if (std::isnan(numbers[i]))
            EXPECT_TRUE(std::isnan(row[i].number)) << i;
        else
            EXPECT_EQ(row[i].number, numbers[i]) << i;
        EXPECT_EQ(row[i].text, "") << i;
    }
}

TEST(Room, ReadsEveryListOfALevelElement) {
    const auto node = levelElement(
        "<roomID> 12 </roomID><tileArray>1#7,,3|4</tileArray>"
        "<enemyArray>5,3,4,0, left,big |2,1,1</enemyArray><itemArray>5,3,4,0,left,big</itemArray>"
        "<objectArray>17,2,3,1,on</objectArray><doorArray>4,6,2,3,1,-1|1,2,3</doorArray>"
        "<startPoint>0,2,21</startPoint><eventArray>3-1,7-2,10|3-1)5-1,7-2,10,0,9</eventArray>");
    const Room room(nullptr, node.get(), 4, 2);

    EXPECT_EQ(room.roomID, 12);
    EXPECT_EQ(room.level, 4);
    EXPECT_EQ(room.index, 2);
    EXPECT_FALSE(room.initialized);
    // "#" splits one tile cell into several values, so "1#7" gives {1, 7}, and the empty cell
    // between the commas becomes {0}. The extra parentheses keep the commas inside the braces from
    // being taken as separate macro arguments.
    EXPECT_EQ(room.tileArray, (Grid{{{1, 7}, {0}, {3}}, {{4}}}));

    ASSERT_EQ(room.enemyArray.size(), 2u);
    expectNumbers(room.enemyArray[0], {5, 3, 4, 0});
    ASSERT_EQ(room.enemyArray[0].size(), 6u);
    // The fifth and sixth enemy cells are kept as text: type 0, with the number left at 0.
    for (size_t i : {4u, 5u}) {
        EXPECT_EQ(room.enemyArray[0][i].type, 0);
        EXPECT_EQ(room.enemyArray[0][i].number, 0);
    }
    EXPECT_EQ(room.enemyArray[0][4].text, " left");  // texts as written, blanks included
    EXPECT_EQ(room.enemyArray[0][5].text, "big ");
    expectNumbers(room.enemyArray[1], {2, 1, 1});

    ASSERT_EQ(room.itemArray.size(), 1u);
    ASSERT_EQ(room.itemArray[0].size(), 6u);
    // The same "left" and "big" that enemy rows keep as text become NaN in an item row, whose
    // cells are all read as numbers.
    expectNumbers(room.itemArray[0], {5, 3, 4, 0, NAN, NAN});
    ASSERT_EQ(room.objectArray.size(), 1u);
    expectNumbers(room.objectArray[0], {17, 2, 3, 1});
    EXPECT_EQ(room.objectArray[0][4].text, "on");

    EXPECT_EQ(room.doorArray, (NumberRows{{4, 6, 2, 3, 1, -1}, {1, 2, 3}}));
    EXPECT_EQ(room.startPoint, (std::vector<double>{0, 2, 21}));

    ASSERT_EQ(room.eventArray.size(), 2u);
    const auto& single = room.eventArray[0];
    EXPECT_EQ(single.partCount, 3);
    // Within an event part, ")" separates pairs and "-" separates the two numbers of a pair, so
    // "3-1)5-1" in the second event gives {3, 1} and {5, 1}.
    EXPECT_EQ(single.triggers, (NumberRows{{3, 1}}));
    EXPECT_EQ(single.targets, (NumberRows{{7, 2}}));
    EXPECT_EQ(single.number1, 10);
    EXPECT_TRUE(std::isnan(single.number2));
    const auto& twice = room.eventArray[1];
    EXPECT_EQ(twice.partCount, 5);
    EXPECT_EQ(twice.triggers, (NumberRows{{3, 1}, {5, 1}}));
    EXPECT_EQ(twice.number1, 10);
    EXPECT_EQ(twice.number2, 0);
}

TEST(Room, EmptyAndMissingTextsGiveTheirOwnDefaults) {
    const std::string allEmpty =
        "<roomID></roomID><tileArray></tileArray><enemyArray></enemyArray><itemArray></itemArray>"
        "<objectArray></objectArray><doorArray></doorArray><startPoint></startPoint><eventArray></eventArray>";
    // Empty elements, no elements and an element of another name must all give the same defaults:
    // one tile of 0, a start point of {0} and no rows elsewhere.
    for (const std::string& children : {allEmpty, std::string(), std::string("<stateArray>1,2</stateArray>")}) {
        const auto node = levelElement(children);
        const Room room(nullptr, node.get(), 0, 0);
        EXPECT_EQ(room.roomID, 0) << children;
        EXPECT_EQ(room.tileArray, (Grid{{{0}}})) << children;
        EXPECT_EQ(room.startPoint, (std::vector<double>{0})) << children;
        EXPECT_TRUE(room.enemyArray.empty() && room.itemArray.empty() && room.objectArray.empty()) << children;
        EXPECT_TRUE(room.doorArray.empty() && room.eventArray.empty()) << children;
    }

    // Without a node nothing is parsed, which differs from an empty level: roomID is NaN instead
    // of 0, and the tiles and start point are empty.
    const Room bare(nullptr, nullptr, 3, 1);
    EXPECT_TRUE(std::isnan(bare.roomID));
    EXPECT_TRUE(bare.tileArray.empty() && bare.startPoint.empty() && bare.doorArray.empty());
    EXPECT_TRUE(bare.enemyArray.empty() && bare.itemArray.empty() && bare.objectArray.empty());
    EXPECT_TRUE(bare.eventArray.empty());
}

TEST(Room, EventPartsAreCountedAndShortOnesLeftEmpty) {
    // A part that is absent differs from one that is empty. "4-1" has no third part, so number1 is
    // NaN, while the trailing commas of the last event supply empty parts that read as 0. The "x"
    // in its second part is not a number and gives NaN.
    const auto node = levelElement("<eventArray>4-1|,|1-1,2-2)x,,</eventArray>");
    const Room room(nullptr, node.get(), 0, 0);
    ASSERT_EQ(room.eventArray.size(), 3u);
    EXPECT_EQ(room.eventArray[0].partCount, 1);
    EXPECT_EQ(room.eventArray[0].triggers, (NumberRows{{4, 1}}));
    EXPECT_TRUE(room.eventArray[0].targets.empty());
    EXPECT_TRUE(std::isnan(room.eventArray[0].number1));
    EXPECT_EQ(room.eventArray[1].partCount, 2);
    EXPECT_EQ(room.eventArray[1].triggers, (NumberRows{{0}}));
    EXPECT_EQ(room.eventArray[1].targets, (NumberRows{{0}}));
    ASSERT_EQ(room.eventArray[2].targets.size(), 2u);
    EXPECT_TRUE(std::isnan(room.eventArray[2].targets[1][0]));
    EXPECT_EQ(room.eventArray[2].number1, 0);
    EXPECT_EQ(room.eventArray[2].number2, 0);
}

TEST(Room, FindsTheFirstDoorHoldingATile) {
    // A door row starts with column, row, width and height, and the far edges are excluded. The
    // door 4,6,2,3 covers columns from 4 up to but not including 6 and rows from 6 up to 9, so
    // (5.9, 8.9) matches and (6, 6) does not. Tile (5, 7) also lies in the next door, but the
    // earlier index 1 wins. The three-cell row and the one with a NaN column match none of the
    // tiles tried.
    const auto node = levelElement("<doorArray>0,0,9|4,6,2,3|5,7,1,1|nan,0,5,5|-2,-2,1,1e300</doorArray>");
    const Room room(nullptr, node.get(), 0, 0);
    const struct {
        double col, row, door;
    } cases[] = {
        {4, 6, 1},   {5, 8, 1},     {5.9, 8.9, 1}, {3.9, 6, -1}, {6, 6, -1}, {4, 9, -1}, {5, 7, 1},
        {0, 0, -1},  {NAN, 6, -1},  {4, NAN, -1},  {-2, 1e6, 4}, {-3, 0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(room.findDoorAt(c.col, c.row), c.door) << c.col << "," << c.row;
}

TEST(Room, ObjectRowsGrowOnlyWhenAskedAndNeverPastTheCap) {
    // The stored row has two cells and the rows already present have one, so the row's size tells
    // whether it was replaced.
    const PropRow stored = {PropValue(28.0), PropValue(std::string("saved"))};
    const struct {
        double index;
        bool grow;
        size_t rows;      // afterwards
        int storedAt;     // -1: nothing stored
    } cases[] = {
        {2, false, 5, 2},  {7, true, 8, 7},    {7, false, 5, -1}, {5, false, 5, -1}, {-1, true, 5, -1},
        {-0.5, true, 5, -1}, {NAN, true, 5, -1}, {1e12, true, 5, -1}, {65535, true, 65536, 65535},
        {65536, true, 5, -1}, {0.9, false, 5, 0},
    };
    // A fraction is dropped, so 0.9 stores at row 0, yet -0.5 is refused rather than becoming 0.
    // Growing to index 7 gives 8 rows. Index 65535 gives the largest size, 65536 rows, and index
    // 65536 leaves the list at 5.
    for (const auto& c : cases) {
        // A new room for each case keeps the growth of one from changing the starting size of the
        // next.
        Room room(nullptr, nullptr, 0, 0);
        room.objectArray.assign(5, PropRow{PropValue(1.0)});
        room.setObjectArgs(c.index, stored, c.grow);
        ASSERT_EQ(room.objectArray.size(), c.rows) << c.index;
        for (size_t i = 0; i < room.objectArray.size(); ++i) {
            const PropRow& row = room.objectArray[i];
            // The cast keeps the comparison signed, so a storedAt of -1 matches no row.
            if (int(i) == c.storedAt) {
                ASSERT_EQ(row.size(), 2u) << c.index;
                EXPECT_EQ(row[1].text, "saved");
            } else if (i < 5) {
                EXPECT_EQ(row.size(), 1u) << c.index << " row " << i;
            } else {
                // Rows added only to reach the index stay empty: for index 7 these are rows 5 and
                // 6.
                EXPECT_TRUE(row.empty()) << c.index << " row " << i;
            }
        }
    }
}

}  // namespace
