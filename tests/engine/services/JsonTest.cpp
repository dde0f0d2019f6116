/*
 * Pins down how JSON text is read, written, searched, converted and salvaged, mostly through
 * tables of an input and the result expected of it. Results are usually checked by writing the
 * value back with writeJson, so a change to the writer's key order or number format shows up in
 * reader tests too. Two helpers feed the tests: one builds deep nesting, the other random value
 * trees from a generator the caller seeds. No state passes between tests, and the fixed seeds make
 * a failure repeatable.
 */
#include "Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ExactlySized.h"

using namespace engine;

namespace {

// Wraps the text in `depth` pairs of square brackets, to stand just inside or just outside the
// reader's nesting limit: nested(2, "1") gives [[1]].
std::string nested(int depth, const std::string& inner) {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

// A value of every kind, with strings of any bytes and numbers of any bit
// pattern that is finite.
JsonValue randomValue(std::mt19937& random, int depth) {
    // Kinds 4 and 5 are the containers. From depth 8 on only 0 to 3 can be drawn, which ends the
    // recursion: a tree started at depth 0 nests at most eight containers, far below the depth
    // parseJson refuses.
    std::uniform_int_distribution<int> kind(0, depth < 8 ? 5 : 3);
    auto randomText = [&] {
        std::string s(random() % 12, '\0');
        // About one byte in four comes from the seven listed, which are those near the escaping
        // rules; the index stops short of the literal's terminator. The others are any byte, zero
        // and broken UTF-8 included.
        for (char& c : s) c = char(random() % 4 == 0 ? "\"\\/\n\t\x01\x7f"[random() % 7] : random() % 256);
        return s;
    };
    switch (kind(random)) {
    case 0: return JsonValue();
    case 1: return JsonValue::fromBool(random() % 2 == 0);
    case 2: {
        double x;
        do {
            // Two 32-bit draws make up the 64 bits of a double. Infinities and NaN are drawn
            // again: a NaN is unequal even to itself, so a round trip could not be checked by
            // comparison.
            const uint64_t bits = (uint64_t(random()) << 32) | random();
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x));
        // Random bit patterns hardly ever hit the interesting values, so eight draws in nine take
        // a fixed one, among them negative zero and 5e-324, the smallest double above zero.
        const double small[] = {x, 0, -0.0, 1, -1, 0.1, 1e21, 123456789, 5e-324};
        return JsonValue::fromNumber(small[random() % 9]);
    }
    case 3: return JsonValue::fromString(randomText());
    case 4: {
        JsonValue v;
        v.type = JsonType::Array;
        // The count is drawn once, before the loop: 0 to 4 elements, so empty arrays come up as
        // well.
        for (int i = int(random() % 5); i > 0; --i) v.items.push_back(randomValue(random, depth + 1));
        return v;
    }
    default: {
        JsonValue v;
        v.type = JsonType::Object;
        // Keys are random text too, so they may be empty or hold quotes and zero bytes, and go
        // through the same escaping as values.
        for (int i = int(random() % 5); i > 0; --i) v.members[randomText()] = randomValue(random, depth + 1);
        return v;
    }
    }
}

}  // namespace

