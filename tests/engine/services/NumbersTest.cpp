/*
 * Pins down the exact results of turning doubles into text, integers and indices, of reading
 * numbers back from text, and of splitting, joining and escaping strings. Most tests are a table
 * of inputs and expected results with a loop that prints the failing input, so a new case is
 * usually one more row. The rows cluster around limits, where a value just inside and one just
 * outside must differ. The readers come in two kinds: the scan functions look at the start of a
 * text, while the take functions also remove what they read, so calls can be chained.
 */
#include "Numbers.h"
#include "Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestValues.h"

using namespace engine;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
using testsupport::kNaN;

}  // namespace

// Whole numbers below 1e15 in size are written without an exponent. At 1e15 the %.15g form
// switches to 1e+15, because the exponent has reached the precision. Negative zero loses its sign,
// which plain %.15g would keep, and NaN is written without one whatever its sign bit.
TEST(NumberToString, WritesIntegralValuesPlainAndOthersWithFifteenDigits) {
    char infText[32];
    // The expected spelling of infinity is taken from the C library itself, so the test does not
    // fix one.
    std::snprintf(infText, sizeof infText, "%.15g", kInf);
    const struct {
        double x;
        std::string text;
    } cases[] = {
        {42.0, "42"},
        {-7.0, "-7"},
        {-0.0, "0"},
        {0.0, "0"},
        {1e15 - 1, "999999999999999"},
        {-(1e15 - 1), "-999999999999999"},
        {1e15, "1e+15"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789.5, "123456789.5"},
        {-1e20, "-1e+20"},
        {kNaN, "NaN"},
        {-kNaN, "NaN"},
        {kInf, infText},
        {-kInf, std::string("-") + infText},
    };
    for (const auto& c : cases) EXPECT_EQ(numberToString(c.x), c.text) << c.x;
}

