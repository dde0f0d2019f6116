/*
 * Checks how level text becomes numbers: single values, fields split at commas and rows split at
 * bars. An empty field counts as 0 and is kept, so later fields hold their positions, while text
 * that is not wholly a number gives NaN.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "LevelText.h"
#include "TestValues.h"

namespace {

using dumoGame::data::NumberRows;
using dumoGame::data::parseNumber;
using dumoGame::data::parseNumberRows;
using dumoGame::data::parseNumbers;

using testsupport::kNaN;

TEST(LevelNumbers, ReadWholeTrimmedTextsOnly) {
    const struct {
        // A std::string, not a C string, so that one case can hold a NUL byte after the 1.
        std::string text;
        double value;  // NaN: not a number
    } cases[] = {
        {" 12 ", 12},     {"", 0},           {" \t\n\v\f\r", 0}, {"12abc", kNaN}, {"1 2", kNaN},
        {"-3.5e1", -35},  {"0x10", 16},      {"+7", 7},          {".5", 0.5},    {"-", kNaN},
        {"1e999", HUGE_VAL}, {std::string("1\0", 2), kNaN}, {"\t-0\n", -0.0},
    };
    for (const auto& c : cases) {
        const double value = parseNumber(c.text);
        // NaN is unequal even to itself, so EXPECT_EQ could not check these cases.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << '"' << c.text << '"';
        else
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(LevelNumbers, KeepEveryFieldOfARow) {
    EXPECT_EQ(parseNumbers("1,,2"), (std::vector<double>{1, 0, 2}));
    EXPECT_EQ(parseNumbers("4,"), (std::vector<double>{4, 0}));
    EXPECT_EQ(parseNumbers(""), (std::vector<double>{0}));
    // As the separator, '-' is no sign: this splits into 3, 1 and an empty last field.
    EXPECT_EQ(parseNumbers("3-1-", '-'), (std::vector<double>{3, 1, 0}));
    EXPECT_EQ(parseNumberRows("1,2|3||"), (NumberRows{{1, 2}, {3}, {0}, {0}}));
    EXPECT_EQ(parseNumberRows(""), (NumberRows{{0}}));
}

// A list from the file keeps at most 65,536 fields, however many the text holds.
TEST(LevelNumbers, KeepNoMoreFieldsThanTheCap) {
    std::string text;
    for (int i = 0; i < 70000; ++i) text += std::to_string(i % 10) + ",";
    const std::vector<double> numbers = parseNumbers(text);
    ASSERT_EQ(numbers.size(), engine::kMaxListSize);
    // The first fields are the ones kept: the last has index 65,535, so its value is 5.
    EXPECT_EQ(numbers.back(), double((engine::kMaxListSize - 1) % 10));

    std::string rows(100000, '|');
    EXPECT_EQ(parseNumberRows(rows).size(), engine::kMaxListSize);
}

}  // namespace