TEST(JsonReader, ReadsStructureAndNumbersLeniently) {
    const std::string digits70(70, '1');
    // The expected text is made with strtod and writeJson rather than typed out, so it follows the
    // writer's own format. The check below makes sure that 64 ones really come out as a number of
    // the size 1.1e+63.
    const std::string first64 = writeJson(JsonValue::fromNumber(std::strtod(digits70.substr(0, 64).c_str(), nullptr)));
    ASSERT_NE(first64.find("e+63"), std::string::npos);
    // The nesting rows place the limit at 65 levels. 63 arrays around {"k":{}} make 63 + 2 = 65
    // and are read; 64 arrays make 66 and are refused. A plain value counts as a level too: 65
    // empty arrays are read, but 65 arrays around a 1 are not. Other rows show that a repeated key
    // keeps its last value and that members are written in key order, not in the order read.
    const struct {
        std::string text;
        bool ok;
        std::string written;  // the value read, as writeJson writes it
    } cases[] = {
        // Nothing but white space may follow the value.
        {"{} and then anything", false, ""},
        {"{\"a\":1} xyz", false, ""},
        {"{\"a\":1}}}]]", false, ""},
        {"{\"a\":1} {}", false, ""},
        {"[1] \t\r\n", true, "[1]"},
        {"1 2", false, ""},
        {"", false, ""},
        {" \t\r\n ", false, ""},
        {"[ ]", true, "[]"},
        {"{ }", true, "{}"},
        {" [1 , 2\n]", true, "[1,2]"},
        {"[1,]", false, ""},
        {"{\"a\":1,}", false, ""},
        {"[,1]", false, ""},
        {"{a:1}", false, ""},
        {"{\"a\" 1}", false, ""},
        {"{\"a\":1 \"b\":2}", false, ""},
        {"[1 2]", false, ""},
        {"[1", false, ""},
        {"{\"a\":", false, ""},
        {"truex", false, ""},
        {"[truex]", false, ""},
        {"false", true, "false"},
        {"null", true, "null"},
        {"nul", false, ""},
        {"tru", false, ""},
        {"+1", true, "1"},
        {"007", true, "7"},
        {".5", true, "0.5"},
        {"0x10", true, "16"},
        {"-2.5e3", true, "-2500"},
        {"inf", true, "inf"},
        {"-", false, ""},
        {"x", false, ""},
        // Only the first 64 digits of a number are read: the rest is more
        // than white space after the value.
        {digits70.substr(0, 64), true, first64},
        {digits70, false, ""},
        {"[" + digits70 + "]", false, ""},
        {"{\"b\":1,\"a\":[true,null]}", true, "{\"a\":[true,null],\"b\":1}"},
        {"{\"a\":1,\"a\":\"x\"}", true, "{\"a\":\"x\"}"},
        {"{\"a\":[1,2],\"a\":[3]}", true, "{\"a\":[3]}"},
        {"{\"c\":1,\"a\":2,\"b\":3,\"a\":4,\"c\":5}", true, "{\"a\":4,\"b\":3,\"c\":5}"},
        {"{\"a\":1,\"b\":2,\"b\":3}", true, "{\"a\":1,\"b\":3}"},
        {nested(65, ""), true, nested(65, "")},
        {nested(66, ""), false, ""},
        {nested(65, "1"), false, ""},
        {nested(64, "{\"k\":{}}"), false, ""},
        {nested(63, "{\"k\":{}}"), true, nested(63, "{\"k\":{}}")},
    };
    for (const auto& c : cases) {
        JsonValue v;
        ASSERT_EQ(parseJson(c.text, v), c.ok) << c.text;
        // A refused text has no written form to compare; its empty string in the table is only a
        // filler.
        if (c.ok) {
            EXPECT_EQ(writeJson(v), c.written) << c.text;
        }
    }
    // NaN stands apart from the table because it has to be checked with isnan: comparing it with
    // an expected number would fail even when it was read correctly.
    JsonValue v;
    ASSERT_TRUE(parseJson("nan", v));
    EXPECT_EQ(v.type, JsonType::Number);
    EXPECT_TRUE(std::isnan(v.number));
}

// A refusal says why: a value that does not read, or more after it.
TEST(JsonReader, SaysWhyADocumentIsRefused) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"{\"a\":1} xyz", "more than white space after its JSON value"},
        {"{\"a\":1}}}]]", "more than white space after its JSON value"},
        {"{\"a\":1} {}", "more than white space after its JSON value"},
        {"{\"a\":", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JsonValue v;
        std::string why;
        EXPECT_FALSE(parseJson(c.text, v, &why));
        EXPECT_EQ(why, c.why);
        // Without clearing, the message left by parseJson would satisfy the second check even if
        // parseJsonMembers set none.
        why.clear();
        EXPECT_FALSE(parseJsonMembers(c.text, {"a"}, v, &why));
        EXPECT_EQ(why, c.why);
    }
}