// The range applies to the truncated value: 2147483647.9 still gives 2147483647, while
// 2147483648.0 gives the fallback. The check has to come before the cast, since casting a double
// outside the target's range is undefined in C++. Fallbacks such as the 7 beside -0.5 differ from
// the expected result, so a wrongly used fallback shows.
TEST(CheckedConversion, TruncatesTowardZeroAndGivesTheFallbackOutsideTheRange) {
    const struct {
        double x;
        int fallback;
        int expected;
    } cases[] = {
        {3.9, 0, 3},
        {-3.9, 0, -3},
        {-0.5, 7, 0},
        {2147483647.0, 0, 2147483647},
        {2147483647.9, 0, 2147483647},
        {2147483648.0, -1, -1},
        {-2147483648.0, 0, std::numeric_limits<int>::min()},
        {-2147483648.9, 0, std::numeric_limits<int>::min()},
        {-2147483649.0, 5, 5},
        {1e300, 9, 9},
        {-1e300, 9, 9},
        {kInf, -2, -2},
        {-kInf, -2, -2},
        {kNaN, 4, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(toInt(c.x, c.fallback), c.expected) << c.x;

    // The largest double below 2^63, which is 2^63 - 1024. The maximum of int64_t has no double of
    // its own and rounds up to 2^63, so a check of the form "x <= max" would let the next line's
    // value through.
    EXPECT_EQ(toInt64(9223372036854774784.0), INT64_C(9223372036854774784));
    EXPECT_EQ(toInt64(9223372036854775808.0, 3), 3);  // 2^63
    EXPECT_EQ(toInt64(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(toInteger<uint8_t>(255.5), 255);
    EXPECT_EQ(toInteger<uint8_t>(256.0, 1), 1);
    EXPECT_EQ(toInteger<uint8_t>(-1.0, 1), 1);
    // The same edge for 64 unsigned bits, where neighbouring doubles just below 2^64 are 2048
    // apart.
    EXPECT_EQ(toInteger<uint64_t>(18446744073709549568.0), UINT64_C(18446744073709549568));
    EXPECT_EQ(toInteger<uint64_t>(18446744073709551616.0, 2), 2u);  // 2^64
}

// Truncation comes first here, so -0.5 names element 0 and only values from -1 down are outside.
// An empty list has no index at all.
TEST(CheckedConversion, NamesAnElementOnlyInsideTheList) {
    const struct {
        double x;
        size_t size;
        std::optional<size_t> index;
    } cases[] = {
        {0, 3, 0}, {2.9, 3, 2}, {-0.5, 3, 0}, {3, 3, std::nullopt}, {-1, 3, std::nullopt}, {0, 0, std::nullopt},
        {kNaN, 3, std::nullopt}, {1e300, 3, std::nullopt}, {-kInf, 3, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(toIndex(c.x, c.size), c.index) << c.x << " in " << c.size;
}

// The game's own "0 <= x < size" checks: nothing between -1 and 0 either.
TEST(CheckedConversion, RangeChecksRejectEveryNegativeValue) {
    // The comparison is made on the untruncated value, which is the difference from toIndex: -0.5
    // is rejected here. Negative zero compares equal to 0 and is accepted, and the double just
    // below 3 still names element 2.
    const struct {
        double x;
        size_t size;
        std::optional<size_t> index;
    } cases[] = {
        {0, 3, 0}, {2.9, 3, 2}, {-0.5, 3, std::nullopt}, {-0.0, 3, 0}, {3, 3, std::nullopt}, {kNaN, 3, std::nullopt},
        {kInf, 3, std::nullopt}, {1e300, 3, std::nullopt}, {0, 0, std::nullopt}, {std::nextafter(3.0, 0.0), 3, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(toIndexInRange(c.x, c.size), c.index) << c.x << " in " << c.size;

    // There is no list size to compare with here, so a fixed bound applies: 65535.9 truncates to
    // the last accepted index and 65536 is refused.
    EXPECT_EQ(toGrowIndex(65535.9), 65535u);
    EXPECT_EQ(toGrowIndex(65536), std::nullopt);
    EXPECT_EQ(toGrowIndex(1e12), std::nullopt);
    EXPECT_EQ(toGrowIndex(-0.5), std::nullopt);
}

// A text with n separators gives n + 1 fields, so the empty text gives one empty field, not none,
// and a lone comma gives two.
TEST(Split, KeepsEveryFieldIncludingEmptyOnes) {
    using Fields = std::vector<std::string>;
    const struct {
        std::string text;
        Fields fields;
    } cases[] = {
        {"", {""}}, {"abc", {"abc"}}, {"a,,b", {"a", "", "b"}}, {"a,", {"a", ""}}, {",", {"", ""}}, {",a", {"", "a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split(c.text, ','), c.fields) << c.text;
}

// An empty text in the middle still gets its separators, so the number of texts can be told from
// the result.
TEST(Join, PutsTheSeparatorBetweenTheTextsOnly) {
    using Texts = std::vector<std::string>;
    EXPECT_EQ(join(Texts{}, ", "), "");
    EXPECT_EQ(join(Texts{"a"}, ", "), "a");
    EXPECT_EQ(join(Texts{"a", "", "b"}, ", "), "a, , b");
}

// Leading white space and one sign are skipped over and reading stops at the first non-digit, so
// 12abc gives 12. A value outside 32 bits fails as a whole instead of wrapping or being clamped.
TEST(ScanInt, ReadsWhatPercentDReadsButOnly32BitValues) {
    const struct {
        std::string text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"42", true, 42},
        {"  -7", true, -7},
        {"+7", true, 7},
        {"\r\t5", true, 5},
        {"12abc", true, 12},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"x1", false, 0},
        {"+-1", false, 0},
        {"++1", false, 0},
        {"-", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -99, so finding it afterwards proves that a failed scan left the output
        // alone.
        int32_t value = -99;
        EXPECT_EQ(scanInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
}

TEST(ScanNumber, ReadsWhatStrtodReads) {
    const struct {
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        {"0.5", true, 0.5}, {"  1e3x", true, 1000}, {"-.25", true, -0.25}, {"0x10", true, 16},
        {"inf", true, kInf}, {"", false, 0},      {"-", false, 0},       {"x", false, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(scanNumber(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    // NaN is kept out of the table because it is unequal even to itself, so EXPECT_EQ could not
    // pass.
    double value = 0;
    EXPECT_TRUE(scanNumber("nan", value));
    EXPECT_TRUE(std::isnan(value));
}

// Success removes the leading spaces along with the number, and failure leaves even digits that
// were valid so far: 2147483648-1 stays whole. The sign acts as a boundary, so 12-40 can be taken
// as 12 and then -40 with no separator between. A float too large becomes infinity and counts as
// read, unlike an integer out of range.
TEST(TakeScanners, RemoveWhatTheyReadAndLeaveTheTextOnFailure) {
    // Each case reads one value with its reader and then checks what is left.
    const struct {
        std::string text;
        char kind;  // 'i' takeInt, 'n' takeNumber, 'f' takeFloat, 'u' takeUint64
        bool ok;
        double value;
        std::string rest;
    } cases[] = {
        {" 12-40", 'i', true, 12, "-40"},
        {"-40", 'i', true, -40, ""},
        {"x5", 'i', false, 0, "x5"},
        {"2147483648-1", 'i', false, 0, "2147483648-1"},
        {" 350.5,200@40", 'n', true, 350.5, ",200@40"},
        {"1e3x", 'n', true, 1000, "x"},
        {",", 'n', false, 0, ","},
        {"350.25,2", 'f', true, 350.25, ",2"},
        {"1e50;", 'f', true, kInf, ";"},
        {"  +40;", 'u', true, 40, ";"},
        {"18446744073709551615", 'u', true, 18446744073709551615.0, ""},
        {"18446744073709551616", 'u', false, 0, "18446744073709551616"},
        {"-1", 'u', false, 0, "-1"},
        {"", 'u', false, 0, ""},
    };
    for (const auto& c : cases) {
        // The readers shorten this view, not the string in the table, which must outlive it.
        std::string_view text = c.text;
        double value = 0;
        bool ok = false;
        switch (c.kind) {
        case 'i': {
            int32_t v = 0;
            ok = takeInt(text, v);
            value = v;
            break;
        }
        case 'n': ok = takeNumber(text, value); break;
        case 'f': {
            float v = 0;
            ok = takeFloat(text, v);
            value = v;
            break;
        }
        default: {
            uint64_t v = 0;
            ok = takeUint64(text, v);
            // Above 2^53 a double cannot hold every integer, so for the largest uint64_t both
            // sides round to 2^64 and the comparison is only that close.
            value = double(v);
            break;
        }
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        // On failure only the untouched text is checked, not the value.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(text, c.rest) << c.text;
    }

    std::string_view text = "@9";
    EXPECT_FALSE(takeChar(text, ','));
    EXPECT_TRUE(takeChar(text, '@'));
    EXPECT_EQ(text, "9");
}

// A name in a log line stays one piece of that line: what could end the line
// or drive a terminal is written as its bytes, and letters of any script stay.
TEST(EscapeForLog, WritesControlsAndBrokenUtf8AsBytesAndKeepsLetters) {
    // The C1 literal is split in two because a hex escape takes all the hex digits that follow and
    // would swallow the 31. The string with a NUL is given its length, as it would otherwise end
    // there. Backslashes are not escaped, so a name that already contains \x0a looks the same as
    // an escaped newline.
    const struct {
        std::string text;
        std::string logged;
    } cases[] = {
        {"saves/DumoKesto2_1.json", "saves/DumoKesto2_1.json"},
        {"Jeux à l'essai ñ 試 😀", "Jeux à l'essai ñ 試 😀"},
        {"a\nRemoved /etc/passwd", "a\\x0aRemoved /etc/passwd"},
        {"x\r\ty\x7f", "x\\x0d\\x09y\\x7f"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"C1 \xc2\x9b" "31m and \xc2\xa0 space", "C1 \\xc2\\x9b31m and \xc2\xa0 space"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"C:\\Users\\x0a", "C:\\Users\\x0a"},
        // Not UTF-8: a lone continuation, a cut sequence, an overlong form, a surrogate, past U+10FFFF.
        {"\x80", "\\x80"},
        {"\xe6\x96", "\\xe6\\x96"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"", ""},
    };
    // A failure prints the escaped form, which keeps the raw control bytes out of the test output.
    for (const auto& c : cases) EXPECT_EQ(escapeForLog(c.text), c.logged) << c.logged;
}