// Text as other programs write it: a UTF-8 byte order mark (Notepad's) is
// passed over by every reader, once and before the value only; nothing else
// of what they take changes. Text in UTF-16 or UTF-32, with its mark or
// without, is refused as such.
TEST(JsonReader, PassesOverAByteOrderMarkAndRefusesOtherEncodings) {
    const std::string mark = "\xEF\xBB\xBF";
    // The text with each letter widened to `width` bytes, in either order.
    const auto wide = [](std::string_view text, size_t width, bool bigEndian) {
        std::string out;
        for (const char c : text) {
            std::string unit(width, '\0');
            // Little-endian puts the letter in the first byte, big-endian in the last: "7" at
            // width 2 becomes 37 00 or 00 37. Padding with zeros gives the right code unit for
            // ASCII letters only, so the texts passed in must be ASCII.
            unit[bigEndian ? width - 1 : 0] = c;
            out += unit;
        }
        return out;
    };
    const std::string object = R"({"b":1,"a":[2]})";
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer
    // one has to be recognised first or the refusal names the wrong encoding. Marks holding zero
    // bytes are built with an explicit length, since a plain literal would end at the first zero.
    const struct {
        std::string text;
        const char* written;  // null: refused
        const char* why;
    } cases[] = {
        {mark + object, R"({"a":[2],"b":1})", ""},
        {mark + " \r\n" + object + "\r\n", R"({"a":[2],"b":1})", ""},
        {mark + "{}", "{}", ""},
        {mark + "7", "7", ""},
        {mark, nullptr, "not valid JSON"},
        {mark + mark + "{}", nullptr, "not valid JSON"},
        {" " + mark + "{}", nullptr, "not valid JSON"},
        {R"({"a":)" + mark + "1}", nullptr, "not valid JSON"},
        {mark + "{} x", nullptr, "more than white space after its JSON value"},
        {"\xFF\xFE" + wide(object, 2, false), nullptr, "UTF-16 text, not UTF-8"},
        {"\xFE\xFF" + wide(object, 2, true), nullptr, "UTF-16 text, not UTF-8"},
        {wide(object, 2, false), nullptr, "UTF-16 text, not UTF-8"},
        {wide(object, 2, true), nullptr, "UTF-16 text, not UTF-8"},
        {wide(" 7", 2, false), nullptr, "UTF-16 text, not UTF-8"},
        {"\xFF\xFE", nullptr, "UTF-16 text, not UTF-8"},
        {std::string("\xFF\xFE\0\0", 4) + wide(object, 4, false), nullptr, "UTF-32 text, not UTF-8"},
        {std::string("\0\0\xFE\xFF", 4) + wide(object, 4, true), nullptr, "UTF-32 text, not UTF-8"},
        {wide(object, 4, false), nullptr, "UTF-32 text, not UTF-8"},
        {wide(object, 4, true), nullptr, "UTF-32 text, not UTF-8"},
    };
    for (const auto& c : cases) {
        // The texts hold zero bytes and bytes that are no valid UTF-8, so the trace prints them in
        // escaped form.
        SCOPED_TRACE(testing::PrintToString(c.text));
        JsonValue v;
        std::string why;
        EXPECT_EQ(parseJson(c.text, v, &why), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(writeJson(v), c.written);
        }
        EXPECT_EQ(why, c.why);
        // The readers of a document's members alone take the same text.
        const bool anObject = c.written && c.written[0] == '{';
        why.clear();
        // "a" and "b" are the only keys the table's objects have, so reading just these members
        // must give the same value as reading the whole document.
        EXPECT_EQ(parseJsonMembers(c.text, {"a", "b"}, v, &why), anObject);
        // This is the marked 7: parseJson takes it, but it has no members, so parseJsonMembers
        // refuses it with a reason that the table does not list.
        if (c.written && !anObject) continue;
        if (anObject) {
            EXPECT_EQ(writeJson(v), c.written);
        }
        EXPECT_EQ(why, c.why);
        // `v` still holds whatever the earlier calls left in it, so the "{}" expected for a
        // refused text also shows that salvaging starts from an empty object.
        EXPECT_EQ(salvageJsonObject(c.text, v), anObject);
        EXPECT_EQ(writeJson(v), anObject ? c.written : "{}");
    }
}

// Whole numbers are read without strtod where that gives the same double:
// every number reads as strtod reads it, to the bit, and ends where it does.
TEST(JsonReader, ReadsEveryNumberAsStrtodDoes) {
    // The fixed list covers the edges: 9007199254740993 is 2^53 + 1, which no double holds, so it
    // must round as strtod rounds it. "1e" has no exponent digits, so strtod stops after the 1,
    // and "-0" must keep its sign.
    std::vector<std::string> numbers = {"0",    "-0",   "00",   "-007", "1.",   "1.5",  "1e3",   "1E3",
                                        "1e",   "0x1f", "0X1p3", "1p3", "9007199254740993", "-9007199254740993",
                                        "123456789012345", "-999999999999999", "1234567890123456"};
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        // 1 to 20 digits reach past the point where a double can hold each whole number exactly.
        // With sign and suffix a text has at most 23 characters, well within the 64 that the
        // reader takes of a number.
        for (int digits = 1 + int(random() % 20); digits > 0; --digits) text += char('0' + random() % 10);
        // The added character may carry the number on or end it: 12e5 is one number, while in 12p5
        // strtod stops after the 12.
        if (random() % 4) text += std::string(".eExXpi")[random() % 7];
        if (random() % 2) text += char('0' + random() % 10);
        numbers.push_back(text);
    }
    for (const std::string& text : numbers) {
        char* end = nullptr;
        const double expected = std::strtod(text.c_str(), &end);
        const size_t length = size_t(end - text.c_str());
        JsonValue v;
        // A document whose number strtod does not read whole has more after it.
        EXPECT_EQ(parseJson(text, v), length == text.size()) << text;
        // The part strtod took must read on its own. It is never empty, because each text has a
        // digit right after its optional sign.
        ASSERT_TRUE(parseJson(text.substr(0, length), v)) << text;
        ASSERT_EQ(v.type, JsonType::Number) << text;
        // Comparing bytes tells -0 from 0, which == would take as equal.
        EXPECT_EQ(std::memcmp(&v.number, &expected, sizeof expected), 0) << text;
        // What follows the number is where an array's reading goes on.
        JsonValue inArray;
        EXPECT_EQ(parseJson("[" + text + "]", inArray), length == text.size()) << text;
    }
}

TEST(JsonReader, DecodesStringEscapes) {
    const struct {
        std::string text;
        bool ok;
        std::string decoded;
    } cases[] = {
        {R"("\u00e9")", true, "\xC3\xA9"},
        {R"("\u20ac")", true, "\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", true, "\xED\xA0\xBD\xED\xB8\x80"},
        {R"("\u0041")", true, "A"},
        {R"("\u0000")", true, std::string(1, '\0')},
        {R"("\u00E9x")", true, "\xC3\xA9x"},
        {R"("\u41zz")", true, "A"},  // the four bytes are consumed whatever they are
        {R"("\u12")", true, "u12"},   // fewer than four bytes left: the u stands for itself
        {R"("\/\"\\")", true, "/\"\\"},
        {R"("\q")", true, "q"},
        {R"("\n\t\r\b\f")", true, "\n\t\r\b\f"},
        {"\"a\nb\x01\xff\"", true, "a\nb\x01\xff"},
        {"\"abc", false, ""},
        {"\"abc\\", false, ""},
        {"\"\\u00", false, ""},
    };
    for (const auto& c : cases) {
        JsonValue v;
        ASSERT_EQ(parseJson(c.text, v), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(v.type, JsonType::String) << c.text;
        EXPECT_EQ(v.text, c.decoded) << c.text;
    }
}

TEST(JsonWriter, WritesCompactTextWithItsNumberFormatAndEscapes) {
    // The keys are added out of order to show that they are written in unsigned byte order: "a"
    // before the longer "ab", and the key starting with byte C3 last. Compared as signed bytes, it
    // would come first.
    JsonValue unordered;
    unordered.type = JsonType::Object;
    unordered.members["b"] = JsonValue::fromNumber(1);
    unordered.members["\xC3\xA9"] = JsonValue::fromNumber(2);
    unordered.members["ab"] = JsonValue();
    unordered.members["a"] = JsonValue::fromBool(false);
    JsonValue list;
    list.type = JsonType::Array;
    list.items.push_back(JsonValue::fromNumber(1));
    list.items.push_back(JsonValue::fromString("x"));
    list.items.emplace_back();
    JsonValue unknown;
    // A type outside the named kinds is written as no text at all.
    unknown.type = JsonType(9);

    // 0.1 is written with 17 significant digits, enough for reading to give back the same double,
    // while 0.5 stays short. Control bytes below 0x20 are escaped, but the slash, 0x7f and bytes
    // of UTF-8 sequences are written as they are.
    const struct {
        JsonValue value;
        std::string text;
    } cases[] = {
        {JsonValue(), "null"},
        {JsonValue::fromBool(true), "true"},
        {JsonValue::fromNumber(0.1), "0.10000000000000001"},
        {JsonValue::fromNumber(100), "100"},
        {JsonValue::fromNumber(1e21), "1e+21"},
        {JsonValue::fromNumber(0.5), "0.5"},
        {JsonValue::fromNumber(-0.0), "-0"},
        {JsonValue::fromString("\t\x01\xC3\xA9"), "\"\\t\\u0001\xC3\xA9\""},
        {JsonValue::fromString("\"\\/\r\n\x1f\x7f"), "\"\\\"\\\\/\\r\\n\\u001f\x7f\""},
        {JsonValue::fromString(std::string(1, '\0')), "\"\\u0000\""},
        {unordered, "{\"a\":false,\"ab\":null,\"b\":1,\"\xC3\xA9\":2}"},
        {list, "[1,\"x\",null]"},
        {unknown, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(writeJson(c.value), c.text);
}

TEST(JsonWriter, RoundTripsGeneratedValues) {
    std::mt19937 random(20240611);
    for (int i = 0; i < 400; ++i) {
        const JsonValue original = randomValue(random, 0);
        const std::string text = writeJson(original);
        JsonValue back;
        ASSERT_TRUE(parseJson(text, back)) << text;
        ASSERT_EQ(back, original) << text;
        // Writing again also catches a lost sign of zero, since -0 and 0 are written differently.
        EXPECT_EQ(writeJson(back), text);
    }
}

TEST(JsonValue, MovingLeavesTheSourceNull) {
    JsonValue v = JsonValue::fromString("text");
    // A number and an element are added to a text value so that the move has several fields to
    // carry over and reset, not just the one its type uses.
    v.number = 3;
    v.items.emplace_back();
    const JsonValue copy = v;
    JsonValue moved = std::move(v);
    EXPECT_EQ(moved, copy);
    EXPECT_EQ(v, JsonValue());

    // A value may take the place of its own element.
    JsonValue outer;
    ASSERT_TRUE(parseJson(R"([{"k":[1,2]},3])", outer));
    // The source lies inside the value being replaced, so the assignment must take the element's
    // contents out before it releases the old array; otherwise it would read freed memory. The
    // line after next does the same through a pointer from find.
    outer = std::move(outer.items[0]);
    EXPECT_EQ(writeJson(outer), R"({"k":[1,2]})");
    outer = std::move(*outer.find("k"));
    EXPECT_EQ(writeJson(outer), "[1,2]");
}

TEST(JsonValue, FindsMembersOfObjectsOnly) {
    JsonValue v;
    ASSERT_TRUE(parseJson(R"({"a":1,"ab":"x","":true})", v));
    ASSERT_NE(v.find("ab"), nullptr);
    EXPECT_EQ(v.find("ab")->text, "x");
    ASSERT_NE(v.find(""), nullptr);
    EXPECT_TRUE(v.find("")->boolean);
    EXPECT_EQ(v.find("b"), nullptr);
    // The key is two bytes long, "a" and a zero. It must not match "a", so keys have to be
    // compared by length and not as C strings.
    EXPECT_EQ(v.find(std::string_view("a\0", 2)), nullptr);

    JsonValue array;
    ASSERT_TRUE(parseJson(R"(["a"])", array));
    EXPECT_EQ(array.find("a"), nullptr);
}

TEST(JsonConverters, MapEveryUnexpectedShapeToZeroOrEmpty) {
    JsonValue rows;
    ASSERT_TRUE(parseJson(R"([[1,true],5,[],["x",null,false,-2.5]])", rows));
    // The outer array keeps its four places: 5 is no row and becomes an empty one, and in the last
    // row the text, null and false each become 0. Read as a flat list, the same value gives 0, 5,
    // 0, 0, because an array inside it counts as 0.
    const std::vector<std::vector<double>> expectedRows = {{1, 1}, {}, {}, {0, 0, 0, -2.5}};
    EXPECT_EQ(jsonToNumberRows(&rows), expectedRows);
    EXPECT_EQ(jsonToNumbers(&rows), (std::vector<double>{0, 5, 0, 0}));
    EXPECT_TRUE(jsonToNumberRows(nullptr).empty());
    EXPECT_TRUE(jsonToNumbers(nullptr).empty());

    const JsonValue number = JsonValue::fromNumber(4.5);
    // A single number is not taken as a list of one.
    EXPECT_TRUE(jsonToNumbers(&number).empty());
    EXPECT_TRUE(jsonToNumberRows(&number).empty());
    EXPECT_EQ(jsonToNumber(&number), 4.5);
    const JsonValue yes = JsonValue::fromBool(true), no = JsonValue::fromBool(false), text = JsonValue::fromString("7");
    EXPECT_EQ(jsonToNumber(&yes), 1);
    EXPECT_EQ(jsonToNumber(&no), 0);
    // Text is not parsed for a number: "7" gives 0, not 7.
    EXPECT_EQ(jsonToNumber(&text), 0);
    EXPECT_EQ(jsonToNumber(nullptr), 0);

    EXPECT_EQ(writeJson(numbersToJson({1, 2.5, -3})), "[1,2.5,-3]");
    EXPECT_EQ(writeJson(numberRowsToJson({{1, 2}, {}, {0.5}})), "[[1,2],[],[0.5]]");
    // Empty rows must survive the way to JSON and back, or the rows after them would shift.
    const JsonValue written = numberRowsToJson(expectedRows);
    EXPECT_EQ(jsonToNumberRows(&written), expectedRows);
}

TEST(SalvageJsonObject, KeepsTheTopLevelMembersThatStandWhole) {
    // `whole` is the expected return value, and false does not mean that nothing was kept: {"a":1}
    // xyz gives false but keeps "a". A member cut off midway is dropped entirely, as with
    // "b":[1,2, where not even the elements already read remain.
    const struct {
        const char* text;
        bool whole;
        const char* kept;
    } cases[] = {
        {R"({"a":1,"b":[1,2]})", true, R"({"a":1,"b":[1,2]})"},
        {R"( { } )", true, "{}"},
        {R"({"a":1,"b":[1,2)", false, R"({"a":1})"},
        {R"({"a":1,"b":12)", false, R"({"a":1})"},  // the number may have been longer
        {R"({"a":"x","a":"y",)", false, R"({"a":"y"})"},
        {R"({"a":{"b":[true,null]},"c":"unterminated)", false, R"({"a":{"b":[true,null]}})"},
        {R"({"a" 1})", false, "{}"},
        {R"([1,2])", false, "{}"},
        {"", false, "{}"},
        {R"({"a":1} xyz)", false, R"({"a":1})"},
        {R"({"a":1}}]])", false, R"({"a":1})"},
        {R"({"a":1} {})", false, R"({"a":1})"},
    };
    for (const auto& c : cases) {
        // Starting from a number shows that the result is replaced by an object in every case,
        // even for empty text.
        JsonValue out = JsonValue::fromNumber(5);
        EXPECT_EQ(salvageJsonObject(c.text, out), c.whole) << c.text;
        EXPECT_EQ(out.type, JsonType::Object) << c.text;
        EXPECT_EQ(writeJson(out), c.kept) << c.text;
    }
}

TEST(ParseJsonMembers, ReadsTheMembersAskedForAndPassesOverTheOthers) {
    // In the first row the skipped "a" holds a string with brackets and an escaped quote, so
    // passing over a value must follow strings and not just count brackets. Depth counts there
    // too: the object plus 64 arrays make 65 levels and pass, while 65 arrays make 66 and are
    // refused, though "a" was not asked for.
    const struct {
        std::string text;
        bool read;
        const char* kept;  // of "b" and "d"
    } cases[] = {
        {R"({"a":[1,{"x":"]}\"[\u005d"}],"b":[2,[3]],"c":{"d":[]},"d":"s"})", true, R"({"b":[2,[3]],"d":"s"})"},
        {R"( {"a":1,"c":true,"e":null} )", true, "{}"},
        {R"({"d":1,"d":[2]})", true, R"({"d":[2]})"},
        {R"({"a":[1,,x],"b":1})", true, R"({"b":1})"},  // inside what is passed over, nothing is looked at
        {R"({"a":[1],"b":})", false, ""},
        {R"({"b":1,"a":[1,2)", false, ""},
        {R"({"a":"unterminated)", false, ""},
        {R"({"a":1 "b":2})", false, ""},
        {R"({"b":1)", false, ""},
        {R"({"b":1} xyz)", false, ""},
        {R"({"b":1}}]])", false, ""},
        {R"({"b":1} {})", false, ""},
        {R"([{"b":1}])", false, ""},
        {"", false, ""},
        {R"({"a":)" + nested(64, "") + "}", true, "{}"},
        {R"({"a":)" + nested(65, "") + R"(,"b":1})", false, ""},  // as deep as parseJson refuses
        {R"({"b":)" + nested(65, "") + "}", false, ""},
    };
    for (const auto& c : cases) {
        JsonValue out = JsonValue::fromNumber(5);
        EXPECT_EQ(parseJsonMembers(c.text, {"b", "d"}, out), c.read) << c.text;
        // What `out` holds after a refusal is left open here; only the return value is checked.
        if (!c.read) continue;
        EXPECT_EQ(writeJson(out), c.kept) << c.text;
        EXPECT_TRUE(testsupport::exactlySized(out)) << c.text;
    }
}

TEST(ParseJsonMembers, ReadsWhatParseJsonReadsOfTheMembersAskedFor) {
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        JsonValue whole;
        whole.type = JsonType::Object;
        // Each key is present two times in three, so asked-for and other members are both missing
        // at times. Written in key order, "a" stands before "b" and "c" before "d", so the reader
        // has to pass over a member to reach one it wants. The values start at depth 1 because the
        // object around them is depth 0.
        for (const char* key : {"a", "b", "c", "d"})
            if (random() % 3 != 0) whole.members[key] = randomValue(random, 1);
        const std::string text = writeJson(whole);
        JsonValue expected;
        ASSERT_TRUE(parseJson(text, expected)) << text;
        // The expected value comes from the full reader with the unwanted members taken out, so
        // the two readers are checked against each other.
        expected.members.erase("a");
        expected.members.erase("c");
        JsonValue out;
        ASSERT_TRUE(parseJsonMembers(text, {"b", "d"}, out)) << text;
        EXPECT_EQ(writeJson(out), writeJson(expected)) << text;
        EXPECT_TRUE(testsupport::exactlySized(out)) << text;
    }
}
